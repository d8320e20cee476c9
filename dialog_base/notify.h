// Alerts: the host's standard alert box, either showing a text with "OK" or asking a question with up
// to three buttons. Alerts are tasks only by inheritance: they are made as local objects, used and
// destroyed, and never registered.
#pragma once

#include <string>

#include "platform/gsroot/gs_types.h"

#include "addon/archi_task.h"

#include "dialog_base/archi_pane.h"

namespace Archi_frame {

class Archi_notify : public Archi_task, public Archi_pane {
public:
    // The host's alert kinds.
    static constexpr Int16 error_kind = -1;
    static constexpr Int16 layer_question_kind = -2;
    static constexpr Int16 information_kind = -3;

    Archi_notify(Int16 kind, std::string heading);

    std::string name() const override { return "Notify"; }
    // The text under the heading with one "OK" button. No failure reported.
    virtual void show(const std::string& text);
    // "OK" and "Cancel"; true when "OK" was pressed.
    bool confirm(const std::string& text);
    // The number of the button pressed, 1 to 3. Kind and heading are the caller's, not the object's;
    // a blank button (spaces, tabs, zeros and carriage returns) is not shown.
    Int32 ask(Int16 kind, const std::string& heading, const std::string& text, const std::string& button1,
              const std::string& button2, const std::string& button3);
    // As ask, with a help text (not shown when blank).
    Int32 ask_with_help(Int16 kind, const std::string& heading, const std::string& text,
                        const std::string& help, const std::string& button1, const std::string& button2,
                        const std::string& button3);

    Int16 kind() const { return kind_; }
    const std::string& heading() const { return heading_; }

private:
    Int16 kind_;
    std::string heading_;
};

// An information alert (kind -3); callers pass the heading "Information".
class Archi_message : public Archi_notify {
public:
    explicit Archi_message(std::string heading);
    void show(const std::string& text) override;
};

// An error alert (kind -1); callers pass the heading "Error".
class Archi_error : public Archi_notify {
public:
    explicit Archi_error(std::string heading);
    void show(const std::string& text) override;
};

} // namespace Archi_frame
