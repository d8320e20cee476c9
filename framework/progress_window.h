// Archi_progress_window drives the host's process window (title, phase text, bar) during long work.
// All drawing belongs to the host; every operation is one interface request, whose answer is not
// looked at.
#pragma once

#include <string>

#include "platform/gsroot/gs_types.h"

namespace Archi_frame {

class Archi_progress_window {
public:
    Archi_progress_window() = default;
    // Closes a window still open only when `close_on_destroy` is set.
    ~Archi_progress_window();
    Archi_progress_window(const Archi_progress_window&) = delete;
    Archi_progress_window& operator=(const Archi_progress_window&) = delete;

    // 'IPWD'; the prefix becomes empty. No failure reported.
    void open(std::string title, UInt16 phase_count);
    // 'CPWD', open or not. No failure reported.
    void close();
    // 'SPRP' with the prefix and the text, and the phase's number of steps. No failure reported.
    void set_phase(std::string text, UInt32 maximum);
    // 'IPRV': `step` more steps done. No failure reported.
    void advance(UInt32 step);
    // 'CANC': true exactly when the host says the user cancelled.
    bool is_cancelled();
    // The text and a blank go before every later phase text; an empty text, nothing.
    void set_prefix(std::string text);

    bool window_open() const { return is_open; }
    const std::string& prefix() const { return phase_prefix; }
    bool close_on_destroy = false;

private:
    std::string phase_prefix;
    bool is_open = false;
};

} // namespace Archi_frame
