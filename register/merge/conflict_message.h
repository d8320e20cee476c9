// One line of the teamwork conflict list: code 0 heads the messages of one revision or link, code 1 is
// a message about one field or about the deletion of a revision.
#pragma once

#include <string>
#include <vector>

#include "platform/gsroot/gs_types.h"

struct conflict_message {
    conflict_message(std::string text, UInt16 code) : text(std::move(text)), code(code) {}

    std::string text;
    UInt16 code;

    friend bool operator==(const conflict_message&, const conflict_message&) = default;
};

using conflict_list = std::vector<conflict_message>;
