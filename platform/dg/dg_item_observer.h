// Item observers of the dialog manager's object view: a page that a host dialog holds (a tool's
// settings page, for one) follows its check items through an observer, since the messages of the
// page go to the host dialog's callback. That callback hands each change on to the observers of the
// page's dialog id.
#pragma once

#include "platform/gsroot/gs_types.h"

namespace DG {

struct CheckItemChangeEvent {
    Int16 dialog_id = 0;
    Int16 item = 0;
};

class CheckItemObserver {
public:
    virtual ~CheckItemObserver() = default;
    virtual void CheckItemChanged(const CheckItemChangeEvent& event) = 0;
};

// One observer attached twice is told once; detaching one that is not attached does nothing.
void AttachCheckItemObserver(Int16 dialog_id, CheckItemObserver* observer);
void DetachCheckItemObserver(Int16 dialog_id, CheckItemObserver* observer);
// Tells the observers of the dialog, in the order they were attached; false when it has none.
bool NotifyCheckItemChanged(Int16 dialog_id, Int16 item);

} // namespace DG
