/*
 * Fetches numbered strings from the host's string tables and fills them in as printf formats. The
 * variadic loaders collect their arguments in a va_list and go through load, which reads the raw
 * string into a static buffer and formats a new std::string from it; load_localised_text stops
 * after the read. A string the host cannot give becomes a failure text, so callers get no separate
 * error signal. Nothing here adds language_offset to an id.
 */
#include "framework/resource_strings.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "host_calls/host_calls.h"
#include "host_calls/host_scopes.h"

#include "framework/language_file.h"
#include "framework/text.h"

UInt16 language_offset = 0;

namespace {

constexpr std::size_t string_buffer_size = 10240;
// Each kind has one buffer, overwritten by the next read of that kind, so the pointer read returns
// must be used up before another load.
char localised_buffer[string_buffer_size];
char fixed_buffer[string_buffer_size];

std::string format(const char* text, va_list arguments) {
    va_list measure;
    // The measuring pass uses up its va_list, so it works on a copy and leaves the arguments whole
    // for the second pass.
    va_copy(measure, arguments);
    const int n = std::vsnprintf(nullptr, 0, text, measure);
    va_end(measure);
    if (n < 0) return text;
    std::vector<char> out(std::size_t(n) + 1);
    std::vsnprintf(out.data(), out.size(), text, arguments);
    return out.data();
}

std::string failure(const char* kind, UInt16 id, Int16 index) {
    // The id is printed signed, as the host receives it: 40000 shows as -25536.
    return std::string("Failed to load ") + kind +
           " string resource (id = " + Archi_frame::int64_to_string(Int16(id)) +
           ", index = " + Archi_frame::int64_to_string(index) + ")";
}

// The stored string in its buffer; null when the host cannot give it.
const char* read(bool localised, UInt16 id, Int16 index) {
    own_resources active;
    char* buffer = localised ? localised_buffer : fixed_buffer;
    const GSErrCode loaded = localised
                                 ? host_get_localised_string(buffer, string_buffer_size, Int16(id), index)
                                 : host_get_fixed_string(buffer, string_buffer_size, Int16(id), index);
    return loaded == NoError ? buffer : nullptr;
}

std::string load(bool localised, UInt16 id, Int16 index, va_list arguments) {
    const char* text = read(localised, id, index);
    if (text == nullptr) return failure(localised ? "localised" : "fixed", id, index);
    return format(text, arguments);
}

} // namespace

void set_language_offset(Archi_frame::Archi_language_file* language) {
    // Reset first, so a null file does not keep the previous language's offset.
    language_offset = 0;
    if (language == nullptr) return;
    if (Archi_frame::narrow_from_wide(language->current_language()) == "German") language_offset = 100;
}

std::string load_localised_string(UInt16 id, Int32 index, ...) {
    va_list arguments;
    va_start(arguments, index);
    std::string text = load(true, id, Int16(index), arguments);
    va_end(arguments);
    return text;
}

std::string load_fixed_string(UInt16 id, Int32 index, ...) {
    va_list arguments;
    va_start(arguments, index);
    std::string text = load(false, id, Int16(index), arguments);
    va_end(arguments);
    return text;
}

std::string load_resource_string(Int16 id, Int16 index, bool localised) {
    return localised ? load_localised_string(UInt16(id), index) : load_fixed_string(UInt16(id), index);
}

std::string load_localised_text(UInt16 id, Int16 index) {
    const char* text = read(true, id, index);
    return text != nullptr ? std::string(text) : failure("localised", id, index);
}
