// An undoable step of the host around a scope: opened at construction and closed at the end of the
// scope, also when an exception ends it, but only when the host opened it. Changes are made whether
// or not the host opened the step.
#pragma once

#include "host_calls/host_calls.h"

#include <string>

class undo_step {
public:
    explicit undo_step(const std::string& title) : opened_(host_undo_open_step(title.c_str()) == NoError) {}
    ~undo_step() {
        if (opened_) host_undo_close_step();
    }
    undo_step(const undo_step&) = delete;
    undo_step& operator=(const undo_step&) = delete;

    bool opened() const { return opened_; }

private:
    bool opened_;
};
