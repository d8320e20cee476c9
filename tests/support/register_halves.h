// The two halves a register is stored in, as plain lists: the form object's data (base code, issues,
// layouts, packages, recipients, name format) and the module data (in format version 4 the form view and
// the flat lists of revisions and links; earlier versions held the whole register there).
//
// Header only and free of the test framework, for benchmarks and fuzz targets too; only code that may
// reach the register includes it.
#pragma once

#include <string>
#include <vector>

#include "register/form/transmittal_form_view.h"
#include "register/records/add_only_vector.h"
#include "register/records/issue_record.h"
#include "register/records/layout_name_format.h"
#include "register/records/layout_record.h"
#include "register/records/layout_revision.h"
#include "register/records/package_record.h"
#include "register/records/recipient_record.h"
#include "register/records/register_lists.h"
#include "register/records/revision_record.h"
#include "register/storage/module_data_stream.h"

namespace test_support {

struct register_halves {
    std::string base_code;
    add_only_vector<issue_record> issues;
    add_only_vector<layout_record> layouts;
    add_only_vector<package_record> packages;
    add_only_vector<recipient_record> recipients;
    layout_name_format name_format;
    transmittal_form_view form_view;
    std::vector<revision_record> revisions;
    std::vector<layout_revision> links;

    bool operator==(const register_halves& other) const {
        return base_code == other.base_code && issues == other.issues && layouts == other.layouts &&
               packages == other.packages && recipients == other.recipients &&
               name_format == other.name_format && form_view.window_type() == other.form_view.window_type() &&
               form_view.window_index() == other.form_view.window_index() &&
               form_view.database_id() == other.form_view.database_id() && revisions == other.revisions &&
               links == other.links;
    }
};

// Writes or reads the form object's half, whatever the stream's version.
inline void serialize_form_half(register_halves& half, module_data_stream& stream) {
    if (stream.is_writing())
        stream.write_string(half.base_code);
    else
        stream.read_string(half.base_code);
    serialize_issue_list(half.issues, stream);
    serialize_layout_list(half.layouts, stream);
    serialize_package_list(half.packages, stream);
    serialize_recipient_list(half.recipients, stream);
    half.name_format.serialize(stream);
}

// Writes or reads the module data in the layout the stream's version names (a version-0 block has no
// base code).
inline void serialize_module_half(register_halves& half, module_data_stream& stream) {
    if (stream.version() >= 4) {
        half.form_view.serialize(stream);
        serialize_revision_list(half.revisions, stream);
        serialize_link_list(half.links, stream);
        return;
    }
    if (!stream.is_writing() && stream.version() >= 1) stream.read_string(half.base_code);
    if (stream.is_writing()) stream.write_string(half.base_code);
    serialize_issue_list(half.issues, stream);
    serialize_layout_list(half.layouts, stream);
    serialize_package_list(half.packages, stream);
    serialize_recipient_list(half.recipients, stream);
    half.name_format.serialize(stream);
    half.form_view.serialize(stream);
}

} // namespace test_support
