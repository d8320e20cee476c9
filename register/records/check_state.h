// The state of one entry of the register dialogs' check lists, and the icon that draws it.
#pragma once

#include "platform/gsroot/gs_types.h"

struct check_state {
    check_state() = default;
    check_state(bool checked, bool enabled) : checked(checked), enabled(enabled) {}

    // 32422 checked and enabled, 32424 enabled, 32423 checked and disabled, 32425 neither.
    Int32 icon() const;
    // Checked (enabled) only when both are: folding several entries' states.
    check_state& operator&=(const check_state& other) {
        checked = checked && other.checked;
        enabled = enabled && other.enabled;
        return *this;
    }

    friend bool operator==(const check_state&, const check_state&) = default;

    bool checked = false;
    bool enabled = false;
};
