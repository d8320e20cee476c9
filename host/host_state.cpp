/*
 * Keeps the process-wide host state behind state(), with its call log and injected faults. Faults
 * and removals are given by operation name, turned into a slot by slot_of and stored by slot,
 * which is how they are looked up later. An unknown name throws instead of being ignored.
 */
#include "host/host_state.h"

#include <stdexcept>

#include "platform/acapi/host_table.h"

#include "host/user/dialog_driver.h"
#include "host/user/file_user.h"

namespace host {

const std::vector<host_call>& host_state::calls() const {
    // The returned reference is to one shared vector, rebuilt here, so another call of calls()
    // invalidates the elements a caller still holds.
    calls_shown_.clear();
    calls_shown_.reserve(calls_.size());
    for (const logged_call& call : calls_)
        calls_shown_.push_back({call.slot, call.name});
    return calls_shown_;
}

std::vector<std::string> host_state::call_names() const {
    std::vector<std::string> names;
    names.reserve(calls_.size());
    for (const auto& call : calls_)
        names.push_back(call.name);
    return names;
}

void host_state::fail(const std::string& operation, GSErrCode code) {
    Int32 slot = slot_of(operation);
    if (slot < 0) throw std::invalid_argument("unknown host operation: " + operation);
    faults_[slot] = code;
}

void host_state::remove(const std::string& operation) {
    Int32 slot = slot_of(operation);
    if (slot < 0) throw std::invalid_argument("unknown host operation: " + operation);
    removed_.insert(slot);
}

void host_state::clear_faults() {
    faults_.clear();
    removed_.clear();
}

std::optional<GSErrCode> host_state::injected_fault(Int32 slot) const {
    auto it = faults_.find(slot);
    if (it == faults_.end()) return std::nullopt;
    return it->second;
}

void host_state::reset() {
    const bool logging = logging_calls_;
    *this = host_state{};
    logging_calls_ = logging;
    // The dialog drivers are reached through their own accessors, not as members of host_state, so
    // the assignment above does not reset them.
    dialogs().reset();
    file_dialogs().reset();
}

host_state& state() {
    static host_state the_state;
    return the_state;
}

Int32 slot_of(const std::string& operation) {
#define HOST_OPERATION(slot, name, parameters, arguments)                                                    \
    if (operation == #name) return slot;
#include "platform/acapi/host_operations.def"
    return -1;
}

} // namespace host
