#include "export/form_lookups.h"

#include <memory>

#include "framework/text.h"

#include "database/elements/archi_environment.h"
#include "database/library/archi_libpart_definition.h"
#include "database/library/archi_library.h"

namespace {

Archi_frame::seam<form_part_lookups> installed;

// The part's current name first, then the name older projects placed it under.
const char16_t* const form_part_names[] = {u"Velmoran Transmittal Form", u"Transmittal Form"};

} // namespace

Archi_frame::seam<form_part_lookups>& form_part_lookups_seam() {
    return installed;
}

bool library_form_lookups::rows(const std::string& array_name, std::vector<lookup_row>& out) {
    Archi_frame::Archi_library* library = Archi_frame::Archi_environment::current_library();
    if (library == nullptr) return false;
    std::unique_ptr<Archi_frame::Archi_libpart_definition> part;
    for (const char16_t* name : form_part_names)
        if ((part = library->definition_by_name(name)) != nullptr) break;
    if (part == nullptr) return false;
    // The row count is read again before each row, as the part's own scripts may size the array.
    for (Int32 row = 0; row < part->get_row_count(array_name); ++row)
        out.push_back({Archi_frame::narrow_from_wide(part->get_string(array_name, row, 0)),
                       Archi_frame::narrow_from_wide(part->get_string(array_name, row, 1))});
    return true;
}

library_form_lookups& library_form_lookups::instance() {
    static library_form_lookups lookups;
    return lookups;
}
