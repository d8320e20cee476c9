/*
 * Runs Archi_application against a test installation of the module and checks how it gets its
 * language settings. The own-location seam reports the installed module file as the module's
 * place, so the settings are looked for under that root. One test supplies the XML file, the other
 * leaves it out and expects English plus a single alert.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/io/io_location.h"

#include "framework/language_file.h"

#include "addon/archi_application.h"

#include "tests/support/bound_host.h"
#include "tests/support/installed_module.h"

namespace fs = std::filesystem;
using namespace Archi_frame;

namespace {

// At namespace level because the seam is given a plain function, which cannot capture the fixture;
// SetUp fills it before installing own_location.
fs::path module_file;

GSErrCode own_location(IO::Location* location) {
    *location = IO::Location(module_file.string().c_str());
    return NoError;
}

class language_host_test : public bound_host_test {
protected:
    void SetUp() override {
        bound_host_test::SetUp();
        module_file = installed.module_file();
        Archi_language_file::own_location_seam().install(own_location);
    }
    void TearDown() override {
        Archi_language_file::own_location_seam().uninstall();
        bound_host_test::TearDown();
    }
    test_support::installed_module installed{"language_host"};
    // Refers into installed, so it must stay declared after it.
    const fs::path& root = installed.root();
};

TEST_F(language_host_test, the_application_makes_and_reads_the_settings_once) {
    std::ofstream(root / "VelmoranTools" / "Velmoran_Language.xml")
        << "<Language_File><Current_Language>German</Current_Language></Language_File>";
    Archi_language_file* language = nullptr;
    {
        Archi_application app;
        language = app.language_file();
        ASSERT_NE(language, nullptr);
        // The same pointer a second time means the settings were kept, not made again.
        EXPECT_EQ(app.language_file(), language);
        EXPECT_EQ(language->current_language(), u"German");
    }
    // The application never releases the settings; they outlive it, so this test does.
    EXPECT_EQ(language->current_language(), u"German");
    delete language;
    EXPECT_TRUE(host::state().alerts.shown().empty());
}

TEST_F(language_host_test, a_missing_file_is_told_to_the_hosts_user) {
    Archi_application app;
    Archi_language_file* language = app.language_file();
    ASSERT_NE(language, nullptr);
    ASSERT_EQ(host::state().alerts.shown().size(), 1u);
    const auto& shown = host::state().alerts.shown()[0];
    EXPECT_EQ(shown.alert.text.value_or(""),
              "Error Parsing Language File. Language will Default to English.");
    EXPECT_EQ(shown.alert.heading.value_or(""), "Error");
    EXPECT_FALSE(shown.scripted);
    EXPECT_EQ(language->current_language(), u"English");
    delete language;
}

} // namespace
