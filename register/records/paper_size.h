// Names of standard sheet sizes: a layout's paper is known to the host only by its width and height in
// millimetres; these name it ("A1 (ISO) - Metric", "D - Architectural") in either orientation.
#pragma once

#include <string>

#include "platform/gsroot/gs_types.h"

// Sizes match within this many millimetres, strictly, on both sides.
constexpr double paper_size_tolerance = 0.36;

// The entry of the register's string table that names the first standard size matching width against
// its width and height against its height; false, `index` untouched, when none matches.
bool classify_paper_size(double width, double height, Int32& index);

// The localised name of the sheet, tried as given and then turned by 90 degrees; "Custom" when no
// standard size matches. No failure.
std::string paper_size_name(double width, double height);
