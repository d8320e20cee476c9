/*
 * Keeps, per dialog id, the observers in the order they were attached and passes check item
 * changes on to them. Observers are not owned: each must be detached before it is destroyed, or
 * the next notification would call a dead object.
 */
#include "platform/dg/dg_item_observer.h"

#include <algorithm>
#include <map>
#include <vector>

namespace DG {
namespace {

std::map<Int16, std::vector<CheckItemObserver*>>& observers() {
    // Built at first use, so attaching works even while other static objects are being
    // initialised.
    static std::map<Int16, std::vector<CheckItemObserver*>> all;
    return all;
}

} // namespace

void AttachCheckItemObserver(Int16 dialog_id, CheckItemObserver* observer) {
    if (observer == nullptr) return;
    std::vector<CheckItemObserver*>& list = observers()[dialog_id];
    if (std::find(list.begin(), list.end(), observer) == list.end()) list.push_back(observer);
}

void DetachCheckItemObserver(Int16 dialog_id, CheckItemObserver* observer) {
    auto found = observers().find(dialog_id);
    if (found == observers().end()) return;
    std::erase(found->second, observer);
    // An id without observers has no entry, which is what makes NotifyCheckItemChanged answer
    // false.
    if (found->second.empty()) observers().erase(found);
}

bool NotifyCheckItemChanged(Int16 dialog_id, Int16 item) {
    auto found = observers().find(dialog_id);
    if (found == observers().end()) return false;
    // An observer may detach itself meanwhile: those still attached are told.
    const std::vector<CheckItemObserver*> told = found->second;
    for (CheckItemObserver* observer : told) {
        // Looked up again each time, since a callback may detach observers and so erase the entry.
        auto current = observers().find(dialog_id);
        if (current == observers().end()) break;
        if (std::find(current->second.begin(), current->second.end(), observer) != current->second.end())
            observer->CheckItemChanged({dialog_id, item});
    }
    return true;
}

} // namespace DG
