// Arbitrary bytes as the two stored halves of the register: the module data of any version and the
// placed transmittal form's user data, loaded as a project opens. Damaged data leave the register
// empty and held; whatever loads must store as both halves again and load back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/acapi/records/module_data_block.h"
#include "platform/gsroot/gs_memory.h"

#include "register/host/register_services.h"
#include "register/records/folioset.h"
#include "register/storage/module_data_stream.h"

#include "tests/support/register_double.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// The form object as the host would give it: its user data, and what a store writes into it.
class form_services : public test_support::register_double {
public:
    form_user_data read_form_user_data(const transmittal_form_view&) const override { return form; }
    bool write_form_user_data(const transmittal_form_view&, GSConstHandle bytes) const override {
        form.result = form_user_data::outcome::read;
        form.version = 4;
        form.platform_sign = 0x5757;
        const char* start = bytes != nullptr ? *bytes : nullptr;
        form.bytes.assign(start, start + BMGetHandleSize(bytes));
        return true;
    }
    mutable form_user_data form;
};

module_data_block block_of(const std::vector<unsigned char>& bytes, UInt32 version, UInt16 sign) {
    module_data_block block{};
    block.data_version = version;
    block.platform_sign = sign;
    block.data_handle = BMAllocateHandle(GSSize(bytes.size()), 0, 0);
    if (block.data_handle != nullptr && !bytes.empty())
        std::memcpy(*block.data_handle, bytes.data(), bytes.size());
    return block;
}

std::vector<unsigned char> bytes_of(const module_data_block& block) {
    const auto* start = reinterpret_cast<const unsigned char*>(*block.data_handle);
    return std::vector<unsigned char>(start, start + BMGetHandleSize(block.data_handle));
}

// Both halves of the register as a store writes them; empty without a form view.
bool store(folioset& reg, form_services& services, std::vector<unsigned char>& module) {
    module_data_block block{};
    if (!reg.write_module_data_block(block, 4)) return false;
    module = bytes_of(block);
    BMKillHandle(&block.data_handle);
    check(reg.write_to_form_object());
    (void)services;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    // Byte 0: the module data's version (0-4) and sign; byte 1: the user data's version, 4 unless its
    // bit 0 is set; bytes 2-3: where the module data end and the user data begin.
    const UInt32 version = (data[0] & 0x7F) % 5;
    const UInt16 sign = (data[0] & 0x80) ? 0x4D4D : 0x5757;
    const std::size_t split =
        std::min<std::size_t>(size - 4, std::size_t(data[2]) | (std::size_t(data[3]) << 8));
    const std::vector<unsigned char> module(data + 4, data + 4 + split);

    form_services services;
    services.form.result = form_user_data::outcome::read;
    services.form.version = (data[1] & 1) ? 3 : 4;
    services.form.platform_sign = 0x5757;
    services.form.bytes.assign(data + 4 + split, data + size);
    test_support::put_register_double(services);

    folioset reg;
    module_data_block block = block_of(module, version, sign);
    if (block.data_handle == nullptr) return test_support::take_register_double(), 0;
    // Read whole, or the stored data held.
    check(reg.load_from_module_data_block(block) != reg.store().holds_stored_data());
    BMKillHandle(&block.data_handle);
    if (reg.store().holds_stored_data()) {
        // Held data are not written over while the register is unchanged.
        check(reg.issue_count() == 0 && reg.layout_list().empty());
        check(!reg.write_to_form_object());
        test_support::take_register_double();
        return 0;
    }

    // Stored whole and loaded again, the register writes the same two halves.
    std::vector<unsigned char> first_module, second_module;
    if (store(reg, services, first_module)) {
        const std::vector<unsigned char> first_form = services.form.bytes;
        folioset again;
        module_data_block stored = block_of(first_module, 4, 0x5757);
        check(stored.data_handle != nullptr);
        again.load_from_module_data_block(stored);
        BMKillHandle(&stored.data_handle);
        check(!again.store().holds_stored_data());
        check(store(again, services, second_module));
        check(second_module == first_module);
        check(services.form.bytes == first_form);
    }
    test_support::take_register_double();
    return 0;
}
