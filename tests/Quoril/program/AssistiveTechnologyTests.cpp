// The program read and worked through a real accessibility bus, as a screen reader does.
#include "QuorilOnScreen.h"

#include <signal.h>

#include <filesystem>
#include <memory>
#include <optional>

using namespace programtest;

namespace {

// Extends the QuorilOnScreen fixture with a private session bus and the AT-SPI accessibility bus
// launcher, so that Python scripts can read and drive the running program over the accessibility
// bus.
class AssistiveTechnologyTest : public QuorilOnScreen {
protected:
    void SetUp() override {
        QuorilOnScreen::SetUp();
        // The base SetUp may already have skipped or failed the test; starting buses for a test
        // that will not run would only leave processes to clean up.
        if (IsSkipped() || HasFatalFailure()) return;
        const auto daemon = testing_support::findProgram("dbus-daemon");
        const std::filesystem::path launcher = "/usr/libexec/at-spi-bus-launcher";
        // If any of these is missing, the test skips rather than fails, because the machine lacks
        // it, not the program.
        if (!daemon || !std::filesystem::exists(launcher) || !std::filesystem::exists(python))
            GTEST_SKIP() << "no session bus, accessibility bus launcher or Python here";
        // A session bus of this test's own, so nothing reaches the user's.
        bus_ = std::make_unique<testing_support::ChildProcess>(
            *daemon, std::vector<std::string>{"--session", "--nofork", "--print-address=1"});
        // With --print-address=1 the daemon writes its address as its first line of output;
        // waiting up to ten seconds for that line also shows whether the daemon started.
        const auto address = bus_->readLine(std::chrono::seconds(10));
        if (!address || address->empty()) GTEST_SKIP() << "the session bus did not start";
        // Exported before the launcher, the program and the reader script start, so all three join
        // this bus and not the user's.
        busAddress_.emplace("DBUS_SESSION_BUS_ADDRESS", address->c_str());
        // Qt speaks on the bus only when asked to, or when a screen reader is known to run.
        alwaysOn_.emplace("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        // Started only after both variables are set, so it registers the accessibility bus on this
        // test's session bus with accessibility switched on.
        launcher_ = std::make_unique<testing_support::ChildProcess>(
            launcher.string(), std::vector<std::string>{"--launch-immediately"});
        if (!launcher_->isStarted()) GTEST_SKIP() << "the accessibility bus did not start";
    }
    void TearDown() override {
        // The base TearDown runs first, so the program has finished before the buses it speaks
        // over are taken down.
        QuorilOnScreen::TearDown();
        // Asked to end, the launcher takes the accessibility bus it started with it.
        if (launcher_ && launcher_->isStarted()) {
            launcher_->signal(SIGTERM);
            launcher_->finish(std::chrono::seconds(10));
        }
        launcher_.reset();
        // The session bus goes after the launcher, which uses it until it ends.
        bus_.reset();
        alwaysOn_.reset();
        busAddress_.reset();
    }

    // The same interpreter whose presence SetUp checks runs both reader scripts.
    static constexpr const char* python = "/usr/bin/python3";
    std::unique_ptr<testing_support::ChildProcess> bus_;
    std::unique_ptr<testing_support::ChildProcess> launcher_;
    std::optional<testing_support::ScopedEnvironment> busAddress_;
    std::optional<testing_support::ScopedEnvironment> alwaysOn_;
};

TEST_F(AssistiveTechnologyTest, AScreenReaderFindsTheNewGoalButtonPressesItAndSeesTheNewRow) {
    launch();
    ASSERT_FALSE(waitForWindow().empty());
    testing_support::ChildProcess reader(python, {ATSPI_SCRIPT_PATH});
    // Collects everything the script prints for up to 90 seconds; this output is the evidence
    // checked below and the message shown when a check fails or the test skips.
    const std::string said = reader.readAll(std::chrono::seconds(90));
    const int status = reader.finish(std::chrono::seconds(10));
    // Exit status 77 counts as the script's own decision to skip, and its output becomes the
    // reason.
    if (status == 77) GTEST_SKIP() << said;
    EXPECT_EQ(status, 0) << said;
    // The script reports the row count after pressing the button; a count of 1 shows that the
    // press added a goal.
    EXPECT_NE(said.find("rows after: 1"), std::string::npos) << said;
}

TEST_F(AssistiveTechnologyTest, AScreenReaderUserWalksTheSettingsAndWorksThemByKeyboardAndThroughTheBus) {
    launch();
    ASSERT_FALSE(waitForWindow().empty());
    testing_support::ChildProcess reader(python, {ATSPI_SETTINGS_SCRIPT_PATH});
    const std::string said = reader.readAll(std::chrono::seconds(120));
    const int status = reader.finish(std::chrono::seconds(10));
    if (status == 77) GTEST_SKIP() << said;
    EXPECT_EQ(status, 0) << said;
    // Each expected line must appear somewhere in the output, in any order; a missing line is
    // reported together with the full output.
    for (const char* line : {"main window: frame", "settings window: frame",
                             "tabs: ['General', 'Appearance', 'Updates'] chosen: ['General']",
                             "on quit labelled by: ['Burn accomplished goals:']", "on quit focused: True",
                             "on quit checked by keyboard: True", "done: True", "end of day checked by the bus: True",
                             "picker: Frequency: choice: ['Daily']"})
        EXPECT_NE(said.find(line), std::string::npos) << line << "\n" << said;
}

} // namespace
