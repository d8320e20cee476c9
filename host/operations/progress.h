// The host's process window: what the add-on's progress requests ('IPWD', 'SPRP', 'IPRV', 'CANC',
// 'CPWD' of the interface family) made of it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/gsroot/gs_types.h"

namespace host {

struct progress_window_model {
    bool open = false;
    std::string title;
    UInt16 phase_count = 0;
    Int32 phase_number = 0; // 1 for the first 'SPRP' after 'IPWD'
    std::string phase;
    UInt32 maximum = 0;
    UInt32 value = 0;       // steps in the current phase
    UInt32 total_steps = 0; // steps since the window was opened
    // The user cancels once this many steps have been made since opening (or at once when 0).
    std::optional<UInt32> cancel_at_step;
    bool cancelled = false;
    // Every request, in order: "IPWD <title> <phases>", "SPRP <text> <maximum>", "IPRV <step>", "CANC",
    // "CPWD".
    std::vector<std::string> journal;
    // Draw the bar on the standard error stream; unset: only when that stream is a terminal.
    std::optional<bool> draw;
};

// The selector handlers (parameters as the interface family passes them); APIERR_GENERAL for a
// missing parameter, 'CANC' APIERR_CANCEL once the user has cancelled.
GSErrCode progress_open(void* title, void* phase_count, void*);
GSErrCode progress_set_phase(void* text, void* maximum, void*);
GSErrCode progress_advance(void* step, void*, void*);
GSErrCode progress_is_cancelled(void*, void*, void*);
GSErrCode progress_close(void*, void*, void*);

} // namespace host
