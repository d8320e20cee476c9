/*
 * Turns the steps of a progress display into host requests, normally `open`, then `set_phase` and
 * `advance` for each phase, then `close`. The object itself remembers only the prefix, the closing
 * choice and whether its window is open.
 */
#include "framework/progress_window.h"

#include "platform/acapi/request_selectors.h"

#include "host_calls/host_calls.h"

namespace Archi_frame {
namespace {

constexpr GSErrCode user_cancelled = GSErrCode(0x81060003);

} // namespace

Archi_progress_window::~Archi_progress_window() {
    if (is_open && close_on_destroy) close();
}

void Archi_progress_window::open(std::string title, UInt16 phase_count) {
    // The request takes a writable pointer, so the title is a copy and the caller's text stays out
    // of the host's reach.
    host_interface_request(api_interface::progress_open, title.data(), &phase_count, nullptr);
    phase_prefix.clear();
    is_open = true;
}

void Archi_progress_window::close() {
    host_interface_request(api_interface::progress_close, nullptr, nullptr, nullptr);
    is_open = false;
}

void Archi_progress_window::set_phase(std::string text, UInt32 maximum) {
    std::string phase = phase_prefix + text;
    host_interface_request(api_interface::progress_set_phase, phase.data(), &maximum, nullptr);
}

void Archi_progress_window::advance(UInt32 step) {
    host_interface_request(api_interface::progress_advance, &step, nullptr, nullptr);
}

bool Archi_progress_window::is_cancelled() {
    return host_interface_request(api_interface::progress_is_cancelled, nullptr, nullptr, nullptr) ==
           user_cancelled;
}

// The blank is stored with the prefix: after "Walls", the phase text "3" is shown as "Walls 3".
void Archi_progress_window::set_prefix(std::string text) {
    phase_prefix = text.empty() ? std::string() : text + " ";
}

} // namespace Archi_frame
