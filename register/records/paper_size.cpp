#include "register/records/paper_size.h"

#include <cmath>

#include "register/records/register_texts.h"

namespace {

struct paper_size {
    double width;
    double height;
    Int32 index; // entry of the register's string table
};

// Tried in this order; the first match wins. Inch sizes are given in millimetres (inches x 25.4).
constexpr paper_size sizes[] = {
    {1000, 707, 89},      // B1 - Metric
    {1189, 841, 90},      // A0 (ISO) - Metric
    {841, 594, 91},       // A1 (ISO) - Metric
    {594, 420, 92},       // A2 (ISO) - Metric
    {420, 297, 93},       // A3 (ISO) - Metric
    {297, 210, 94},       // A4 (ISO) - Metric
    {210, 148, 95},       // A5 (ISO) - Metric
    {1230, 880, 96},      // A0 - Oversize
    {880, 625, 97},       // A1 - Oversize
    {625, 450, 98},       // A2 - Oversize
    {450, 330, 99},       // A3 - Oversize
    {330, 240, 100},      // A4 - Oversize
    {1117.6, 863.6, 101}, // E (ANSI) - Engineering
    {863.6, 558.8, 102},  // D (ANSI) - Engineering
    {558.8, 431.8, 103},  // C (ANSI) - Engineering
    {431.8, 279.4, 104},  // B (ANSI) - Engineering
    {279.4, 215.9, 105},  // A (ANSI) - Engineering
    {1066.8, 762, 106},   // 30/42 - Architectural
    {1016, 711.2, 107},   // F - Architectural
    {1219.2, 914.4, 108}, // E - Architectural
    {914.4, 609.6, 109},  // D - Architectural
    {609.6, 457.2, 110},  // C - Architectural
    {457.2, 304.8, 111},  // B - Architectural
    {304.8, 228.6, 112},  // A - Architectural
};

constexpr Int32 custom_size = 113;

} // namespace

bool classify_paper_size(double width, double height, Int32& index) {
    for (const paper_size& size : sizes) {
        if (std::fabs(width - size.width) < paper_size_tolerance &&
            std::fabs(height - size.height) < paper_size_tolerance) {
            index = size.index;
            return true;
        }
    }
    return false;
}

std::string paper_size_name(double width, double height) {
    Int32 index = custom_size;
    if (!classify_paper_size(width, height, index)) classify_paper_size(height, width, index);
    return register_string(index);
}
