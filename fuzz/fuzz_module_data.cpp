// Arbitrary bytes as the register's stored data: a module-data block of any version and sign, read in
// the layout its version names, then handed to the register's lists as a load does. Whatever is read
// whole must write and read back unchanged.
#include "framework/exceptions.h"
#include "platform/gsroot/gs_memory.h"
#include "register/folioset.h"
#include "register/module_data_stream.h"
#include "register/register_lists.h"
#include "tests/support/register_halves.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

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
