/*
 * Turns a check list entry's two flags into an icon number.
 */
#include "register/records/check_state.h"

Int32 check_state::icon() const {
    if (enabled) return checked ? 32422 : 32424;
    return checked ? 32423 : 32425;
}
