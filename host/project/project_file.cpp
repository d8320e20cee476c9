/*
 * Turns a project into JSON text and back, in memory or in files. Loading parses the bytes into a
 * JSON tree with a limit on nesting, then read_into fills a new project from it; the caller's
 * project is replaced only once that has succeeded. A malformed part throws bad_file with its
 * place, which read_project turns into its error text. Order matters in reading: views, the
 * current database and the layout book refer to databases, and selections and groups to elements,
 * so they come later. Saving writes a temporary file beside the target and renames it over.
 */
#include "host/project/project_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unordered_set>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/acapi/attribute_types.h"
#include "platform/acapi/records/element_kind_records.h"
#include "platform/acapi/records/element_kinds.h"
#include "platform/acapi/records/element_records.h"
#include "platform/acapi/records/library_records.h"
#include "platform/acapi/records/opening_zone_kinds.h"
#include "platform/acapi/records/project_info.h"
#include "platform/gsroot/ch.h"
#include "platform/io/io_posix.h"

#include "host/project/element_shapes.h"
#include "host/project/line_shapes.h"

namespace host {
namespace {

using json = nlohmann::json;

// Any malformed part of a file ends the read with its message.
struct bad_file : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Joins the place and the complaint, as in "database 2 element 5: a GUID used twice". Since it
// does not return, the code after a failed check may rely on what was checked.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw bad_file(where + ": " + what);
}

// --- Names of element and database kinds as files spell them. ---

struct kind_name {
    Int32 code;
    const char* name;
};

// The .def list is expanded into pairs of code and spelling; the macro takes the first and third
// of its four columns and drops the others.
constexpr kind_name element_kinds[] = {
#define ELEMENT_TYPE(code, name, text, selection_kind) {code, text},
#include "platform/acapi/element_types.def"
};

constexpr kind_name database_kinds[] = {
#define DATABASE_TYPE(code, name, file_name) {code, file_name},
#include "platform/acapi/database_types.def"
};

// Null when the table has no such code, so callers need a fallback: kind_json writes the number,
// and the summary prints "type" and the number.
template <std::size_t N> const char* name_of(const kind_name (&table)[N], Int32 code) {
    for (const kind_name& entry : table)
        if (entry.code == code) return entry.name;
    return nullptr;
}

// A code without a word is written as a number, so that it survives a save; kind_from reads both
// forms.
template <std::size_t N> json kind_json(const kind_name (&table)[N], Int32 code) {
    if (const char* name = name_of(table, code)) return name;
    return code;
}

template <std::size_t N>
Int32 kind_from(const kind_name (&table)[N], const json& value, const std::string& where, Int32 low,
                Int32 high) {
    // Words are compared exactly, case included. The range given by low and high bounds the
    // numeric form alone; a word from the table is taken whatever its code.
    if (value.is_string()) {
        for (const kind_name& entry : table)
            if (value.get<std::string>() == entry.name) return entry.code;
        fail(where, "unknown kind \"" + value.get<std::string>() + "\"");
    }
    if (!value.is_number_integer()) fail(where, "a kind is a name or a number");
    const Int64 code = value.get<Int64>();
    if (code < low || code > high) fail(where, "kind " + std::to_string(code) + " out of range");
    return Int32(code);
}

// --- Typed field access: a missing field gives the default, a field of the wrong type fails. ---

const json* field(const json& object, const char* name) {
    // A value that is no object has no fields as far as find is concerned, so callers check with
    // require_object first. A field that is there but null gives a pointer to that null, which the
    // typed getters below refuse instead of using their default.
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

bool get_bool(const json& object, const char* name, bool fallback, const std::string& where) {
    const json* value = field(object, name);
    if (value == nullptr) return fallback;
    if (!value->is_boolean()) fail(where, std::string("\"") + name + "\" is no boolean");
    return value->get<bool>();
}

// The range applies to a number from the file and not to the fallback, so a caller may pass a
// fallback outside it.
Int64 get_int(const json& object, const char* name, Int64 fallback, Int64 low, Int64 high,
              const std::string& where) {
    const json* value = field(object, name);
    if (value == nullptr) return fallback;
    if (!value->is_number_integer()) fail(where, std::string("\"") + name + "\" is no integer");
    // The parser keeps integers without a sign as unsigned, and one above the signed range would
    // wrap on conversion: 18446744073709551615 would arrive as -1 and pass a range that allows
    // negatives. The comparison needs a high bound that is not negative.
    if (value->is_number_unsigned() && value->get<UInt64>() > UInt64(high))
        fail(where, std::string("\"") + name + "\" out of range");
    const Int64 number = value->get<Int64>();
    if (number < low || number > high) fail(where, std::string("\"") + name + "\" out of range");
    return number;
}

double get_double(const json& object, const char* name, double fallback, const std::string& where) {
    const json* value = field(object, name);
    if (value == nullptr) return fallback;
    // Integers pass too, so 3 and 3.0 read alike.
    if (!value->is_number()) fail(where, std::string("\"") + name + "\" is no number");
    const double number = value->get<double>();
    if (!std::isfinite(number)) fail(where, std::string("\"") + name + "\" is no finite number");
    return number;
}

std::string get_string(const json& object, const char* name, const std::string& fallback,
                       const std::string& where) {
    const json* value = field(object, name);
    if (value == nullptr) return fallback;
    if (!value->is_string()) fail(where, std::string("\"") + name + "\" is no text");
    return value->get<std::string>();
}

// The result refers into the object, which must outlive it, or to one shared empty list when the
// field is missing. A missing and an empty list therefore look the same; readers that must tell
// them apart call field() themselves.
const json& get_array(const json& object, const char* name, const std::string& where) {
    static const json empty = json::array();
    const json* value = field(object, name);
    if (value == nullptr) return empty;
    if (!value->is_array()) fail(where, std::string("\"") + name + "\" is no list");
    return *value;
}

// Stands before the field look-ups, since field() would take a number or a list for an object
// whose fields are all missing. It hands the value back so that a caller can bind and check it in
// one step.
const json& require_object(const json& value, const std::string& where) {
    if (!value.is_object()) fail(where, "no object");
    return value;
}

// --- Texts, GUIDs and bytes. ---

std::u16string wide_of(const std::string& utf8) {
    return IO::posix::utf16_from_utf8(utf8);
}
std::string utf8_of(const std::u16string& wide) {
    return IO::posix::utf8_from_utf16(wide);
}

// Fails the read when the code page cannot hold the text. Callers that limit a name's length
// measure this result, so their limits count code-page bytes, not the file's UTF-8 bytes.
std::string code_page_of(const std::string& utf8, const std::string& where) {
    const std::u16string wide = wide_of(utf8);
    if (wide.empty()) return {};
    // Room for two bytes per UTF-16 unit and one more: a name of 5 units gets 11 bytes. The text
    // is then cut to the count the conversion reports.
    std::string out(wide.size() * 2 + 1, '\0');
    const Int32 n = CHUnicode2ANSI(wide.c_str(), Int32(wide.size()), out.data(), Int32(out.size()));
    if (n < 0) fail(where, "a name the host's code page cannot hold");
    out.resize(std::size_t(n));
    return out;
}

// The way back for writing, which has no place to report: a negative count from the conversion
// gives an empty text, and the save goes on.
std::string utf8_of_code_page(const std::string& text) {
    if (text.empty()) return {};
    std::u16string wide(text.size() + 1, u'\0');
    const Int32 n = CHANSI2Unicode(text.c_str(), Int32(text.size()), wide.data(), Int32(wide.size()));
    wide.resize(n < 0 ? 0 : std::size_t(n));
    return utf8_of(wide);
}

GS::Guid guid_of(const std::string& text, const std::string& where) {
    GS::Guid guid;
    if (guid.ConvertFromString(text.c_str()) != NoError) fail(where, "\"" + text + "\" is no GUID");
    return guid;
}

// A missing field gives a default GUID; callers that need one test it with IsNull and fail with
// their own message.
GS::Guid get_guid(const json& object, const char* name, const std::string& where) {
    const json* value = field(object, name);
    if (value == nullptr) return GS::Guid();
    if (!value->is_string()) fail(where, std::string("\"") + name + "\" is no GUID text");
    return guid_of(value->get<std::string>(), where);
}

constexpr char base64_alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Takes three bytes at a time as one 24-bit number and writes it as four letters of six bits. The
// two bytes 0x4D 0x61 give n = 0x4D6100, whose six-bit groups are 19, 22, 4 and 0: "TWE", with "="
// in place of the last letter because there is no third byte.
std::string base64_encode(const std::vector<UInt8>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const UInt32 n = (UInt32(bytes[i]) << 16) | (i + 1 < bytes.size() ? UInt32(bytes[i + 1]) << 8 : 0) |
                         (i + 2 < bytes.size() ? UInt32(bytes[i + 2]) : 0);
        out += base64_alphabet[(n >> 18) & 63];
        out += base64_alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? base64_alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? base64_alphabet[n & 63] : '=';
    }
    return out;
}

// The reverse of base64_encode: "TWE=" gives n = 0x4D6100 with one padding sign, hence the two
// bytes 0x4D 0x61. Line breaks and blanks are refused, and an empty text gives no bytes.
std::vector<UInt8> base64_decode(const std::string& text, const std::string& where) {
    if (text.size() % 4 != 0) fail(where, "base64 text of a length that is no multiple of 4");
    std::vector<UInt8> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        UInt32 n = 0;
        int padding = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            UInt32 value = 0;
            // Padding counts only as the third or fourth sign of the last group; elsewhere "=" is
            // looked up in the alphabet, is not there, and fails.
            if (c == '=' && i + 4 == text.size() && j >= 2) {
                ++padding;
            } else {
                // strchr finds the closing zero of the alphabet when asked for a zero character,
                // which would then count as value 64, so that character is turned away first.
                const char* p = c == 0 ? nullptr : std::strchr(base64_alphabet, c);
                // A letter after a padding sign, as in "AB=C", is refused here too.
                if (p == nullptr || padding != 0) fail(where, "no base64 text");
                value = UInt32(p - base64_alphabet);
            }
            n = (n << 6) | value;
        }
        // Four signs hold at least one byte; the second and third exist only without the padding
        // that stands for them. Bits left over in a padded group are dropped.
        out.push_back(UInt8(n >> 16));
        if (padding < 2) out.push_back(UInt8(n >> 8));
        if (padding < 1) out.push_back(UInt8(n));
    }
    return out;
}

// The limit is that of the room the bytes go into. Fewer bytes are accepted, which write_element
// relies on when it stores a record without its trailing zeros.
std::vector<UInt8> get_bytes(const json& object, const char* name, std::size_t limit,
                             const std::string& where) {
    const std::string text = get_string(object, name, "", where);
    std::vector<UInt8> bytes = base64_decode(text, where);
    if (bytes.size() > limit) fail(where, std::string("\"") + name + "\" holds too many bytes");
    return bytes;
}

// Cuts zeros at the end only: 1 0 2 0 0 becomes 1 0 2. A record of nothing but zeros becomes
// empty, and write_element then leaves the field out.
std::vector<UInt8> trimmed(std::vector<UInt8> bytes) {
    while (!bytes.empty() && bytes.back() == 0)
        bytes.pop_back();
    return bytes;
}

// --- Parsing. ---

// Deeper values are refused while the text is parsed, so that nothing recursive ever meets them.
constexpr std::size_t deepest_nesting = 64;

// Where the parser stands: the open objects and lists, each with the key or the position it is in.
struct nesting_frame {
    // Tells which of the two members below says where the parser is: the count for a list, the key
    // for an object.
    bool list = false;
    // Values begun so far, the current one included, so the current position is one less.
    std::size_t items = 0;
    std::string key;
};

// The field a too deep value sits in, as a JSON pointer cut after its last key ("/databases/0/type").
std::string field_path(const std::vector<nesting_frame>& frames) {
    // For a value nested too deep under the first database's "type", the steps are databases, 0,
    // type and then the positions of the inner lists. Cutting after the last key leaves
    // "/databases/0/type".
    std::vector<std::string> steps;
    std::size_t last_key = 0;
    // The last frame belongs to the value just opened, which has nothing inside it yet, so the
    // walk stops before it.
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        steps.push_back(frames[i].list ? std::to_string(frames[i].items - 1) : frames[i].key);
        if (!frames[i].list) last_key = steps.size();
    }
    steps.resize(last_key);
    // A path can have dozens of steps; the message shows the first eight and marks the rest with
    // "/...". Lists nested without a key leave no step, and the path is then called "the top".
    constexpr std::size_t shown = 8;
    std::string path;
    for (std::size_t i = 0; i < steps.size() && i < shown; ++i)
        path += "/" + steps[i];
    if (steps.size() > shown) path += "/...";
    return path.empty() ? "the top" : path;
}

// Builds the tree as the library's own reader does, keeping count of the nesting and of where the text
// stopped being JSON.
class nesting_reader {
public:
    // With true the tree builder throws on a parse error, and read_project catches that as a json
    // exception.
    explicit nesting_reader(json& root) : tree_(root, true) {}

    // In these handlers the position is counted before the value goes to the tree, and the tree's
    // answer decides whether parsing goes on.
    bool null() { return value() && tree_.null(); }
    bool boolean(bool v) { return value() && tree_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return value() && tree_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return value() && tree_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) {
        return value() && tree_.number_float(v, s);
    }
    bool string(json::string_t& v) { return value() && tree_.string(v); }
    bool binary(json::binary_t& v) { return value() && tree_.binary(v); }
    // The depth check in open throws before the tree builder makes the new object, so a value too
    // deep is not built.
    bool start_object(std::size_t n) { return open(false) && tree_.start_object(n); }
    // Keys occur only inside an object, whose frame start_object has pushed, so there is a last
    // frame to write to.
    bool key(json::string_t& v) {
        frames_.back().key = v;
        return tree_.key(v);
    }
    bool end_object() { return close() && tree_.end_object(); }
    bool start_array(std::size_t n) { return open(true) && tree_.start_array(n); }
    bool end_array() { return close() && tree_.end_array(); }
    // The position is noted first because the tree builder's own handler throws, and nothing after
    // that call would run.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        failed_at = position;
        return tree_.parse_error(position, token, e);
    }

    // The byte at which the text stopped being JSON.
    std::size_t failed_at = 0;

private:
    // Only lists are counted, as an object's place is told by its key. The result is true so that
    // the && in the handlers goes on to the tree.
    bool value() {
        if (!frames_.empty() && frames_.back().list) ++frames_.back().items;
        return true;
    }
    // The new object or list first counts as an item of the one around it and then gets a frame of
    // its own. With a limit of 64, the 65th one open at a time fails, and bad_file passes straight
    // through the parser to read_project.
    bool open(bool list) {
        value();
        frames_.push_back({list, 0, {}});
        if (frames_.size() > deepest_nesting)
            fail(field_path(frames_),
                 "values nested more than " + std::to_string(deepest_nesting) + " levels deep");
        return true;
    }
    bool close() {
        frames_.pop_back();
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<json> tree_;
    std::vector<nesting_frame> frames_;
};

// The parser's own words without its exception's name and number.
std::string parser_reason(const json::exception& e) {
    std::string what = e.what();
    const std::size_t tag = what.find("] ");
    if (what.rfind("[json.exception.", 0) == 0 && tag != std::string::npos) what.erase(0, tag + 2);
    if (what.rfind("parse error ", 0) == 0) what.erase(0, 12);
    // The parser repeats the whole token it last read, which may be a string of megabytes.
    constexpr std::string_view last_read = "; last read: '";
    constexpr std::size_t excerpt = 40;
    if (const std::size_t at = what.find(last_read); at != std::string::npos) {
        const std::size_t token = at + last_read.size();
        // The closing quote is sought from the end, since the token may hold quotes itself.
        const std::size_t end = what.rfind('\'');
        // A token of up to 40 bytes stays whole. One of 100 bytes keeps its first 40 and is
        // followed by "...' (100 bytes)" and whatever stood after the closing quote.
        if (end != std::string::npos && end > token && end - token > excerpt) {
            std::size_t cut = token + excerpt;
            // A cut inside a UTF-8 sequence would leave half a character.
            while (cut > token && (static_cast<unsigned char>(what[cut]) & 0xC0) == 0x80)
                --cut;
            what = what.substr(0, cut) + "...' (" + std::to_string(end - token) + " bytes)" +
                   what.substr(end + 1);
        }
    }
    return what;
}

// --- Reading. ---

// A database's kind, read where it stands; a floor plan when none is given.
Int32 database_kind(const json& value, const std::string& where) {
    static const json floor_plan = 1;
    const json* kind = field(value, "type");
    // Numbers from 1 to 99 pass even when the table has no word for them, matching the numbers
    // kind_json writes for such kinds.
    return kind_from(database_kinds, kind != nullptr ? *kind : floor_plan, where, 1, 99);
}

// An empty object names the floor plan with id 1 and window index 0. Whether the project holds
// such a database is for the caller to check.
window_info read_key(const json& value, const std::string& where) {
    require_object(value, where);
    window_info key;
    key.type_code = database_kind(value, where);
    key.database_id = Int32(get_int(value, "id", 1, INT32_MIN, INT32_MAX, where));
    key.window_index = UInt16(get_int(value, "window_index", 0, 0, 0xFFFF, where));
    return key;
}

// --- Element shapes: outlines, section lines, drawing links and texts as a user writes them. They
// are put into the element's record and memo (after "record" and "memo", which they override); only
// the host's own data, the drawing link and the points, are written back besides the record. ---

std::array<double, 2> read_xy(const json& value, const std::string& where) {
    // Exactly two numbers: a vertex with an arc angle has to be split by the caller first.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        fail(where, "a point is two numbers");
    const std::array<double, 2> point{value[0].get<double>(), value[1].get<double>()};
    if (!std::isfinite(point[0]) || !std::isfinite(point[1])) fail(where, "a point is two finite numbers");
    return point;
}

// A missing field gives no points; a single bad point fails the whole list.
std::vector<std::array<double, 2>> read_points(const json& object, const char* name,
                                               const std::string& where) {
    std::vector<std::array<double, 2>> points;
    for (const json& entry : get_array(object, name, where))
        points.push_back(read_xy(entry, where + " " + name));
    return points;
}

// [[x, y], [x, y, arc angle], ...]: at least three vertices, the first not repeated at the end.
shape_contour read_contour(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() < 3) fail(where, "a contour is a list of three or more vertices");
    shape_contour contour;
    for (const json& vertex : value) {
        // A vertex of three values is split: the first two go to read_xy as a new pair and the
        // third is the arc angle. [1, 2, 0.5] gives x 1, y 2 and arc 0.5, while [1, 2] gives arc
        // 0.
        const bool with_arc = vertex.is_array() && vertex.size() == 3;
        const std::array<double, 2> xy =
            read_xy(with_arc ? json::array({vertex[0], vertex[1]}) : vertex, where);
        double arc = 0.0;
        if (with_arc) {
            if (!vertex[2].is_number() || !std::isfinite(vertex[2].get<double>()))
                fail(where, "an arc angle is a finite number");
            arc = vertex[2].get<double>();
        }
        contour.push_back({xy[0], xy[1], arc});
    }
    return contour;
}

// The type in the key is read, and so checked, but the record keeps only the window index and the
// id.
API_DatabaseUnId read_view(const json& value, const std::string& where) {
    const window_info key = read_key(value, where);
    API_DatabaseUnId id{};
    id.window_index = key.window_index;
    id.number = key.database_id;
    return id;
}

// A placed drawing's "link": {"view": GUID, "file": path, "kind": 1 or 2, "titles": [text, text],
// "value": n, "flag": bool}; the kind is 2 with a file, else 1.
drawing_link_model read_link(const json& value, const std::string& where) {
    require_object(value, where);
    drawing_link_model link;
    link.item = get_guid(value, "view", where);
    link.file_path = get_string(value, "file", "", where);
    // The default depends on the file path, so the path must be read before it: no file gives 1, a
    // file gives 2. A kind in the file wins over both.
    link.kind = Int32(get_int(value, "kind", link.file_path.empty() ? 1 : 2, 0, INT32_MAX, where));
    const json& titles = get_array(value, "titles", where);
    if (titles.size() > 2) fail(where, "a link has two titles");
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (!titles[i].is_string()) fail(where, "a title is a text");
        (i == 0 ? link.title_1 : link.title_2) = code_page_of(titles[i].get<std::string>(), where);
    }
    link.value = Int32(get_int(value, "value", 0, INT32_MIN, INT32_MAX, where));
    link.flag = get_bool(value, "flag", false, where);
    return link;
}

// Works by field offsets in the element's record. A part the file leaves out is not touched, so
// what "record" gave for it stays.
void read_cut_plane_shape(const json& value, element_model& element, const std::string& where) {
    // "reversed" is looked at only together with a line: true stores 0 as the direction flag,
    // false or a missing field stores 1.
    if (field(value, "line") != nullptr) {
        const auto points = read_points(value, "line", where);
        if (points.size() < 2) fail(where, "a section line has two or more points");
        put_cut_line(element, points);
        // Drawn the way the view looks unless it says otherwise.
        put_field(element, offsetof(API_CutPlaneType, direction_flag),
                  UInt8(get_bool(value, "reversed", false, where) ? 0 : 1));
    }
    if (const json* view = field(value, "view"))
        put_field(element, offsetof(API_CutPlaneType, view_database), read_view(*view, where + " view"));
    // Each marker has the offset of its index and that of the flag that shows it. The middle
    // marker has no such flag, which the 0 stands for.
    const struct {
        const char* name;
        std::size_t index;
        std::size_t shown;
    } markers[] = {
        {"start_marker", offsetof(API_CutPlaneType, start_marker),
         offsetof(API_CutPlaneType, start_marker_shown)},
        {"middle_marker", offsetof(API_CutPlaneType, middle_marker), 0},
        {"end_marker", offsetof(API_CutPlaneType, end_marker), offsetof(API_CutPlaneType, end_marker_shown)},
    };
    for (const auto& marker : markers) {
        if (field(value, marker.name) == nullptr) continue;
        // The field is known to be there, so the fallback 0 does not come back, and a marker of 0
        // in the file fails the range.
        put_field(element, marker.index, Int32(get_int(value, marker.name, 0, 1, INT32_MAX, where)));
        if (marker.shown != 0) put_field(element, marker.shown, UInt8(1));
    }
    const json& depth = get_array(value, "depth", where);
    // [0.5, 4] sets the limit flag, a near depth of 0.5 and a far depth of 4. A missing or empty
    // list leaves the three fields as they were, so it does not switch a limit off.
    if (!depth.empty()) {
        const std::array<double, 2> limits = read_xy(depth, where + " depth");
        put_field(element, offsetof(API_CutPlaneType, depth_limited), UInt8(1));
        put_field(element, offsetof(API_CutPlaneType, near_depth), limits[0]);
        put_field(element, offsetof(API_CutPlaneType, far_depth), limits[1]);
    }
    const json& texts = get_array(value, "texts", where);
    if (texts.size() > 2) fail(where, "a section line has two texts");
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!texts[i].is_string()) fail(where, "a text is a text");
        const std::u16string text = wide_of(texts[i].get<std::string>());
        // Counted in UTF-16 units, so a character outside the basic plane counts twice. At most
        // 255 of the 256 units are used, which leaves a zero at the end.
        if (text.size() > 255) fail(where, "a text of more than 255 characters");
        char16_t units[256] = {};
        std::copy(text.begin(), text.end(), units);
        // The first text goes to text_1 and the second to text_2; a list of one leaves text_2
        // alone.
        put_field(element, i == 0 ? offsetof(API_CutPlaneType, text_1) : offsetof(API_CutPlaneType, text_2),
                  units);
    }
}

// Position, angle, scale factors and title go into the record by offset, the link into the
// element's own member, which is why write_element_shape writes the link back and not the others.
void read_drawing_shape(const json& value, element_model& element, const std::string& where) {
    if (const json* link = field(value, "link")) element.drawing_link = read_link(*link, where + " link");
    if (field(value, "position") != nullptr) {
        const std::array<double, 2> position = read_xy(*field(value, "position"), where + " position");
        put_field(element, offsetof(API_DrawingType, position_x), position[0]);
        put_field(element, offsetof(API_DrawingType, position_y), position[1]);
    }
    if (field(value, "angle") != nullptr)
        put_field(element, offsetof(API_DrawingType, angle), get_double(value, "angle", 0.0, where));
    const json& factors = get_array(value, "scale_factors", where);
    // The two factors come as a pair; a list of one number fails in read_xy. An empty list counts
    // as none given.
    if (!factors.empty()) {
        const std::array<double, 2> scale = read_xy(factors, where + " scale factors");
        // A drawing at no scale is no drawing the host could have placed.
        for (std::size_t i = 0; i < 2; ++i)
            if (!(scale[i] > 0.0))
                fail(where, std::string("the ") + (i == 0 ? "first" : "second") + " of \"scale_factors\", " +
                                factors[i].dump() + ", is not positive");
        put_field(element, offsetof(API_DrawingType, scale_factor_1), scale[0]);
        put_field(element, offsetof(API_DrawingType, scale_factor_2), scale[1]);
    }
    if (field(value, "title") != nullptr) {
        const std::string title = code_page_of(get_string(value, "title", "", where), where);
        // Measured after the conversion, in code-page bytes, to leave a closing zero in the field
        // of 256.
        if (title.size() > 255) fail(where, "a title of more than 255 characters");
        char text[256] = {};
        std::copy(title.begin(), title.end(), text);
        put_field(element, offsetof(API_DrawingType, title_1), text);
        // The mode goes with the text: a title in the file sets it whatever the "record" bytes
        // held there.
        put_field(element, offsetof(API_DrawingType, title_1_mode), api_drawing_own_title);
    }
}

// A mesh's "levels": [[[x, y, z], ...], ...], each level line one or more points.
void read_mesh_shape(const json& value, element_model& element, const std::string& where) {
    // A missing field leaves the memo alone, while an empty "levels" list still goes on and puts
    // no lines.
    if (field(value, "levels") == nullptr) return;
    std::vector<level_line> lines;
    for (const json& line : get_array(value, "levels", where)) {
        if (!line.is_array() || line.empty()) fail(where, "a level line is a list of one or more points");
        level_line points;
        for (const json& point : line) {
            if (!point.is_array() || point.size() != 3 ||
                !std::all_of(point.begin(), point.end(),
                             [](const json& c) { return c.is_number() && std::isfinite(c.get<double>()); }))
                fail(where, "a level point is three finite numbers");
            // The check above guarantees three finite numbers, so these conversions cannot fail.
            points.push_back({point[0].get<double>(), point[1].get<double>(), point[2].get<double>()});
        }
        lines.push_back(std::move(points));
    }
    put_level_lines(element, lines);
}

// A placed object's placement: "position": [x, y], "level": z, "angle": radians, "mirrored": bool, and
// "stories": {"home": bool, "all_above": bool, "all_below": bool, "above": n, "below": n}, where it
// shows besides nowhere. Saved with the record's bytes.
void read_object_placement(const json& value, element_model& element, const std::string& where) {
    // Each part stands on its own: the position, level, angle and mirroring are overwritten only
    // when the file gives them.
    if (const json* position = field(value, "position")) {
        const std::array<double, 2> xy = read_xy(*position, where + " position");
        put_field(element, offsetof(API_ObjectRecord, position), API_Coord2D{xy[0], xy[1]});
    }
    if (field(value, "level") != nullptr)
        put_field(element, offsetof(API_ObjectRecord, level), get_double(value, "level", 0.0, where));
    if (field(value, "angle") != nullptr)
        put_field(element, offsetof(API_ObjectRecord, angle), get_double(value, "angle", 0.0, where));
    if (field(value, "mirrored") != nullptr)
        put_field(element, offsetof(API_ObjectRecord, mirrored),
                  UInt8(get_bool(value, "mirrored", false, where)));
    if (const json* stories = field(value, "stories")) {
        const std::string sw = where + " stories";
        require_object(*stories, sw);
        // The block starts from zeros and is written whole, so a flag the file leaves out becomes
        // 0 rather than what the record held: {"home": true} shows the object on its home story
        // and nowhere else.
        API_StoryVisibility shown{};
        shown.on_home_story = get_bool(*stories, "home", false, sw) ? 1 : 0;
        shown.on_all_above = get_bool(*stories, "all_above", false, sw) ? 1 : 0;
        shown.on_all_below = get_bool(*stories, "all_below", false, sw) ? 1 : 0;
        shown.stories_above = Int16(get_int(*stories, "above", 0, 0, INT16_MAX, sw));
        shown.stories_below = Int16(get_int(*stories, "below", 0, 0, INT16_MAX, sw));
        put_field(element, offsetof(API_ObjectRecord, story_visibility), shown);
    }
}

// --- Drafting shapes: a polyline's "path" ([[x, y], [x, y, arc angle], ...], two vertices or more)
// and "closed" flag, a linear dimension's "dimension_points" ([[x, y], ...]). ---

void read_line_shape(const json& value, element_model& element, const std::string& where) {
    // Called for elements of every kind, so the kind is checked here, and a path on anything but a
    // polyline fails instead of being passed over.
    if (field(value, "path") != nullptr) {
        if (element.type_code != api_polyline_element) fail(where, "only a polyline has a \"path\"");
        const json& path = *field(value, "path");
        // Two vertices are enough for an open line, where an outline needs three.
        if (!path.is_array() || path.size() < 2) fail(where, "a path is a list of two or more vertices");
        std::vector<shape_vertex> vertices;
        for (const json& vertex : path) {
            // Split as in read_contour, since read_xy takes exactly two numbers.
            const bool with_arc = vertex.is_array() && vertex.size() == 3;
            const std::array<double, 2> xy =
                read_xy(with_arc ? json::array({vertex[0], vertex[1]}) : vertex, where + " path");
            double arc = 0.0;
            if (with_arc) {
                if (!vertex[2].is_number() || !std::isfinite(vertex[2].get<double>()))
                    fail(where, "an arc angle is a finite number");
                arc = vertex[2].get<double>();
            }
            vertices.push_back({xy[0], xy[1], arc});
        }
        put_polyline(element, vertices, get_bool(value, "closed", false, where));
    } else if (field(value, "closed") != nullptr) {
        // Without a path there are no vertices for the flag to act on, so "closed" on its own
        // fails, even when it is false.
        fail(where, "\"closed\" needs a path");
    }
    if (field(value, "dimension_points") != nullptr) {
        if (element.type_code != api_dimension_element)
            fail(where, "only a linear dimension has \"dimension_points\"");
        // An empty list passes the check on the kind and is put as no points.
        put_dimension_points(element, read_points(value, "dimension_points", where));
    }
}

// --- Walls and their openings as a user writes them: "wall": {"start": [x, y], "end": [x, y],
// "thickness", "height", "offset", "location" (the reference line's location code), "materials":
// [reference side, opposite side, edge]}; a door's or window's "opening": {"wall": GUID, "position",
// "width", "height", "bottom"}. Written back in the record. ---

void read_wall_shape(const json& value, element_model& element, const std::string& where) {
    // A wall without a "wall" object keeps its record as it is.
    const json* wall = field(value, "wall");
    if (wall == nullptr) return;
    require_object(*wall, where + " wall");
    const std::string ww = where + " wall";
    if (field(*wall, "start") != nullptr) {
        const std::array<double, 2> start = read_xy(*field(*wall, "start"), ww + " start");
        put_field(element, offsetof(API_WallType, start), API_Coord2D{start[0], start[1]});
    }
    if (field(*wall, "end") != nullptr) {
        const std::array<double, 2> end = read_xy(*field(*wall, "end"), ww + " end");
        put_field(element, offsetof(API_WallType, end), API_Coord2D{end[0], end[1]});
    }
    // From here to the location, values are stored even when the file leaves them out: "wall": {}
    // gives a thickness of 0.3, a height of 3, an offset of 0 and location 0, over what the record
    // held. The start, the end and the materials are left alone when missing.
    const double thickness = get_double(*wall, "thickness", 0.3, ww);
    put_field(element, offsetof(API_WallType, thickness), thickness);
    // Both ends get the same thickness; a wall whose ends differ can be given only through
    // "record".
    put_field(element, offsetof(API_WallType, end_thickness), thickness);
    put_field(element, offsetof(API_WallType, height), get_double(*wall, "height", 3.0, ww));
    put_field(element, offsetof(API_WallType, offset), get_double(*wall, "offset", 0.0, ww));
    put_field(element, offsetof(API_WallType, location_code), Int32(get_int(*wall, "location", 0, 0, 3, ww)));
    const json& materials = get_array(*wall, "materials", ww);
    if (materials.size() > 3) fail(ww, "a wall has three materials");
    // The offsets stand in the order of the file's list: reference side, opposite side, edge. A
    // shorter list leaves the remaining materials unchanged.
    const std::size_t fields[] = {offsetof(API_WallType, reference_material),
                                  offsetof(API_WallType, opposite_material),
                                  offsetof(API_WallType, edge_material)};
    for (std::size_t i = 0; i < materials.size(); ++i) {
        // The bounds are those of a positive Int16, the type the index is stored as; zero is
        // allowed.
        if (!materials[i].is_number_integer() || materials[i].get<Int64>() < 0 ||
            materials[i].get<Int64>() > 0x7FFF)
            fail(ww, "a material is an attribute index");
        put_field(element, fields[i], Int16(materials[i].get<Int64>()));
    }
}

void read_opening_shape(const json& value, element_model& element, const std::string& where) {
    // As with a wall, an "opening" object stores defaults for what it leaves out: position 0,
    // width 0.9, height 2.1 and bottom 0.
    const json* opening = field(value, "opening");
    if (opening == nullptr) return;
    require_object(*opening, where + " opening");
    const std::string ow = where + " opening";
    // The GUID is stored without looking the wall up, since the wall may stand later in the list
    // of elements than its opening.
    put_field(element, offsetof(API_OpeningType, wall_guid), to_api_guid(get_guid(*opening, "wall", ow)));
    put_field(element, offsetof(API_OpeningType, wall_position), get_double(*opening, "position", 0.0, ow));
    put_field(element, offsetof(API_OpeningType, width), get_double(*opening, "width", 0.9, ow));
    put_field(element, offsetof(API_OpeningType, height), get_double(*opening, "height", 2.1, ow));
    put_field(element, offsetof(API_OpeningType, bottom_height), get_double(*opening, "bottom", 0.0, ow));
}

// Runs after the record and memo are in the element, so what it puts there wins over them. An
// outline, a thickness, a text, a path or dimension points fail on an element of the wrong kind,
// while fields that belong to another kind's branch of the switch are passed over.
void read_element_shape(const json& value, element_model& element, const std::string& where) {
    if (field(value, "outline") != nullptr) {
        // An offset of 0 means that this kind's record has no polygon summary, hence no outline.
        const std::size_t summary = polygon_summary_offset(element.type_code);
        if (summary == 0) fail(where, "this kind of element has no outline");
        // The outer contour is first in the list and the holes follow it in the file's order.
        shape_polygon polygon{read_contour(*field(value, "outline"), where + " outline")};
        for (const json& hole : get_array(value, "holes", where))
            polygon.push_back(read_contour(hole, where + " hole"));
        put_polygon(element, summary, polygon);
        // A wall with an outline also needs its geometry kind set; the other kinds with outlines
        // need no further field here.
        if (element.type_code == api_wall_element)
            put_field(element, offsetof(API_WallType, geometry_kind), UInt32(api_polygon_wall));
    } else if (field(value, "holes") != nullptr) {
        fail(where, "holes need an outline");
    }
    if (field(value, "thickness") != nullptr) {
        // The field at the element's own level is for slabs; a wall's thickness stands inside its
        // "wall" object.
        if (element.type_code != api_slab_element) fail(where, "only a slab has a \"thickness\"");
        put_field(element, offsetof(API_SlabType, thickness), get_double(value, "thickness", 0.0, where));
    }
    if (field(value, "text") != nullptr) {
        if (element.type_code != api_text_element && element.type_code != api_label_element)
            fail(where, "only a text or a label has a \"text\"");
        put_text(element, code_page_of(get_string(value, "text", "", where), where));
    }
    // The branches share one way of working: fields given in the file are put at their offsets in
    // the record of that kind.
    switch (element.type_code) {
    case api_cut_plane_element:
    case api_elevation_element:
        read_cut_plane_shape(value, element, where);
        break;
    case api_detail_element:
    case api_worksheet_element:
        if (const json* view = field(value, "view"))
            put_field(element, offsetof(API_DetailType, view_database), read_view(*view, where + " view"));
        if (field(value, "marker") != nullptr)
            put_field(element, offsetof(API_DetailType, marker_index),
                      Int32(get_int(value, "marker", 0, 1, INT32_MAX, where)));
        break;
    case api_placed_drawing_element:
        read_drawing_shape(value, element, where);
        break;
    case api_mesh_element:
        read_mesh_shape(value, element, where);
        break;
    case api_object_element:
        read_object_placement(value, element, where);
        break;
    case api_wall_element:
        read_wall_shape(value, element, where);
        break;
    case api_window_element:
    case api_door_element:
        read_opening_shape(value, element, where);
        break;
    default:
        break;
    }
    read_line_shape(value, element, where);
    // The points replace whatever the element had; a missing field leaves it none.
    element.points = read_points(value, "points", where);
    // The GUIDs are taken as they stand, without checking that such elements exist, as a link may
    // name an element read later.
    if (const json* links = field(value, "links")) {
        if (!links->is_array()) fail(where, "\"links\" is a list of GUID texts");
        for (const json& linked : *links) {
            if (!linked.is_string()) fail(where, "\"links\" is a list of GUID texts");
            element.links.push_back(guid_of(linked.get<std::string>(), where + " links"));
        }
    }
}

// Writes just what the record and memo do not hold. Outlines, texts, placements and the like are
// already part of those bytes and come back through "record" and "memo".
void write_element_shape(const element_model& element, json& value) {
    if (element.drawing_link) {
        const drawing_link_model& link = *element.drawing_link;
        // The kind is written even when it is the usual one, because its default on reading
        // depends on whether a file is given.
        json written = {{"view", link.item.ToString()}, {"kind", link.kind}};
        if (!link.file_path.empty()) written["file"] = link.file_path;
        // Both titles are written as soon as one is set, so that a second title alone keeps its
        // place: ["", "text"].
        if (!link.title_1.empty() || !link.title_2.empty())
            written["titles"] = {utf8_of_code_page(link.title_1), utf8_of_code_page(link.title_2)};
        // The value and the flag are left out when they equal what read_link takes for a missing
        // field.
        if (link.value != 0) written["value"] = link.value;
        if (link.flag) written["flag"] = true;
        value["link"] = written;
    }
    if (!element.points.empty()) value["points"] = element.points;
    if (!element.links.empty()) {
        json links = json::array();
        for (const GS::Guid& linked : element.links)
            links.push_back(linked.ToString());
        value["links"] = links;
    }
}

// A line under its database's for each placed drawing that shows a view: which, and from where.
void summarise_drawings(const database_model& database, std::ostream& out) {
    const auto it = database.elements.find(api_placed_drawing_element);
    if (it == database.elements.end()) return;
    for (const element_model& drawing : it->second) {
        // A deleted element stays in its table with a mark, so it has to be skipped here.
        if (drawing.deleted || !drawing.drawing_link) continue;
        const drawing_link_model& link = *drawing.drawing_link;
        out << "  placed drawing";
        if (!link.title_1.empty()) out << " \"" << utf8_of_code_page(link.title_1) << "\"";
        out << " of view " << link.item.ToString();
        if (!link.file_path.empty()) out << " in " << link.file_path;
        out << "\n";
    }
}

// --- Library parts and parameters. ---

constexpr kind_name library_part_kinds[] = {
#define LIBRARY_PART_KIND(code, name) {code, #name},
    API_LIBRARY_PART_TYPES(LIBRARY_PART_KIND)
#undef LIBRARY_PART_KIND
};

// Parameters of these two kinds are kept as 0.0 or 1.0 and appear as true and false in files and
// summaries.
bool is_boolean_kind(Int32 type_code) {
    return type_code == Int32(API_ParameterType::boolean) ||
           type_code == Int32(API_ParameterType::light_switch);
}

// A library-part unique id as a text field: at most 127 characters.
std::string get_unique_id(const json& object, const char* name, const std::string& where) {
    const std::string id = get_string(object, name, "", where);
    // The id must be shorter than the record's field, so that a closing zero fits after it.
    if (id.size() >= std::size_t(api_library_part_id_bytes))
        fail(where, std::string("\"") + name + "\" of more than 127 characters");
    return id;
}

// The cell must exist: make_parameter or make_array has sized the value lists before this is
// called.
void read_parameter_value(const json& value, parameter_model& parameter, std::size_t cell,
                          const std::string& where) {
    if (parameter.is_text()) {
        if (!value.is_string()) fail(where, "a text parameter's values are texts");
        parameter.texts[cell] = wide_of(value.get<std::string>());
        // The limit is for scalars, whose text lies in a fixed field of the record; an array's
        // texts go into a value handle instead.
        if (!parameter.array && parameter.texts[cell].size() >= std::size_t(api_parameter_text_units))
            fail(where, "a text of more than 255 characters");
        return;
    }
    // A boolean is accepted only for the two boolean kinds. For another kind it falls through to
    // the check below and fails, as JSON's true is no number. A boolean kind may also be given as
    // a number.
    if (value.is_boolean() && is_boolean_kind(parameter.type_code)) {
        parameter.numbers[cell] = value.get<bool>() ? 1.0 : 0.0;
        return;
    }
    if (!value.is_number() || !std::isfinite(value.get<double>()))
        fail(where, "a parameter's values are numbers");
    parameter.numbers[cell] = value.get<double>();
}

// {"name", "type", "value"} for a scalar; {"name", "type", "rows", "columns", "values"} for an array.
std::vector<parameter_model> read_parameters(const json& list, const std::string& where) {
    std::vector<parameter_model> parameters;
    // Messages count parameters from 1, so index 0 is reported as "parameter 1".
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string pw = where + ", parameter " + std::to_string(i + 1);
        require_object(list[i], pw);
        const json* type = field(list[i], "type");
        // Unlike elements and databases, parameters take a word only; a numeric type is refused.
        if (type == nullptr || !type->is_string()) fail(pw, "a parameter needs a \"type\" word");
        const Int32 code = parameter_type_code(type->get<std::string>());
        if (code == 0) fail(pw, "no parameter type \"" + type->get<std::string>() + "\"");
        const std::string name = code_page_of(get_string(list[i], "name", "", pw), pw);
        if (name.empty() || name.size() >= std::size_t(api_parameter_name_bytes))
            fail(pw, "a parameter needs a \"name\" of 1 to 543 characters");
        // Either field makes the parameter an array, and the one left out counts as 1: {"rows": 3}
        // alone is an array of 3 x 1, which needs three "values".
        const bool array = field(list[i], "rows") != nullptr || field(list[i], "columns") != nullptr;
        const Int32 rows = Int32(get_int(list[i], "rows", 1, 0, 10000, pw));
        const Int32 columns = Int32(get_int(list[i], "columns", 1, 0, 10000, pw));
        // For a kind that holds values the count must equal rows times columns, so 2 x 3 needs
        // six. The loop further down can therefore use the list's index as the cell.
        const json& values = get_array(list[i], "values", pw);
        // Counted before the cells are made, so that no file makes the host hold more than it lists.
        if (array && make_parameter(code, name).has_value() &&
            values.size() != std::size_t(rows) * std::size_t(columns))
            fail(pw, "an array of " + std::to_string(rows) + " x " + std::to_string(columns) +
                         " needs as many \"values\"");
        // Made with zero values and filled afterwards, so a scalar without a "value" keeps its
        // zero or empty text.
        parameter_model parameter =
            array ? make_array(code, name, rows, columns) : make_parameter(code, name);
        // Separators and titles have no value lists to write into, so a value given for one is an
        // error instead of being dropped.
        if (!parameter.has_value()) {
            if (field(list[i], "value") != nullptr || field(list[i], "values") != nullptr)
                fail(pw, "a separator or title has no value");
        } else if (array) {
            for (std::size_t c = 0; c < values.size(); ++c)
                read_parameter_value(values[c], parameter, c, pw);
        } else if (const json* one = field(list[i], "value")) {
            read_parameter_value(*one, parameter, 0, pw);
        }
        parameters.push_back(std::move(parameter));
    }
    return parameters;
}

// Reads one part without regard to others; that its id is not taken already is checked in
// read_into.
library_part_model read_library_part(const json& value, const std::string& where) {
    require_object(value, where);
    library_part_model part;
    part.name = wide_of(get_string(value, "name", "", where));
    // Measured in UTF-16 units against the field's size, with one unit left for the closing zero.
    if (part.name.empty() || part.name.size() >= std::size_t(api_library_part_name_units))
        fail(where, "a library part needs a \"name\" of 1 to 255 characters");
    // Without a "type" the part keeps the default type of its model.
    if (const json* kind = field(value, "type"))
        part.type_code =
            UInt32(kind_from(library_part_kinds, *kind, where, 0, Int32(api_last_library_part_type)));
    part.file_name = wide_of(get_string(value, "file", "", where));
    if (part.file_name.size() >= std::size_t(api_library_part_name_units))
        fail(where, "a file name of more than 255 characters");
    part.own_id = get_unique_id(value, "id", where);
    // Placed elements name their library part by this id, so a part without one could not be
    // referred to.
    if (part.own_id.empty()) fail(where, "a library part needs its unique \"id\"");
    part.parent_id = get_unique_id(value, "parent", where);
    part.file_path = get_string(value, "path", "", where);
    part.size_a = get_double(value, "size_a", 1.0, where);
    part.size_b = get_double(value, "size_b", 1.0, where);
    part.fixed_size = get_bool(value, "fixed_size", false, where);
    part.parameters = read_parameters(get_array(value, "parameters", where), where);
    const json& sections = get_array(value, "sections", where);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const std::string sw = where + ", section " + std::to_string(i + 1);
        require_object(sections[i], sw);
        const std::string type = get_string(sections[i], "type", "", sw);
        // Counted in bytes of UTF-8, so four plain ASCII characters fit, but a single accented
        // letter already takes two.
        if (type.size() != 4) fail(sw, "a section type is four characters");
        library_section_model section;
        // The first character goes into the top byte: "ABCD" becomes 0x41424344. The cast to UInt8
        // comes first because a byte of 0x80 or more in a signed char would otherwise spread ones
        // over the upper bytes.
        section.section_type = (UInt32(UInt8(type[0])) << 24) | (UInt32(UInt8(type[1])) << 16) |
                               (UInt32(UInt8(type[2])) << 8) | UInt32(UInt8(type[3]));
        // That section's content is given through "parameters", and a second source for it is
        // refused.
        if (section.section_type == api_parameter_section)
            fail(sw, "the parameter section is the \"parameters\"");
        section.sub_index = UInt16(get_int(sections[i], "index", 0, 0, 0xFFFF, sw));
        section.data = base64_decode(get_string(sections[i], "data", "", sw), sw);
        section.text = wide_of(get_string(sections[i], "text", "", sw));
        // A section is identified by its type and index together, so the same type may occur again
        // under another index.
        for (const library_section_model& other : part.sections)
            if (other.section_type == section.section_type && other.sub_index == section.sub_index)
                fail(sw, "a section listed twice");
        part.sections.push_back(std::move(section));
    }
    return part;
}

// --- User data, element listings and groups. ---

user_data_model read_user_data(const json& data, const std::string& owner_where) {
    const std::string where = owner_where + " user data";
    require_object(data, where);
    user_data_model user_data;
    user_data.version = UInt16(get_int(data, "version", 0, 0, 0xFFFF, where));
    user_data.platform_sign = UInt16(get_int(data, "platform", 0x5757, 0, 0xFFFF, where));
    user_data.flags = UInt32(get_int(data, "flags", 0, 0, UINT32_MAX, where));
    user_data.second_word = UInt32(get_int(data, "second_word", 0, 0, UINT32_MAX, where));
    user_data.bytes = base64_decode(get_string(data, "data", "", where), where);
    return user_data;
}

// Writes the fields even when they equal the reader's defaults, so a saved block does not depend
// on them.
json write_user_data(const user_data_model& data) {
    return {{"version", data.version},
            {"platform", data.platform_sign},
            {"flags", data.flags},
            {"second_word", data.second_word},
            {"data", base64_encode(data.bytes)}};
}

// "components": the element's listing entries, each {kind, key, code, number, value, texts}.
void read_components(const json& value, element_model& element, const std::string& where) {
    const json& list = get_array(value, "components", where);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string entry_where = where + " component " + std::to_string(i + 1);
        const json& entry = require_object(list[i], entry_where);
        component_model component;
        // The kind has three values, 0 to 2; the other whole numbers of an entry may be anything
        // an Int32 holds.
        component.kind = Int32(get_int(entry, "kind", 0, 0, 2, entry_where));
        component.key = Int32(get_int(entry, "key", 0, INT32_MIN, INT32_MAX, entry_where));
        component.code = Int32(get_int(entry, "code", 0, INT32_MIN, INT32_MAX, entry_where));
        component.number = Int32(get_int(entry, "number", 0, INT32_MIN, INT32_MAX, entry_where));
        component.value = get_double(entry, "value", 0.0, entry_where);
        const json& texts = get_array(entry, "texts", entry_where);
        // The entry has a fixed number of text places; a shorter list leaves the later ones empty.
        if (texts.size() > component.texts.size()) fail(entry_where, "at most five texts");
        for (std::size_t t = 0; t < texts.size(); ++t) {
            if (!texts[t].is_string()) fail(entry_where, "texts are strings");
            component.texts[t] = code_page_of(texts[t].get<std::string>(), entry_where);
            // The limit counts code-page bytes, after the conversion.
            if (component.texts[t].size() > 59) fail(entry_where, "a text of more than 59 characters");
        }
        element.components.push_back(std::move(component));
    }
}

void write_components(const element_model& element, json& value) {
    if (element.components.empty()) return;
    json list = json::array();
    for (const component_model& component : element.components) {
        // Empty texts are written as well, so that a later one comes back in its own place.
        json texts = json::array();
        for (const std::string& text : component.texts)
            texts.push_back(utf8_of_code_page(text));
        list.push_back({{"kind", component.kind},
                        {"key", component.key},
                        {"code", component.code},
                        {"number", component.number},
                        {"value", component.value},
                        {"texts", texts}});
    }
    value["components"] = list;
}

// "groups": {guid, parent, members, user_data}; members name elements of the database.
void read_groups(const json& value, database_model& database, const std::string& where) {
    // Needs the database's elements in place, as members are looked up among them; read_database
    // therefore calls it after the elements.
    const json& list = get_array(value, "groups", where);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string group_where = where + " group " + std::to_string(i + 1);
        const json& entry = require_object(list[i], group_where);
        group_model group;
        group.guid = get_guid(entry, "guid", group_where);
        if (group.guid.IsNull()) fail(group_where, "a group needs a \"guid\"");
        // The parent is not looked up, so it may name a group that stands further down in the
        // list.
        group.parent = get_guid(entry, "parent", group_where);
        for (const json& member : get_array(entry, "members", group_where)) {
            if (!member.is_string()) fail(group_where, "members are GUID texts");
            const GS::Guid guid = guid_of(member.get<std::string>(), group_where);
            element_model* element = database.find(guid);
            if (element == nullptr) fail(group_where, "a member the database does not hold");
            // The group's list has the last word over an element's own "group" field, and for an
            // element listed in two groups the later group wins.
            element->group_guid = group.guid;
            group.members.push_back(guid);
        }
        if (const json* data = field(entry, "user_data"))
            group.user_data = read_user_data(*data, group_where);
        database.groups.push_back(std::move(group));
    }
}

// Group members are written by GUID, and the elements themselves carry the group's GUID in their
// "group" field as well.
void write_groups(const database_model& database, json& value) {
    if (database.groups.empty()) return;
    json list = json::array();
    for (const group_model& group : database.groups) {
        json members = json::array();
        for (const GS::Guid& member : group.members)
            members.push_back(member.ToString());
        json entry = {{"guid", group.guid.ToString()}, {"members", members}};
        if (!group.parent.IsNull()) entry["parent"] = group.parent.ToString();
        if (group.user_data) entry["user_data"] = write_user_data(*group.user_data);
        list.push_back(entry);
    }
    value["groups"] = list;
}

// Reads the record and the memo first, then the parts a user writes by hand. The order matters at
// the end: read_element_shape overrides fields of the record, so it has to come after it.
element_model read_element(const json& value, const std::string& where) {
    require_object(value, where);
    element_model element;
    const json* kind = field(value, "type");
    if (kind == nullptr) fail(where, "an element needs a \"type\"");
    element.type_code = UInt32(kind_from(element_kinds, *kind, where, 1, Int32(api_last_element_type)));
    element.guid = get_guid(value, "guid", where);
    element.variation = UInt32(get_int(value, "variation", 0, 0, UINT32_MAX, where));
    element.story_index = Int16(get_int(value, "story", 0, INT16_MIN, INT16_MAX, where));
    // Layer 1 is the default, the layer a new project holds as "Default Layer".
    element.layer_index = Int16(get_int(value, "layer", 1, INT16_MIN, INT16_MAX, where));
    element.drawing_order = UInt8(get_int(value, "drawing_order", 0, 0, 255, where));
    element.group_guid = get_guid(value, "group", where);
    element.owner_guid = get_guid(value, "owner", where);
    element.teamwork_owner = Int16(get_int(value, "reserved_by", 0, INT16_MIN, INT16_MAX, where));
    element.locked = get_bool(value, "locked", false, where);
    element.watched = get_bool(value, "watched", false, where);
    // A record longer than the element's own is refused; a shorter one is normal, since trailing
    // zeros are cut on saving.
    element.kind_record = get_bytes(value, "record", sizeof(API_Element::kind_record), where);
    if (const json* memo = field(value, "memo")) {
        require_object(*memo, where + " memo");
        for (const auto& [key, part] : memo->items()) {
            const std::string part_where = where + " memo part " + key;
            char* end = nullptr;
            const long slot = std::strtol(key.c_str(), &end, 10);
            // The key must be a plain slot number: "4x" leaves something after the digits, an
            // empty key has none, and a number too large for long comes back as the largest long
            // and fails the range. The pointer slot is refused too, as bytes from a file cannot
            // stand for a pointer of this process.
            if (key.empty() || *end != 0 || slot < 0 || slot >= api_memo_slot_count ||
                slot == api_memo_pointer_slot)
                fail(part_where, "no memo slot");
            if (!part.is_string()) fail(part_where, "a memo part is base64 text");
            element.memo[Int32(slot)] = base64_decode(part.get<std::string>(), part_where);
        }
    }
    if (const json* parameters = field(value, "parameters")) {
        // Both would fill the same memo slot, and neither could be preferred, so a file with both
        // fails.
        if (element.memo.count(api_memo_params_slot) != 0)
            fail(where, "\"parameters\" and memo part 4 are the same part");
        if (!parameters->is_array()) fail(where, "\"parameters\" is no list");
        // An empty list still sets the parameters, which differs from a missing field: the element
        // then has a parameter list with nothing in it.
        element.parameters = read_parameters(*parameters, where);
    }
    element.library_part_id = get_unique_id(value, "library_part", where);
    // An empty id counts as none, so other kinds of element may carry the field as long as it is
    // empty.
    if (!element.library_part_id.empty() && element.type_code != api_object_element &&
        element.type_code != api_lamp_element)
        fail(where, "only an object or a lamp names its \"library_part\"");
    if (const json* data = field(value, "user_data")) element.user_data = read_user_data(*data, where);
    read_components(value, element, where);
    read_element_shape(value, element, where);
    return element;
}

// The elements come before the selection and the groups, because both are checked against them.
database_model read_database(const json& value, const std::string& where) {
    require_object(value, where);
    database_model database;
    database.type_code = database_kind(value, where);
    // An id of 0, given or missing, asks read_into for a free one once the ids of the other
    // databases are known.
    database.id = Int32(get_int(value, "id", 0, INT32_MIN, INT32_MAX, where));
    database.window_index = UInt16(get_int(value, "window_index", 0, 0, 0xFFFF, where));
    database.id_head = UInt16(get_int(value, "id_head", 0, 0, 0xFFFF, where));
    database.name = wide_of(get_string(value, "name", "", where));
    if (database.name.size() > 255) fail(where, "a name of more than 255 characters");
    database.drawing_scale = get_double(value, "scale", 100.0, where);
    // Refuses zero as well as negative numbers; a scale is 100 when the file gives none.
    if (!(database.drawing_scale > 0.0)) fail(where, "a drawing scale must be positive");
    if (const json* master = field(value, "master")) {
        require_object(*master, where + " master");
        database.master_id = Int32(get_int(*master, "id", 0, INT32_MIN, INT32_MAX, where));
        database.master_window_index = UInt16(get_int(*master, "window_index", 0, 0, 0xFFFF, where));
    }
    const json& zoom = get_array(value, "zoom", where);
    // A missing or empty list keeps the model's default box; otherwise it takes exactly four
    // finite numbers.
    if (!zoom.empty()) {
        if (zoom.size() != 4) fail(where, "a zoom box is four numbers");
        for (std::size_t i = 0; i < 4; ++i) {
            if (!zoom[i].is_number() || !std::isfinite(zoom[i].get<double>()))
                fail(where, "a zoom box is four numbers");
            database.zoom_box[i] = zoom[i].get<double>();
        }
    }
    const json& elements = get_array(value, "elements", where);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const std::string element_where = where + " element " + std::to_string(i + 1);
        element_model element = read_element(elements[i], element_where);
        // Copied before the element is moved into the database, since the check below needs the
        // file's GUID and not the one the stored element ended up with.
        const GS::Guid wanted = element.guid;
        const element_model& stored = database.add(std::move(element));
        // A stored GUID that differs from the file's shows that the wanted one was taken. An
        // element without a GUID in the file is not compared.
        if (!wanted.IsNull() && !(stored.guid == wanted)) fail(element_where, "a GUID used twice");
    }
    const json& selection = get_array(value, "selection", where);
    std::unordered_set<GS::Guid, guid_hash> selected;
    for (const json& entry : selection) {
        if (!entry.is_string()) fail(where, "a selection lists GUID texts");
        const GS::Guid guid = guid_of(entry.get<std::string>(), where);
        if (database.find(guid) == nullptr)
            fail(where, "the selection names an element the database does not hold");
        // insert tells whether the GUID is new, so an element listed twice is selected once,
        // without an error, and the file's order is kept.
        if (selected.insert(guid).second) database.selection.push_back(guid);
    }
    read_groups(value, database, where);
    return database;
}

constexpr UInt32 layer_combination_type = api_layer_comb_attribute;

// A layer combination's "layer_states": [{"layer": index, "flags": bits}, ...]; other kinds have none.
void read_layer_states(const json& value, UInt32 type, Int16 index, project_model& project,
                       const std::string& where) {
    const json& states = get_array(value, "layer_states", where);
    // An empty list is accepted on an attribute of any type; only actual states need a layer
    // combination.
    if (states.empty()) return;
    if (type != layer_combination_type) fail(where, "only a layer combination has \"layer_states\"");
    // The entry is made at this point, with at least one state to come, so combinations without
    // states have none in the map.
    std::vector<layer_state_model>& list = project.layer_combination_states[index];
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string sw = where + ", layer state " + std::to_string(i + 1);
        require_object(states[i], sw);
        // Checked apart because get_int would quietly take a missing layer for layer 1.
        if (field(states[i], "layer") == nullptr) fail(sw, "a layer state needs a \"layer\"");
        layer_state_model state;
        state.layer_index = Int16(get_int(states[i], "layer", 1, 1, INT16_MAX, sw));
        state.flags = Int16(get_int(states[i], "flags", 0, 0, 0x7FFF, sw));
        list.push_back(state);
    }
}

constexpr UInt32 composite_type = api_composite_attribute;

// A composite's "fills", outside first: [{"thickness": t, "flags": bits}, ...]; other kinds have none.
void read_composite_fills(const json& value, UInt32 type, Int16 index, project_model& project,
                          const std::string& where) {
    const json& fills = get_array(value, "fills", where);
    if (fills.empty()) return;
    if (type != composite_type) fail(where, "only a composite has \"fills\"");
    // Fills are appended in the file's order, which is from the outside in. The list is empty at
    // the start, since read_into has cleared the map and refuses a repeated index before calling
    // this.
    std::vector<composite_fill_model>& list = project.composite_fills[index];
    for (std::size_t i = 0; i < fills.size(); ++i) {
        const std::string fw = where + ", fill " + std::to_string(i + 1);
        require_object(fills[i], fw);
        composite_fill_model fill;
        fill.thickness = get_double(fills[i], "thickness", 0.0, fw);
        fill.flags = UInt16(get_int(fills[i], "flags", 0, 0, 0xFFFF, fw));
        list.push_back(fill);
    }
}

// --- The view map: "views": [{"guid": GUID, "name": text, "database": {"type": ..., "id": n}, "story": n,
// "keeps_layers": bool, "layer_combination": name, "layers": [{"layer": index, "hidden": bool}, ...]}].
// A view's database must be one of the project's. ---

void read_view_map(const json& root, project_model& project) {
    // Runs after the databases are read and the current one is settled, as a view has to name a
    // database the project holds.
    const json& views = get_array(root, "views", "project");
    if (!views.empty()) project.view_map.clear();
    for (std::size_t i = 0; i < views.size(); ++i) {
        const std::string vw = "view " + std::to_string(i + 1);
        require_object(views[i], vw);
        view_item_model view;
        view.guid = get_guid(views[i], "guid", vw);
        if (view.guid.IsNull()) fail(vw, "a view needs its \"guid\"");
        // The views read so far are already in the project's map, so this look-up finds a GUID
        // used by an earlier one.
        if (find_view(project, view.guid) != nullptr) fail(vw, "a view GUID used twice");
        view.name = code_page_of(get_string(views[i], "name", "", vw), vw);
        if (view.name.size() > 127) fail(vw, "a view name of more than 127 characters");
        const json* database = field(views[i], "database");
        if (database == nullptr) fail(vw, "a view needs its \"database\"");
        const window_info key = read_key(*database, vw + " database");
        // The look-up follows find_database's rules, so a layout key may also be met by a master
        // layout. The view keeps the key as the file gives it.
        if (project.find_database(key) == nullptr) fail(vw, "the database is none of the project's");
        view.database_type = key.type_code;
        view.window_index = key.window_index;
        view.database_id = key.database_id;
        view.story_index = Int16(get_int(views[i], "story", 0, INT16_MIN, INT16_MAX, vw));
        // True when missing, which is why write_view_map writes the field only when it is false.
        view.keeps_layers = get_bool(views[i], "keeps_layers", true, vw);
        view.layer_combination = code_page_of(get_string(views[i], "layer_combination", "", vw), vw);
        if (view.layer_combination.size() > 255) fail(vw, "a combination name of more than 255 characters");
        const json& layers = get_array(views[i], "layers", vw);
        for (std::size_t k = 0; k < layers.size(); ++k) {
            const std::string lw = vw + ", layer " + std::to_string(k + 1);
            require_object(layers[k], lw);
            view_layer_state state;
            state.layer_index = Int16(get_int(layers[k], "layer", 1, 1, INT16_MAX, lw));
            // The file's boolean becomes the lowest bit of the flags, and the other bits are zero.
            state.flags = get_bool(layers[k], "hidden", false, lw) ? 1 : 0;
            view.layer_states.push_back(state);
        }
        project.view_map.push_back(std::move(view));
    }
}

// The add-on data stored with the project: "module_data": [{"module": NAME, "version": V, "platform":
// SIGN, "data": BASE64}, ...]; a module name given twice fails.
void read_module_data(const json& root, project_model& project) {
    const json& blocks = get_array(root, "module_data", "project");
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const std::string where = "module data " + std::to_string(i + 1);
        require_object(blocks[i], where);
        module_data_model block;
        const std::string name = get_string(blocks[i], "module", "", where);
        block.version = UInt32(get_int(blocks[i], "version", 0, 0, UINT32_MAX, where));
        block.platform_sign = UInt16(get_int(blocks[i], "platform", 0x5757, 0, 0xFFFF, where));
        block.bytes = base64_decode(get_string(blocks[i], "data", "", where), where);
        // emplace reports false and keeps the first block when the name is already there, which
        // covers two blocks without a name as well.
        if (!project.module_data.emplace(name, std::move(block)).second)
            fail(where, "module \"" + name + "\" stored twice");
    }
}

// Project files keep no navigator: each layout and master layout database gets its item in the book,
// in the file's order, so that a project read again gives its layouts the same item GUIDs.
void add_layout_book_items(project_model& project) {
    for (const database_model& database : project.databases) {
        const bool master = database.type_code == API_MasterLayoutDatabase;
        if (database.type_code != API_LayoutDatabase && !master) continue;
        // A database that already has an item in the book keeps it and gets no second one.
        if (project.book.find_database(database.window_index, database.id) != nullptr) continue;
        // The name goes from UTF-16 through UTF-8 to the code page, since code_page_of takes
        // UTF-8. A layout name the code page cannot hold fails the load, with "databases" given as
        // its place. Master layouts go into the master folder, and others are given a null GUID as
        // their folder.
        layout_book_item& item =
            project.book.add_item(master ? layout_book_item::master_layout : layout_book_item::layout,
                                  code_page_of(utf8_of(database.name), "databases"),
                                  master ? project.book.master_folder() : GS::Guid{});
        item.window_index = database.window_index;
        item.database_id = database.id;
    }
}

// Fills a project that starts with the model's defaults, so a field the file leaves out keeps its
// default. Lists behave alike for stories, attributes and databases: a non-empty list replaces the
// default one whole, an empty or missing one leaves it.
void read_into(const json& root, project_model& project) {
    require_object(root, "project");
    const std::string where = "project";
    project.untitled = get_bool(root, "untitled", project.untitled, where);
    project.file_path = get_string(root, "file_path", project.file_path, where);
    project.groups_suspended = get_bool(root, "groups_suspended", project.groups_suspended, where);

    if (const json* teamwork = field(root, "teamwork")) {
        const std::string tw = "teamwork";
        require_object(*teamwork, tw);
        project.teamwork = get_bool(*teamwork, "shared", project.teamwork, tw);
        project.teamwork_path = get_string(*teamwork, "path", project.teamwork_path, tw);
        // Both default to "shared", which must be read first: {"shared": true} alone gives a
        // project whose teamwork is available and online.
        project.teamwork_available = get_bool(*teamwork, "available", project.teamwork, tw);
        project.teamwork_online = get_bool(*teamwork, "online", project.teamwork, tw);
        project.current_user =
            UInt16(get_int(*teamwork, "current_user", project.current_user, 0, 0x7FFF, tw));
        const json& members = get_array(*teamwork, "members", tw);
        for (std::size_t i = 0; i < members.size(); ++i) {
            const std::string mw = tw + " member " + std::to_string(i + 1);
            require_object(members[i], mw);
            teamwork_member member;
            member.name = wide_of(get_string(members[i], "name", "", mw));
            member.leading_text = wide_of(get_string(members[i], "leading_text", "", mw));
            if (member.name.size() > 255 || member.leading_text.size() > 255)
                fail(mw, "a text of more than 255 characters");
            member.user_id = Int16(get_int(members[i], "user_id", 0, INT16_MIN, INT16_MAX, mw));
            member.connected = get_bool(members[i], "connected", false, mw);
            project.members.push_back(member);
        }
        for (const char* family : {"rights_a", "rights_b"}) {
            auto& rights = std::string(family) == "rights_a" ? project.rights_a : project.rights_b;
            for (const json& entry : get_array(*teamwork, family, tw)) {
                if (!entry.is_string()) fail(tw, "rights list GUID texts");
                // The text is turned into a GUID and back, so that different spellings of one GUID
                // become the same entry in the set.
                rights.insert(guid_of(entry.get<std::string>(), tw).ToString());
            }
        }
        if (const json* states = field(*teamwork, "right_states")) {
            require_object(*states, tw);
            for (const auto& [key, state] : states->items()) {
                // The map holds 1 for free and 2 for reserved by the user; a GUID that is not
                // listed counts as free without an entry.
                if (!state.is_number_integer() || state.get<Int64>() < 1 || state.get<Int64>() > 2)
                    fail(tw, "a right state is 1 or 2");
                project.right_states[guid_of(key, tw).ToString()] = Int32(state.get<Int64>());
            }
        }
    }

    const json& stories = get_array(root, "stories", where);
    // With no stories in the file the default ground floor stays, so the list is not empty after
    // this step.
    if (!stories.empty()) {
        project.stories.clear();
        for (std::size_t i = 0; i < stories.size(); ++i) {
            const std::string sw = "story " + std::to_string(i + 1);
            require_object(stories[i], sw);
            story_model story;
            story.index = Int16(get_int(stories[i], "index", 0, -9999, 9999, sw));
            story.level = get_double(stories[i], "level", 0.0, sw);
            story.name = code_page_of(get_string(stories[i], "name", "", sw), sw);
            if (story.name.size() > 47) fail(sw, "a story name of more than 47 characters");
            project.stories.push_back(story);
        }
        // The file may list its stories in any order. Once sorted, neighbours must differ by
        // exactly one: -1, 0, 1 passes, while 0, 2 and 0, 0 both fail.
        std::sort(project.stories.begin(), project.stories.end(),
                  [](const story_model& a, const story_model& b) { return a.index < b.index; });
        for (std::size_t i = 1; i < project.stories.size(); ++i)
            if (project.stories[i].index != project.stories[i - 1].index + 1)
                fail("stories", "story indexes must run without gaps or repeats");
    }
    project.active_story = Int16(get_int(root, "active_story", project.active_story, -9999, 9999, where));
    // Checked after the stories, whose list may have changed. A file with stories 1 to 3 has to
    // name its active story, since the default 0 is not among them.
    if (project.find_story(project.active_story) == nullptr) fail(where, "the active story is no story");

    const json& attributes = get_array(root, "attributes", where);
    if (!attributes.empty()) {
        // The three are cleared together, because layer states and fills are kept by the index of
        // an attribute that is being replaced.
        project.attributes.clear();
        project.layer_combination_states.clear();
        project.composite_fills.clear();
        std::set<std::pair<UInt32, Int16>> taken;
        for (std::size_t i = 0; i < attributes.size(); ++i) {
            const std::string aw = "attribute " + std::to_string(i + 1);
            require_object(attributes[i], aw);
            // An attribute without a type is a layer, type 2.
            const UInt32 type =
                UInt32(get_int(attributes[i], "type", 2, 1, Int32(api_last_attribute_type), aw));
            attribute_model attribute;
            // Checked apart, since get_int would take a missing index for 1.
            if (field(attributes[i], "index") == nullptr) fail(aw, "an attribute needs an \"index\"");
            attribute.index = Int16(get_int(attributes[i], "index", 1, 1, INT16_MAX, aw));
            attribute.flags = Int16(get_int(attributes[i], "flags", 0, 0, 0x7FFF, aw));
            attribute.name = code_page_of(get_string(attributes[i], "name", "", aw), aw);
            if (attribute.name.size() > 255) fail(aw, "a name of more than 255 characters");
            attribute.guid = get_guid(attributes[i], "guid", aw);
            // An index may occur once per type, so layer 1 and composite 1 can stand side by side.
            // The check comes before the states and fills are read, which would otherwise be added
            // to those of the earlier attribute.
            if (!taken.insert({type, attribute.index}).second) fail(aw, "an index used twice");
            read_layer_states(attributes[i], type, attribute.index, project, aw);
            read_composite_fills(attributes[i], type, attribute.index, project, aw);
            project.attributes[type].push_back(attribute);
        }
    }

    const json& parts = get_array(root, "library_parts", where);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string pw = "library part " + std::to_string(i + 1);
        library_part_model part = read_library_part(parts[i], pw);
        // Ids are compared with same_unique_id, the same test by which the summary finds the part
        // of a placed element.
        for (const library_part_model& other : project.library_parts)
            if (same_unique_id(other.own_id, part.own_id)) fail(pw, "a unique id used twice");
        project.library_parts.push_back(std::move(part));
    }

    const json& databases = get_array(root, "databases", where);
    if (!databases.empty()) {
        // The default floor plan goes too, so a file that lists databases must list its floor
        // plan.
        project.databases.clear();
        for (std::size_t i = 0; i < databases.size(); ++i)
            project.databases.push_back(read_database(databases[i], "database " + std::to_string(i + 1)));
        // The largest id is found before one is given out, so that a new id cannot meet one
        // further down the list. Ids 7, 0, 3, 0 become 7, 8, 3, 9. Starting from 0 makes the first
        // new id 1 when the given ones are negative or missing.
        Int32 top = 0;
        for (const database_model& database : project.databases)
            top = std::max(top, database.id);
        std::set<std::pair<UInt16, Int32>> ids;
        Int32 plans = 0;
        for (std::size_t i = 0; i < project.databases.size(); ++i) {
            database_model& database = project.databases[i];
            // A database without an id gets the next free one.
            if (database.id == 0) {
                // Adding one to the largest Int32 would overflow, so the read stops here.
                if (top == INT32_MAX)
                    fail("database " + std::to_string(i + 1),
                         "has no \"id\", and none is free above the largest, " + std::to_string(top));
                database.id = ++top;
            }
            // The window index and the id together must be unique, as they form the key of the
            // project's database index. The check comes after a missing id has been filled in.
            if (!ids.insert({database.window_index, database.id}).second)
                fail("databases", "a database id used twice");
            plans += database.type_code == API_FloorPlanDatabase;
        }
        // A floor-plan request goes by type alone and takes the first match, so a second plan
        // could not be reached that way, and none would leave such requests without an answer.
        if (plans != 1) fail("databases", "a project has exactly one floor plan");
    }
    // A key from the file must name a database, or the read fails. A fallback that names none is
    // replaced by the floor plan's key.
    auto key_or_plan = [&](const char* name, window_info fallback) {
        const json* value = field(root, name);
        window_info key = value ? read_key(*value, name) : fallback;
        if (project.find_database(key) == nullptr) {
            if (value) fail(name, "names no database of the project");
            for (const database_model& database : project.databases)
                if (database.type_code == API_FloorPlanDatabase) key = project_model::key_of(database);
        }
        // The key is taken from the database found, so it matches that one exactly: a floor-plan
        // key with another id gets the plan's real id, and a layout key that found a master layout
        // gets the master's type.
        if (database_model* database = project.find_database(key)) key = project_model::key_of(*database);
        return key;
    };
    project.current_database = key_or_plan("current_database", project.current_database);
    // Follows the current database when the file names no front window, so the current database
    // has to be settled first.
    project.front_window = key_or_plan("front_window", project.current_database);
    read_view_map(root, project);
    read_module_data(root, project);
    // Comes last, when the databases and their ids are final, because the items refer to databases
    // by those ids.
    add_layout_book_items(project);
}

// --- Writing. ---

json write_key(const window_info& key) {
    json value = {{"type", kind_json(database_kinds, key.type_code)}, {"id", key.database_id}};
    // Left out at 0, which read_key takes for a missing window index.
    if (key.window_index != 0) value["window_index"] = key.window_index;
    return value;
}

// The form read_parameter_value takes back: a text, true or false for the two boolean kinds, and a
// number for the rest. A boolean kind holding something other than 0 or 1 is written as true.
json write_parameter_value(const parameter_model& parameter, std::size_t cell) {
    if (parameter.is_text()) return utf8_of(parameter.texts[cell]);
    if (is_boolean_kind(parameter.type_code)) return parameter.numbers[cell] != 0.0;
    return parameter.numbers[cell];
}

json write_parameters(const std::vector<parameter_model>& parameters) {
    json list = json::array();
    for (const parameter_model& parameter : parameters) {
        json value = {{"name", utf8_of_code_page(parameter.name)},
                      {"type", parameter_type_name(parameter.type_code)}};
        // The shape is written even when it is 0 x 0, since its presence is what marks an array on
        // reading.
        if (parameter.array) {
            value["rows"] = parameter.rows;
            value["columns"] = parameter.columns;
        }
        // The count comes from the list the kind uses. A scalar whose list is empty is written
        // without a "value" and reads back as zero or an empty text.
        const std::size_t cells = parameter.is_text() ? parameter.texts.size() : parameter.numbers.size();
        if (parameter.has_value() && parameter.array) {
            json values = json::array();
            for (std::size_t c = 0; c < cells; ++c)
                values.push_back(write_parameter_value(parameter, c));
            value["values"] = values;
        } else if (parameter.has_value() && cells > 0) {
            value["value"] = write_parameter_value(parameter, 0);
        }
        list.push_back(value);
    }
    return list;
}

// The reverse of the packing in read_library_part: the top byte comes first, so 0x41424344 gives
// "ABCD".
std::string section_type_text(UInt32 type) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += char((type >> shift) & 0xFF);
    return text;
}

// Empty texts and a false "fixed_size" are left out, as the reader takes them for missing fields;
// the two sizes are written even at their default of 1.
json write_library_part(const library_part_model& part) {
    json value = {{"name", utf8_of(part.name)},
                  {"type", kind_json(library_part_kinds, Int32(part.type_code))},
                  {"id", part.own_id}};
    if (!part.file_name.empty()) value["file"] = utf8_of(part.file_name);
    if (!part.parent_id.empty()) value["parent"] = part.parent_id;
    if (!part.file_path.empty()) value["path"] = part.file_path;
    value["size_a"] = part.size_a;
    value["size_b"] = part.size_b;
    if (part.fixed_size) value["fixed_size"] = true;
    value["parameters"] = write_parameters(part.parameters);
    if (!part.sections.empty()) {
        json sections = json::array();
        for (const library_section_model& section : part.sections) {
            json entry = {{"type", section_type_text(section.section_type)},
                          {"index", section.sub_index},
                          {"data", base64_encode(section.data)}};
            if (!section.text.empty()) entry["text"] = utf8_of(section.text);
            sections.push_back(entry);
        }
        value["sections"] = sections;
    }
    return value;
}

// Numbers and flags that equal the reader's default are left out to keep the file short; the story
// and the layer are written regardless.
json write_element(const element_model& element) {
    json value = {{"type", kind_json(element_kinds, Int32(element.type_code))},
                  {"guid", element.guid.ToString()}};
    if (element.variation != 0) value["variation"] = element.variation;
    value["story"] = element.story_index;
    value["layer"] = element.layer_index;
    if (element.drawing_order != 0) value["drawing_order"] = element.drawing_order;
    if (!element.group_guid.IsNull()) value["group"] = element.group_guid.ToString();
    if (!element.owner_guid.IsNull()) value["owner"] = element.owner_guid.ToString();
    if (element.teamwork_owner != 0) value["reserved_by"] = element.teamwork_owner;
    if (element.locked) value["locked"] = true;
    if (element.watched) value["watched"] = true;
    // The record is written without its trailing zeros, and not at all when nothing else is left.
    const std::vector<UInt8> record = trimmed(element.kind_record);
    if (!record.empty()) value["record"] = base64_encode(record);
    if (!element.memo.empty()) {
        json memo = json::object();
        // JSON keys are texts, so the slot number is written in decimal, the form read_element
        // parses.
        for (const auto& [slot, bytes] : element.memo)
            memo[std::to_string(slot)] = base64_encode(bytes);
        value["memo"] = memo;
    }
    if (!element.library_part_id.empty()) value["library_part"] = element.library_part_id;
    // Written even when the list is empty, because read_element tells an empty list from a missing
    // one.
    if (element.parameters) value["parameters"] = write_parameters(*element.parameters);
    if (element.user_data) value["user_data"] = write_user_data(*element.user_data);
    write_components(element, value);
    write_element_shape(element, value);
    return value;
}

void write_layer_states(const project_model& project, Int16 index, json& value) {
    auto it = project.layer_combination_states.find(index);
    // No entry and an empty list are written alike, as no field, and both read back as no entry.
    if (it == project.layer_combination_states.end() || it->second.empty()) return;
    json states = json::array();
    for (const layer_state_model& state : it->second)
        states.push_back({{"layer", state.layer_index}, {"flags", state.flags}});
    value["layer_states"] = states;
}

void write_composite_fills(const project_model& project, Int16 index, json& value) {
    auto it = project.composite_fills.find(index);
    if (it == project.composite_fills.end() || it->second.empty()) return;
    json fills = json::array();
    for (const composite_fill_model& fill : it->second)
        fills.push_back({{"thickness", fill.thickness}, {"flags", fill.flags}});
    value["fills"] = fills;
}

// Writes the live content of a database: elements marked as deleted are left out, and the others
// appear grouped by type in the order of the element table.
json write_database(const database_model& database) {
    json value = {{"type", kind_json(database_kinds, database.type_code)}, {"id", database.id}};
    if (database.window_index != 0) value["window_index"] = database.window_index;
    if (database.id_head != 0) value["id_head"] = database.id_head;
    value["name"] = utf8_of(database.name);
    value["scale"] = database.drawing_scale;
    if (database.master_id != 0 || database.master_window_index != 0)
        value["master"] = {{"id", database.master_id}, {"window_index", database.master_window_index}};
    if (database.zoom_box != std::array<double, 4>{0.0, 0.0, 0.0, 0.0})
        value["zoom"] = {database.zoom_box[0], database.zoom_box[1], database.zoom_box[2],
                         database.zoom_box[3]};
    json elements = json::array();
    for (const auto& [type, table] : database.elements)
        for (const element_model& element : table)
            if (!element.deleted) elements.push_back(write_element(element));
    value["elements"] = elements;
    json selection = json::array();
    // A selected GUID that is no longer found is left out, since read_database fails on a
    // selection naming an element it does not hold.
    for (const GS::Guid& guid : database.selection)
        if (database.find(guid) != nullptr) selection.push_back(guid.ToString());
    if (!selection.empty()) value["selection"] = selection;
    write_groups(database, value);
    return value;
}

} // namespace

json write_view_map(const project_model& project) {
    json views = json::array();
    for (const view_item_model& view : project.view_map) {
        window_info key;
        // The key is put together from the view's own three fields, as a view keeps no
        // window_info.
        key.type_code = view.database_type;
        key.window_index = view.window_index;
        key.database_id = view.database_id;
        json value = {{"guid", view.guid.ToString()}, {"database", write_key(key)}};
        if (!view.name.empty()) value["name"] = utf8_of_code_page(view.name);
        value["story"] = view.story_index;
        if (!view.keeps_layers) value["keeps_layers"] = false;
        if (!view.layer_combination.empty())
            value["layer_combination"] = utf8_of_code_page(view.layer_combination);
        if (!view.layer_states.empty()) {
            json layers = json::array();
            // Only the lowest bit goes into the file, the one bit read_view_map sets.
            for (const view_layer_state& state : view.layer_states)
                layers.push_back({{"layer", state.layer_index}, {"hidden", (state.flags & 1) != 0}});
            value["layers"] = layers;
        }
        views.push_back(value);
    }
    return views;
}

namespace {

void write_module_data(const project_model& project, json& root) {
    if (project.module_data.empty()) return;
    json blocks = json::array();
    for (const auto& [name, block] : project.module_data)
        blocks.push_back(
            {{"module", name},
             {"version", block.version},
             {"platform", block.platform_sign},
             {"data", base64_encode(std::vector<UInt8>(block.bytes.begin(), block.bytes.end()))}});
    root["module_data"] = blocks;
}

} // namespace

// On failure the caller's project is untouched and the reason is in the error text; on success the
// project is replaced whole. Syntax errors are reported by byte, line and column, errors in
// content by the part they occur in.
bool read_project(const std::string& text, project_model& project, std::string& error) {
    // The parser takes a NUL byte for the end of the text; it is said for what it is.
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
        const std::size_t line_start = text.rfind('\n', nul == 0 ? 0 : nul - 1);
        const std::size_t line =
            1 + std::size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(nul), '\n'));
        const std::size_t column = line_start == std::string::npos || nul == 0 ? nul + 1 : nul - line_start;
        error = "the text is no JSON at byte " + std::to_string(nul + 1) + ", line " + std::to_string(line) +
                ", column " + std::to_string(column) + ": a NUL byte (0x00)";
        return false;
    }
    // Reading goes into this separate project, so a file that fails halfway leaves no mix of old
    // and new behind.
    project_model read;
    json root;
    nesting_reader reader(root);
    try {
        json::sax_parse(text, &reader);
    } catch (const bad_file& e) {
        error = e.what();
        return false;
    } catch (const json::exception& e) {
        const std::string reason = parser_reason(e);
        error = "the text is no JSON at byte " + std::to_string(reader.failed_at) +
                (reason.rfind("at line ", 0) == 0 ? ", " + reason.substr(3) : ": " + reason);
        return false;
    }
    // A second try block, because errors from here on concern the content of valid JSON. A json
    // exception that a reader's own checks did not forestall becomes "malformed project".
    try {
        read_into(root, read);
    } catch (const bad_file& e) {
        error = e.what();
        return false;
    } catch (const json::exception& e) {
        error = std::string("malformed project: ") + parser_reason(e);
        return false;
    }
    project = std::move(read);
    return true;
}

// Builds the whole text in memory. Optional parts are left out when empty, and the readers then
// fall back to the defaults of the model.
std::string write_project(const project_model& project) {
    json root = json::object();
    root["untitled"] = project.untitled;
    if (!project.file_path.empty()) root["file_path"] = project.file_path;
    if (project.groups_suspended) root["groups_suspended"] = true;
    // A project that is not shared, has no members and no teamwork available gets no teamwork
    // section.
    if (project.teamwork || !project.members.empty() || project.teamwork_available) {
        json teamwork = {{"shared", project.teamwork},
                         {"available", project.teamwork_available},
                         {"online", project.teamwork_online},
                         {"current_user", project.current_user}};
        if (!project.teamwork_path.empty()) teamwork["path"] = project.teamwork_path;
        json members = json::array();
        for (const teamwork_member& member : project.members)
            members.push_back({{"name", utf8_of(member.name)},
                               {"leading_text", utf8_of(member.leading_text)},
                               {"user_id", member.user_id},
                               {"connected", member.connected}});
        teamwork["members"] = members;
        teamwork["rights_a"] =
            json(std::vector<std::string>(project.rights_a.begin(), project.rights_a.end()));
        teamwork["rights_b"] =
            json(std::vector<std::string>(project.rights_b.begin(), project.rights_b.end()));
        json states = json::object();
        for (const auto& [guid, state] : project.right_states)
            states[guid] = state;
        teamwork["right_states"] = states;
        root["teamwork"] = teamwork;
    }
    json stories = json::array();
    for (const story_model& story : project.stories)
        stories.push_back(
            {{"index", story.index}, {"level", story.level}, {"name", utf8_of_code_page(story.name)}});
    root["stories"] = stories;
    root["active_story"] = project.active_story;
    json attributes = json::array();
    for (const auto& [type, table] : project.attributes)
        for (const attribute_model& attribute : table) {
            json value = {{"type", type},
                          {"index", attribute.index},
                          {"flags", attribute.flags},
                          {"name", utf8_of_code_page(attribute.name)}};
            if (!attribute.guid.IsNull()) value["guid"] = attribute.guid.ToString();
            // States and fills are kept in maps of their own but written inside the attribute they
            // belong to, found by its index.
            if (type == layer_combination_type) write_layer_states(project, attribute.index, value);
            if (type == composite_type) write_composite_fills(project, attribute.index, value);
            attributes.push_back(value);
        }
    root["attributes"] = attributes;
    if (!project.library_parts.empty()) {
        json parts = json::array();
        // Built-in parts are skipped, so a file holds just the parts that belong to the project.
        for (const library_part_model& part : project.library_parts)
            if (!part.built_in) parts.push_back(write_library_part(part));
        root["library_parts"] = parts;
    }
    json databases = json::array();
    for (const database_model& database : project.databases)
        databases.push_back(write_database(database));
    root["databases"] = databases;
    root["current_database"] = write_key(project.current_database);
    root["front_window"] = write_key(project.front_window);
    if (!project.view_map.empty()) root["views"] = write_view_map(project);
    write_module_data(project, root);
    // Indents by two blanks and ends with a line break. The library throws here for a text that is
    // not valid UTF-8, which is why code-page and UTF-16 names are converted on the way.
    return root.dump(2) + "\n";
}

namespace {

std::string system_reason(int code) {
    return std::strerror(code);
}

// Closes a descriptor on every way out.
struct descriptor {
    // -1 stands for nothing to close; save_project_file sets it when it closes the file itself.
    int fd = -1;
    ~descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The whole file; false with the reason in `error`.
bool read_file(const std::string& path, std::string& text, std::string& error) {
    descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        error = "cannot open " + path + ": " + system_reason(errno);
        return false;
    }
    struct stat status {};
    // A folder can be opened for reading, and only the read would fail, so it is recognised here
    // for a clearer message.
    if (::fstat(file.fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        error = "cannot open " + path + ": is a folder";
        return false;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        // A count of 0 is the end of the file. The bytes are appended to the text, which the
        // caller passes in empty.
        if (n == 0) return true;
        if (n < 0) {
            // A signal that interrupts the call is no error; the read is tried again.
            if (errno == EINTR) continue;
            error = "cannot read " + path + ": " + system_reason(errno);
            return false;
        }
        text.append(buffer, std::size_t(n));
    }
}

// The file a path names: a symbolic link is followed to the file it points to, which need not exist
// yet. False (a loop of links) with the reason in `error`.
bool file_behind(const std::string& path, std::filesystem::path& target, std::string& error) {
    namespace fs = std::filesystem;
    // A rename onto a link would replace the link and leave its target as it was, so a save has to
    // know the real file.
    target = path;
    // Follows at most 40 links, one per turn. Links that form a loop run out of turns and are
    // reported with the system's own text for too many links.
    for (int links = 0; links < 40; ++links) {
        std::error_code code;
        // symlink_status looks at the link itself and not at what it points to. A path that does
        // not exist is no link either, so a new file's name is accepted.
        if (!fs::is_symlink(fs::symlink_status(target, code))) return true;
        const fs::path pointed = fs::read_symlink(target, code);
        if (code) {
            error = "cannot write " + path + ": " + code.message();
            return false;
        }
        // A relative link counts from the folder the link is in: /a/plan.json pointing to
        // ../b/plan.json gives /a/../b/plan.json.
        target = pointed.is_absolute() ? pointed : target.parent_path() / pointed;
    }
    error = "cannot write " + path + ": " + system_reason(ELOOP);
    return false;
}

// One write may take only part of the bytes, so the loop goes on from where it stopped. On failure
// errno is left for the caller to report.
bool write_all(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

// Removes the temporary files of saves of `name` whose process has ended: ".NAME.PID.XXXXXX".
void remove_stale_temporaries(const std::filesystem::path& folder, const std::string& name) {
    namespace fs = std::filesystem;
    // A file is taken for a leftover only if its whole name fits. For plan.json,
    // ".plan.json.4711.Ab12Cd" leaves "4711.Ab12Cd" after the prefix: digits up to the dot and six
    // characters after it.
    const std::string prefix = "." + name + ".";
    std::error_code code;
    // A folder that cannot be listed ends the loop without a message, as clearing up is no
    // condition for saving.
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        const std::string entry = it->path().filename().string();
        if (entry.rfind(prefix, 0) != 0) continue;
        const std::string rest = entry.substr(prefix.size());
        const std::size_t dot = rest.find('.');
        if (dot == 0 || dot == std::string::npos || rest.size() - dot - 1 != 6 ||
            rest.find_first_not_of("0123456789") != dot)
            continue;
        const long pid = std::strtol(rest.substr(0, dot).c_str(), nullptr, 10);
        // Zero and negative numbers must not reach kill, for which they mean groups of processes.
        // A number too large for strtol comes back as the largest long and is turned away by the
        // upper bound.
        if (pid <= 0 || pid > INT_MAX) continue;
        // A save of another process that is still running keeps its file.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        // Looks at the entry itself, so a link or a folder with such a name stays. A failed
        // removal is ignored.
        if (fs::is_regular_file(fs::symlink_status(it->path(), ignored))) fs::remove(it->path(), ignored);
    }
}

} // namespace

// Puts the path in front of messages about the content; messages from read_file name the path
// already.
bool load_project_file(const std::string& path, project_model& project, std::string& error) {
    std::string text;
    if (!read_file(path, text, error)) return false;
    if (!read_project(text, project, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// The steps are: build the text, find the real file, check that it may be replaced, write a
// temporary file beside it, force that to disk, and rename. Until the rename the old file stays
// complete, and a step that fails after the temporary file was made removes it.
bool save_project_file(const std::string& path, const project_model& project, std::string& error) {
    // Built before the disk is touched, so an exception from writing the JSON leaves no file
    // behind.
    const std::string text = write_project(project);
    std::filesystem::path target;
    if (!file_behind(path, target, error)) return false;
    const std::string target_text = target.string();

    // Renaming would replace a file the user may not write, so such a file is refused first.
    struct stat status {};
    const bool exists = ::stat(target_text.c_str(), &status) == 0;
    if (exists && S_ISDIR(status.st_mode)) {
        error = "cannot write " + path + ": is a folder";
        return false;
    }
    // No write bit for anyone counts as read-only even for the superuser, whom the access check
    // below would let through.
    if (exists && (status.st_mode & 0222) == 0) {
        error = "cannot write " + path + ": the file is read-only";
        return false;
    }
    // Asks whether this user may write, which covers another user's file and a file system mounted
    // read-only.
    if (exists && ::access(target_text.c_str(), W_OK) != 0) {
        // A read-only file system, or a file of another user: the system says which.
        error = "cannot write " + path + ": " +
                (errno == EACCES ? std::string("the file is read-only") : system_reason(errno));
        return false;
    }

    // A name of its own beside the target, so that nothing that was there is overwritten or removed; it
    // carries the saving process, so that one left by a save that was killed is known and removed.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    remove_stale_temporaries(folder, target.filename().string());
    // The file lies in the target's folder because a rename works only within one file system.
    // mkstemp replaces the six X in place with characters that make the name new, so the text must
    // be writable, and it holds the real name afterwards.
    std::string temporary =
        (folder / ("." + target.filename().string() + "." + std::to_string(::getpid()) + ".XXXXXX")).string();
    descriptor file{::mkstemp(temporary.data())};
    if (file.fd < 0) {
        error = "cannot write " + path + ": " + system_reason(errno);
        return false;
    }
    // Takes the error code as an argument, because building the message and removing the file
    // could change errno.
    auto give_up = [&](int code, const char* verb) {
        error = std::string("cannot ") + verb + " " + path + ": " + system_reason(code);
        ::unlink(temporary.c_str());
        return false;
    };
    // mkstemp makes a file only its owner can use, so the old file's permission bits are carried
    // over. For a new file this value is replaced below.
    mode_t mode = status.st_mode & 07777;
    if (!exists) {
        // The mask can be read only by setting it, so it is set to 0 and put back at once. It
        // belongs to the whole process, so a file another thread makes in between would get wider
        // permissions. A mask of 022 gives 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(file.fd, mode) != 0) return give_up(errno, "write");
    // The bytes must be on the disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file.
    if (!write_all(file.fd, text) || ::fsync(file.fd) != 0) return give_up(errno, "write");
    // Closed by hand, since close can still report a failed write. The descriptor forgets the
    // number first, so that its destructor does not close it again when it may already belong to
    // another file.
    const int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0) return give_up(errno, "write");
    // Replaces the target in one step: another process that opens the path sees the old file or
    // the new one, whole.
    if (::rename(temporary.c_str(), target_text.c_str()) != 0) return give_up(errno, "replace");
    // The rename itself reaches the disk with the folder.
    descriptor directory{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    // A failure here is not reported, as the new file is already in place under its name.
    if (directory.fd >= 0) ::fsync(directory.fd);
    return true;
}

namespace {

// A parameter's value as the summary shows it: numbers as they are, texts quoted, an array by its shape.
std::string shown_value(const parameter_model& parameter) {
    // Separators and titles have no value and are shown as a dash.
    if (!parameter.has_value()) return "-";
    if (parameter.array)
        return "[" + std::to_string(parameter.rows) + " x " + std::to_string(parameter.columns) + "]";
    if (parameter.is_text())
        return "\"" + (parameter.texts.empty() ? std::string() : utf8_of(parameter.texts[0])) + "\"";
    const double value = parameter.numbers.empty() ? 0.0 : parameter.numbers[0];
    if (is_boolean_kind(parameter.type_code)) return value != 0.0 ? "true" : "false";
    std::ostringstream number;
    // The stream's default of six significant digits applies, so 3.14159265 is shown as 3.14159,
    // which suits a summary and not a file.
    number << value;
    return number.str();
}

// Joins the values as "name = value" with commas, leaving out separators and titles. The result is
// empty when nothing is left, and the caller then prints no colon.
std::string shown_parameters(const std::vector<parameter_model>& parameters) {
    std::string text;
    for (const parameter_model& parameter : parameters) {
        if (!parameter.has_value()) continue;
        text +=
            (text.empty() ? "" : ", ") + utf8_of_code_page(parameter.name) + " = " + shown_value(parameter);
    }
    return text;
}

// Null when the project has no part of that id; the summary then shows the id itself.
const library_part_model* part_of(const project_model& project, const std::string& id) {
    for (const library_part_model& part : project.library_parts)
        if (same_unique_id(part.own_id, id)) return &part;
    return nullptr;
}

} // namespace

// Gives a count line, one line per library part, and for each database its line followed by
// indented lines for its drawings, groups and placed library parts. Kinds without a name in the
// tables appear as "type" and their number.
std::string project_summary(const project_model& project) {
    std::ostringstream out;
    out << project.databases.size() << (project.databases.size() == 1 ? " database, " : " databases, ")
        << project.stories.size() << (project.stories.size() == 1 ? " story" : " stories");
    const std::size_t parts = project.library_parts.size();
    if (parts != 0) out << ", " << parts << (parts == 1 ? " library part" : " library parts");
    out << "\n";
    for (std::size_t i = 0; i < parts; ++i) {
        const library_part_model& part = project.library_parts[i];
        const char* kind = name_of(library_part_kinds, Int32(part.type_code));
        const std::size_t n = part.parameters.size();
        out << "library part " << i + 1 << " \"" << utf8_of(part.name) << "\" ("
            << (kind ? std::string(kind) : "type " + std::to_string(part.type_code)) << ") " << part.own_id
            << ": " << n << (n == 1 ? " parameter" : " parameters") << "\n";
    }
    for (const database_model& database : project.databases) {
        const char* kind = name_of(database_kinds, database.type_code);
        out << (kind ? std::string(kind) : "database type " + std::to_string(database.type_code)) << " "
            << database.id;
        if (!database.name.empty()) out << " \"" << utf8_of(database.name) << "\"";
        const Int32 n = database.live_count();
        out << ": " << n << (n == 1 ? " element" : " elements");
        // Does two jobs: it opens the bracket before the first kind with live elements and becomes
        // a comma after it. If it is still " (" at the end, nothing was listed, and no closing
        // bracket is written.
        std::string separator = " (";
        for (const auto& [type, table] : database.elements) {
            const auto live =
                std::count_if(table.begin(), table.end(), [](const element_model& e) { return !e.deleted; });
            // A kind whose elements are all deleted still has a table, but it is not listed.
            if (live == 0) continue;
            const char* name = name_of(element_kinds, Int32(type));
            out << separator << (name ? std::string(name) : "type " + std::to_string(type)) << " " << live;
            separator = ", ";
        }
        out << (separator == ", " ? ")" : "") << "\n";
        summarise_drawings(database, out);
        for (const group_model& group : database.groups)
            out << "  group " << group.guid.ToString() << ": " << group.members.size()
                << (group.members.size() == 1 ? " member" : " members")
                << (group.parent.IsNull() ? "" : " in group " + group.parent.ToString()) << "\n";
        // Placed library parts, each with its parameters.
        for (const auto& [type, table] : database.elements)
            for (const element_model& element : table) {
                // Lists an element that names a library part or has parameters of its own; one of
                // the two is enough.
                if (element.deleted || (element.library_part_id.empty() && !element.parameters)) continue;
                const char* name = name_of(element_kinds, Int32(type));
                out << "  " << (name ? std::string(name) : "type " + std::to_string(type)) << " "
                    << element.index;
                if (!element.library_part_id.empty()) {
                    const library_part_model* part = part_of(project, element.library_part_id);
                    // Shows the part's name in quotes when the project holds the part, and the
                    // bare id when it does not.
                    out << " of " << (part ? "\"" + utf8_of(part->name) + "\"" : element.library_part_id);
                }
                const std::string values = element.parameters ? shown_parameters(*element.parameters) : "";
                out << (values.empty() ? "" : ": " + values) << "\n";
            }
    }
    return out.str();
}

} // namespace host
