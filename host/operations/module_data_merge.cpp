/*
 * Builds one block from the open project and one from a project loaded from disk, posts both to
 * the merge handler, and copies the handler's result back into the open project. The loaded
 * project and all three blocks live only for the duration of the call.
 */
#include "host/operations/module_data_merge.h"

#include <cstring>

#include "platform/acapi/records/module_data_block.h"

#include "host/host_state.h"
#include "host/loader/registrations.h"
#include "host/project/project_file.h"

namespace host {
namespace {

constexpr UInt32 teamwork_merge_mode = 11;

// A block the host hands over and frees again, whoever filled it.
struct held_block {
    held_block() { std::memset(&block, 0, sizeof block); }
    // Runs on every return path after the blocks exist, so a refused merge frees its handles too.
    // Copying is deleted because two copies would free the same handle.
    ~held_block() { BMKillHandle(&block.data_handle); }
    held_block(const held_block&) = delete;
    held_block& operator=(const held_block&) = delete;
    module_data_block block;
};

void fill(held_block& held, const project_model& project) {
    const auto found = project.module_data.find("");
    // Returning early leaves the block zeroed, with a null handle.
    if (found == project.module_data.end()) return;
    const module_data_model& data = found->second;
    held.block.data_version = data.version;
    held.block.platform_sign = data.platform_sign;
    held.block.data_handle = BMAllocateHandle(GSSize(data.bytes.size()), 0, 0);
    if (held.block.data_handle != nullptr && !data.bytes.empty())
        std::memcpy(*held.block.data_handle, data.bytes.data(), data.bytes.size());
}

} // namespace

bool merge_module_data_from(const std::string& path, GSErrCode& answer, std::string& error) {
    project_model other;
    if (!load_project_file(path, other, error)) return false;
    held_block first, second, result;
    fill(first, state().project);
    fill(second, other);
    answer = post_module_data_merge(teamwork_merge_mode, &first.block, &second.block, &result.block);
    // True says only that the file was read; the caller must check `answer` for the merge itself.
    // A null result handle keeps the open project's data unchanged even when the answer is
    // NoError.
    if (answer != NoError || result.block.data_handle == nullptr) return true;
    module_data_model merged;
    merged.version = result.block.data_version;
    merged.platform_sign = result.block.platform_sign;
    const auto* bytes = reinterpret_cast<const unsigned char*>(*result.block.data_handle);
    // The bytes are copied out because the handle is freed when `result` goes out of scope.
    merged.bytes.assign(bytes, bytes + BMGetHandleSize(result.block.data_handle));
    state().project.module_data[""] = std::move(merged);
    return true;
}

} // namespace host
