#include "gdl_extension/gdx_packing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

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

} // namespace

const GS::UniString& short_cell_texts::of(std::string_view cell) {
    const key k = key_of(cell);
    // The multiplier's top bits spread the bytes of the words over the sets.
    const std::size_t set =
        std::size_t(((k.low ^ k.high * 0xC2B2AE3D27D4EB4Fu) * 0x9E3779B97F4A7C15u) >> (64 - set_bits));
    const std::size_t first = set * ways;
    for (std::size_t i = first; i < first + ways; ++i)
        if (keys_[i].low == k.low && keys_[i].high == k.high) return texts_[i];
    const std::size_t slot = first + next_[set]++ % ways;
    texts_[slot] = convert(cell);
    keys_[slot] = k;
    return texts_[slot];
}

short_cell_texts::key short_cell_texts::key_of(std::string_view cell) {
    // The bytes read by a few loads that may overlap, each byte put at its place in the two words
    // (overlapping bytes are the same bytes, so or-ing them keeps them): no loop and no library call.
    const auto* p = reinterpret_cast<const unsigned char*>(cell.data());
    const std::size_t n = cell.size();
    auto load = [](const unsigned char* at, std::size_t bytes) {
        std::uint64_t value = 0;
        std::memcpy(&value, at, bytes);
        return value;
    };
    key k;
    if (n >= 8) {
        k.low = load(p, 8);
        if (n > 8) k.high = load(p + n - 8, 8) >> (8 * (16 - n));
    } else if (n >= 4) {
        k.low = load(p, 4) | load(p + n - 4, 4) << (8 * (n - 4));
    } else if (n > 0) {
        k.low = std::uint64_t(p[0]) | std::uint64_t(p[n / 2]) << (8 * (n / 2)) |
                std::uint64_t(p[n - 1]) << (8 * (n - 1));
    }
    k.high |= std::uint64_t(n + 1) << 56;
    return k;
}

GS::UniString short_cell_texts::convert(std::string_view cell) {
    constexpr std::size_t on_stack = 256;
    char16_t units[on_stack];
    unsigned char high = 0;
    std::size_t n = 0;
    const std::size_t end = std::min(cell.size(), on_stack);
    // Sixteen bytes widened at once while they hold no zero byte; the rest one by one below.
    for (; n + 16 <= end; n += 16) {
        const byte_scan::block bytes = byte_scan::load(cell.data() + n);
        if (byte_scan::zero_bits(bytes) != 0) break;
        if (byte_scan::high_bits(bytes) != 0) high = 0x80;
        byte_scan::widen(bytes, units + n);
    }
    // Widened up to the first zero byte while it is looked for.
    for (; n < end; ++n) {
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
        return GS::UniString(std::move(wide));
    }
    if ((high & 0x80) != 0) CHANSI2Unicode(cell.data(), Int32(n), units, Int32(n), CC_Default, nullptr);
    return GS::UniString(units, n);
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

Int32 pack_answer(const gdx_table& table, GDL_ValueArray& values, GDL_TextArray& texts,
                  short_cell_texts* short_texts) {
    const table_size size = packed_size(table);
    const Int32 cells = size.rows * size.columns;
    const bool single = cells == 1;
    if (!single) {
        push_value(values, GDL_NumberKind, GDL_IntegerNumber, size.rows);
        push_value(values, GDL_NumberKind, GDL_IntegerNumber, size.columns);
    }
    Int32 index = 0;
    for (std::size_t r = 0; r < table.size(); ++r) {
        const gdx_row row = table.row(r);
        for (std::size_t c = 0; c < std::size_t(size.columns); ++c) {
            push_value(values, GDL_StringKind, 0, index++);
            if (c >= row.size()) {
                texts.Push(GS::UniString());
                continue;
            }
            const std::string_view cell = row[c];
            if (short_texts != nullptr && cell.size() <= short_cell_texts::longest)
                texts.Push(short_texts->of(cell));
            else
                texts.Push(short_cell_texts::convert(cell));
        }
    }
    return single ? 1 : cells + 2;
}

} // namespace gdl_extension
