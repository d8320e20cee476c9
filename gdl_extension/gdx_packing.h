// Translations between the GDL interpreter's value arrays and the request records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/acapi/gdl_interface.h"

#include "gdl_extension/gdx_records.h"

namespace gdl_extension {

// A text of GDL as the code-page text ToCStr gives, kept on the stack when it is short and of ASCII
// alone, as request names and most layout texts are, so that reading it allocates nothing.
class code_page_text {
public:
    explicit code_page_text(const GS::UniString& text);
    code_page_text(const code_page_text&) = delete;
    code_page_text& operator=(const code_page_text&) = delete;
    // All its bytes (zero bytes included), followed by a zero byte.
    std::string_view view() const { return text_; }
    const char* c_str() const { return text_.data(); }

private:
    static constexpr std::size_t on_stack = 128;
    char short_[on_stack];
    std::string long_;
    std::string_view text_;
};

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

// The cell as GDL's text: up to its first zero byte, as a C text of it reads. Bytes below 0x80 are the
// same characters in the code page and in UTF-16, so a cell of them alone is widened here; any other
// goes through the code-page conversion.
GS::UniString gdl_text(std::string_view cell);
// The same text made as the new last text of `texts`, in the array's own room: a text made elsewhere
// and moved in would be read back before its writes have landed, which stalls every cell.
void push_gdl_text(std::string_view cell, GDL_TextArray& texts);

// Appends R and C (unless R x C is 1) and every cell, each its own text; answers the value count.
Int32 pack_answer(const gdx_table& table, GDL_ValueArray& values, GDL_TextArray& texts);

} // namespace gdl_extension
