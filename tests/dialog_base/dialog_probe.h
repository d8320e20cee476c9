// Dialogs and pages for the framework's dialog tests: every handler writes one line into a shared
// journal ("<name> <handler> <arguments>"), so tests see which object got which message in which order.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/exceptions.h"

#include "dialog_base/archi_dialog.h"

using journal = std::vector<std::string>;

template <typename Base> class probe : public Base {
public:
    template <typename... Args>
    probe(std::string label, journal& log, Args&&... args)
        : Base(std::forward<Args>(args)...), label_(std::move(label)), log_(log) {}

    std::string name() const override { return label_; }

    // Answers of item_clicked by item; items without one get the base's answer.
    std::map<UInt16, Int16> click_answers;
    // Runs before a click is answered (a test's way to throw from a handler).
    std::function<void(UInt16 item)> on_click;

    void message_14(bool flag) override { note("message_14 " + std::to_string(flag)); }
    void item_changed(UInt16 item, DGMessageData) override { note("changed " + std::to_string(item)); }
    Int16 item_clicked(UInt16 item, DGMessageData data) override {
        note("clicked " + std::to_string(item));
        if (on_click) on_click(item);
        auto it = click_answers.find(item);
        return it != click_answers.end() ? it->second : Base::item_clicked(item, data);
    }
    void dialog_closed(UInt16 item) override { note("closed " + std::to_string(item)); }
    void item_double_clicked(UInt16 item, DGMessageData) override { note("double " + std::to_string(item)); }
    Int16 message_17(UInt16 item, DGMessageData) override {
        note("message_17 " + std::to_string(item));
        return 17;
    }
    // Digits are refused.
    Int16 filter_character(UInt16 item, DGMessageData data) override {
        note("filter " + std::to_string(item) + " " + std::string(1, char(data)));
        return data >= '0' && data <= '9' ? 1 : 0;
    }
    void focus_changed(UInt16 item, bool gained) override {
        note("focus " + std::to_string(item) + (gained ? " gained" : " lost"));
    }
    void dialog_grown(UInt16 dx, UInt16 dy) override {
        note("grown " + std::to_string(dx) + " " + std::to_string(dy));
    }
    bool message_11(DGMessageData data) override {
        note("message_11");
        return data != 0;
    }
    void initialise(DGMessageData) override { note("initialise"); }
    Int16 item_help(UInt16 item, DGMessageData) override {
        note("help " + std::to_string(item));
        return 0;
    }
    void create_controls(DGMessageData) override {
        note("create_controls id=" + std::to_string(this->dialog_id()));
    }
    Int16 message_8(UInt16 item, DGMessageData) override {
        note("message_8 " + std::to_string(item));
        return 8;
    }
    Int16 idle() override {
        note("idle");
        return 0;
    }
    void message_27(UInt16 item, DGMessageData) override { note("message_27 " + std::to_string(item)); }
    void message_15(DGMessageData data) override { note("message_15 " + std::to_string(data)); }
    void message_7(UInt16 item) override { note("message_7 " + std::to_string(item)); }
    void draw_user_item(UInt16 item, DGMessageData) override { note("draw " + std::to_string(item)); }
    Int16 message_16383(UInt16 item, DGMessageData) override {
        note("message_16383 " + std::to_string(item));
        return 3;
    }

private:
    void note(const std::string& what) { log_.push_back(label_ + " " + what); }

    std::string label_;
    journal& log_;
};

using probe_dialog = probe<Archi_frame::Archi_dialog>;
using probe_page = probe<Archi_frame::Archi_tabpage>;

// A dialog run through `invoke`: it takes its own events from the application object.
class invoked_dialog : public probe_dialog {
public:
    using probe_dialog::probe_dialog;
    bool on_dialog_message(Archi_frame::dialog_event& event) override { return handle_own_event(event); }
};
