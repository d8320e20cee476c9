/*
 * Moves a register's bytes between the stream, handles in memory and the project's module data.
 * Reading checks the stored format version against the stream's, loads the bytes or reads them in
 * place, and only then takes over the stored version, which the record readers go by. Writing
 * wraps the stream's bytes in a block stamped with the stream's version and hands that to the
 * host. Failures come back as false, with a text in `message` where the method takes one; running
 * out of memory while copying for kept texts raises instead.
 */
#include "register/storage/module_data_stream.h"

#include <cstring>

#include "platform/gsroot/bm_owned.h"

#include "host_calls/host_calls.h"

#include "framework/text.h"

#include "register/records/register_texts.h"

namespace {

// The register's one block of module data is stored under the empty module name.
constexpr const char* register_module_name = "";

std::string error_text(Int32 entry, GSErrCode code) {
    return format_text(register_string(entry), {Archi_frame::int_to_string(code)});
}

} // namespace

bool module_data_stream::attach_module_data_block(const module_data_block& block, std::string& message,
                                                  bool keep_texts) {
    // A stream at version 4 takes a block of version 3 and is then at 3 itself, so it would refuse
    // a version 4 block until set_version raises it again.
    if (block.data_version > version_) {
        message = register_string(register_text::newer_version);
        return false;
    }
    if (keep_texts && block.data_handle != nullptr) {
        BM::owned_handle copy = BM::owned_handle::allocate(BMGetHandleSize(block.data_handle));
        if (!copy) throw GS::OutOfMemoryException();
        std::memcpy(copy.data(), *block.data_handle, std::size_t(copy.size()));
        keep(std::move(copy), GS::PlatformSign(block.platform_sign));
    } else {
        load_handle(block.data_handle, GS::PlatformSign(block.platform_sign), 0);
    }
    version_ = block.data_version;
    return true;
}

void module_data_stream::keep(BM::owned_handle bytes, GS::PlatformSign sign) {
    // The handle is read from `bytes` before the move below gives it to held_, which keeps the
    // bytes alive under the texts.
    read_in_place(bytes.get(), sign);
    held_ = std::move(bytes);
    keep_texts_ = true;
}

bool module_data_stream::attach_handle(GSConstHandle handle) {
    load_handle(handle, GS::Win_Platform_Sign, 0);
    return true;
}

bool module_data_stream::attach_handle_in_place(GSConstHandle handle, bool keep_texts) {
    read_in_place(handle, GS::Win_Platform_Sign);
    // Set either way, so a flag left by an earlier keeping read does not linger. held_ is not
    // touched: the handle stays the caller's and take_held_bytes does not return it.
    keep_texts_ = keep_texts;
    return true;
}

bool module_data_stream::release_to_module_data_block(module_data_block& block) {
    std::memset(&block, 0, sizeof block);
    GSHandle handle = release_handle();
    if (handle == nullptr) return false;
    block.data_version = version_;
    block.platform_sign = UInt16(GS::Win_Platform_Sign);
    block.data_handle = handle;
    return true;
}

bool module_data_stream::to_module_data_block(module_data_block& block) const {
    std::memset(&block, 0, sizeof block);
    GSHandle handle = nullptr;
    if (!copy_to_handle(handle)) return false;
    block.data_version = version_;
    block.platform_sign = UInt16(GS::Win_Platform_Sign);
    block.data_handle = handle;
    return true;
}

bool module_data_stream::store_module_data(std::string& message) const {
    module_data_block block;
    if (!to_module_data_block(block)) {
        // The block can only fail for want of a handle, so the memory error stands in for a host
        // code.
        message = error_text(register_text::save_error, ErrMemoryFull);
        return false;
    }
    const GSErrCode code = host_module_data_store(&block, register_module_name);
    // The host keeps its own copy of the bytes.
    BMKillHandle(&block.data_handle);
    if (code != NoError) {
        message = error_text(register_text::save_error, code);
        return false;
    }
    return true;
}

bool module_data_stream::store_module_data(std::string& message, BM::owned_handle& stored) {
    module_data_block block;
    if (!release_to_module_data_block(block)) {
        message = error_text(register_text::save_error, ErrMemoryFull);
        return false;
    }
    // Owned before the host is called, so the failing return below leaks nothing; `block` still
    // names the same handle for the call.
    stored.reset(block.data_handle);
    const GSErrCode code = host_module_data_store(&block, register_module_name);
    if (code != NoError) {
        message = error_text(register_text::save_error, code);
        return false;
    }
    return true;
}

bool module_data_stream::read_module_data(std::string& message, bool keep_texts) {
    module_data_block block;
    std::memset(&block, 0, sizeof block);
    GSErrCode code = host_module_data_get_info(&block, register_module_name);
    if (code == APIERR_NOMODULEDATA) {
        // Nothing is loaded, and the caller tells this case from a real read by the version alone.
        version_ = 0;
        return true;
    }
    if (code != NoError) {
        message = error_text(register_text::read_error, code);
        return false;
    }
    // Tested on the info first, so data too new to read are never fetched.
    if (block.data_version > version_) {
        message = register_string(register_text::newer_version);
        return false;
    }
    // Clears what the info call filled in, so that the handle owned below can only come from the
    // fetch.
    std::memset(&block, 0, sizeof block);
    code = host_module_data_get(&block, register_module_name);
    // Ours now: freed also when loading it raises.
    BM::owned_handle fetched(block.data_handle);
    if (code != NoError) {
        message = error_text(register_text::read_error, code);
        return false;
    }
    // The fetched block is what is read, so its version is tested again.
    if (block.data_version > version_) {
        message = register_string(register_text::newer_version);
        return false;
    }
    // A block without a handle takes the loading branch even when texts are to be kept, and
    // take_held_bytes then has nothing new to give.
    if (keep_texts && fetched)
        keep(std::move(fetched), GS::PlatformSign(block.platform_sign));
    else
        load_handle(fetched.get(), GS::PlatformSign(block.platform_sign), 0);
    version_ = block.data_version;
    return true;
}

bool module_data_stream::check_intact(std::string& message) const {
    if (!failed()) return true;
    message = register_string(register_text::damaged_data);
    return false;
}
