/*
 * Checks two paths of DGAlert: with a driver installed, the texts go to it and its answer comes
 * back as the pressed button; without one, button 1 is answered and the alert is written to
 * stderr. The current driver is shared by the whole program. The fixture therefore installs a
 * recorder before a test and puts the earlier driver back afterwards.
 */
#include "platform/dg/dg_alert.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dg/dg_alert_driver.h"

namespace {

class recording_driver : public DG::alert_driver {
public:
    Int16 answer_alert(const DG::alert_request& alert) override {
        seen.push_back(alert);
        return answer;
    }
    std::vector<DG::alert_request> seen;
    Int16 answer = 2;
};

class DgAlert : public ::testing::Test {
protected:
    void SetUp() override {
        // The earlier driver must be read before the next line replaces it, or TearDown would have
        // nothing to restore.
        previous = DG::current_alert_driver();
        DG::set_alert_driver(&driver);
    }
    void TearDown() override { DG::set_alert_driver(previous); }
    recording_driver driver;
    DG::alert_driver* previous = nullptr;
};

TEST_F(DgAlert, TheDriverSeesEveryTextAndTellsTheButton) {
    // The empty text and the null button differ on purpose: "" must arrive as a present but empty
    // value, nullptr as no value.
    EXPECT_EQ(DGAlert(-2, "Heading", "", "help", "One", nullptr, "Three"), 2);
    ASSERT_EQ(driver.seen.size(), 1u);
    const DG::alert_request& alert = driver.seen[0];
    EXPECT_EQ(alert.kind, -2);
    EXPECT_EQ(alert.heading, std::optional<std::string>("Heading"));
    EXPECT_EQ(alert.text, std::optional<std::string>("")) << "an empty text is a text, not none";
    EXPECT_EQ(alert.help, std::optional<std::string>("help"));
    EXPECT_EQ(alert.buttons[0], std::optional<std::string>("One"));
    EXPECT_EQ(alert.buttons[1], std::nullopt);
    EXPECT_EQ(alert.buttons[2], std::optional<std::string>("Three"));
}

TEST_F(DgAlert, WithoutDriverTheFirstButtonIsPressedAndTheAlertLogged) {
    // TearDown still restores the earlier driver, so removing it here does not reach other tests.
    DG::set_alert_driver(nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(DGAlert(-1, "Error", "Something failed.", nullptr, "OK", "Cancel", nullptr), 1);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Error"), std::string::npos) << log;
    EXPECT_NE(log.find("Something failed."), std::string::npos) << log;
    EXPECT_TRUE(driver.seen.empty());
}

} // namespace
