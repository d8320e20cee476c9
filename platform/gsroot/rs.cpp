/*
 * Reads resource text line by line into string tables, dialogs and text blocks, and keeps one
 * parsed set per registered module behind a numeric handle. A line_reader splits a line into
 * words, numbers and quoted texts; RSParseResources drives it and stops at the first bad line.
 * RSRegisterModule stores a set only once its whole text has parsed. Look-ups go through find,
 * which turns CurrentResModule into the active module, so RSSetActiveModule has to come before
 * look-ups that name no module. The pointers handed out lead into the stored set and hold until
 * that module is unregistered.
 */
#include "platform/gsroot/rs.h"

#include <cstring>
#include <memory>
#include <sstream>

#include "platform/gsroot/ch.h"
#include "platform/gsroot/utf8.h"

namespace {

// UTF-8 to the host code page; false for malformed UTF-8 or characters the code page lacks.
bool utf8_to_code_page(const std::string& utf8, std::string& out) {
    std::u16string wide;
    if (!GS::utf16_from_utf8(utf8, wide, GS::utf8_invalid::refuse)) return false;
    std::string buffer(wide.size() + 1, '\0');
    Int32 n = CHUnicode2ANSI(wide.c_str(), Int32(wide.size()), buffer.data(), Int32(buffer.size()));
    if (n < 0) return false;
    out.assign(buffer.data(), std::size_t(n));
    return true;
}

// A forward-only cursor over one line. It keeps a reference, so the line must outlive the reader
// and stay unchanged. A failed read may already have moved the cursor; the parser gives up on the
// line then, so nothing is rewound.
class line_reader {
public:
    explicit line_reader(const std::string& line) : line_(line) {}

    bool at_end() {
        skip_blanks();
        return pos_ >= line_.size();
    }
    // Fails at the end of the line and at an opening quote, so a quoted text is never taken for a
    // word. A quote further inside a word is an ordinary character.
    bool word(std::string& out) {
        skip_blanks();
        if (pos_ >= line_.size() || line_[pos_] == '"') return false;
        std::size_t start = pos_;
        while (pos_ < line_.size() && line_[pos_] != ' ' && line_[pos_] != '\t')
            ++pos_;
        out = line_.substr(start, pos_ - start);
        return true;
    }
    bool number(Int32& out) {
        std::string w;
        if (!word(w)) return false;
        char* end = nullptr;
        long v = std::strtol(w.c_str(), &end, 10);
        // The whole word must be a number: "12x" leaves `end` on the x and is refused.
        if (end == w.c_str() || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
        out = Int32(v);
        return true;
    }
    // A quoted text with its escapes; false when it is missing or not closed.
    bool quoted(std::string& out) {
        skip_blanks();
        if (pos_ >= line_.size() || line_[pos_] != '"') return false;
        ++pos_;
        std::string raw;
        while (pos_ < line_.size() && line_[pos_] != '"') {
            // Escapes are resolved while the text is still UTF-8, where the bytes of a multi-byte
            // character are all 0x80 or above and cannot be mistaken for a quote or a backslash.
            char c = line_[pos_++];
            if (c == '\\' && pos_ < line_.size()) {
                char e = line_[pos_++];
                switch (e) {
                case 'n':
                    raw += '\n';
                    break;
                case 'r':
                    raw += '\r';
                    break;
                case 't':
                    raw += '\t';
                    break;
                case '"':
                    raw += '"';
                    break;
                case '\\':
                    raw += '\\';
                    break;
                // An unknown escape keeps its backslash: \q stays the two characters \q.
                default:
                    raw += '\\';
                    raw += e;
                    break;
                }
                continue;
            }
            raw += c;
        }
        // The line ended before the closing quote.
        if (pos_ >= line_.size()) return false;
        ++pos_;
        return utf8_to_code_page(raw, out);
    }
    bool next_is_quote() {
        skip_blanks();
        return pos_ < line_.size() && line_[pos_] == '"';
    }

private:
    void skip_blanks() {
        while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t'))
            ++pos_;
    }
    const std::string& line_;
    std::size_t pos_ = 0;
};

// Always answers false, so a caller can set the message and leave in one return statement.
bool fail(std::string& error, std::size_t line_number, const std::string& reason) {
    error = "resource line " + std::to_string(line_number) + ": " + reason;
    return false;
}

struct registered_module {
    RS_resources resources;
};

// A function-local static is built on first use, so modules can also be registered while other
// static objects are being initialised.
std::map<GSResModule, std::unique_ptr<registered_module>>& modules() {
    static std::map<GSResModule, std::unique_ptr<registered_module>> all;
    return all;
}

GSResModule active_module = InvalidResModule;
GSResModule next_module = 1;

// InvalidResModule is never a key in the map, so a look-up through CurrentResModule finds nothing
// while no module is active.
const RS_resources* find(GSResModule module) {
    if (module == CurrentResModule) module = active_module;
    auto it = modules().find(module);
    return it == modules().end() ? nullptr : &it->second->resources;
}

} // namespace

std::string RS_dialog_item::flag_value(const std::string& key, const std::string& fallback) const {
    // The "=" is part of the prefix, so key "font" does not match "fontsize=9". The first matching
    // flag wins, and "font=" yields an empty value rather than the fallback.
    const std::string prefix = key + "=";
    for (const auto& flag : flags)
        if (flag.compare(0, prefix.size(), prefix) == 0) return flag.substr(prefix.size());
    return fallback;
}

bool RS_dialog_item::has_flag(const std::string& word) const {
    for (const auto& flag : flags)
        if (flag == word) return true;
    return false;
}

bool RSParseResources(const char* text, USize size, RS_resources& out, std::string& error) {
    // Earlier content of `out` is dropped at once. After a failure it holds whatever was read
    // before the bad line, so use it only when the answer is true.
    out = RS_resources{};
    if (text == nullptr && size != 0) return fail(error, 0, "no text");
    std::istringstream in(std::string(text ? text : "", size));
    std::string line;
    std::size_t line_number = 0;
    // The state says which body the current line belongs to, and only the pointer for that state
    // is in use. The pointers lead to std::map elements, which stay put when later entries are
    // inserted.
    enum class body { none, strings, dialog, blob } state = body::none;
    std::vector<std::string>* table = nullptr;
    RS_dialog* dialog = nullptr;
    RS_blob* blob = nullptr;
    while (std::getline(in, line)) {
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blob lines are handled before blanks and comments are skipped, so empty lines and lines
        // starting with '#' stay part of the text. Only a line that is exactly END closes the
        // blob; an indented END is text.
        if (state == body::blob) {
            if (line == "END") {
                state = body::none;
                continue;
            }
            std::string converted;
            if (!utf8_to_code_page(line, converted))
                return fail(error, line_number, "text outside the code page");
            blob->text += converted + "\r\n";
            continue;
        }
        line_reader r(line);
        if (r.at_end()) continue;
        std::string first;
        {
            // A second reader looks at the first word so that `r` still stands before it for the
            // real parse. `first` stays empty when the line starts with a quote.
            line_reader peek(line);
            peek.word(first);
        }
        if (!first.empty() && first[0] == '#') continue;
        if (state == body::none) {
            std::string keyword;
            if (!r.word(keyword)) return fail(error, line_number, "expected a resource keyword");
            Int32 id = 0;
            if (keyword == "STR#" || keyword == "FSTR") {
                if (!r.number(id) || id < INT16_MIN || id > INT16_MAX)
                    return fail(error, line_number, "bad string table id");
                auto& tables = keyword == "STR#" ? out.localised_strings : out.fixed_strings;
                // A header creates its table even if no strings follow, so a repeated id is caught
                // for empty tables too. STR# and FSTR have separate maps and may share an id.
                if (tables.count(Int16(id)))
                    return fail(error, line_number, "string table " + std::to_string(id) + " twice");
                table = &tables[Int16(id)];
                state = body::strings;
            } else if (keyword == "DIALOG") {
                RS_dialog d;
                // The || chain reads the fields from left to right, so its order is the order of
                // the fields in the text.
                if (!r.number(id) || id < INT16_MIN || id > INT16_MAX || !r.word(d.kind) ||
                    !r.number(d.width) || !r.number(d.height) || !r.quoted(d.title))
                    return fail(error, line_number, "bad dialog header");
                d.id = Int16(id);
                if (out.dialogs.count(d.id))
                    return fail(error, line_number, "dialog " + std::to_string(id) + " twice");
                // The map holds a copy of `d`; the item lines that follow are appended to that
                // copy.
                dialog = &(out.dialogs[d.id] = d);
                state = body::dialog;
            } else if (keyword == "BLOB") {
                RS_blob b;
                if (!r.word(b.type) || !r.number(id) || id < INT16_MIN || id > INT16_MAX || !r.quoted(b.name))
                    return fail(error, line_number, "bad blob header");
                b.id = Int16(id);
                // Ids are unique per type only: two blobs may share an id when their types differ.
                auto key = std::make_pair(b.type, b.id);
                if (out.blobs.count(key))
                    return fail(error, line_number, "blob " + b.type + " " + std::to_string(id) + " twice");
                blob = &(out.blobs[key] = b);
                state = body::blob;
            } else {
                return fail(error, line_number, "unknown resource keyword '" + keyword + "'");
            }
            continue;
        }
        if (first == "END") {
            state = body::none;
            continue;
        }
        if (state == body::strings) {
            Int32 index = 0;
            std::string value;
            if (!r.number(index) || !r.quoted(value) || !r.at_end())
                return fail(error, line_number, "bad string line");
            // Strings must be numbered 1, 2, 3 without gaps: with two stored, the next line has to
            // say 3. RSGetIndString relies on this when it takes string `index` from element index
            // - 1.
            if (index != Int32(table->size()) + 1)
                return fail(error, line_number, "string " + std::to_string(index) + " out of order");
            table->push_back(value);
            continue;
        }
        RS_dialog_item item;
        Int32 number = 0;
        if (!r.number(number) || number < 0 || number > INT16_MAX || !r.word(item.kind) ||
            !r.number(item.left) || !r.number(item.top) || !r.number(item.right) || !r.number(item.bottom) ||
            !r.quoted(item.text))
            return fail(error, line_number, "bad dialog item");
        item.number = Int16(number);
        std::string flag;
        while (r.word(flag))
            item.flags.push_back(flag);
        // The flag loop also stops at a quote; anything left on the line is an error.
        if (!r.at_end()) return fail(error, line_number, "bad dialog item flags");
        // Items count from 1 like strings, so number 0 passes the range test above but is refused
        // here.
        if (Int32(dialog->items.size()) + 1 != number)
            return fail(error, line_number, "item " + std::to_string(number) + " out of order");
        dialog->items.push_back(item);
    }
    if (state != body::none) return fail(error, line_number, "missing END");
    return true;
}

GSResModule RSRegisterModule(const char* text, USize size, std::string* error) {
    auto module = std::make_unique<registered_module>();
    std::string reason;
    if (!RSParseResources(text, size, module->resources, reason)) {
        if (error) *error = reason;
        return InvalidResModule;
    }
    // Handles start at 1 and count up, clear of the negative special values. A failed parse uses
    // up no handle, and a handle is not given out again after its module is unregistered.
    GSResModule id = next_module++;
    modules()[id] = std::move(module);
    return id;
}

void RSUnregisterModule(GSResModule module) {
    modules().erase(module);
    // Without this reset, look-ups for the active module would go on using a handle that no longer
    // exists.
    if (active_module == module) active_module = InvalidResModule;
}

GSResModule RSSetActiveModule(GSResModule module) {
    // The handle is not checked here; an unregistered one makes later look-ups for the active
    // module fail. Passing the returned value back restores the earlier state.
    GSResModule previous = active_module;
    active_module = module;
    return previous;
}

GSResModule RSGetActiveModule() {
    return active_module;
}

bool RSGetIndString(char* buffer, USize bufferSize, Int16 id, Int32 index, GSResModule module,
                    Int32 stringType) {
    if (buffer == nullptr || bufferSize == 0) return false;
    // Emptied first, so each failure below leaves a terminated empty text.
    buffer[0] = '\0';
    const RS_resources* resources = find(module);
    if (resources == nullptr) return false;
    const auto& tables =
        stringType == RS_FixedString ? resources->fixed_strings : resources->localised_strings;
    auto it = tables.find(id);
    // index < 1 is tested before the cast, which would turn a negative index into a huge one.
    if (it == tables.end() || index < 1 || std::size_t(index) > it->second.size()) return false;
    const std::string& text = it->second[std::size_t(index) - 1];
    // A text is never cut short: five characters need a buffer of at least six bytes.
    if (text.size() + 1 > bufferSize) return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

const RS_dialog* RSGetDialog(GSResModule module, Int16 id) {
    const RS_resources* resources = find(module);
    if (resources == nullptr) return nullptr;
    auto it = resources->dialogs.find(id);
    return it == resources->dialogs.end() ? nullptr : &it->second;
}

const RS_blob* RSGetBlob(GSResModule module, const std::string& type, Int16 id) {
    const RS_resources* resources = find(module);
    if (resources == nullptr) return nullptr;
    auto it = resources->blobs.find({type, id});
    return it == resources->blobs.end() ? nullptr : &it->second;
}

const RS_resources* RSGetResources(GSResModule module) {
    return find(module);
}
