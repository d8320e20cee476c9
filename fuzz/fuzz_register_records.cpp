// Arbitrary bytes as a list of one kind of register record, read with a given format version. Whatever
// is read whole must write and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/gsroot/gs_memory.h"

#include "register/form/transmittal_form_view.h"
#include "register/records/issue_record.h"
#include "register/records/layout_name_format.h"
#include "register/records/layout_record.h"
#include "register/records/layout_revision.h"
#include "register/records/package_record.h"
#include "register/records/recipient_record.h"
#include "register/records/register_lists.h"
#include "register/records/release_record.h"
#include "register/records/revision_record.h"
#include "register/storage/module_data_stream.h"

#include "tests/support/byte_stream.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

using test_support::reader;

// Turns what a writing stream holds into a new reading stream. Callers pass the version the bytes
// were written with, so both passes agree on the format.
std::unique_ptr<module_data_stream> reader_of(const module_data_stream& written, UInt32 version) {
    return reader(reinterpret_cast<const std::uint8_t*>(written.data()), std::size_t(written.size()),
                  version);
}

// Reads a list with `serialize`, then checks that writing and reading it again gives the same list.
template <typename List>
void list_round_trip(const std::uint8_t* data, std::size_t size, UInt32 version,
                     void (*serialize)(List&, module_data_stream&)) {
    auto stream = reader(data, size, version);
    if (!stream) return;
    List list;
    serialize(list, *stream);
    // A failed read leaves nothing whole to compare, and version 0 is read but never written, so
    // both stop before the writing.
    if (stream->failed() || version == 0) return;
    // Version 1 lacks the issue's numbering text, which every writer adds.
    const UInt32 written_version = version < 2 ? 3 : version;
    // Lists of versions 2, 3 and 4 are written as the version they were read with, while a list
    // read as version 1 goes out as version 3.
    module_data_stream out(module_data_stream::writing, written_version);
    serialize(list, out);
    auto again = reader_of(out, written_version);
    if (!again) return;
    List read_again;
    serialize(read_again, *again);
    check(!again->failed());
    // Bytes left over would mean that the writer puts out more than the reader takes, which the
    // comparison below could miss when the extra bytes come at the end.
    check(again->remaining() == 0);
    check(read_again == list);
}

// Makes the same round trip for a single record, which its constructor reads from the stream and
// its serialize writes. Record needs both, and an equality operator.
template <typename Record>
void record_round_trip(const std::uint8_t* data, std::size_t size, UInt32 version) {
    auto stream = reader(data, size, version);
    if (!stream) return;
    Record record(*stream);
    if (stream->failed() || version == 0) return;
    module_data_stream out(module_data_stream::writing, version < 2 ? 3 : version);
    record.serialize(out);
    auto again = reader_of(out, out.version());
    if (!again) return;
    const Record read_again(*again);
    check(!again->failed());
    check(read_again == record);
}

// For records that are made with default values and then filled by serialize. The first read may
// fail, or have version 0, and the record is still written with whatever it holds then. The check
// is that what was written can be read again; the values are not compared.
template <typename Record> void plain_round_trip(const std::uint8_t* data, std::size_t size, UInt32 version) {
    auto stream = reader(data, size, version);
    if (!stream) return;
    Record record;
    record.serialize(*stream);
    // The record is written as version 4 whatever version was read, so an input of version 1 is
    // read as 1 and read back as 4.
    module_data_stream out(module_data_stream::writing, 4);
    record.serialize(out);
    auto again = reader_of(out, 4);
    if (!again) return;
    Record read_again;
    read_again.serialize(*again);
    check(!again->failed());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Byte 0 has to exist before it is read; a size of 1 is enough and gives empty content.
    if (size < 1) return 0;
    // Byte 0: the record kind (low four bits) and the format version 0-4 (high bits).
    const UInt32 version = (data[0] >> 4) % 5;
    const std::uint8_t* content = data + 1;
    const std::size_t content_size = size - 1;
    // A first byte of 0x25 has low bits 5, the layout list, and high bits 2, version 2. In 0xF0
    // the high bits are 15, and 15 % 5 gives version 0, so every value of the byte is usable.
    switch (data[0] & 0x0F) {
    case 0:
        list_round_trip<add_only_vector<issue_record>>(content, content_size, version, serialize_issue_list);
        break;
    case 1:
        list_round_trip<std::vector<revision_record>>(content, content_size, version,
                                                      serialize_revision_list);
        break;
    case 2:
        list_round_trip<add_only_vector<release_record>>(content, content_size, version,
                                                         release_list_serialize);
        break;
    case 3:
        list_round_trip<add_only_vector<recipient_record>>(content, content_size, version,
                                                           serialize_recipient_list);
        break;
    case 4:
        list_round_trip<add_only_vector<package_record>>(content, content_size, version,
                                                         serialize_package_list);
        break;
    case 5:
        list_round_trip<add_only_vector<layout_record>>(content, content_size, version,
                                                        serialize_layout_list);
        break;
    case 6:
        list_round_trip<std::vector<layout_revision>>(content, content_size, version, serialize_link_list);
        break;
    case 7:
        record_round_trip<layout_release>(content, content_size, version);
        break;
    case 8:
        record_round_trip<recipient_copies>(content, content_size, version);
        break;
    case 9:
        plain_round_trip<layout_name_format>(content, content_size, version);
        break;
    case 10:
        plain_round_trip<transmittal_form_view>(content, content_size, version);
        break;
    case 11:
        record_round_trip<issue_record>(content, content_size, version);
        break;
    // Kinds 12 to 15 land here too, so no value of the low bits is wasted.
    default:
        record_round_trip<revision_record>(content, content_size, version);
        break;
    }
    return 0;
}
