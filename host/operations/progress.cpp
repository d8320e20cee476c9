// The host's process window: a title, a phase text and a bar. velmoran-host draws it on the terminal.
#include "host/operations/progress.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "platform/acapi/host_table.h"
#include "platform/io/io_posix.h"

#include "host/host_state.h"

namespace host {
namespace {

// An explicit setting wins in both directions; the terminal is asked only when none was made.
bool drawing(const progress_window_model& window) {
    return window.draw.value_or(::isatty(STDERR_FILENO) != 0);
}

void draw(const progress_window_model& window) {
    if (!drawing(window)) return;
    constexpr UInt32 width = 30;
    // The product is taken in 64 bits, as a large value times 30 would overflow 32. Step 50 of 200
    // fills 7 of the 30 places; a value beyond the maximum fills all 30, and a maximum of 0 leaves
    // the bar empty instead of dividing by it.
    UInt32 filled = window.maximum == 0
                        ? 0
                        : UInt32(std::min<UInt64>(width, UInt64(window.value) * width / window.maximum));
    std::string bar(filled, '#');
    bar.resize(width, ' ');
    // The carriage return starts over on the same line and the closing escape sequence erases what
    // a longer earlier text left behind.
    std::fprintf(stderr, "\r%s [%d/%u] %s [%s] %u/%u\x1b[K", IO::posix::user_text(window.title).c_str(),
                 int(window.phase_number), unsigned(window.phase_count),
                 IO::posix::user_text(window.phase).c_str(), bar.c_str(), unsigned(window.value),
                 unsigned(window.maximum));
    std::fflush(stderr);
}

void check_cancel(progress_window_model& window) {
    // Counts steps across phases: with a limit of 10, phases of 6 and 4 steps cancel at the end of
    // the second. The flag is only ever set here; opening a window resets it.
    if (window.cancel_at_step && window.total_steps >= *window.cancel_at_step) window.cancelled = true;
}

} // namespace

GSErrCode progress_open(void* title, void* phase_count, void*) {
    if (title == nullptr || phase_count == nullptr) return APIERR_GENERAL;
    auto& window = state().progress;
    window.open = true;
    window.title = static_cast<const char*>(title);
    window.phase_count = *static_cast<const UInt16*>(phase_count);
    window.phase_number = 0;
    window.phase.clear();
    window.maximum = window.value = window.total_steps = 0;
    window.cancelled = false;
    // Must follow the reset of total_steps and cancelled, so that a limit of 0 cancels at once.
    // The limit, the draw setting and the journal carry over from one window to the next.
    check_cancel(window);
    window.journal.push_back("IPWD " + window.title + " " + std::to_string(window.phase_count));
    draw(window);
    return NoError;
}

GSErrCode progress_set_phase(void* text, void* maximum, void*) {
    if (text == nullptr || maximum == nullptr) return APIERR_GENERAL;
    auto& window = state().progress;
    window.phase = static_cast<const char*>(text);
    window.maximum = *static_cast<const UInt32*>(maximum);
    // Only the phase's own count restarts; total_steps runs on, as the cancel limit depends on it.
    window.value = 0;
    ++window.phase_number;
    window.journal.push_back("SPRP " + window.phase + " " + std::to_string(window.maximum));
    draw(window);
    return NoError;
}

GSErrCode progress_advance(void* step, void*, void*) {
    if (step == nullptr) return APIERR_GENERAL;
    auto& window = state().progress;
    const UInt32 by = *static_cast<const UInt32*>(step);
    window.value += by;
    window.total_steps += by;
    check_cancel(window);
    window.journal.push_back("IPRV " + std::to_string(by));
    draw(window);
    return NoError;
}

GSErrCode progress_is_cancelled(void*, void*, void*) {
    auto& window = state().progress;
    window.journal.push_back("CANC");
    return window.cancelled ? APIERR_CANCEL : NoError;
}

GSErrCode progress_close(void*, void*, void*) {
    auto& window = state().progress;
    // Moves off the bar's line so later output does not overwrite it. The test comes before `open`
    // is cleared, and a repeated close prints nothing.
    if (window.open && drawing(window)) std::fprintf(stderr, "\n");
    window.open = false;
    window.journal.push_back("CPWD");
    return NoError;
}

} // namespace host
