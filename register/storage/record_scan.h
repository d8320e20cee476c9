// The register's accelerators, all in one place: the ways the stored records can be read faster than
// value by value, which of them this processor runs and the one chosen for it. Their byte searches and
// fetches ahead are byte_scan's. The readers of the stored records (stored_readers.h) take an
// accelerator and fall back to the value-by-value read wherever it cannot tell the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gsroot/gs_types.h"

#include "database/memo/memo_stream.h"

#include "register/records/add_only_vector.h"
#include "register/records/revision_record.h"

class issue_record;
class module_data_stream;

namespace record_scan {

enum class accelerator : std::uint8_t {
    // No accelerator: every value through the stream, as data in swapped byte order are read. The
    // reference the others answer as.
    values,
    // A whole record at a time from the stream's bytes, sixteen bytes searched at once for a text's end;
    // a list of links counted per layout first, so that each layout's links are made in place.
    records,
    // As records, and a revision's texts told from the zero bytes of 64-byte windows found by
    // sixteen-byte compares.
    narrow,
    // As narrow, with 64-byte compares (AVX-512).
    wide,
};

// The fastest this processor runs, chosen once as the module loads.
accelerator chosen();
// Every accelerator this processor runs, `values` first.
std::vector<accelerator> usable();
const char* name(accelerator with);

// --- The revision scans (narrow and wide); for another accelerator they take nothing. ---

// The items of the revision at the stream's read position in native byte order, the stream past them;
// false, the stream as it was, where the scan cannot tell them.
bool scan_revision(accelerator with, module_data_stream& stream, revision_record::stored_items& items);
// The stored revisions at the stream's read position, up to `count`, taken while the scan can tell
// them, each made straight in its issue's list in `issues` (its texts the stream's bytes with
// `keep_texts`, else a copy of them), inside the scan's loop; answers how many, the stream past them.
// Nothing is taken from data whose byte order must be swapped. A revision naming no issue of the list
// raises Archi_except_badindex, the stream past it.
UInt32 scan_revisions(accelerator with, module_data_stream& stream, UInt32 count,
                      revision_record::stored_items& items, add_only_vector<issue_record>& issues,
                      bool keep_texts);

} // namespace record_scan
