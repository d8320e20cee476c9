// Host operations of the project's add-on data: blocks stored by module name with their format version
// and platform sign, copied in and out byte for byte.
#include <algorithm>
#include <cstring>

#include "platform/acapi/records/module_data_block.h"
#include "platform/gsroot/gs_memory.h"

#include "host/host_state.h"
#include "host/operations/function_table.h"

namespace {

// A null name and an empty one address the same entry, since both become the empty string used as
// the key.
std::string name_of(const char* module_name) {
    return module_name == nullptr ? std::string() : module_name;
}

// Looks up with find, not operator[], so asking for an unknown name leaves the store without a new
// entry. The result points into the store and is not a copy.
const host::host_state::module_data_entry* stored(const char* module_name) {
    const auto& store = host::state().project.module_data;
    auto it = store.find(name_of(module_name));
    return it == store.end() ? nullptr : &it->second;
}

// Clearing the whole block also leaves data_handle null. The info request hands it out that way;
// the full get sets it afterwards.
void fill_header(module_data_block& block, const host::host_state::module_data_entry& entry) {
    std::memset(&block, 0, sizeof block);
    block.data_version = entry.version;
    block.platform_sign = entry.platform_sign;
}

} // namespace

GSErrCode host_op_module_data_store(API_AddonToken, const void* block64, const char* module_name) {
    if (block64 == nullptr) return APIERR_GENERAL;
    // Copying through a local means the caller's buffer need not be aligned for module_data_block.
    module_data_block block;
    std::memcpy(&block, block64, sizeof block);
    // Written over the add-on's own entry, as a project in memory keeps it.
    host::host_state::module_data_entry& entry = host::state().project.module_data[name_of(module_name)];
    entry.version = block.data_version;
    entry.platform_sign = block.platform_sign;
    // The handle is only read here and stays with the caller. Storing without bytes still keeps an
    // entry with its version and sign, so a later get finds it instead of answering
    // APIERR_NOMODULEDATA.
    const GSSize size = BMGetHandleSize(block.data_handle);
    if (size > 0) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(*block.data_handle);
        entry.bytes.assign(bytes, bytes + size);
    } else {
        entry.bytes.clear();
    }
    return NoError;
}

GSErrCode host_op_module_data_get_info(API_AddonToken, void* block64, const char* module_name) {
    if (block64 == nullptr) return APIERR_GENERAL;
    const auto* entry = stored(module_name);
    if (entry == nullptr) return APIERR_NOMODULEDATA;
    module_data_block block;
    fill_header(block, *entry);
    std::memcpy(block64, &block, sizeof block);
    return NoError;
}

GSErrCode host_op_module_data_get(API_AddonToken, void* block64, const char* module_name) {
    if (block64 == nullptr) return APIERR_GENERAL;
    const auto* entry = stored(module_name);
    if (entry == nullptr) return APIERR_NOMODULEDATA;
    module_data_block block;
    fill_header(block, *entry);
    // Allocated before block64 is written, so a failed allocation leaves the caller's block as it
    // was. On success the new handle passes to the caller, and nothing here frees it.
    block.data_handle = BMAllocateHandle(GSSize(entry->bytes.size()), 0, 0);
    if (block.data_handle == nullptr) return ErrMemoryFull;
    if (!entry->bytes.empty()) std::memcpy(*block.data_handle, entry->bytes.data(), entry->bytes.size());
    std::memcpy(block64, &block, sizeof block);
    return NoError;
}

// Works in two steps: a call with null data reports the version and the size to allocate, and a
// second call with a buffer copies the bytes.
GSErrCode host_op_preferences_get(API_AddonToken, Int32* version, GSSize* size, void* data,
                                  UInt16* platform_sign) {
    if (version == nullptr || size == nullptr) return APIERR_GENERAL;
    const auto& stored = host::state().preferences;
    // Version 0 reports size 0 whatever bytes are held. The platform sign is not written on this
    // path.
    if (data == nullptr) {
        *version = Int32(stored.version);
        *size = stored.version == 0 ? 0 : GSSize(stored.bytes.size());
        return NoError;
    }
    if (*size < 0) return APIERR_GENERAL;
    // The smaller of buffer and stored size wins. With 40 bytes stored, a *size of 16 copies 16
    // and one of 100 copies 40; *size then holds the number copied, and a cut copy still answers
    // NoError.
    const std::size_t count = std::min(std::size_t(*size), stored.bytes.size());
    if (count != 0) std::memcpy(data, stored.bytes.data(), count);
    *version = Int32(stored.version);
    *size = GSSize(count);
    if (platform_sign != nullptr) *platform_sign = stored.platform_sign;
    return NoError;
}

GSErrCode host_op_preferences_set(API_AddonToken, Int32 version, GSSize size, const void* data) {
    // Null data is accepted only with size 0, which leaves the preferences with no bytes but with
    // the new version.
    if (size < 0 || (size > 0 && data == nullptr)) return APIERR_GENERAL;
    auto& stored = host::state().preferences;
    stored.version = UInt32(version);
    // The add-on writes in its own byte order; the stand-in host runs little-endian like the module.
    stored.platform_sign = 0x5757;
    const auto* bytes = static_cast<const unsigned char*>(data);
    stored.bytes.assign(bytes, bytes + size);
    return NoError;
}
