/*
 * Packs the caller's texts into an alert_request and lets the installed driver answer it. Without
 * a driver, the alert goes to standard error and button 1 is the answer.
 */
#include "platform/dg/dg_alert.h"

#include <cstdio>

#include "platform/dg/dg_alert_driver.h"

namespace {

// Keeps null apart from "": constructing a std::string from null is undefined.
std::optional<std::string> text_or_none(const char* text) {
    if (text == nullptr) return std::nullopt;
    return std::string(text);
}

} // namespace

Int16 DGAlert(Int16 kind, const char* heading, const char* text, const char* help, const char* button1,
              const char* button2, const char* button3) {
    DG::alert_request alert;
    alert.kind = kind;
    alert.heading = text_or_none(heading);
    alert.text = text_or_none(text);
    alert.help = text_or_none(help);
    alert.buttons = {text_or_none(button1), text_or_none(button2), text_or_none(button3)};
    if (DG::alert_driver* driver = DG::current_alert_driver()) return driver->answer_alert(alert);
    std::fprintf(stderr, "alert (%d) %s: %s [button 1]\n", int(kind), heading ? heading : "",
                 text ? text : "");
    return 1;
}
