// The codes both sides share come from the tables under platform/acapi: the host's selector table and
// the module's enumerations must agree row for row, and the tables must hold what their readers rely on.
#include <bit>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/acapi/element_types.h"
#include "platform/acapi/host_table.h"
#include "platform/acapi/notification_codes.h"
#include "platform/acapi/request_selectors.h"

#include "host/operations/elements.h"
#include "host/operations/requests.h"

namespace {

// One row of the selector table as the module sees it: the value from its own enumeration beside
// the four characters and the name written in the table.
struct selector_row {
    host::request_family family;
    UInt32 module_value;
    std::string code;
    std::string name;
};

// The macro turns each table row into one initializer while the table is included. The family is
// pasted behind api_ to reach the module's enumeration, and #name gives the same identifier as a
// string, so value and name cannot drift apart here.
const std::vector<selector_row> selector_rows = {
#define REQUEST_SELECTOR(family, code, name) {host::request_family::family, api_##family::name, code, #name},
#include "platform/acapi/request_selectors.def"
};

// The module sends these, and the stand-in host plays no part that answers them: none now.
const std::set<std::string> unserved = {};

// Reads the value from its highest byte down, so 0x5154434C gives 51 54 43 4C, which is "QTCL".
std::string four_chars(UInt32 value) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += char((value >> shift) & 0xFF);
    return text;
}

// Equal sizes, together with a match at the same index for each row, make the two tables agree one
// to one and in the same order.
TEST(shared_codes, every_selector_row_is_one_entry_of_the_hosts_table_under_its_name) {
    const auto table = host::selector_table();
    ASSERT_EQ(table.size(), selector_rows.size());
    std::set<std::string> names;
    for (std::size_t i = 0; i < selector_rows.size(); ++i) {
        const selector_row& row = selector_rows[i];
        SCOPED_TRACE(row.code + " " + row.name);
        EXPECT_EQ(four_chars(row.module_value), row.code);
        EXPECT_TRUE(names.insert(row.name).second) << "the name is the handler's: one row each";
        const host::selector_entry* entry = host::find_selector(row.family, row.module_value);
        ASSERT_NE(entry, nullptr);
        // Addresses are compared, not contents: if another entry with the same family and value
        // were found first, the pointer would not be that of row i.
        EXPECT_EQ(entry, &table[i]) << "a second row with the same selector in the family";
        EXPECT_EQ(entry->name, row.name);
    }
}

TEST(shared_codes, every_selector_row_has_a_host_handler_or_is_deliberately_unserved) {
    for (const selector_row& row : selector_rows) {
        SCOPED_TRACE(row.code + " " + row.name);
        const host::selector_entry* entry = host::find_selector(row.family, row.module_value);
        ASSERT_NE(entry, nullptr);
        // Holds in both directions: a row without a handler must be listed in unserved, and a
        // listed name must have no handler.
        EXPECT_EQ(entry->handler == nullptr, unserved.count(row.name) == 1);
        // Rows with a handler stop here, so no handler is run with the null arguments below.
        if (entry->handler != nullptr) continue;
        EXPECT_EQ(host::dispatch_request(row.family, row.module_value, nullptr, nullptr, nullptr),
                  APIERR_GENERAL);
    }
}

// The family is part of the key. An environment selector is not found under database, and
// dispatching an interface selector as a utility request gives the same error as a row without a
// handler.
TEST(shared_codes, a_selector_belongs_to_its_own_family_only) {
    EXPECT_EQ(host::find_selector(host::request_family::database, api_environment::project_info), nullptr);
    EXPECT_EQ(host::dispatch_request(host::request_family::utility, api_interface::progress_close, nullptr,
                                     nullptr, nullptr),
              APIERR_GENERAL);
}

struct event_row {
    UInt32 code;
    std::string name;
    // Empty for an event that scripts cannot name.
    std::string script_name;
    bool installed;
};

// Single bits let the codes be joined into one mask, and the mask built from the rows marked
// installed must equal the one the module uses.
TEST(shared_codes, project_events_are_single_bits_with_one_word_script_names) {
    const std::vector<event_row> rows = {
#define PROJECT_EVENT(code, name, script_name, installed) {code, #name, script_name, installed == 1},
#include "platform/acapi/notification_codes.def"
    };
    UInt32 seen = 0, installed = 0;
    std::set<std::string> script_names;
    for (const event_row& row : rows) {
        SCOPED_TRACE(row.name);
        // Exactly one bit set also rules out a code of 0.
        EXPECT_EQ(std::popcount(row.code), 1);
        // Since each code is a single bit, any overlap with the bits gathered so far means the
        // same code again.
        EXPECT_EQ(seen & row.code, 0u) << "a code listed twice";
        seen |= row.code;
        if (row.installed) installed |= row.code;
        // Skipped before the insertion below, or a second event without a script name would count
        // as a duplicate.
        if (row.script_name.empty()) continue;
        EXPECT_EQ(row.script_name.find_first_of(" \t\""), std::string::npos)
            << "scripts split words at spaces";
        EXPECT_TRUE(script_names.insert(row.script_name).second);
    }
    EXPECT_EQ(installed, api_project_event::installed_mask);
    // The same six names appear in the message read_script_line gives for an unknown event, so a
    // new name concerns both tests.
    EXPECT_EQ(script_names, (std::set<std::string>{"new", "open", "save", "close", "send", "receive"}));
}

TEST(shared_codes, view_events_are_single_bits) {
    UInt32 seen = 0;
// Each row expands to statements in this test's body, so seen grows in table order. A row's bit is
// added whatever its installed column says, which means the mask below must contain every view
// event.
#define VIEW_EVENT(kind, name, installed)                                                                    \
    EXPECT_EQ(std::popcount(UInt32(kind)), 1) << #name;                                                      \
    EXPECT_EQ(seen& UInt32(kind), 0u) << #name;                                                              \
    seen |= UInt32(kind);
#include "platform/acapi/notification_codes.def"
    EXPECT_EQ(seen, api_view_event::installed_mask);
}

TEST(shared_codes, element_types_lie_in_the_hosts_range_and_their_kinds_are_the_hosts) {
    std::set<UInt32> codes, kinds;
    std::set<std::string> texts;
// The braces give each row its own scope, so its trace ends with it. A selection kind of 0 stands
// for none and is skipped, which lets several types share it. Other kinds must be unique and
// convert both ways, from type to kind and back.
#define ELEMENT_TYPE(code, name, text, selection_kind)                                                       \
    {                                                                                                        \
        SCOPED_TRACE(#name);                                                                                 \
        EXPECT_TRUE(code >= api_first_element_type && code <= api_last_element_type);                        \
        EXPECT_TRUE(codes.insert(code).second);                                                              \
        EXPECT_TRUE(texts.insert(text).second);                                                              \
        if (selection_kind != 0) {                                                                           \
            EXPECT_TRUE(kinds.insert(selection_kind).second);                                                \
            EXPECT_EQ(host::selection_kind_of(code), UInt32(selection_kind));                                \
            EXPECT_EQ(host::element_type_of_kind(selection_kind), UInt32(code));                             \
        }                                                                                                    \
    }
#include "platform/acapi/element_types.def"
    // Counts distinct codes, so adding or removing a type means changing this number.
    EXPECT_EQ(codes.size(), 32u);
}

} // namespace
