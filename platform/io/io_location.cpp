/*
 * Turns path text into a list of local names and back. Parsing accepts both separators and drops
 * empty pieces, appending checks the name it is given, and ToPath writes only the backslash. No
 * file system is touched, so a location may name something that does not exist.
 */
#include "platform/io/io_location.h"

#include "platform/io/io_errors.h"

namespace IO {
namespace {

bool is_separator(GS::UniChar c) {
    return c == u'\\' || c == u'/';
}

} // namespace

Name::Name(const char* name) : name_(name) {}

Name::Name(const GS::UniString& name) : name_(name) {}

Location::Location(const char* path) {
    parse(GS::UniString(path));
}

Location::Location(const GS::UniString& path) {
    parse(path);
}

void Location::parse(const GS::UniString& path) {
    const std::u16string& units = path.units();
    absolute_ = !units.empty() && is_separator(units.front());
    std::u16string piece;
    for (GS::UniChar c : units) {
        if (!is_separator(c)) {
            piece += c;
            continue;
        }
        if (!piece.empty()) names_.emplace_back(GS::UniString(piece));
        piece.clear();
    }
    // For \tmp\\a.xml the loop stores tmp; a.xml, with no separator after it, is stored here.
    if (!piece.empty()) names_.emplace_back(GS::UniString(piece));
}

GSErrCode Location::GetLastLocalName(Name* name) const {
    if (names_.empty()) return EntryNotFound;
    if (name == nullptr) return ErrParam;
    *name = names_.back();
    return NoError;
}

GSErrCode Location::DeleteLastLocalName() {
    if (names_.empty()) return EntryNotFound;
    // The absolute mark stays: \tmp becomes the root, while the relative tmp becomes the empty
    // location.
    names_.pop_back();
    return NoError;
}

GSErrCode Location::AppendToLocal(const Name& name) {
    const std::u16string& units = name.ToString().units();
    if (units.empty()) return BadName;
    for (GS::UniChar c : units)
        if (is_separator(c) || c == 0) return BadName;
    names_.push_back(name);
    return NoError;
}

GSErrCode Location::ToPath(GS::UniString* path) const {
    if (path == nullptr) return ErrParam;
    *path = GS::UniString();
    if (IsEmpty()) return EntryNotFound;
    std::u16string text;
    for (const Name& name : names_) {
        // A relative location gets no separator before its first name, as in tmp\a.xml.
        if (absolute_ || !text.empty()) text += u'\\';
        text += name.ToString().units();
    }
    // An absolute location without names, the root, arrives here with no text.
    if (text.empty()) text.push_back(u'\\');
    *path = GS::UniString(text);
    return NoError;
}

} // namespace IO
