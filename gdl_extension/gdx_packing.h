// Translations between the GDL interpreter's value arrays and the request records.
#pragma once

#include "gdl_extension/gdx_records.h"
#include "platform/acapi/gdl_interface.h"

namespace gdl_extension {

// Empties the parameters: number 0, empty text, no rows.
void reset_request_parameters(gdx_parameters& parameters);

// Fills `parameters` from an output request; 0 when the name and values are accepted, -7003 otherwise.
Int16 take_output_request(const char* name, const GDL_ValueArray& values, const GDL_TextArray& texts,
                          gdx_parameters& parameters);

// Appends the string values as rows of `row_width` texts; a last shorter row is kept.
void collect_string_rows(const GDL_ValueArray& values, const GDL_TextArray& texts, std::size_t row_width,
                         gdx_table& rows);

// The rows and columns an answer is packed as: columns are the longest row's cells, shorter rows are
// padded with empty cells so the count always matches the grid.
struct table_size {
    Int32 rows;
    Int32 columns;
};
table_size packed_size(const gdx_table& table);

// Appends R and C (unless R x C is 1) and every cell; answers the value count.
Int32 pack_answer(const gdx_table& table, GDL_ValueArray& values, GDL_TextArray& texts);

} // namespace gdl_extension
