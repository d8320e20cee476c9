/*
 * Keeps attribute objects in a map by type and index, handing out either the kept object or a
 * clone, and groups the host's font names into families by their shared leading words.
 * attribute_at goes through cached_attribute, which turns to the base class only on a miss;
 * current_attribute goes through cached_current, which takes its key from the base class's cursor.
 * The font table is made at the first font call and then kept. Its walk has one shared position,
 * so two walks cannot run side by side.
 */
#include "database/library/archi_spec_cache.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>

#include "host_calls/host_calls.h"

#include "framework/text.h"
#include "framework/text_affixes.h"

#include "database/attributes/archi_attribute.h"

namespace Archi_frame {
namespace {

constexpr UInt32 font_attribute = 10;

// Words are separated by single spaces: the first word is the part before the first space, the rest
// the part after it.
std::string first_word(const std::string& text) {
    return string_before_char(text, ' ', true);
}

std::string rest_of(const std::string& text) {
    return string_after_char(text, ' ', true);
}

// "Traditional Chinese" stands before "Chinese", so that it is the one a name ending in it yields.
constexpr std::array<const char*, 13> script_names = {
    "Western",
    "Hebrew",
    "Arabic",
    "Greek",
    "Turkish",
    "Baltic",
    "Central European",
    "Cyrillic",
    "Thai",
    "Japanese",
    "Traditional Chinese",
    "Chinese",
    "Korean",
};

} // namespace

// --- font_entry and font_table ---

font_entry::font_entry(std::string family, std::string first_script) : family(std::move(family)) {
    scripts.insert(std::move(first_script));
}

// Both cursors start at the end, so that next answers false when build gives up before its rewind
// because the host refuses the count.
font_table::font_table() : family_cursor(fonts.end()), script_cursor(current_scripts.end()) {
    build();
}

void font_table::build() {
    Int16 count = 0;
    if (host_attribute_get_count(font_attribute, &count) != NoError) return;
    // The set sorts the names and drops duplicates, which puts names with the same leading words
    // side by side; add_name compares neighbours only.
    std::set<std::string> names;
    for (Int32 index = 1; index <= count; ++index) {
        API_Attribute record{};
        record.header.type_code = font_attribute;
        record.header.index = Int16(index);
        if (host_attribute_get(&record) != NoError) continue;
        std::string name(record.header.name, strnlen(record.header.name, sizeof record.header.name));
        if (starts_with(name, "@", false)) continue;
        names.insert(std::move(name));
    }
    Int32 shared = 0;
    for (auto it = names.begin(); it != names.end(); ++it) {
        const auto following = std::next(it);
        shared = add_name(*it, following == names.end() ? std::string() : *following, shared);
    }
    rewind();
}

void font_table::add(const std::string& family, const std::string& script) {
    auto it = fonts.find(font_entry(family, std::string()));
    if (it != fonts.end())
        it->scripts.insert(script);
    else
        fonts.insert(font_entry(family, script));
}

// Lengthens the front word by word while next still begins with it. For "Gill Sans Light" before
// "Gill Sans Ultra", "Gill" and "Gill Sans" match and the whole name does not, so "Light" is filed
// under "Gill Sans" and the answer is 2.
Int32 font_table::add_name(const std::string& name, const std::string& next, Int32 previous_shared) {
    std::string test_front = first_word(name);
    std::string test_back = rest_of(name);
    std::string front = test_front;
    std::string back = test_back;
    Int32 shared = 0;
    while (starts_with(next, test_front, true)) {
        front = test_front;
        back = test_back;
        ++shared;
        if (test_back.empty()) break;
        test_front += " " + first_word(test_back);
        test_back = rest_of(test_back);
    }
    // A name keeps in its family at least the words it shared with the name before it.
    for (Int32 words = shared == 0 ? 1 : shared; words < previous_shared; ++words) {
        // "Gill Sans Ultra" before "Impact" shares 0 words, so front is "Gill"; with a
        // previous_shared of 2, one pass makes it "Gill Sans" and leaves "Ultra", beside "Light"
        // in the same family.
        front += " " + first_word(back);
        back = rest_of(back);
    }
    add(front, back);
    return shared;
}

void font_table::add_name_by_script(const std::string& name) {
    std::string family = name;
    std::string script;
    split_font_name(family, script);
    add(family, script);
}

// The first entry of script_names that ends the name wins. "Arial Greek" has 11 characters and
// loses 6, leaving "Arial"; "Greek" alone loses its 5 and leaves an empty family.
bool font_table::split_font_name(std::string& name, std::string& script) {
    for (const char* candidate : script_names) {
        const std::string known(candidate);
        if (!ends_with(name, known, true)) continue;
        script = known;
        // The script name and the separating character before it; a name that is only the script
        // name has no such character.
        name.erase(name.size() - std::min(name.size(), known.size() + 1));
        return true;
    }
    script = "Other";
    return true;
}

void font_table::rewind() {
    family_cursor = fonts.begin();
    if (family_cursor == fonts.end()) return;
    // The scripts are walked in a copy, so a script added to this family during the walk does not
    // appear in it.
    current_scripts = family_cursor->scripts;
    script_cursor = current_scripts.begin();
}

// Keep with_scripts the same from rewind to the end: a step by family moves family_cursor alone
// and leaves script_cursor among the scripts loaded before.
bool font_table::next(std::string& name, bool with_scripts) {
    if (family_cursor == fonts.end()) return false;
    if (!with_scripts) {
        name = family_cursor->family;
        ++family_cursor;
        return true;
    }
    if (script_cursor == current_scripts.end()) {
        if (++family_cursor == fonts.end()) return false;
        current_scripts = family_cursor->scripts;
        script_cursor = current_scripts.begin();
    }
    if (current_scripts.empty()) return false;
    name = family_cursor->family + " " + string_trim(*script_cursor, false);
    ++script_cursor;
    return true;
}

std::set<std::string> font_table::scripts_of(const std::string& family) const {
    auto it = fonts.find(font_entry(family, std::string()));
    return it == fonts.end() ? std::set<std::string>() : it->scripts;
}

// --- Archi_spec_cache ---

bool Archi_spec_cache::attr_key::operator<(const attr_key& other) const {
    // The casts give distinct values for distinct keys, so the order agrees with ==; index 40000
    // becomes -25536 and sorts before 1.
    if (Int32(type) != Int32(other.type)) return Int32(type) < Int32(other.type);
    return Int16(index) < Int16(other.index);
}

Archi_spec_cache::Archi_spec_cache(Archi_environment& environment) : Archi_specification(environment) {}

Archi_spec_cache::Archi_spec_cache() = default;

Archi_spec_cache::~Archi_spec_cache() {
    delete font_table_;
    for (auto& entry : attribute_cache)
        delete entry.second;
    attribute_cache.clear();
}

Archi_attribute* Archi_spec_cache::attribute_at(Int16 index, UInt32 type_code) {
    Archi_attribute* cached = cached_attribute(UInt16(index), type_code);
    return cached == nullptr ? nullptr : cached->clone();
}

// Where the base version moves on past types without a creator, this one leaves the cursor on such
// an attribute and answers null.
Archi_attribute* Archi_spec_cache::current_attribute() {
    Archi_attribute* cached = cached_current();
    return cached == nullptr ? nullptr : cached->clone();
}

// The base method calls attribute_at, which lands in the override above and gives it a clone to
// change. The cached layer keeps its earlier state until forget drops it.
void Archi_spec_cache::show_and_unlock_layer_at(UInt16 index) {
    Archi_specification::show_and_unlock_layer_at(index);
}

void Archi_spec_cache::show_layer_at(UInt16 index) {
    Archi_specification::show_layer_at(index);
}

Archi_attribute* Archi_spec_cache::cached_attribute(UInt16 index, UInt32 type_code) {
    const attr_key key(index, type_code);
    auto it = attribute_cache.find(key);
    if (it != attribute_cache.end()) return it->second;
    // The base version is named outright: a plain attribute_at call would come back to this method
    // without end.
    std::unique_ptr<Archi_attribute> made(Archi_specification::attribute_at(Int16(index), type_code));
    if (made == nullptr) return nullptr;
    Archi_attribute* kept = made.get();
    attribute_cache.emplace(key, kept);
    // Ownership passes to the map only after emplace has succeeded; if it throws, made still
    // deletes the object.
    made.release();
    return kept;
}

Archi_attribute* Archi_spec_cache::cached_current() {
    if (current_index_ == 0 && !first()) return nullptr;
    return cached_attribute(UInt16(current_record_.header.index), current_record_.header.type_code);
}

// Pointers that cached_attribute or cached_current gave out for this key are dead afterwards; the
// next request reads the host again.
void Archi_spec_cache::forget(UInt16 index, UInt32 type_code) {
    auto it = attribute_cache.find(attr_key(index, type_code));
    if (it == attribute_cache.end()) return;
    delete it->second;
    attribute_cache.erase(it);
}

void Archi_spec_cache::forget_attribute(Archi_attribute& attribute) {
    forget(UInt16(attribute.get_index()), attribute.type_code());
}

UInt16 Archi_spec_cache::attribute_count(UInt32 type_code) {
    return UInt16(host_count(type_code));
}

font_table* Archi_spec_cache::fonts() {
    if (font_table_ == nullptr) font_table_ = new (std::nothrow) font_table();
    return font_table_;
}

bool Archi_spec_cache::first_font_family(std::string& name, bool with_scripts) {
    font_table* table = fonts();
    if (table == nullptr) return false;
    table->rewind();
    return table->next(name, with_scripts);
}

bool Archi_spec_cache::next_font_family(std::string& name, bool with_scripts) {
    font_table* table = fonts();
    return table != nullptr && table->next(name, with_scripts);
}

std::set<std::string>& Archi_spec_cache::font_scripts(std::set<std::string>& scripts,
                                                      const std::string& family) {
    font_table* table = fonts();
    scripts = table == nullptr ? std::set<std::string>() : table->scripts_of(family);
    return scripts;
}

} // namespace Archi_frame
