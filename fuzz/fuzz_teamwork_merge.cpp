// Arbitrary bytes as the two stored copies of the register that a teamwork receive hands to the module's
// merge (mode 11), with the placed form's user data both copies read their issues from. The merge
// answers the host with the user's own copy, the newer member's copy, or a merged register; a merge
// that raises leaves the register and the first copy as they were; a merged register is written whole
// and loads back to the same bytes.
//
// Byte 0 and byte 1: the first and the second copy's data version (0-5) and whether its sign is 'MM'
// (bit 7). Byte 2: bit 0 the user's register was loaded from the first copy (else it is empty with a
// form view), bit 1 the register was sent since the last merge, bit 2 no form user data, bit 3 another
// mode (10), bit 4 a teamwork project whose form the user has reserved. Bytes 3-4 and 5-6: the sizes of
// the first and the second copy (little-endian), which follow; the rest is the form's user data.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/acapi/records/module_data_block.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/gsroot/rs.h"

#include "host_calls/host_calls.h"

#include "framework/exceptions.h"

#include "register/host/register_services.h"
#include "register/records/folioset.h"
#include "register/storage/module_data_stream.h"

#include "host/host_state.h"
#include "host/operations/function_table.h"

#include "tests/support/owned_block.h"
#include "tests/support/register_double.h"

extern "C" const unsigned char VelmoranResources_data[];
extern "C" const std::size_t VelmoranResources_size;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

using bytes = std::vector<unsigned char>;

// The placed form and the teamwork state as the host would tell them.
class merge_services : public test_support::register_double {
public:
    bool teamwork_available() const override { return teamwork; }
    bool teamwork_online() const override { return true; }
    bool is_teamwork_project() const override { return teamwork; }
    Int32 current_user_id() const override { return 1; }
    form_object_facts read_form_object(const transmittal_form_view&) const override {
        return {true, Int16(teamwork ? 1 : 0), 1, true};
    }
    form_user_data read_form_user_data(const transmittal_form_view&) const override { return form; }
    void show_conflicts(const conflict_list& conflicts) override { shown += conflicts.size(); }
    std::string create_uuid_string() const override {
        char text[40];
        std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", ++uuid_count);
        return text;
    }

    bool teamwork = false;
    form_user_data form;
    std::size_t shown = 0;
    mutable int uuid_count = 0;
};

GSResModule module_resources = InvalidResModule;

// Fresh host state for each input; the alerts are answered with their first button.
void reset_host() {
    host::state().reset();
    host::state().addon_resource_module = module_resources;
    host::state().alerts.report_on_terminal(false);
}

using test_support::owned_block;

bool fill(owned_block& owned, const std::uint8_t* data, std::size_t size, std::uint8_t version_byte) {
    owned.block.data_version = (version_byte & 0x7F) % 6;
    owned.block.platform_sign = (version_byte & 0x80) ? 0x4D4D : 0x5757;
    owned.block.data_handle = BMAllocateHandle(GSSize(size), 0, 0);
    if (owned.block.data_handle == nullptr) return false;
    if (size > 0) std::memcpy(*owned.block.data_handle, data, size);
    return true;
}

bytes bytes_of(const module_data_block& block) {
    if (block.data_handle == nullptr) return {};
    const auto* start = reinterpret_cast<const unsigned char*>(*block.data_handle);
    return bytes(start, start + BMGetHandleSize(block.data_handle));
}

bool same_block(const module_data_block& a, const module_data_block& b) {
    return a.data_version == b.data_version && a.platform_sign == b.platform_sign &&
           bytes_of(a) == bytes_of(b);
}

// The merged register, stored as both halves and loaded again in a register of its own, writes the
// module data the host was given.
void check_merged(folioset& merged, merge_services& services, const module_data_block& result) {
    check(result.data_version == current_format_version && result.platform_sign == 0x5757);
    module_data_stream form_half(module_data_stream::writing, current_format_version);
    merged.store().write_form_data(form_half);
    check(!form_half.failed());
    const auto* start = reinterpret_cast<const unsigned char*>(form_half.data());
    services.form = {form_user_data::outcome::read, 4, 0x5757, bytes(start, start + form_half.size()),
                     nullptr};

    folioset again;
    check(again.load_from_module_data_block(result));
    check(!again.store().holds_stored_data());
    owned_block written;
    check(again.write_module_data_block(written.block, current_format_version));
    check(bytes_of(written.block) == bytes_of(result));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string error;
    module_resources = RSRegisterModule(reinterpret_cast<const char*>(VelmoranResources_data),
                                        VelmoranResources_size, &error);
    check(module_resources != InvalidResModule);
    reset_host();
    auto table = host::function_table();
    check(host_binding::bind(table.data(), Int32(table.size())));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 7) return 0;
    const std::uint8_t flags = data[2];
    const std::size_t first_size =
        std::min<std::size_t>(size - 7, std::size_t(data[3]) | std::size_t(data[4]) << 8);
    const std::size_t second_size =
        std::min<std::size_t>(size - 7 - first_size, std::size_t(data[5]) | std::size_t(data[6]) << 8);
    const std::uint8_t* first_bytes = data + 7;
    const std::uint8_t* second_bytes = first_bytes + first_size;
    const std::uint8_t* form_bytes = second_bytes + second_size;
    const std::size_t form_size = size - 7 - first_size - second_size;

    owned_block first, second;
    if (!fill(first, first_bytes, first_size, data[0]) || !fill(second, second_bytes, second_size, data[1]))
        return 0;

    reset_host();
    merge_services services;
    services.teamwork = (flags & 0x10) != 0;
    if (!(flags & 0x04))
        services.form = {form_user_data::outcome::read, 4, 0x5757, bytes(form_bytes, form_bytes + form_size),
                         nullptr};
    else
        services.form.result = form_user_data::outcome::no_user_data;
    test_support::put_register_double(services);

    folioset& reg = *folioset::instance();
    reg = folioset();
    if (flags & 0x01)
        reg.load_from_module_data_block(first.block);
    else
        reg.form_view().set_window(1, 0, 1);
    if (flags & 0x02) reg.mark_sent();
    const folioset before = reg;

    const UInt32 mode = (flags & 0x08) ? 10 : 11;
    owned_block result;
    bool answered = false;
    bool raised = false;
    try {
        answered = reg.merge_module_data(mode, first.block, second.block, result.block);
    } catch (const Archi_frame::Archi_exception&) {
        raised = true;
    }

    const bool newer = first.block.data_version > current_format_version ||
                       second.block.data_version > current_format_version;
    if (raised) {
        // Nothing of a merge that failed half way reaches the host or the register.
        check(same_block(result.block, first.block));
        check(reg.issue_list() == before.issue_list() && reg.layout_list() == before.layout_list());
    } else if (mode != 11) {
        check(answered && same_block(result.block, first.block));
    } else if (newer) {
        // A newer member's copy is taken unchanged and held against the next save.
        check(answered);
        check(same_block(result.block,
                         first.block.data_version > current_format_version ? first.block : second.block));
        check(reg.store().holds_stored_data());
    } else if (!answered || same_block(result.block, first.block)) {
        // Refused: the host keeps the user's own copy.
        check(same_block(result.block, first.block));
    } else {
        check_merged(reg, services, result.block);
    }

    reg = folioset();
    test_support::take_register_double();
    return 0;
}
