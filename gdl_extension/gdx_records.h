// The records a GDL data request crosses between the GDL extension and the add-on module with. Both
// modules build them from this one header and allocate their storage from the host's shared allocator,
// so either side may free what the other made.
#pragma once

#include "platform/gsroot/gs_allocator.h"

#include <cstdint>
#include <string>
#include <vector>

// One 8-bit text in the host's code page.
using gdx_text = std::basic_string<char, std::char_traits<char>, GS::SharedAllocator<char>>;

// One row of an answer.
using gdx_row = std::vector<gdx_text, GS::SharedAllocator<gdx_text>>;

// A whole answer: rows of texts, handed to GDL row after row, cell after cell.
using gdx_table = std::vector<gdx_row, GS::SharedAllocator<gdx_row>>;

// What a script handed over with its last output request.
struct gdx_parameters {
    std::int32_t number = 0;
    gdx_text text;
    gdx_table rows;
};

// The add-on module's export that answers a request: 0 when answered, -7003 for an unknown name.
extern "C" {
using gdx_entry_point_fn = short (*)(const char* request, const gdx_parameters* parameters, gdx_table* result);
}
