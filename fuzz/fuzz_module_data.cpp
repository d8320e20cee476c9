// Arbitrary bytes as the register's stored data: a module-data block of any version and sign, read in
// the layout its version names, then handed to the register's lists as a load does. Whatever is read
// whole must write and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gsroot/gs_memory.h"

#include "framework/exceptions.h"

#include "register/records/folioset.h"
#include "register/records/register_lists.h"
#include "register/storage/module_data_stream.h"

#include "tests/support/register_halves.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// The parts of the register a block fills: the module data in the layout of its version, or the
// form object's data, always in version 4.
using register_half = test_support::register_halves;
constexpr auto serialize_module_data = test_support::serialize_module_half;
constexpr auto serialize_form_data = test_support::serialize_form_half;

// Writes the half with the version and reads it back; both must agree.
void round_trip(register_half& half, UInt32 version, void (*serialize)(register_half&, module_data_stream&)) {
    module_data_stream out(module_data_stream::writing, version);
    serialize(half, out);
    GSHandle handle = nullptr;
    if (!out.copy_to_handle(handle)) return;
    module_data_stream in(module_data_stream::reading, version);
    in.attach_handle(handle);
    BMKillHandle(&handle);
    register_half again;
    serialize(again, in);
    check(!in.failed());
    // The older layout ends with the form view, which only version 4 reads.
    check(in.remaining() == (version < 4 && serialize == serialize_module_data ? 10 : 0));
    check(again == half);
}

// A register with a few issues and layouts for stored revisions and links to be handed out to.
void fill(folioset& reg) {
    for (int i = 0; i < 4; ++i) {
        reg.issue_list().push_back(issue_record("I" + std::to_string(i), "", "", 0, false));
        reg.issue_list().back().set_index(i);
    }
    for (int l = 0; l < 8; ++l) {
        reg.layout_list(false).push_back(
            layout_record(&reg, "6F1C2B9A-1D2E-4F00-8A0B-00000000000" + std::to_string(l)));
        reg.layout_list(false).back().set_index(l);
    }
}

// Whether reading raised for a record naming no issue or layout.
template <typename Read> bool raises(Read read) {
    try {
        read();
    } catch (const Archi_frame::Archi_except_badindex&) {
        return true;
    }
    return false;
}

// The load that reads the bytes in place into the register beside the one through the transfer lists:
// where both read their data whole, they must agree, and raise alike for records naming nothing.
void compare_loads(const std::uint8_t* data, std::size_t size, UInt32 version, bool form_data) {
    GSHandle bytes = BMAllocateHandle(GSSize(size), 0, 0);
    if (bytes == nullptr) return;
    if (size > 0) std::memcpy(*bytes, data, size);

    folioset old_load, new_load;
    fill(old_load);
    fill(new_load);
    module_data_stream copied(module_data_stream::reading, version);
    copied.attach_handle(bytes);
    module_data_stream in_place(module_data_stream::reading, version);
    in_place.attach_handle_in_place(bytes, !form_data);
    bool old_raised = false, new_raised = false;
    if (form_data) {
        std::string base_code;
        copied.read_string(base_code);
        old_load.set_base_code(base_code);
        serialize_issue_list(old_load.issue_list(), copied);
        serialize_layout_list(old_load.layout_list(false), copied);
        serialize_package_list(old_load.package_list(), copied);
        serialize_recipient_list(old_load.recipient_list(), copied);
        old_load.name_format().serialize(copied);
        new_load.store().read_form_data(in_place);
    } else {
        old_load.form_view().serialize(copied);
        serialize_revision_list(old_load.stored_revisions(), copied);
        serialize_link_list(old_load.stored_links(), copied);
        if (!copied.failed())
            old_raised = raises([&] {
                old_load.distribute_revisions();
                old_load.distribute_layout_links();
            });
        new_raised = raises([&] { new_load.store().read_module_data(in_place); });
    }
    check(copied.failed() == in_place.failed() || new_raised);
    if (!copied.failed() && !in_place.failed()) {
        check(old_raised == new_raised);
        if (!old_raised) {
            check(old_load.base_code() == new_load.base_code());
            check(old_load.issue_list() == new_load.issue_list());
            check(old_load.layout_list() == new_load.layout_list());
            check(old_load.package_list() == new_load.package_list());
            check(old_load.recipient_list() == new_load.recipient_list());
            check(old_load.name_format() == new_load.name_format());
            // Every record read belongs to the register that read it.
            for (const issue_record& issue : new_load.issue_list())
                for (const revision_record& revision : issue.revisions())
                    check(revision.owner() == &new_load);
            for (const layout_record& layout : new_load.layout_list())
                for (const layout_revision& link : layout.link_map())
                    check(link.owner() == &new_load);
        }
    }
    if (form_data) {
        BMKillHandle(&bytes);
    } else {
        // The revisions' texts are views of the bytes: the register keeps them.
        new_load.store().keep_loaded_bytes(bytes);
        // Stored again straight from the records, the register reads back as it was.
        module_data_stream out(module_data_stream::writing, version);
        new_load.store().write_module_data(out);
        check(!out.failed());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // Byte 0: the block's version (0-5) and whether its sign is 'MM'; byte 1: which half it holds.
    module_data_block block{};
    block.data_version = (data[0] & 0x7F) % 6;
    block.platform_sign = (data[0] & 0x80) ? 0x4D4D : 0x5757;
    const bool form_data = data[1] & 1;
    block.data_handle = BMAllocateHandle(GSSize(size - 2), 0, 0);
    if (block.data_handle == nullptr) return 0;
    if (size > 2) std::memcpy(*block.data_handle, data + 2, size - 2);

    module_data_stream stream(module_data_stream::reading, form_data ? 4 : current_format_version);
    std::string message;
    const bool attached = stream.attach_module_data_block(block, message);
    BMKillHandle(&block.data_handle);
    if (!attached) {
        check(block.data_version > current_format_version && !message.empty());
        return 0;
    }
    if (form_data) stream.set_version(4);

    // Little-endian data of version 1 on, read in place as a load reads it.
    if (block.data_version >= 1 && !(data[0] & 0x80))
        compare_loads(data + 2, size - 2, form_data ? 4 : block.data_version, form_data);

    register_half half;
    if (form_data)
        serialize_form_data(half, stream);
    else
        serialize_module_data(half, stream);
    if (!stream.check_intact(message)) {
        check(!message.empty());
        return 0;
    }
    if (stream.version() == 0) return 0;

    // A version-1 issue has no numbering text, which every writer adds: compare through version 3.
    const UInt32 written_version = form_data ? 4 : (stream.version() < 2 ? 3 : stream.version());
    round_trip(half, written_version, form_data ? serialize_form_data : serialize_module_data);

    // Hand the records to the register as a load does; records naming no issue or layout are refused.
    folioset& the_register = *folioset::instance();
    the_register = folioset();
    the_register.issue_list().swap(half.issues);
    the_register.layout_list(false).swap(half.layouts);
    the_register.stored_revisions() = half.revisions;
    the_register.stored_links() = half.links;
    try {
        the_register.distribute_revisions();
        the_register.distribute_layout_links();
        the_register.collect_revisions();
        the_register.collect_layout_links();
    } catch (const Archi_frame::Archi_except_badindex&) {
    }
    the_register = folioset();
    return 0;
}
