/*
 * Builds the message texts of the framework's exceptions. Each constructor here ends in
 * set_message(), which stores the text in the Archi_exception base, while code and caption keep
 * their defaults of 0 and empty. The constructors that take only a class name append it through
 * raised_by().
 */
#include "framework/exceptions.h"

namespace Archi_frame {
namespace {

// Expects a head that is already a full sentence: "Bad Cast." with class "X" gives "Bad Cast.
// Error rasied by class X.", with two spaces between the parts.
std::string raised_by(const std::string& head, const std::string& class_name) {
    return head + "  " + "Error rasied by class " + class_name + ".";
}

} // namespace

Archi_except_badindex::Archi_except_badindex() {
    set_message("Attempt to use invalid array index.");
}
Archi_except_badindex::Archi_except_badindex(const std::string& class_name) {
    set_message(raised_by("Attempt to use invalid array index.", class_name));
}

Archi_except_param::Archi_except_param(const std::string& parameter_name, const std::string& type_word,
                                       const std::string& library_part_name) {
    set_message("Attempt to access missing parameter in library part '" + library_part_name +
                "'.\nThe missing parameter is '" + parameter_name + "', of type " + type_word + ".");
}

Archi_except_std::Archi_except_std() {
    set_message("Error reported in standard template library.");
}
// Copies the text of what() into the message, so the new object does not depend on the lifetime of
// e.
Archi_except_std::Archi_except_std(const std::exception& e) {
    const char* what = e.what();
    // A null or empty what() falls back to the fixed sentence, because otherwise the message would
    // end in a colon with nothing behind it.
    if (what != nullptr && *what != '\0')
        set_message(std::string("Error reported in standard template library:") + "   " + what);
    else
        set_message("Error reported in standard template library.");
}

Archi_except_geo::Archi_except_geo() {
    set_message("Invalid geometry operation.");
}
Archi_except_geo::Archi_except_geo(const std::string& class_name) {
    set_message(raised_by("Invalid geometry operation.", class_name));
}

Archi_missing_attribute::Archi_missing_attribute() {
    set_message("Missing attribute.");
}
Archi_missing_attribute::Archi_missing_attribute(const std::string& class_name) {
    set_message(raised_by("Missing attribute.", class_name));
}

Archi_bad_cast::Archi_bad_cast() {
    set_message("Bad Cast.");
}
Archi_bad_cast::Archi_bad_cast(const std::string& class_name) {
    set_message(raised_by("Bad Cast.", class_name));
}

Archi_bad_oledb_cast::Archi_bad_oledb_cast(const std::string& class_name, const std::string& field_name) {
    set_message("Bad OLEDB Cast. Error rasied by class " + class_name + ", in field '" + field_name + "'.");
}

} // namespace Archi_frame
