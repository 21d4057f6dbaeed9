// The installer's mode choice: what each command line runs and the exit code it ends with.

#include <gtest/gtest.h>

#include "installer/entry_modes.h"
#include "tests/installer/install_fixture.h"

namespace installer_test {
namespace {

using installer::InstallMode;
using installer::ParseInstallCommandLine;

TEST(InstallEntryTest, AQuietSwitchWinsThenTheInstalledCheckElseTheDialog) {
    const struct {
        const wchar_t* tail;
        InstallMode mode;
    } cases[] = {
        {L"/q", InstallMode::kQuiet},
        {L" /quiet /norestart", InstallMode::kQuiet},
        {L"/S /a", InstallMode::kQuiet},
        {L"/a", InstallMode::kUnlessInstalled},
        {L"-A /log x.log", InstallMode::kUnlessInstalled},
        {L"", InstallMode::kDialog},
        {L"/qa", InstallMode::kDialog},
        {L"/u", InstallMode::kDialog},
    };
    for (const auto& c : cases)
        EXPECT_EQ(installer::ModeFrom(ParseInstallCommandLine(c.tail)), c.mode) << c.tail;

    // A quiet start with an unknown argument, or a usage request, ends before anything starts.
    const struct {
        const wchar_t* tail;
        bool ends;
        unsigned exit_code;
        bool usage;
    } at_once[] = {
        {L"/q /bogus", true, setup::kExitInvalidCommandLine, false},
        {L"/?", true, setup::kExitSuccess, true},
        {L"/q /?", true, setup::kExitInvalidCommandLine, false},  // nothing was done
        {L"/log /q", true, setup::kExitInvalidCommandLine, false},
        {L"/bogus", false, 0, false},
    };
    for (const auto& c : at_once) {
        unsigned code = 0;
        bool usage = false;
        EXPECT_EQ(setup::EndsAtOnce(ParseInstallCommandLine(c.tail), &code, &usage), c.ends)
            << c.tail;
        EXPECT_EQ(code, c.exit_code) << c.tail;
        EXPECT_EQ(usage, c.usage) << c.tail;
    }
}

TEST_F(InstallTest, ModesRunTheInstallOrTheDialogUnlessSlashAFindsAnInstallation) {
    machine.SetSetupLockHeldElsewhere(true);  // the quiet install ends at its first step
    const struct {
        const wchar_t* tail;
        uint32_t installed_version;
        int dialogs;
        unsigned exit_code;
    } cases[] = {
        {L"", 0, 1, setup::kExitSuccess},
        {L"", 10, 1, setup::kExitSuccess},
        {L"/a", 0, 1, setup::kExitSuccess},
        {L"/a", 10, 0, setup::kExitSuccess},
        // Only the quiet install tells how it ended.
        {L"/q", 0, 0, setup::kExitAlreadyRunning},
        {L"/q /a", 10, 0, setup::kExitAlreadyRunning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        machine.SetRegistryValue(kRecordKey, L"Version", platform::kRegDword,
                                 RegDword(c.installed_version));
        int dialogs = 0;
        EXPECT_EQ(
            installer::RunInstallMode(steps, ParseInstallCommandLine(c.tail), [&] { ++dialogs; }),
            c.exit_code);
        EXPECT_EQ(dialogs, c.dialogs);
        // The quiet install is the run whose outcome the log tells.
        EXPECT_EQ(steps.run_claimed(), c.exit_code != setup::kExitSuccess);
    }
}

}  // namespace
}  // namespace installer_test
