#include "export/form_lookups.h"

namespace {

form_part_lookups* installed = nullptr;

} // namespace

void install_form_part_lookups(form_part_lookups* source) { installed = source; }

form_part_lookups* installed_form_part_lookups() { return installed; }
