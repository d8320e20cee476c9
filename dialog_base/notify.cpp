/*
 * Puts up the host's alert box through DGAlert. Showing and confirming use the kind and heading
 * stored in the object, while the ask calls take both from the caller and pass the number of the
 * pressed button back. The message and error classes fix the kind and otherwise behave as their
 * base.
 */
#include "dialog_base/notify.h"

#include "platform/dg/dg_alert.h"

#include "framework/text.h"

namespace Archi_frame {
namespace {

// None for a blank text: the alert then leaves that part out. A line feed is not blank.
const char* text_or_none(const std::string& text) {
    // The returned pointer belongs to `text`, so it is valid only as long as the caller's string
    // lives.
    return string_trim(text, false).empty() ? nullptr : text.c_str();
}

} // namespace

Archi_notify::Archi_notify(Int16 kind, std::string heading) : kind_(kind), heading_(std::move(heading)) {}

void Archi_notify::show(const std::string& text) {
    DGAlert(kind_, heading_.c_str(), text.c_str(), nullptr, "OK", nullptr, nullptr);
}

bool Archi_notify::confirm(const std::string& text) {
    // OK is the first button and Cancel the second, so a result of 2 gives false.
    return DGAlert(kind_, heading_.c_str(), text.c_str(), nullptr, "OK", "Cancel", nullptr) == 1;
}

Int32 Archi_notify::ask(Int16 kind, const std::string& heading, const std::string& text,
                        const std::string& button1, const std::string& button2, const std::string& button3) {
    // The empty help text is blank, so text_or_none passes a null pointer for it.
    return ask_with_help(kind, heading, text, "", button1, button2, button3);
}

Int32 Archi_notify::ask_with_help(Int16 kind, const std::string& heading, const std::string& text,
                                  const std::string& help, const std::string& button1,
                                  const std::string& button2, const std::string& button3) {
    return Int32(DGAlert(kind, heading.c_str(), text.c_str(), text_or_none(help), text_or_none(button1),
                         text_or_none(button2), text_or_none(button3)));
}

Archi_message::Archi_message(std::string heading) : Archi_notify(information_kind, std::move(heading)) {}

void Archi_message::show(const std::string& text) {
    Archi_notify::show(text);
}

Archi_error::Archi_error(std::string heading) : Archi_notify(error_kind, std::move(heading)) {}

void Archi_error::show(const std::string& text) {
    Archi_notify::show(text);
}

} // namespace Archi_frame
