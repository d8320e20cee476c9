// The scripted user's answers to point, line, arc, polygon and object-placement input: one answer per
// request, in order. With no answer left, the input is cancelled.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "platform/gsroot/gs_types.h"

namespace host {

struct input_answer {
    // A point or line: the clicked point. An arc: its end point. A polygon: its vertices.
    std::vector<std::array<double, 3>> points;
    bool clockwise = false; // arcs
    // An object placement: the layer the object lands on; 0 for the object tool's layer.
    Int16 layer = 0;
};

struct input_user {
    std::deque<input_answer> answers;
    // Every prompt shown, in order.
    std::vector<std::string> prompts;
};

} // namespace host
