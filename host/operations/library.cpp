// Host operations on the loaded library: the parts by index and by search, their details, default
// parameters and sections, the parameter section the add-on builds and writes back, the subtype test
// and the add-on's built-in parts.
#include "host/operations/library.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

#include "platform/gsroot/ch.h"
#include "platform/gsroot/gs_string.h"
#include "platform/gsroot/rs.h"
#include "platform/io/io_location.h"
#include "platform/io/io_posix.h"

#include "host/host_state.h"
#include "host/operations/function_table.h"

namespace host {
namespace {

// In both ranges a capital lies 32 below its small letter, so 0xC4 becomes 0xE4. 0xD7 is the
// multiplication sign and has no small form; units outside the two ranges are returned unchanged.
GS::UniChar lower_unit(GS::UniChar c) {
    if (c >= u'A' && c <= u'Z') return GS::UniChar(c + 32);
    // The Latin-1 capitals, as the host's code page folds them.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return GS::UniChar(c + 32);
    return c;
}

bool same_wide(const std::u16string& a, const std::u16string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](GS::UniChar x, GS::UniChar y) { return lower_unit(x) == lower_unit(y); });
}

// The scan stops at the first zero or at the end of the field, so a name that fills the field
// without a terminator is still read within bounds.
std::u16string wide_field(const GS::UniChar* field) {
    std::size_t length = 0;
    while (length < std::size_t(api_library_part_name_units) && field[length] != 0)
        ++length;
    return std::u16string(field, length);
}

// When no zero is found, std::find returns the end of the field and the whole field is taken.
std::string narrow_field(const char* field) {
    return std::string(field, std::find(field, field + api_library_part_id_bytes, '\0'));
}

// The file locations handed out in part records: the host keeps each for as long as it runs.
IO::Location* location_of(const std::string& path) {
    // The records hold plain pointers to these locations. A std::map does not move its entries
    // when others are added, so pointers handed out earlier stay valid; a container that relocates
    // its elements would break them.
    static std::map<std::string, IO::Location> locations;
    if (path.empty()) return nullptr;
    auto it = locations.find(path);
    if (it == locations.end()) it = locations.emplace(path, IO::posix::location_of(path)).first;
    return &it->second;
}

void fill(const library_part_model& part, Int32 index, API_LibPart& record) {
    fill_part_record(part, index, record);
    record.location = location_of(part.file_path);
}

const library_section_model* find_section(const library_part_model& part, UInt32 type, UInt16 sub_index) {
    for (const library_section_model& section : part.sections)
        if (section.section_type == type && section.sub_index == sub_index) return &section;
    return nullptr;
}

// Null means only that the allocation failed; an empty section still asks for a handle of size 0.
// The section call relies on this to tell an empty section from a lack of memory.
GSHandle copy_to_handle(const std::vector<UInt8>& bytes) {
    GSHandle handle = BMAllocateHandle(GSSize(bytes.size()), 0, 0);
    if (handle != nullptr && !bytes.empty()) std::memcpy(*handle, bytes.data(), bytes.size());
    return handle;
}

// --- The built-in parts' resource text. ---

// The words of a line: blanks separate them, "double quotes" keep blanks in one word (\" and \\ inside).
bool split_words(const std::string& text, std::vector<std::string>& words, std::vector<bool>& quoted) {
    // The two output vectors grow in step, so quoted[i] belongs to words[i]. For example, Length
    // "my wall" 2 gives three words, of which only the second is marked quoted.
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        // A quote opens a quoted word only at the start of a word; inside a bare word it is an
        // ordinary character. An empty pair of quotes yields an empty word, which is how an empty
        // text value is written.
        if (text[i] == '"') {
            ++i;
            bool closed = false;
            while (i < text.size()) {
                const char c = text[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // Whatever follows a backslash is taken literally, so \n gives the letter n and
                // not a line break.
                if (c == '\\' && i < text.size()) {
                    word += text[i++];
                    continue;
                }
                word += c;
            }
            if (!closed) return false;
            words.push_back(word);
            quoted.push_back(true);
            continue;
        }
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            word += text[i++];
        words.push_back(word);
        quoted.push_back(false);
    }
    return true;
}

// The whole word must be consumed, so "12x" fails, and so do infinities and NaN, which strtod
// itself would accept.
bool number_of(const std::string& word, double& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return *end == '\0' && std::isfinite(out);
}

// On overflow strtoll returns the nearest Int64 limit, which the range test then rejects because
// the callers' ranges are far narrower.
bool integer_of(const std::string& word, Int64 low, Int64 high, Int64& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    out = std::strtoll(word.c_str(), &end, 10);
    return *end == '\0' && out >= low && out <= high;
}

// Resource text reaches the host in its code page.
std::u16string wide_of_code_page(const std::string& text) {
    std::u16string wide(text.size() + 1, u'\0');
    const Int32 n = CHANSI2Unicode(text.c_str(), Int32(text.size()), wide.data(), Int32(wide.size()));
    // A negative result from the conversion gives an empty text; otherwise the buffer is cut to
    // the units written.
    wide.resize(n < 0 ? 0 : std::size_t(n));
    return wide;
}

// "TYPE NAME VALUE" or, for an array, "TYPE NAME ROWS COLUMNS VALUE ..." (row by row).
bool read_parameter_line(const std::string& text, bool array, parameter_model& parameter, std::string& why) {
    std::vector<std::string> words;
    std::vector<bool> quoted;
    // The comma expression here and below stores the reason in `why` and returns false in one
    // statement. The caller puts the resource and line number in front of it.
    if (!split_words(text, words, quoted)) return why = "a quote that is not closed", false;
    if (words.size() < 2) return why = "a parameter needs a type and a name", false;
    const Int32 type = parameter_type_code(words[0]);
    if (type == 0) return why = "no parameter type \"" + words[0] + "\"", false;
    const std::string& name = words[1];
    if (name.empty() || name.size() >= std::size_t(api_parameter_name_bytes))
        return why = "a parameter name of 1 to 543 bytes", false;
    // `at` is the position of the first value: 2 after type and name, 4 once an array's rows and
    // columns have been read.
    std::size_t at = 2;
    if (array) {
        // With each dimension capped at 10000, the product is at most 100,000,000 and cannot
        // overflow Int64. A short line claiming that size is refused before memory for its cells
        // is requested, because the value count is compared first.
        Int64 rows = 0, columns = 0;
        if (words.size() < 4 || !integer_of(words[2], 0, 10000, rows) ||
            !integer_of(words[3], 0, 10000, columns))
            return why = "an array needs its rows and columns", false;
        at = 4;
        // Counted before the cells are made.
        if (make_parameter(type, name).has_value() && words.size() - at != std::size_t(rows * columns))
            return why = "the parameter " + name + " needs " + std::to_string(rows * columns) + " values",
                   false;
        parameter = make_array(type, name, Int32(rows), Int32(columns));
    } else {
        parameter = make_parameter(type, name);
    }
    const std::size_t values = words.size() - at;
    // Types without a value are exempt from the array count above, so they are checked here: any
    // word left over is an error, and none means the line is complete.
    if (!parameter.has_value()) {
        if (values != 0) return why = "a separator or title has no value", false;
        return true;
    }
    // From here on there is exactly one word for each cell, so the loop can use the same index for
    // words and cells.
    if (values != std::size_t(parameter.cell_count()))
        return why = "the parameter " + words[1] + " needs " + std::to_string(parameter.cell_count()) +
                     (parameter.cell_count() == 1 ? " value" : " values"),
               false;
    for (std::size_t i = 0; i < values; ++i) {
        const std::string& word = words[at + i];
        // Texts are taken quoted or bare. The length limit holds for a single text only; cells of
        // a text array are not measured.
        if (parameter.is_text()) {
            parameter.texts[i] = wide_of_code_page(word);
            if (parameter.texts[i].size() >= std::size_t(api_parameter_text_units) && !parameter.array)
                return why = "a text of more than 255 characters", false;
            continue;
        }
        // A quoted word is refused even if it reads as a number, so "5" in quotes does not pass
        // for a length.
        if (quoted[at + i] || !number_of(word, parameter.numbers[i]))
            return why = "\"" + word + "\" is no number", false;
    }
    return true;
}

} // namespace

// Defines the numbering the other library calls use: project parts first, then the built-in parts
// whose id no project part has, numbered from 1. The pointers lead into the state's own
// containers, so they should not be kept across a call that adds or replaces parts.
std::vector<library_part_model*> loaded_library() {
    std::vector<library_part_model*> parts;
    for (library_part_model& part : state().project.library_parts)
        parts.push_back(&part);
    // Fixing the number of project parts here keeps the comparison to those parts, although the
    // vector grows with built-in ones during the loop. The iterators are taken anew on each round
    // because push_back may reallocate.
    const std::size_t own = parts.size();
    for (library_part_model& part : state().builtin_parts) {
        const bool shadowed =
            std::any_of(parts.begin(), parts.begin() + std::ptrdiff_t(own),
                        [&](const library_part_model* p) { return same_unique_id(p->own_id, part.own_id); });
        if (!shadowed) parts.push_back(&part);
    }
    return parts;
}

// Index 1 is the first part; 0, negative numbers and numbers past the end give null. Adding a
// project part moves the built-in parts to higher numbers, so an index is not a lasting name for a
// part; the unique id is.
library_part_model* library_part_at(Int32 index) {
    const auto parts = loaded_library();
    if (index < 1 || std::size_t(index) > parts.size()) return nullptr;
    return parts[std::size_t(index - 1)];
}

Int32 library_index_of(const std::string& unique_id) {
    if (unique_id.empty()) return 0;
    // The project's own parts lead the library, so one of them is found without listing the built-in ones.
    const auto& own = state().project.library_parts;
    for (std::size_t i = 0; i < own.size(); ++i)
        if (same_unique_id(own[i].own_id, unique_id)) return Int32(i + 1);
    // The search resumes where the project's parts end, as those were just tested. With three
    // project parts, a match on the first built-in part has i = 3 and index 4.
    const auto parts = loaded_library();
    for (std::size_t i = own.size(); i < parts.size(); ++i)
        if (same_unique_id(parts[i]->own_id, unique_id)) return Int32(i + 1);
    return 0;
}

// An id that is not found gives index 0, which library_part_at answers with null, so no separate
// test is needed.
library_part_model* library_part_of(const std::string& unique_id) {
    return library_part_at(library_index_of(unique_id));
}

// Climbs from the part through its parent ids. The comparison comes before the lookup, so a part
// counts as descending from itself, and a subtype that is named as a parent but not loaded is
// still recognised.
bool descends_from(const std::string& part_id, const std::string& subtype_id) {
    if (part_id.empty() || subtype_id.empty()) return false;
    std::string current = part_id;
    // A tree the project file got wrong may loop; no walk is longer than the library.
    const std::size_t longest = loaded_library().size() + 1;
    // If two parts name each other as parent, the library has two parts, `longest` is 3, and the
    // walk gives up after four rounds with false.
    for (std::size_t step = 0; step <= longest && !current.empty(); ++step) {
        if (same_unique_id(current, subtype_id)) return true;
        const library_part_model* part = library_part_of(current);
        if (part == nullptr) return false;
        current = part->parent_id;
    }
    return false;
}

// The answer travels in the error code: NoError means yes, and APIERR_GENERAL means no as well as
// a missing argument.
GSErrCode is_subtype_of(void* part_id, void* subtype_id, void*) {
    if (part_id == nullptr || subtype_id == nullptr) return APIERR_GENERAL;
    return descends_from(static_cast<const char*>(part_id), static_cast<const char*>(subtype_id))
               ? NoError
               : APIERR_GENERAL;
}

// There are three outcomes: NoError for the same id, APIERR_PARTREVISION when the ids differ but
// their main GUIDs agree, and APIERR_GENERAL for unrelated, empty or null ids. The full comparison
// must come first, or equal ids would be reported as revisions.
GSErrCode compare_unique_ids(void* first_id, void* second_id, void*) {
    if (first_id == nullptr || second_id == nullptr) return APIERR_GENERAL;
    const std::string a = static_cast<const char*>(first_id);
    const std::string b = static_cast<const char*>(second_id);
    if (a.empty() || b.empty()) return APIERR_GENERAL;
    if (same_unique_id(a, b)) return NoError;
    const std::string main_a = main_guid_of(a);
    // An id without a main GUID is excluded, so that two such ids are not taken for revisions of
    // one part.
    if (!main_a.empty() && same_unique_id(main_a, main_guid_of(b))) return APIERR_PARTREVISION;
    return APIERR_GENERAL;
}

std::string library_listing(const std::string& indent) {
    std::string text;
    const auto parts = loaded_library();
    if (parts.empty()) return indent + "(no library parts)\n";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const library_part_model& part = *parts[i];
        // The numeric form is the fallback; the list below replaces it when the code has a name.
        std::string kind = "type " + std::to_string(part.type_code);
#define LISTED_PART_TYPE(code, name)                                                                         \
    if (part.type_code == code) kind = #name;
        API_LIBRARY_PART_TYPES(LISTED_PART_TYPE)
#undef LISTED_PART_TYPE
        // A project's part may stand in front of a built-in part of the same id.
        const bool behind =
            !part.built_in &&
            std::any_of(state().builtin_parts.begin(), state().builtin_parts.end(),
                        [&](const library_part_model& p) { return same_unique_id(p.own_id, part.own_id); });
        const std::size_t n = part.parameters.size();
        text +=
            indent + std::to_string(i + 1) + " \"" + IO::posix::utf8_from_utf16(part.name) + "\" (" + kind +
            (part.built_in ? ", built-in"
             : behind      ? ", also built in"
                           : "") +
            ") " + part.own_id + ": " + std::to_string(n) + (n == 1 ? " parameter" : " parameters") + "\n";
    }
    return text;
}

// Parses one resource of key=value lines, where empty lines and lines starting with # are skipped.
// On failure `error` names the resource, and the line where one is at fault, and `part` may be
// half filled, so the caller must discard it.
bool read_builtin_part(const RS_blob& blob, library_part_model& part, std::string& error) {
    part = library_part_model{};
    part.built_in = true;
    part.name = wide_of_code_page(blob.name);
    if (part.name.empty() || part.name.size() >= std::size_t(api_library_part_name_units)) {
        error = "FILE " + std::to_string(blob.id) + ": a part name of 1 to 255 characters";
        return false;
    }
    std::istringstream lines(blob.text);
    std::string line;
    Int32 number = 0;
    while (std::getline(lines, line)) {
        // Skipped lines are counted too, so the reported number matches the resource text.
        ++number;
        // getline removes only the line feed; without this, text with CR LF endings would carry a
        // carriage return into each value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::string where =
            "FILE " + std::to_string(blob.id) + " line " + std::to_string(number) + ": ";
        // The split is at the first equals sign, so a value may contain more of them. Nothing is
        // trimmed: "type =2" has the key "type " with a blank and is refused as unknown.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) return error = where + "no key=value", false;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        double real = 0.0;
        Int64 integer = 0;
        std::string why;
        if (key == "type") {
            // The type may be a number within the known range or one of the listed names; a number
            // outside the range is then tried as a name and refused.
            if (integer_of(value, 0, Int64(api_last_library_part_type), integer)) {
                part.type_code = UInt32(integer);
            } else {
                bool known = false;
#define BUILTIN_PART_TYPE(code, name)                                                                        \
    if (value == #name) part.type_code = code, known = true;
                API_LIBRARY_PART_TYPES(BUILTIN_PART_TYPE)
#undef BUILTIN_PART_TYPE
                if (!known) return error = where + "no library-part type \"" + value + "\"", false;
            }
        } else if (key == "file") {
            part.file_name = wide_of_code_page(value);
            if (part.file_name.size() >= std::size_t(api_library_part_name_units))
                return error = where + "a file name of more than 255 characters", false;
        } else if (key == "own_id" || key == "parent_id") {
            if (value.size() >= std::size_t(api_library_part_id_bytes))
                return error = where + "a unique id of more than 127 characters", false;
            (key == "own_id" ? part.own_id : part.parent_id) = value;
        } else if (key == "size_a" || key == "size_b") {
            if (!number_of(value, real)) return error = where + "\"" + value + "\" is no number", false;
            (key == "size_a" ? part.size_a : part.size_b) = real;
        } else if (key == "fixed_size") {
            if (value != "0" && value != "1") return error = where + "fixed_size is 0 or 1", false;
            part.fixed_size = value == "1";
        } else if (key == "parameter" || key == "array") {
            parameter_model parameter;
            if (!read_parameter_line(value, key == "array", parameter, why))
                return error = where + why, false;
            // Parameters and arrays accumulate in the order of their lines, whereas repeating any
            // other key replaces its earlier value.
            part.parameters.push_back(std::move(parameter));
        } else {
            return error = where + "unknown key \"" + key + "\"", false;
        }
    }
    // The id is what registration, shadowing and lookup compare, so a part without one could not
    // be found or replaced.
    if (part.own_id.empty()) {
        error = "FILE " + std::to_string(blob.id) + ": a part needs its own_id";
        return false;
    }
    return true;
}

} // namespace host

using namespace host;

GSErrCode host_op_library_part_get_count(API_AddonToken, Int32* count) {
    if (count == nullptr) return APIERR_GENERAL;
    *count = Int32(loaded_library().size());
    return NoError;
}

// The record serves as input and output: its index chooses the part, and the same index is written
// back with the details.
GSErrCode host_op_library_part_get(API_AddonToken, void* libpart1344) {
    if (libpart1344 == nullptr) return APIERR_GENERAL;
    auto& record = *static_cast<API_LibPart*>(libpart1344);
    const Int32 index = record.index;
    const library_part_model* part = library_part_at(index);
    if (part == nullptr) return APIERR_BADLIBPART;
    fill(*part, index, record);
    return NoError;
}

// Only the strongest field given is used: the unique id, else the file name, else the name. A
// wrong id therefore fails even if the name would match. Names ignore case, and the first match in
// library order wins, so project parts come before built-in ones.
GSErrCode host_op_library_part_search(API_AddonToken, void* libpart1344, Int32) {
    if (libpart1344 == nullptr) return APIERR_GENERAL;
    auto& record = *static_cast<API_LibPart*>(libpart1344);
    // The search fields are copied out first because a match overwrites the record they sit in.
    const std::string own_id = narrow_field(record.own_unique_id);
    const std::u16string file_name = wide_field(record.file_name);
    const std::u16string name = wide_field(record.name);
    if (own_id.empty() && file_name.empty() && name.empty()) return APIERR_GENERAL;
    const UInt32 type = record.type_code;
    const auto parts = loaded_library();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const library_part_model& part = *parts[i];
        // The type narrows only a search by name, and type 0 accepts every type; with an id or
        // file name it is ignored.
        const bool found = !own_id.empty() ? same_unique_id(part.own_id, own_id)
                           : !file_name.empty()
                               ? same_wide(part.file_name, file_name)
                               : same_wide(part.name, name) && (type == 0 || part.type_code == type);
        if (!found) continue;
        fill(part, Int32(i + 1), record);
        return NoError;
    }
    return APIERR_BADLIBPART;
}

GSErrCode host_op_library_part_get_details(API_AddonToken, Int32 index, void* details3200) {
    if (details3200 == nullptr) return APIERR_GENERAL;
    auto& details = *static_cast<API_LibPartDetails*>(details3200);
    // Cleared before the lookup, so an index that names no part leaves a zeroed record. On success
    // only fixed_size is set, and the rest stays zero.
    std::memset(&details, 0, sizeof details);
    const library_part_model* part = library_part_at(index);
    if (part == nullptr) return APIERR_BADLIBPART;
    details.fixed_size = part->fixed_size ? 1 : 0;
    return NoError;
}

GSErrCode host_op_library_part_get_params(API_AddonToken, Int32 index, double* a, double* b, Int32* count,
                                          char*** params) {
    if (a == nullptr || b == nullptr || count == nullptr || params == nullptr) return APIERR_GENERAL;
    *params = nullptr;
    const library_part_model* part = library_part_at(index);
    if (part == nullptr) return APIERR_BADLIBPART;
    // The list is made before the sizes and count are written, so a failed allocation leaves those
    // outputs untouched and the list null. The caller gives the list back through
    // host_op_dispose_parameter_list.
    GSHandle list = make_parameter_list(part->parameters);
    if (list == nullptr) return ErrMemoryFull;
    *a = part->size_a;
    *b = part->size_b;
    *count = Int32(part->parameters.size());
    *params = list;
    return NoError;
}

GSErrCode host_op_dispose_parameter_list(API_AddonToken, char*** params) {
    if (params == nullptr) return APIERR_GENERAL;
    dispose_parameter_list(*params);
    return NoError;
}

GSErrCode host_op_library_part_get_section(API_AddonToken, Int32 index, const void* header12, char*** data,
                                           GS::UniString* text) {
    if (header12 == nullptr || data == nullptr) return APIERR_GENERAL;
    *data = nullptr;
    const auto& header = *static_cast<const API_LibPartSection*>(header12);
    const library_part_model* part = library_part_at(index);
    if (part == nullptr) return APIERR_BADLIBPART;
    // The parameter section is not stored with the others but built afresh from the part's current
    // parameters and sizes, so it reflects the latest update. Its text is always empty.
    if (header.section_type == api_parameter_section) {
        GSHandle list = make_parameter_list(part->parameters);
        if (list == nullptr) return ErrMemoryFull;
        *data = build_parameter_section(list, part->size_a, part->size_b, 0);
        // The list is only an intermediate form and is released before the result is tested, so it
        // is freed whether or not the section could be built.
        dispose_parameter_list(list);
        if (text != nullptr) *text = GS::UniString();
        return *data == nullptr ? ErrMemoryFull : NoError;
    }
    // Other sections are stored as bytes and matched by both type and sub-index. A missing one
    // answers APIERR_BADID, as distinct from APIERR_BADLIBPART for a missing part.
    const library_section_model* section = find_section(*part, header.section_type, header.sub_index);
    if (section == nullptr) return APIERR_BADID;
    *data = copy_to_handle(section->data);
    if (*data == nullptr) return ErrMemoryFull;
    if (text != nullptr) *text = GS::UniString(section->text);
    return NoError;
}

GSErrCode host_op_library_part_get_section_list(API_AddonToken, Int32 index, Int32* count, char*** headers) {
    if (count == nullptr || headers == nullptr) return APIERR_GENERAL;
    *headers = nullptr;
    const library_part_model* part = library_part_at(index);
    if (part == nullptr) return APIERR_BADLIBPART;
    // The list begins with a header for the parameter section, which is not among the stored ones.
    // A part with two stored sections thus reports three, and even a part with none reports one.
    std::vector<API_LibPartSection> list(1, API_LibPartSection{});
    list[0].section_type = api_parameter_section;
    for (const library_section_model& section : part->sections) {
        API_LibPartSection header{};
        header.section_type = section.section_type;
        header.sub_index = section.sub_index;
        list.push_back(header);
    }
    GSHandle handle = BMAllocateHandle(GSSize(list.size() * sizeof(API_LibPartSection)), 0, 0);
    if (handle == nullptr) return ErrMemoryFull;
    std::memcpy(*handle, list.data(), list.size() * sizeof(API_LibPartSection));
    *count = Int32(list.size());
    *headers = handle;
    return NoError;
}

GSErrCode host_op_library_part_update_section(API_AddonToken, Int32 index, const void* header12, char** data,
                                              const GS::UniString* text) {
    if (header12 == nullptr) return APIERR_GENERAL;
    const auto& header = *static_cast<const API_LibPartSection*>(header12);
    library_part_model* part = library_part_at(index);
    if (part == nullptr) return APIERR_BADLIBPART;
    if (header.section_type == api_parameter_section) {
        // The section is parsed into locals and handed to the part only when all of it was read,
        // so APIERR_BADPARAMETER leaves the old sizes and parameters in place. The text argument
        // plays no part here.
        double a = 0.0, b = 0.0;
        std::vector<parameter_model> parameters;
        if (!read_parameter_section(data, a, b, parameters)) return APIERR_BADPARAMETER;
        part->size_a = a;
        part->size_b = b;
        part->parameters = std::move(parameters);
        return NoError;
    }
    std::vector<UInt8> bytes;
    // Null data or an empty handle stores an empty section; it does not remove the section from
    // the part.
    if (data != nullptr && BMGetHandleSize(data) > 0) bytes.assign(*data, *data + BMGetHandleSize(data));
    auto it = std::find_if(part->sections.begin(), part->sections.end(), [&](const library_section_model& s) {
        return s.section_type == header.section_type && s.sub_index == header.sub_index;
    });
    // An unknown section is added at the end. The iterator is taken from insert because growing
    // the vector invalidates the one found before.
    if (it == part->sections.end())
        it = part->sections.insert(part->sections.end(), {header.section_type, header.sub_index, {}, {}});
    it->data = std::move(bytes);
    // A null text clears any text stored earlier instead of keeping it.
    it->text = text != nullptr ? text->units() : std::u16string();
    return NoError;
}

// Only builds the section from the caller's values; the part itself changes when the result goes
// through host_op_library_part_update_section. The record's index is read merely to check that the
// part exists.
GSErrCode host_op_library_part_build_param_section(API_AddonToken, const void* libpart1344, char** params,
                                                   double a, double b, Int32 count, char*** section) {
    if (libpart1344 == nullptr || section == nullptr) return APIERR_GENERAL;
    *section = nullptr;
    if (library_part_at(static_cast<const API_LibPart*>(libpart1344)->index) == nullptr)
        return APIERR_BADLIBPART;
    // A null parameter list is allowed and passed on, but any other handle must prove to hold
    // parameter records before it is read.
    if (params != nullptr && !holds_parameter_records(params)) return APIERR_BADPARAMETER;
    *section = build_parameter_section(params, a, b, count);
    return *section == nullptr ? ErrMemoryFull : NoError;
}

// One bad resource does not stop the rest: its error is added to the project's report and the
// remaining parts are still registered. The final APIERR_GENERAL therefore means that at least one
// part failed, not that none was added.
GSErrCode host_op_register_builtin_library(API_AddonToken) {
    const RS_resources* resources = RSGetResources(state().addon_resource_module);
    if (resources == nullptr) return APIERR_GENERAL;
    GSErrCode result = NoError;
    for (const auto& [key, blob] : resources->blobs) {
        if (key.first != "FILE") continue;
        library_part_model part;
        std::string error;
        if (!read_builtin_part(blob, part, error)) {
            state().project.report_lines.push_back("built-in library: " + error);
            result = APIERR_GENERAL;
            continue;
        }
        auto& builtins = state().builtin_parts;
        // A part with a known id replaces the earlier one in place, so registering twice neither
        // duplicates parts nor changes their order. It also keeps ids unique among the built-in
        // parts, which loaded_library does not check.
        auto same = std::find_if(builtins.begin(), builtins.end(), [&](const library_part_model& p) {
            return same_unique_id(p.own_id, part.own_id);
        });
        if (same != builtins.end())
            *same = std::move(part);
        else
            builtins.push_back(std::move(part));
    }
    return result;
}
