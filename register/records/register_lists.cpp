#include "register/records/register_lists.h"

#include "register/records/issue_record.h"
#include "register/records/layout_record.h"
#include "register/records/layout_revision.h"
#include "register/records/package_record.h"
#include "register/records/recipient_record.h"
#include "register/records/release_record.h"
#include "register/records/revision_record.h"
#include "register/storage/module_data_stream.h"

namespace {

// How many records ahead of the one written their texts are asked for.
constexpr std::size_t fetch_distance = 8;

constexpr auto fetch_nothing = [](const auto&) {};

// Writes or reads a list; `number` gives a read record its position. While writing, `fetch` asks for
// what a record's write will read elsewhere on the heap, a few records ahead: the texts and lists of
// records made one by one lie apart, and waiting for each in turn costs more than writing them.
template <typename List, typename Number, typename Fetch = decltype(fetch_nothing)>
void serialize_list(List& list, module_data_stream& stream, Number number, Fetch fetch = fetch_nothing) {
    using record = typename List::value_type;
    if (stream.is_writing()) {
        const std::size_t size = list.size();
        stream.write_uint(UInt32(size));
        for (std::size_t i = 0; i < size; ++i) {
            if (i + fetch_distance < size) fetch(list[i + fetch_distance]);
            list[i].serialize(stream);
        }
        return;
    }
    if (stream.version() < 1) return;
    UInt32 count = 0;
    stream.read_count(count, record::min_stored_bytes);
    List read;
    // A list of a register gives each record to it as the record is read, while it is in the cache.
    constexpr bool bound = requires {
        read.swap_with_bound(list);
    };
    if constexpr (bound) read.set_owner(list.owner());
    read.reserve(count);
    // Each record is read in its place in the list, not into a temporary moved there.
    for (UInt32 i = 0; i < count && !stream.failed(); ++i)
        number(read.emplace_back(stream), Int32(i));
    if (stream.failed()) return;
    if constexpr (bound)
        list.swap_with_bound(read);
    else
        list.swap(read);
}

void set_index(auto& item, Int32 position) {
    item.set_index(position);
}
void set_revision_index(revision_record& revision, Int32 position) {
    revision.set_revision_index(position);
}
void keep_index(layout_revision&, Int32) {}

} // namespace

void serialize_issue_list(add_only_vector<issue_record>& issues, module_data_stream& stream) {
    serialize_list(issues, stream, [](issue_record& r, Int32 i) { set_index(r, i); });
}

void serialize_layout_list(add_only_vector<layout_record>& layouts, module_data_stream& stream) {
    serialize_list(
        layouts, stream, [](layout_record& r, Int32 i) { set_index(r, i); },
        [](const layout_record& r) { prefetch_layout_form_data(r); });
}

void serialize_package_list(add_only_vector<package_record>& packages, module_data_stream& stream) {
    serialize_list(packages, stream, [](package_record& r, Int32 i) { set_index(r, i); });
}

void serialize_recipient_list(add_only_vector<recipient_record>& recipients, module_data_stream& stream) {
    serialize_list(recipients, stream, [](recipient_record& r, Int32 i) { set_index(r, i); });
}

void serialize_revision_list(add_only_vector<revision_record>& revisions, module_data_stream& stream) {
    serialize_list(revisions, stream, set_revision_index);
}

void serialize_revision_list(std::vector<revision_record>& revisions, module_data_stream& stream) {
    serialize_list(revisions, stream, set_revision_index);
}

void release_list_serialize(add_only_vector<release_record>& releases, module_data_stream& stream) {
    serialize_list(
        releases, stream, [](release_record& r, Int32 i) { set_index(r, i); },
        [](const release_record& r) { prefetch_release_lists(r); });
}

void serialize_link_list(std::vector<layout_revision>& links, module_data_stream& stream) {
    serialize_list(links, stream, keep_index);
}
