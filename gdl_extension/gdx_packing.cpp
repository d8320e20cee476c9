#include "gdl_extension/gdx_packing.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/gsroot/ch.h"

#include "byte_scan/byte_scan.h"

#include "gdl_extension/gdx_requests.h"

namespace gdl_extension {
namespace {

constexpr Int16 accepted = 0;

Int32 rounded(const GDL_Value& v) {
    double d;
    if (v.numeric_kind == GDL_RealNumber) {
        std::memcpy(&d, v.value, sizeof d);
    } else {
        Int32 n;
        std::memcpy(&n, v.value, sizeof n);
        d = n;
    }
    const double r = std::floor(d + 0.500001);
    if (!(r >= double(INT32_MIN) && r <= double(INT32_MAX))) return 0; // NaN or out of range
    return Int32(r);
}

Int32 text_index(const GDL_Value& v) {
    Int32 index;
    std::memcpy(&index, v.value, sizeof index);
    return index;
}

// Every string value must name a text that exists, and there must be a text for each of them.
bool string_values_valid(const GDL_ValueArray& values, const GDL_TextArray& texts, std::size_t from) {
    std::size_t strings = 0;
    for (std::size_t i = from; i < values.GetSize(); ++i) {
        if (values[i].kind != GDL_StringKind) return false;
        const Int32 index = text_index(values[i]);
        if (index < 0 || std::size_t(index) >= texts.GetSize()) return false;
        ++strings;
    }
    return strings <= texts.GetSize();
}

// Filled in the array's own element: a value built on the stack and copied in stalls the copy, whose
// one wide load cannot be forwarded from the narrow stores of the parts. Inlined: it runs for every
// cell, and the call cost more than the value's few stores.
[[gnu::always_inline]] inline void push_value(GDL_ValueArray& values, Int32 kind, Int32 numeric_kind,
                                              Int32 n) {
    values.Push(GDL_Value{});
    GDL_Value& v = *(values.end() - 1);
    std::memcpy(v.value, &n, sizeof n);
    v.kind = kind;
    v.numeric_kind = numeric_kind;
}

// Whether an answer's text bytes hold no zero byte and none from 128 up, as most answers' do: every
// cell's text is then its bytes widened, with no scan of its own. A last short block is copied out
// first, not read past its end.
bool plain_bytes(std::string_view bytes) {
    const std::size_t whole = bytes.size() - bytes.size() % byte_scan::block_size;
    unsigned found = 0;
    for (std::size_t at = 0; at < whole; at += byte_scan::block_size) {
        const byte_scan::block block = byte_scan::load(bytes.data() + at);
        found |= byte_scan::zero_bits(block) | byte_scan::high_bits(block);
    }
    if (whole < bytes.size()) {
        char last[byte_scan::block_size];
        std::memset(last, 'x', sizeof last);
        std::memcpy(last, bytes.data() + whole, bytes.size() - whole);
        const byte_scan::block block = byte_scan::load(last);
        found |= byte_scan::zero_bits(block) | byte_scan::high_bits(block);
    }
    return found == 0;
}

// A plain cell's bytes widened into its text's room, a block at a time; a cell of a block or more ends
// with a block that overlaps the one before it, a shorter one is widened as a whole block, whose units
// past the cell land in the room's spare units. Bytes are read only within the answer's bytes, which
// end at `end`.
[[gnu::always_inline]] inline void widen_cell(const char* from, std::size_t n, const char* end,
                                              char16_t* to) {
    if (n < byte_scan::block_size) {
        if (n == 0) return;
        if (std::size_t(end - from) >= byte_scan::block_size) {
            byte_scan::widen(byte_scan::load(from), to);
            return;
        }
        char last[byte_scan::block_size];
        std::memcpy(last, from, n);
        byte_scan::widen(byte_scan::load(last), to);
        return;
    }
    std::size_t at = 0;
    for (; at + byte_scan::block_size <= n; at += byte_scan::block_size)
        byte_scan::widen(byte_scan::load(from + at), to + at);
    if (at < n)
        byte_scan::widen(byte_scan::load(from + n - byte_scan::block_size), to + n - byte_scan::block_size);
}

static_assert(GS::UniString::room_of(0) >= byte_scan::block_size, "a short cell's block fits its room");

} // namespace

GS::UniString gdl_text(std::string_view cell) {
    GDL_TextArray texts;
    push_gdl_text(cell, texts);
    return std::move(texts[0]);
}

// A cell's last block may be read past its end while it stays within its page: the bytes past the cell
// are left out of every test, and their units are never part of the text. The address sanitizer would
// take that read for an overflow.
#if defined(__clang__) || defined(__GNUC__)
__attribute__((no_sanitize("address")))
#endif
void push_gdl_text(std::string_view cell, GDL_TextArray& texts) {
    constexpr std::size_t on_stack = 256;
    // A whole block's units are stored even where fewer are left.
    char16_t units[on_stack + byte_scan::block_size];
    unsigned char high = 0;
    std::size_t n = 0;
    const std::size_t end = std::min(cell.size(), on_stack);
    // Sixteen bytes widened at once, a short cell's few bytes too, up to the first zero byte.
    bool ended = false;
    while (n < end) {
        const std::size_t left = end - n;
        const char* at = cell.data() + n;
        if (left < byte_scan::block_size && !byte_scan::block_within_page(at)) break;
        const unsigned valid = left < byte_scan::block_size ? (1u << left) - 1 : 0xFFFFu;
        const byte_scan::block bytes = byte_scan::load(at);
        const unsigned zeros = byte_scan::zero_bits(bytes) & valid;
        const unsigned taken = zeros != 0 ? (1u << std::countr_zero(zeros)) - 1 : valid;
        if ((byte_scan::high_bits(bytes) & taken) != 0) high = 0x80;
        byte_scan::widen(bytes, units + n);
        if (zeros != 0) {
            n += std::size_t(std::countr_zero(zeros));
            ended = true;
            break;
        }
        n += left < byte_scan::block_size ? left : byte_scan::block_size;
    }
    // The bytes of a last block that would reach into the next page, one by one.
    for (; !ended && n < end; ++n) {
        const unsigned char byte = static_cast<unsigned char>(cell[n]);
        if (byte == 0) break;
        high |= byte;
        units[n] = char16_t(byte);
    }
    if (n == on_stack) {
        const void* nul = std::memchr(cell.data() + n, 0, cell.size() - n);
        n = nul == nullptr ? cell.size() : std::size_t(static_cast<const char*>(nul) - cell.data());
    }
    if (n > on_stack) {
        std::u16string wide(n, u'\0');
        // Every byte of the code page maps and the text holds the whole cell, so this cannot fail.
        CHANSI2Unicode(cell.data(), Int32(n), wide.data(), Int32(n), CC_Default, nullptr);
        texts.PushNew(wide);
        return;
    }
    if ((high & 0x80) != 0) CHANSI2Unicode(cell.data(), Int32(n), units, Int32(n), CC_Default, nullptr);
    texts.PushNew(units, USize(n));
}

code_page_text::code_page_text(const GS::UniString& text) {
    const USize n = text.GetLength();
    if (n < on_stack) {
        // Units below 0x80 are their own bytes in the code page.
        const GS::UniChar* units = text.ToUStr();
        GS::UniChar high = 0;
        for (USize i = 0; i < n; ++i) {
            high |= units[i];
            short_[i] = char(units[i]);
        }
        if (high < 0x80) {
            short_[n] = '\0';
            text_ = std::string_view(short_, n);
            return;
        }
    }
    long_ = text.ToCStr();
    text_ = long_;
}

void reset_request_parameters(gdx_parameters& parameters) {
    parameters.number = 0;
    parameters.text.clear();
    parameters.rows.clear();
}

void collect_string_rows(const GDL_ValueArray& values, const GDL_TextArray& texts, std::size_t row_width,
                         gdx_table& rows) {
    std::size_t k = 0;
    for (const GDL_Value& v : values) {
        if (v.kind != GDL_StringKind) continue;
        if (k >= texts.GetSize()) break;
        if (k % row_width == 0) rows.add_row();
        rows.add_cell(code_page_text(texts[k]).view());
        ++k;
    }
}

Int16 take_output_request(const char* name, const GDL_ValueArray& values, const GDL_TextArray& texts,
                          gdx_parameters& parameters) {
    reset_request_parameters(parameters);
    const gdx_request_row* request = find_gdx_request(name ? name : "");
    const gdx_values takes = request != nullptr ? request->values : gdx_values::none;
    std::size_t row_width = 0;
    if (takes == gdx_values::layout || takes == gdx_values::layout_label) {
        const std::size_t wanted = takes == gdx_values::layout_label ? 4 : 3;
        if (values.GetSize() != wanted) return GDL_UnknownRequest;
        if (values[0].kind != GDL_NumberKind) return GDL_UnknownRequest;
        parameters.number = rounded(values[0]);
        if (!string_values_valid(values, texts, 1)) return GDL_UnknownRequest;
        row_width = 1;
    } else if (takes == gdx_values::reference_rows) {
        if (values.GetSize() % 7 != 0) return GDL_UnknownRequest;
        if (!string_values_valid(values, texts, 0)) return GDL_UnknownRequest;
        row_width = 7;
    } else {
        return GDL_UnknownRequest;
    }
    collect_string_rows(values, texts, row_width, parameters.rows);
    return accepted;
}

table_size packed_size(const gdx_table& table) {
    return {Int32(table.size()), Int32(table.widest_row())};
}

Int32 pack_answer(const gdx_table& table, GDL_ValueArray& values, GDL_TextArray& texts) {
    const table_size size = packed_size(table);
    const Int32 cells = size.rows * size.columns;
    const bool single = cells == 1;
    if (!single) {
        push_value(values, GDL_NumberKind, GDL_IntegerNumber, size.rows);
        push_value(values, GDL_NumberKind, GDL_IntegerNumber, size.columns);
    }
    const std::string_view bytes = table.text_bytes();
    const char* const bytes_end = bytes.data() + bytes.size();
    const bool plain = plain_bytes(bytes);
    Int32 index = 0;
    for (std::size_t r = 0; r < table.size(); ++r) {
        const gdx_row row = table.row(r);
        for (std::size_t c = 0; c < std::size_t(size.columns); ++c) {
            push_value(values, GDL_StringKind, 0, index++);
            if (c >= row.size()) {
                texts.PushNew();
                continue;
            }
            const std::string_view cell = row[c];
            if (plain)
                texts.PushNew(std::in_place, USize(cell.size()), [&](GS::UniChar* room) {
                    widen_cell(cell.data(), cell.size(), bytes_end, room);
                });
            else
                push_gdl_text(cell, texts);
        }
    }
    return single ? 1 : cells + 2;
}

} // namespace gdl_extension
