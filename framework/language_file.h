// The add-on's language settings in "Velmoran_Language.xml": the available languages, the default and
// the current language, and a show-on-startup flag. The user's copy lies in the host's user settings
// under "Graphisoft", "VelmoranTools", "ArchiCAD 14"; when it is missing the copy beside the add-on's
// module file is read. Only the user's copy is ever written. Failures are told with error alerts;
// nothing is thrown.
#pragma once

#include <string>
#include <vector>

#include "platform/gsroot/gs_types.h"

#include "framework/seam.h"
#include "framework/text.h"

namespace IO {
class Location;
}

namespace Archi_frame {

class Archi_xml_element;

class Archi_language_file {
public:
    inline static const std::string file_name = "Velmoran_Language.xml";

    // Where the add-on's own module file lies (the host's own-location query): NoError and the
    // location, or an error code. The add-on shell installs it; without one the copy beside the
    // module cannot be found and `load` fails without a message.
    using own_location_query = GSErrCode(IO::Location* location);
    static seam<own_location_query>& own_location_seam();

    // Reads the file at once (`load`).
    Archi_language_file();

    // True once the settings are read; until then every call tries again, without a message when the
    // module's location cannot be had, else with an alert.
    bool load();
    // The current language after a successful load, else empty.
    wide_string current_language();
    // Makes an available language (compared without surrounding blanks) the current one and writes the
    // file; false with an alert when it is not available or the file cannot be written.
    bool change_language(const wide_string& language);

    // The steps of `load`: read the user's (else the local) copy; on a missing or broken file the
    // defaults are set and written (false); a root of another name only alerts (false). Defaults that
    // cannot be written are told once (where they were to go), in place of the parse failure.
    bool read();
    // Takes the settings from the element's subtree; always true.
    bool read_node(Archi_xml_element* element);
    // English as the only, default and current language, shown on start-up; written to the user's copy.
    // False when they cannot be written.
    bool set_defaults();
    // The user's copy, replaced whole; false when it cannot be made or written.
    bool write();
    void show_error(const std::string& text);

    // Empty when the path cannot be formed. The user's folders are made when missing (unless
    // `make_folders` is false: then the path is only formed).
    wide_string local_file_path() const;
    wide_string user_file_path(bool make_folders = true) const;

    const std::vector<wide_string>& languages() const { return available; }
    const wide_string& default_language() const { return default_name; }
    bool show_on_startup() const { return startup_flag; }
    bool is_loaded() const { return loaded; }
    const wide_string& user_copy_path() const { return user_path; }
    const wide_string& local_copy_path() const { return local_path; }

private:
    std::vector<wide_string> available;
    wide_string current;
    wide_string default_name;
    wide_string user_path;
    wide_string local_path;
    bool startup_flag = true;
    bool loaded = false;
    bool write_failure_told = false;
};

} // namespace Archi_frame
