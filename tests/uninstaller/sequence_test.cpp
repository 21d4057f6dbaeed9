#include <gtest/gtest.h>

#include "tests/uninstaller/installed_system.h"

namespace uninstaller {
namespace {

using Strings = std::vector<std::wstring>;

class RecordingPages : public IUnInstallPages {
public:
    void ShowPage(int page) override { pages.push_back(page); }
    std::vector<int> pages;
};

class SequenceTest : public InstalledSystem {
protected:
    bool Installed() const { return machine.Exists(kFolder + L"General\\amd64\\Kv_ADB.inf"); }
};

TEST_F(SequenceTest, CompleteRunRemovesRecordValuesDriversFilesFolderAndShortcut) {
    EXPECT_EQ(uninstaller.RunUnInstallSteps(), 1);
    EXPECT_EQ(uninstaller.install_folder(), kFolder);
    EXPECT_EQ(Traces(), (Strings{L"GetUnInstallPath", kFolder, L"UnRegSoftware", L"DrvUnInstall",
                                 L"IsXPSystem", L"UnInstall Win7 Dirver", L"DelAppFile", L"OK"}));
    EXPECT_TRUE(machine.HasRegistryKey(kRecordKey));  // the key itself stays, empty
    EXPECT_TRUE(machine.RegistryValueNames(kRecordKey).empty());
    EXPECT_EQ(DpinstRuns().size(), 14u);
    EXPECT_FALSE(machine.Exists(kFolder));
    EXPECT_FALSE(machine.Exists(kPrograms + L"\\Nuvaro"));
    EXPECT_TRUE(machine.Exists(kPrograms));
}

TEST_F(SequenceTest, WithoutInstallFolderTheListStopsBeforeChangingAnything) {
    struct Case {
        const char* name;
        std::vector<uint8_t> value;  // empty: no "UninstallString"
    };
    const std::wstring long_text(260, L'a');
    const Case cases[] = {
        {"missing", {}},
        {"no backslash", Utf16z(L"UnInstall.exe")},
        {"260 characters with terminator", Utf16z(L"C:\\" + long_text)},
        {"260 characters without terminator", platform::ToUtf16Le(L"C:\\" + long_text.substr(3))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::MemoryPlatform fresh;
        fresh.SetRegistryValue(kRecordKey, L"Version", platform::kRegDword, {10, 0, 0, 0});
        if (!c.value.empty()) {
            fresh.SetRegistryValue(kRecordKey, L"UninstallString", platform::kRegSz, c.value);
        }
        CUnInstaller quiet(fresh);
        EXPECT_EQ(quiet.RunUnInstallSteps(), 0);
        EXPECT_EQ(fresh.DebugLines().size(), 2u);
        EXPECT_EQ(fresh.RegistryValueNames(kRecordKey).size(), c.value.empty() ? 1u : 2u);
        EXPECT_TRUE(fresh.Launches().empty());
        EXPECT_TRUE(fresh.ShellOperations().empty());
    }
}

TEST_F(SequenceTest, RecordValuesThatCannotBeDeletedStopTheListAtStepThree) {
    machine.FailRegistryValue(L"Publisher");
    EXPECT_EQ(uninstaller.RunUnInstallSteps(), 0);
    EXPECT_EQ(Traces().back(), L"UnRegSoftware");
    EXPECT_EQ(machine.RegistryValueNames(kRecordKey),
              (Strings{L"Publisher", L"EstimatedSize", L"Version"}));
    EXPECT_TRUE(machine.Launches().empty());
    EXPECT_TRUE(Installed());

    platform::MemoryPlatform locked;
    locked.SetRegistryValue(kRecordKey, L"UninstallString", platform::kRegSz,
                            Utf16z(kFolder + L"UnInstall.exe"));
    locked.DenyRegistryWrites(kRecordKey);
    CUnInstaller denied(locked);
    EXPECT_EQ(denied.RunUnInstallSteps(), 0);
    EXPECT_EQ(locked.RegistryValueNames(kRecordKey).size(), 1u);
}

TEST_F(SequenceTest, CommonDriverFailureStopsAfterTheRecordIsGone) {
    machine.MarkUnstartable(kFolder + L"Dpinst_x86.exe");
    EXPECT_EQ(uninstaller.RunUnInstallSteps(), 0);
    EXPECT_EQ(Traces().back(), L"DrvUnInstall");
    EXPECT_TRUE(machine.RegistryValueNames(kRecordKey).empty());
    EXPECT_TRUE(Installed());
    EXPECT_TRUE(machine.Exists(kShortcutFolder + L"UnInstall.lnk"));
}

TEST_F(SequenceTest, SystemSpecificDriverFailureDoesNotStopTheList) {
    int runs = 0;
    machine.on_launch = [&](const platform::LaunchRequest& request) {
        if (++runs == 12)
            machine.MarkUnstartable(request.file);
    };
    EXPECT_EQ(uninstaller.RunUnInstallSteps(), 1);
    EXPECT_EQ(runs, 12);
    EXPECT_FALSE(machine.Exists(kFolder));
}

TEST_F(SequenceTest, WorkerChecksTheVersionAndAlwaysEndsOnTheFinishPage) {
    RecordingPages pages;
    uninstaller.SetPages(&pages);
    uninstaller.RunUnInstall();
    EXPECT_EQ(pages.pages, (std::vector<int>{kProgressPage, kFinishPage}));
    Strings traces = Traces();
    EXPECT_EQ(traces.front(), L"GetInstallVersion");
    EXPECT_EQ(traces[1], L"UnInstall");
    EXPECT_EQ(traces.back(), L"UnInstall OK");
    EXPECT_FALSE(machine.Exists(kFolder));

    // The record is consumed: a second run changes nothing.
    pages.pages.clear();
    size_t before = machine.DebugLines().size();
    uninstaller.RunUnInstall();
    EXPECT_EQ(pages.pages, (std::vector<int>{kProgressPage, kFinishPage}));
    EXPECT_EQ(Traces().back(), L"GetInstallVersion Fail");
    EXPECT_EQ(machine.DebugLines().size(), before + 2);
}

TEST_F(SequenceTest, VersionZeroOrTooLongIsNotInstalledForTheWorkerOnly) {
    EXPECT_EQ(uninstaller.GetInstalledVersion(), 10u);
    machine.SetRegistryValue(kRecordKey, L"Version", platform::kRegDword, {7});
    EXPECT_EQ(uninstaller.GetInstalledVersion(), 7u);
    machine.SetRegistryValue(kRecordKey, L"Version", platform::kRegDword,
                             std::vector<uint8_t>(65, 1));
    EXPECT_EQ(uninstaller.GetInstalledVersion(), 0u);
    machine.SetRegistryValue(kRecordKey, L"Version", platform::kRegDword, {0, 0, 0, 0, 9});
    EXPECT_EQ(uninstaller.GetInstalledVersion(), 0u);

    uninstaller.RunUnInstall();
    EXPECT_EQ(Traces().back(), L"GetInstallVersion Fail");
    EXPECT_TRUE(Installed());
    // The quiet run does not look at "Version".
    EXPECT_EQ(uninstaller.RunUnInstallSteps(), 1);
    EXPECT_FALSE(Installed());
}

}  // namespace
}  // namespace uninstaller
