/*
 * Passes the application's language file to the one-argument overload.
 */
#include "shell/language_offset.h"

#include "addon/archi_application.h"

void set_language_offset() {
    set_language_offset(the_application.language_file());
}
