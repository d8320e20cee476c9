// The two scans a load reads stored revisions by: sixteen-byte compares, or 64-byte compares on
// processors that have them (picked once). Both are here so that either can be checked on any
// processor that runs it.
#pragma once

#include "register/add_only_vector.h"
#include "register/module_data_stream.h"
#include "register/revision_record.h"

class issue_record;

namespace revision_scan {

// Whether the processor compares 64 bytes at once, and has the bit instructions the wide scan takes.
bool has_wide_compares();
// take_stored's fast path with each kind of compare; false, the stream as it was, where the scan
// cannot tell the items (take_stored then reads them value by value). Only for data in native byte
// order; take_wide only where has_wide_compares.
bool take_narrow(module_data_stream& stream, revision_record::stored_items& items);
bool take_wide(module_data_stream& stream, revision_record::stored_items& items);
// The stored revisions at the stream's read position, up to `count`, taken while the scan can tell
// them, each made straight in its issue's list in `issues` (its texts the stream's bytes with
// `keep_texts`, else a copy of them), inside the scan's loop; answers how many, the stream past them.
// The rest are for take_stored or the stream constructor; nothing is taken from data whose byte order
// must be swapped. A revision naming no issue of the list raises Archi_except_badindex, the stream
// past it.
UInt32 take_into_issues(module_data_stream& stream, UInt32 count, revision_record::stored_items& items,
                        add_only_vector<issue_record>& issues, bool keep_texts);
// take_into_issues with each kind of compare; the wide one only where has_wide_compares.
UInt32 take_into_issues_narrow(module_data_stream& stream, UInt32 count, revision_record::stored_items& items,
                               add_only_vector<issue_record>& issues, bool keep_texts);
UInt32 take_into_issues_wide(module_data_stream& stream, UInt32 count, revision_record::stored_items& items,
                             add_only_vector<issue_record>& issues, bool keep_texts);

} // namespace revision_scan
