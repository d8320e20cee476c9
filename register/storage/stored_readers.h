// One reader for each kind of record of the module data's flat lists, revisions and layout links, for
// a list and for one record alike. Each takes an accelerator (record_scan.h), the chosen one unless
// told otherwise, and reads value by value through the stream wherever the accelerator cannot tell the
// bytes (data in swapped byte order, a record running past the data): whichever it takes, a reader
// makes the same records, raises the same, and but for a raise leaves the stream where the
// value-by-value read does.
#pragma once

#include "platform/gsroot/gs_types.h"

#include "register/records/add_only_vector.h"
#include "register/records/revision_record.h"
#include "register/storage/record_scan.h"

class issue_record;
class layout_record;
class layout_revision;
class module_data_stream;

namespace stored_readers {

using record_scan::accelerator;

// --- Revisions. ---

// The items of the revision at the read position of a stream of version 1 or later, the stream past
// them; false, the stream as it was, where `with` cannot take them (they are then read value by value).
bool take_revision(module_data_stream& stream, revision_record::stored_items& items,
                   accelerator with = record_scan::chosen());
// One stored revision into `revision`, which keeps its register; nothing below version 1.
void read_revision(module_data_stream& stream, revision_record& revision,
                   accelerator with = record_scan::chosen());
// The flat list of `count` revisions at the read position, each made in the list of the issue it
// names (its texts the stream's bytes with `keep_texts`, else a copy), until the stream fails. A
// revision naming no issue raises Archi_except_badindex ("add_only_vector<T>::operator[]"), those
// before it handed out and the stream past it.
void read_revisions(module_data_stream& stream, UInt32 count, add_only_vector<issue_record>& issues,
                    bool keep_texts, accelerator with = record_scan::chosen());

// --- Layout links. ---

// One stored link into `link`, which keeps its register; nothing below version 1.
void read_link(module_data_stream& stream, layout_revision& link, accelerator with = record_scan::chosen());
// The flat list of `count` links at the read position, each added to the layout it names unless the
// layout holds its key; none when the stream fails in the list. A link naming no layout raises
// Archi_except_badindex ("add_only_vector<T>::operator[]"), those before it handed out.
void read_links(module_data_stream& stream, UInt32 count, add_only_vector<layout_record>& layouts,
                accelerator with = record_scan::chosen());
// Reads `count` links and drops them.
void skip_links(module_data_stream& stream, UInt32 count);

} // namespace stored_readers
