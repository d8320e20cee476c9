// The stand-in host's loaded library: library parts as plain values. A part's library index is its
// place in the library, from 1: first the project's own parts, then the built-in parts of the loaded
// add-on (those whose unique id the project's parts do not hold already).
//
// Each part names the subtype it descends from by the parent's unique id; the parts reachable that way
// form the subtype tree the host's subtype test walks. A unique id is "{main GUID}-{revision GUID}".
#pragma once

#include <string>
#include <vector>

#include "platform/acapi/records/library_records.h"
#include "platform/gsroot/gs_types.h"

#include "host/project/parameter_model.h"

namespace host {

struct library_section_model {
    UInt32 section_type = 0;
    UInt16 sub_index = 0;
    std::vector<UInt8> data;
    std::u16string text;

    friend bool operator==(const library_section_model&, const library_section_model&) = default;
};

struct library_part_model {
    UInt32 type_code = api_object_part;
    std::u16string name;
    std::u16string file_name;
    std::string own_id;
    std::string parent_id;
    // The part's file (a POSIX path); the library's picture parts (type 11) are read from it.
    std::string file_path;
    // Nominal sizes A and B, and the default parameters the parameter section holds.
    double size_a = 1.0;
    double size_b = 1.0;
    std::vector<parameter_model> parameters;
    // The detail record's first byte.
    bool fixed_size = false;
    // Every section but the parameter section, which is made from the parameters above.
    std::vector<library_section_model> sections;
    // Registered by the add-on from its own resources; never written into a project file.
    bool built_in = false;

    friend bool operator==(const library_part_model&, const library_part_model&) = default;
};

// Unique ids compared as the host does: without regard to case.
bool same_unique_id(const std::string& a, const std::string& b);
// The braced main GUID at the front of a unique id ("" when the id is shorter).
std::string main_guid_of(const std::string& unique_id);

// The host's library-part record of a part: type, index, texts and ids. The location field stays null.
void fill_part_record(const library_part_model& part, Int32 index, API_LibPart& record);

// The bytes of a parameter section: the sizes and the records as the host builds them from a handle
// of parameter records, arrays with their values. Null when no memory can be had.
GSHandle build_parameter_section(GSConstHandle records, double size_a, double size_b, Int32 count);
// Reads such bytes back into sizes and parameters; false, nothing changed, for bytes that are no
// parameter section.
bool read_parameter_section(GSConstHandle section, double& size_a, double& size_b,
                            std::vector<parameter_model>& parameters);

} // namespace host
