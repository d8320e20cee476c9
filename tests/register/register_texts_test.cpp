// The register's texts come from the module's string tables in the user's language.
#include "register/records/register_texts.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "register/records/folioset.h"
#include "register/storage/module_data_stream.h"

#include "register_fixture.h"

namespace {

class register_texts_test : public register_test {};

// The placeholders of a text, in order.
std::string placeholders(const std::string& text) {
    std::string found;
    // Stopping one short of the end keeps text[++i] in range, so a lone % at the very end is
    // ignored. The extra step also skips the character just taken: "%1 of %2" gives "12", and "%%"
    // gives a single "%".
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '%') found += text[++i];
    return found;
}

TEST_F(register_texts_test, every_entry_the_register_reads_is_there_in_both_languages) {
    std::vector<Int32> entries = {30, 32, 33, 141, 142, 143, 156, 170, 175, 176};
    for (Int32 entry = 38; entry <= 50; ++entry)
        entries.push_back(entry);
    for (Int32 entry = 89; entry <= 114; ++entry)
        entries.push_back(entry);
    for (Int32 entry : entries) {
        SCOPED_TRACE("entry " + std::to_string(entry));
        // register_string consults this shared offset at each call, so it must be set before the
        // lookup: 0 gives English, 100 German.
        language_offset = 0;
        const std::string english = register_string(entry);
        language_offset = 100;
        const std::string german = register_string(entry);
        EXPECT_FALSE(english.empty());
        EXPECT_FALSE(german.empty());
        // A failed load returns a message, not an empty string, so the emptiness checks above
        // would let it through.
        EXPECT_EQ(english.find("Failed to load"), std::string::npos) << english;
        EXPECT_EQ(german.find("Failed to load"), std::string::npos) << german;
        // Order counts here: a translation that puts %2 before %1 fails even though it uses the
        // same placeholders.
        EXPECT_EQ(placeholders(german), placeholders(english)) << german;
    }
}

TEST_F(register_texts_test, a_german_user_sees_german_texts) {
    language_offset = 100;
    issue_record& issue = add_issue("A");
    EXPECT_EQ(issue.new_revision().description(), "(Neue Revision)");
    EXPECT_EQ(add_external_layout(reg().layout_list(false), "Survey", "S-1", "").subset_name(),
              "Externe Layouts");

    module_data_stream stream(module_data_stream::reading, 4);
    host::state().project.module_data[""] = {5, 0x5757, {1, 0, 0, 0}};
    std::string message;
    EXPECT_FALSE(stream.read_module_data(message));
    // The expected text is single-byte: \xF6 is one byte for the o-umlaut, and the escape ends at
    // the t, which is no hex digit.
    EXPECT_EQ(message, "Dieses Projekt wurde zuletzt mit einer neueren Version von Amendry bearbeitet. Sie "
                       "ben\xF6tigen eine aktuelle Version von Amendry, um mit diesem Projekt zu arbeiten.");
    EXPECT_EQ(format_text(register_string(register_text::save_error), {"-5"}),
              "Beim Speichern der Amendry-Informationen in das aktuelle Projekt ist ein Fehler aufgetreten "
              "(Fehlercode: -5)");

    // Switching back affects the next revision made on the same issue, so the default description
    // is looked up when a revision is created.
    language_offset = 0;
    EXPECT_EQ(issue.new_revision().description(), "(New Revision)");
}

TEST_F(register_texts_test, an_entry_that_cannot_be_loaded_says_so) {
    // The offset shifts the resource id, 32420 + 100 = 32520, while the index stays as asked.
    EXPECT_EQ(register_string(999), "Failed to load localised string resource (id = 32420, index = 999)");
    language_offset = 100;
    EXPECT_EQ(register_string(999), "Failed to load localised string resource (id = 32520, index = 999)");
}

} // namespace
