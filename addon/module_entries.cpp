/*
 * Builds a fresh table on each call, with its four entries null.
 */
#include "addon/module_entries.h"

API_EntryTable module_entry_table() {
    return API_EntryTable{api_entry_table_version, nullptr, nullptr, nullptr, nullptr, api_entry_table_trailer};
}
