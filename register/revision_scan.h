// The two scans a load reads a stored revision by: sixteen-byte compares, or 64-byte compares on
// processors that have them (take_stored picks one once). Both are here so that either can be checked
// on any processor that runs it.
#pragma once

#include "register/module_data_stream.h"
#include "register/revision_record.h"

namespace revision_scan {

// Whether the processor compares 64 bytes at once, and has the bit instructions the wide scan takes.
bool has_wide_compares();
// take_stored's fast path with each kind of compare; false, the stream as it was, where the scan
// cannot tell the items (take_stored then reads them value by value). Only for data in native byte
// order; take_wide only where has_wide_compares.
bool take_narrow(module_data_stream& stream, revision_record::stored_items& items);
bool take_wide(module_data_stream& stream, revision_record::stored_items& items);

} // namespace revision_scan
