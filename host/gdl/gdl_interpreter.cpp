/*
 * Loads a GDL extension with dlopen, binds it through its exports and turns requests into calls of
 * the handlers it gives. After a successful load the object owns the library until its destructor
 * closes it. Requests pass values as records, with strings held in a second array and referred to
 * by index; output packs that layout, input unpacks it. Both work in the same two member arrays,
 * so one request must end before the next begins. answer_rows cuts an answer into rows of text.
 */
#include "host/gdl/gdl_interpreter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include <dlfcn.h>

#include "host/loader/shared_object_check.h"

namespace host {
namespace {

// The code-page text ToCStr gives, written in the answer value's own text: the units of an ASCII text,
// most answers' every text, are its bytes.
void narrow_into(const GS::UniString& text, std::string& out) {
    const USize n = text.GetLength();
    const GS::UniChar* const units = text.ToUStr();
    out.resize(n);
    char* const bytes = out.data();
    // Four units at a time in a word, each unit's low byte packed beside the others'.
    std::uint64_t high = 0;
    USize i = 0;
    for (; i + 4 <= n; i += 4) {
        std::uint64_t word;
        std::memcpy(&word, units + i, sizeof word);
        high |= word;
        // For the text ABCD the word is 0x0044004300420041 on a little-endian machine; this step
        // leaves 0x0000444300004241 and the next 0x44434241, whose bytes in memory are A, B, C, D.
        word = (word | word >> 8) & 0x0000FFFF0000FFFFull;
        word = (word | word >> 16) & 0xFFFFFFFFull;
        const std::uint32_t packed = std::uint32_t(word);
        std::memcpy(bytes + i, &packed, sizeof packed);
    }
    for (; i < n; ++i) {
        high |= units[i];
        bytes[i] = char(units[i]);
    }
    // One unit of 0x80 or more, such as 0x00E9, leaves a masked bit set; the packed bytes are then
    // dropped and the whole text is converted by the library.
    if ((high & 0xFF80FF80FF80FF80ull) != 0) out = text.ToCStr();
}

// The GDL text of a script's text, as GS::UniString(text.c_str()) makes it: a text of ASCII without a
// zero byte, as names and most values are, is widened into the text's room without the code page's
// conversion.
GS::UniString gdl_text_of(const std::string& text) {
    unsigned char high = 0;
    bool zero = false;
    for (const char c : text) {
        high |= static_cast<unsigned char>(c);
        zero |= c == '\0';
    }
    if (high >= 0x80 || zero) return GS::UniString(text.c_str());
    return GS::UniString(std::in_place, USize(text.size()), [&](GS::UniChar* room) {
        for (std::size_t i = 0; i < text.size(); ++i)
            room[i] = GS::UniChar(static_cast<unsigned char>(text[i]));
    });
}

} // namespace

gdl_interpreter::gdl_interpreter(void* handle, const GDL_HandlerTable& handlers)
    : handle_(handle), handlers_(handlers) {}

gdl_interpreter::~gdl_interpreter() {
    if (handle_ != nullptr) dlclose(handle_);
}

std::unique_ptr<gdl_interpreter> gdl_interpreter::load(const std::string& path, std::string& error) {
    std::string unsound;
    // dlopen maps the file, and touching a mapped page beyond the file's end raises SIGBUS instead
    // of returning an error, so the check has to come first.
    if (!check_shared_object(path, unsound)) {
        error = "cannot load GDL extension '" + path + "': " + unsound;
        return nullptr;
    }
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = "cannot load GDL extension '" + path + "': " + (reason ? reason : "unknown error");
        return nullptr;
    }
    auto get = reinterpret_cast<gdl_get_exported_fn>(dlsym(handle, "GetExportedFuncAddrs"));
    auto set_imported = reinterpret_cast<gdl_set_imported_fn>(dlsym(handle, "SetImportedFuncAddrs"));
    auto set_environment = reinterpret_cast<gdl_set_environment_fn>(dlsym(handle, "SetACEnvAddrs"));
    GDL_HandlerTable handlers{};
    // The order of the tests matters: get runs only once the three exports are known to exist, and
    // the handlers are looked at only after it answered 0. The table starts zeroed, so a handler
    // left unfilled reads as null.
    if (get == nullptr || set_imported == nullptr || set_environment == nullptr || get(&handlers) != 0 ||
        handlers.locate == nullptr || handlers.input == nullptr || handlers.output == nullptr) {
        dlclose(handle);
        error = "'" + path + "' is not a GDL extension";
        return nullptr;
    }
    set_imported(14);
    GDL_EnvironmentTable environment{};
    set_environment(&environment);
    return std::unique_ptr<gdl_interpreter>(new gdl_interpreter(handle, handlers));
}

Int16 gdl_interpreter::locate() {
    return handlers_.locate();
}

Int16 gdl_interpreter::output(const std::string& name, const std::vector<gdl_value>& values) {
    GDL_ValueArray& records = values_;
    GDL_TextArray& texts = texts_;
    records.Clear();
    texts.Clear();
    for (const gdl_value& v : values) {
        GDL_Value record{};
        if (v.is_string) {
            // The size before the push is the index the text is about to get: the values "A", 2.5,
            // "B" give records holding 0, 2.5 and 1, and the texts "A", "B".
            Int32 index = Int32(texts.GetSize());
            std::memcpy(record.value, &index, sizeof index);
            record.kind = GDL_StringKind;
            texts.Push(gdl_text_of(v.text));
        } else {
            record.kind = GDL_NumberKind;
            record.numeric_kind = v.integer ? GDL_IntegerNumber : GDL_RealNumber;
            if (v.integer) {
                // Converting a double outside the Int32 range is undefined, so an integer value
                // must fit; a fraction is cut off.
                Int32 n = Int32(v.number);
                std::memcpy(record.value, &n, sizeof n);
            } else {
                std::memcpy(record.value, &v.number, sizeof v.number);
            }
        }
        records.Push(record);
    }
    return handlers_.output(0, gdl_text_of(name), 0, &records, &texts);
}

gdl_answer gdl_interpreter::input(const std::string& name) {
    GDL_ValueArray& records = values_;
    GDL_TextArray& texts = texts_;
    records.Clear();
    texts.Clear();
    gdl_answer answer;
    Int32 count = -1;
    answer.result = handlers_.input(0, gdl_text_of(name), 0, 0, &count, &records, &texts);
    answer.count = count;
    answer.values.reserve(records.GetSize());
    for (const GDL_Value& record : records) {
        Int32 n;
        // What these four bytes mean depends on the kind tested next: a text index for a string,
        // the number itself for an integer. For a real they are only part of the double, which is
        // read again in full.
        std::memcpy(&n, record.value, sizeof n);
        if (record.kind == GDL_StringKind) {
            // Made in the answer's own element, as of_text would make it, and not moved there.
            gdl_value& value = answer.values.emplace_back();
            value.is_string = true;
            value.integer = false;
            // An index outside the text array leaves the text empty, but the element stays, so the
            // cells after it keep their places in the rows.
            if (n >= 0 && std::size_t(n) < texts.GetSize()) narrow_into(texts[std::size_t(n)], value.text);
        } else if (record.numeric_kind == GDL_RealNumber) {
            double d;
            std::memcpy(&d, record.value, sizeof d);
            answer.values.push_back(gdl_value::of_real(d));
        } else {
            answer.values.push_back(gdl_value::of_integer(n));
        }
    }
    return answer;
}

namespace {

// A kept answer's texts are copied, those of an answer given up are taken over.
const std::string& text_of(const gdl_value& value) {
    return value.text;
}
std::string&& text_of(gdl_value& value) {
    return std::move(value.text);
}

// Answer is deduced as const or non-const gdl_answer, and that constness carries over to the
// elements of v, where it picks the text_of overload that copies or the one that moves.
template <typename Answer> std::vector<std::vector<std::string>> rows_of(Answer& answer) {
    std::vector<std::vector<std::string>> rows;
    auto& v = answer.values;
    if (v.empty()) return rows;
    if (v.size() == 1) {
        rows.emplace_back();
        rows.back().push_back(text_of(v[0]));
        return rows;
    }
    const std::size_t r = std::size_t(v[0].number), c = std::size_t(v[1].number);
    rows.reserve(std::min(r, v.size()));
    // Row i starts at 2 + i * c. An answer that ends early still gives r rows, the last ones short
    // or empty: 3, 2, a, b, c becomes {a, b}, {c}, {}. Only a value's text is taken, so a numeric
    // cell gives an empty string.
    for (std::size_t i = 0; i < r; ++i) {
        std::vector<std::string> row;
        row.reserve(std::min(c, v.size()));
        for (std::size_t j = 0; j < c && 2 + i * c + j < v.size(); ++j)
            row.push_back(text_of(v[2 + i * c + j]));
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

std::vector<std::vector<std::string>> answer_rows(const gdl_answer& answer) {
    return rows_of(answer);
}

// The named parameter is an lvalue of non-const type, so rows_of moves the texts out and the
// caller's answer should not be read for them afterwards.
std::vector<std::vector<std::string>> answer_rows(gdl_answer&& answer) {
    return rows_of(answer);
}

} // namespace host
