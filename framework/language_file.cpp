/*
 * Keeps the language settings in memory and moves them between an XML file and the members.
 * Loading forms both paths, parses the user's copy or else the local one, and walks the element
 * tree to fill the members; when parsing fails, English defaults take their place and are written
 * out. Changing the language sets the current one and writes the complete document again. Every
 * write goes to the user's path, so that path must have been formed by a load first.
 */
#include "framework/language_file.h"

#include <memory>

#include "platform/dg/dg_alert.h"
#include "platform/io/io_file_system.h"
#include "platform/io/io_location.h"

#include "host_calls/host_calls.h"
#include "host_calls/module_codes.h"

#include "framework/constants.h"
#include "framework/file.h"
#include "framework/xml_element.h"
#include "framework/xml_parser.h"
#include "framework/xml_utf8.h"

namespace Archi_frame {
namespace {

seam<Archi_language_file::own_location_query> installed_query;

constexpr UInt32 xml_creator = module_code::language_file_creator;
constexpr Int16 error_alert = -1;

const char* const parse_failure = "Error Parsing Language File. Language will Default to English.";
const char* const wrong_root = "Invalid Language File. Language will Default to English.";
const char* const not_available = "The Given language is not avaliable, the language could not be changed.";
const char* const update_failure = "Failed to update the language file, the language could not be changed.";
const char* const english_fallback = "Language will Default to English.";

bool trimmed_blank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\0' || c == u'\r';
}

// Cuts blanks at both ends and keeps those inside: "\tEnglish \r" gives "English". A text of
// blanks alone gives an empty one, because `first` then runs up to `last`.
wide_string trim(const wide_string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && trimmed_blank(text[first]))
        ++first;
    while (last > first && trimmed_blank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// A failed conversion becomes an empty path, the same answer the path functions below give for
// their other failures.
wide_string path_of(const IO::Location& location) {
    GS::UniString path;
    if (location.ToPath(&path) != NoError) return {};
    return path.units();
}

// The text is escaped before it goes between the tags, so that a "&" or "<" in a language name is
// not read back as markup.
std::string element_line(const char* indent, const char* tag, const wide_string& text) {
    return std::string(indent) + "<" + tag + ">" + utf8_from_wide(xml_text_escape(text, false)) + "</" + tag +
           ">" + line_end;
}

} // namespace

seam<Archi_language_file::own_location_query>& Archi_language_file::own_location_seam() {
    return installed_query;
}

Archi_language_file::Archi_language_file() {
    load();
}

// Both paths are formed anew on each try. `user_file_path` also makes the settings folders, so
// they can exist even after a load that stops for want of a local path. `loaded` is set only by a
// successful `read`, which is what lets a later call try again.
bool Archi_language_file::load() {
    if (loaded) return true;
    local_path = local_file_path();
    user_path = user_file_path();
    if (local_path.empty()) return false;
    loaded = read();
    return loaded;
}

// Empty after a failed load even though `set_defaults` may already have put English into
// `current`.
wide_string Archi_language_file::current_language() {
    if (!load()) return {};
    return current;
}

// Searches the list as it stands in memory and does not load it first. Both sides are trimmed for
// the comparison, so " English\t" finds the entry "English".
bool Archi_language_file::change_language(const wide_string& language) {
    const wide_string wanted = trim(language);
    bool found = false;
    for (const wide_string& entry : available) {
        if (trim(entry) == wanted) {
            found = true;
            break;
        }
    }
    if (!found) {
        show_error(not_available);
        return false;
    }
    current = language;
    if (!write()) {
        show_error(update_failure);
        return false;
    }
    return true;
}

bool Archi_language_file::read() {
    Archi_xml_parser parser;
    // The choice rests on existence alone: a user's copy that is there but cannot be parsed does
    // not lead back to the local one. The defaults are then written in its place.
    const bool user_copy = Archi_file::exists(narrow_from_wide(user_path));
    std::unique_ptr<Archi_xml_element> root(parser.load(user_copy ? user_path : local_path));
    if (!root) {
        // Defaults that cannot be written fail every later load too: that is the cause to tell, once.
        if (set_defaults()) {
            show_error(parse_failure);
        } else if (!write_failure_told) {
            // The flag lasts as long as the object, so repeated loads stay quiet about the same
            // cause.
            write_failure_told = true;
            // `user_path` can be empty here because the folders could not be made. Asking again
            // without making them still forms the path, so that the message can name it.
            const wide_string target = user_file_path(false);
            const std::string cause = target.empty() ? ": the host names no settings folder. "
                                                     : " to " + narrow_from_wide(target) + ". ";
            show_error("The language file cannot be written" + cause + english_fallback);
        }
        // False even when the defaults were written: they count as loaded only once a later `load`
        // has read them back from the new file.
        return false;
    }
    // A wrong root leaves the file and the settings in memory untouched; no defaults are written
    // over it.
    if (root->name() != u"Language_File") {
        show_error(wrong_root);
        return false;
    }
    read_node(root.get());
    return true;
}

// Settings whose elements are absent keep their earlier values, and of repeated elements the last
// one counts. The texts are copied into the members, so the tree may be destroyed afterwards.
bool Archi_language_file::read_node(Archi_xml_element* element) {
    // In document order, without recursion: a hostile file may nest deeply.
    std::vector<Archi_xml_element*> pending{element};
    while (!pending.empty()) {
        Archi_xml_element* node = pending.back();
        pending.pop_back();
        if (node == nullptr) continue;
        const wide_string name = node->name();
        // This spelling is part of the file format: `write` uses the same tag, and changing one
        // side alone would lose the list. The children's own names are not checked; each child
        // counts as a language.
        if (name == u"Avaliable_Languages") {
            available.clear();
            for (Int32 i = 0; i < node->child_count(); ++i)
                if (Archi_xml_element* language = node->child(UInt32(i)))
                    available.push_back(language->text());
        } else if (name == u"Default_Language") {
            default_name = node->text();
        } else if (name == u"Current_Language") {
            current = node->text();
        } else if (name == u"Show_on_Startup") {
            // Only the exact text "true" switches the flag on; "True" or an empty element gives
            // false.
            startup_flag = node->text() == u"true";
        } else {
            // An element of another name is just a container. Its children are pushed from last to
            // first because the stack gives back the newest: A, B, C go in as C, B, A and come out
            // as A, B, C.
            for (Int32 i = node->child_count(); i > 0; --i)
                pending.push_back(node->child(UInt32(i - 1)));
        }
    }
    return true;
}

// The members hold the defaults even when writing them fails; the result speaks of the file alone.
bool Archi_language_file::set_defaults() {
    startup_flag = true;
    current = u"English";
    default_name = u"English";
    // The defaults are the one language; a second failed read must not list it twice.
    available.clear();
    available.push_back(u"English");
    return write();
}

bool Archi_language_file::write() {
    Archi_file file(narrow_from_wide(user_path));
    // An existing file is opened first; `create` is the second try, for when there is none yet.
    if (!file.open(Archi_file::read_write_mode) &&
        !file.create(xml_creator, ".xml", Archi_file::read_write_mode)) {
        file.close();
        return false;
    }
    // The document is built completely in memory and handed over in one call, so that the
    // whole-or-nothing replacement of `write_text` covers all of it. Writing it piece by piece
    // would let each piece replace the one before.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + line_end;
    text += "<Language_File>" + line_end;
    text += "  <Avaliable_Languages>" + line_end;
    for (const wide_string& language : available)
        text += element_line("    ", "Avaliable_Language", language);
    text += "  </Avaliable_Languages>" + line_end;
    text += element_line("  ", "Default_Language", default_name);
    text += element_line("  ", "Current_Language", current);
    text += std::string("  <Show_on_Startup>") + (startup_flag ? "true" : "false") + "</Show_on_Startup>" +
            line_end;
    text += "</Language_File>" + line_end;
    // The result is kept so that the file is closed after a failed write as well.
    const bool written = file.write_text(text);
    file.close();
    return written;
}

void Archi_language_file::show_error(const std::string& text) {
    // The alert classes are tasks and sit above the framework core; this is the call that
    // Archi_error("Error").show(text) makes.
    DGAlert(error_alert, "Error", text.c_str(), nullptr, "OK", nullptr, nullptr);
}

// Takes the location of the module file and swaps its last name for the settings file's name,
// which gives a path in the same folder.
wide_string Archi_language_file::local_file_path() const {
    own_location_query* query = installed_query.installed();
    if (query == nullptr) return {};
    IO::Location location;
    if (query(&location) != NoError) return {};
    location.DeleteLastLocalName();
    if (location.AppendToLocal(IO::Name(file_name.c_str())) != NoError) return {};
    return path_of(location);
}

wide_string Archi_language_file::user_file_path(bool make_folders) const {
    IO::Location location;
    if (IO::fileSystem.GetSpecialLocation(IO::FileSystem::UserSettingsFolder, &location) != NoError)
        return {};
    // A string_view need not end with a zero, so each name is copied into a string before its C
    // text is taken.
    for (std::string_view folder : {host_vendor_folder_name, tools_folder_name, host_version_folder_name})
        if (location.AppendToLocal(IO::Name(std::string(folder).c_str())) != NoError) return {};
    // Must come before the file name is appended: afterwards the location would name the file, and
    // a folder of that name would be made.
    if (make_folders && !Archi_file::create_folder_tree(location)) return {};
    if (location.AppendToLocal(IO::Name(file_name.c_str())) != NoError) return {};
    return path_of(location);
}

} // namespace Archi_frame
