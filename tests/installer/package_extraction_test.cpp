// Release of the package from the resource and its extraction with the file list.

#include <gtest/gtest.h>

#include <algorithm>

#include "setup/finish_text.h"
#include "setup/path_rules.h"
#include "tests/archive/archive_builder.h"
#include "tests/installer/install_fixture.h"

namespace installer_test {
namespace {

// Fixture whose tests build a package in the in-memory machine, then run release and extraction
// against the default target folder and check the files, the list file and the return codes.
class PackageExtractionTest : public InstallTest {
protected:
    // Each test starts from the default folder, so the paths built by Target() match
    // steps.target_folder().
    void SetUp() override { steps.SetDefaultTargetFolder(); }
    // Release and extraction as the sequence runs them.
    int ReleaseAndExtract() {
        // Returning -1 here keeps a failed release apart from a failed extraction, which returns
        // 0.
        if (!steps.ReleasePackage())
            return -1;
        // The folder is created between the two steps, as in a run, so extraction is always tested
        // against a folder that already exists.
        machine.CreateDirectoryTree(steps.target_folder());
        return steps.ExtractPackage();
    }
    // Plain concatenation with no separator, relying on kDefaultTarget ending in a backslash.
    // Names keep the separator they are given: Target(L"Dir/") gives the form stored in the list,
    // and Target(L"Dir\\Sub") the form on disk.
    std::wstring Target(const wchar_t* name) const { return std::wstring(kDefaultTarget) + name; }
};

TEST_F(PackageExtractionTest, PackageComesFromTheResourceNeverFromTheTempFolder) {
    std::string bytes = PackageBytes({{"dpinst_x86.exe", "the real DPInst"}});
    machine.SetResource(L"ZIP_RES", 111, bytes);
    // Another process of the user put its own archive where earlier versions wrote theirs.
    const std::string planted = PackageBytes({{"dpinst_x86.exe", "planted"}});
    // Same member name as the resource package but different content, so whichever file is read
    // shows in the extracted bytes.
    machine.AddFile(kTempArchive, planted);

    EXPECT_EQ(ReleaseAndExtract(), 1);

    // The released size equals the resource bytes, so the package was read from the resource.
    EXPECT_EQ(steps.package_size(), bytes.size());
    EXPECT_EQ(machine.FileBytes(Target(L"dpinst_x86.exe")), "the real DPInst");
    // The planted temp file is neither overwritten nor removed.
    EXPECT_EQ(machine.FileBytes(kTempArchive), planted);
}

TEST_F(PackageExtractionTest, ReleaseFailsWithoutResource) {
    EXPECT_EQ(steps.ReleasePackage(), 0);  // no resource 111
    // An empty resource fails like a missing one, and extraction after a failed release also
    // returns 0.
    machine.SetResource(L"ZIP_RES", 111, "");
    EXPECT_EQ(steps.ReleasePackage(), 0);
    EXPECT_EQ(steps.ExtractPackage(), 0);
}

TEST_F(PackageExtractionTest, ListHoldsEveryMemberInArchiveOrderWithSeparatorsAsStored) {
    UsePackage({{"a.exe", "A"}, {"Dir/", ""}, {"Dir/Sub/", ""}, {"Dir/Sub/b.inf", "B"}});

    EXPECT_EQ(ReleaseAndExtract(), 1);

    // The list keeps archive order, folder entries with their closing slash, and forward slashes,
    // each prefixed with the target folder.
    EXPECT_EQ(machine.FileBytes(Target(L"SeupFileList.Data")),
              FileListBytes({Target(L"a.exe"), Target(L"Dir/"), Target(L"Dir/Sub/"),
                             Target(L"Dir/Sub/b.inf")}));
    // On disk, the stored forward slashes become backslashes.
    EXPECT_EQ(machine.FileBytes(Target(L"Dir\\Sub\\b.inf")), "B");
    EXPECT_TRUE(machine.IsFolder(Target(L"Dir\\Sub")));
    // Archives made on Windows carry no Unix permission bits: the files come out read-only.
    EXPECT_TRUE(machine.GetFileAttributes(Target(L"a.exe")) & platform::kAttrReadOnly);
}

TEST_F(PackageExtractionTest, NothingIsExtractedThroughALinkInTheTargetFolder) {
    // Planted before the installation: "General" leads elsewhere, "KV_USBFlag.reg" is a link.
    for (bool file_link : {false, true}) {
        SCOPED_TRACE(file_link ? "file link" : "folder link");
        // A fresh platform per pass keeps the first pass's links and files out of the second.
        platform::ScopedMemoryPlatform fresh;
        fresh.machine.SetResource(L"ZIP_RES", 111, PackageBytes(SmallPackage()));
        const std::wstring link = Target(file_link ? L"KV_USBFlag.reg" : L"General");
        // The target folder itself as a link: not even the list is written through it.
        platform::MemoryPlatform& os = fresh.machine;
        os.AddFolder(L"D:\\Linked");
        os.MakeLink(L"D:\\Linked");
        setup::RecordingProgressView linked_view;
        installer::InstallSteps linked(os, linked_view);
        linked.set_target_folder(L"D:\\Linked\\");
        ASSERT_EQ(linked.ReleasePackage(), 1);
        // Release still succeeds; only extraction refuses the linked target and returns 0.
        EXPECT_EQ(linked.ExtractPackage(), 0);
        EXPECT_TRUE(os.ListTree(L"D:\\Linked").empty());

        fresh.machine.AddFolder(link);
        fresh.machine.MakeLink(link);
        setup::RecordingProgressView fresh_view;
        installer::InstallSteps run(fresh.machine, fresh_view);
        run.SetDefaultTargetFolder();
        ASSERT_EQ(run.ReleasePackage(), 1);
        // Extraction stops with 0 when it reaches the member at the linked path.
        EXPECT_EQ(run.ExtractPackage(), 0);
        EXPECT_EQ(fresh.machine.ListTree(link).size(), 0u);
        // What came before the link was listed, so that an uninstall removes it.
        EXPECT_TRUE(fresh.machine.Exists(Target(L"dpinst_x64.exe")));
    }
}

// The member inside Late comes before Late's own folder entry.
TEST_F(PackageExtractionTest, MemberWhoseFolderComesLaterGetsItsFolderFirst) {
    UsePackage({{"Late/x.sys", "X"}, {"Late/", ""}, {"y.sys", "Y"}});

    EXPECT_EQ(ReleaseAndExtract(), 1);

    EXPECT_EQ(machine.FileBytes(Target(L"Late\\x.sys")), "X");
    EXPECT_EQ(machine.FileBytes(Target(L"y.sys")), "Y");
    // The list follows archive order, not the order in which paths were created.
    EXPECT_EQ(machine.FileBytes(Target(L"SeupFileList.Data")),
              FileListBytes({Target(L"Late/x.sys"), Target(L"Late/"), Target(L"y.sys")}));
}

TEST_F(PackageExtractionTest, FilesOfAnEarlierInstallationAreReplacedEvenWhenReadOnly) {
    // Old files carry read-only, hidden and system attributes; extraction must still overwrite
    // them with the new bytes.
    machine.AddFile(Target(L"dpinst_x64.exe"), "old dpinst",
                    platform::kAttrReadOnly | platform::kAttrArchive);
    machine.AddFile(Target(L"hidden.dll"), "old dll",
                    platform::kAttrHidden | platform::kAttrSystem);
    UsePackage({{"dpinst_x64.exe", "new dpinst"}, {"hidden.dll", "new dll"}});

    EXPECT_EQ(ReleaseAndExtract(), 1);

    EXPECT_EQ(machine.FileBytes(Target(L"dpinst_x64.exe")), "new dpinst");
    EXPECT_EQ(machine.FileBytes(Target(L"hidden.dll")), "new dll");
}

TEST_F(PackageExtractionTest, MembersThatWouldLeaveTheTargetFolderAreNeitherWrittenNorListed) {
    UsePackage({
        {"../escape.exe", "1"},
        {"Dir/../../escape2.exe", "2"},
        {"..\\escape3.exe", "3"},
        {"/rooted.exe", "4"},
        {"\\rooted2.exe", "5"},
        {"C:/Windows/drive.exe", "6"},
        {"C:drive2.exe", "7"},
        {"file.txt:stream", "8"},
        {"../", ""},
        {"Dir/", ""},
        {"Dir/..dots.txt", "kept"},
    });
    ASSERT_EQ(steps.ReleasePackage(), 1);
    machine.CreateDirectoryTree(steps.target_folder());
    // A snapshot of the whole C: tree, compared with the tree after extraction to find every path
    // that was added.
    std::vector<std::wstring> before = machine.ListTree(L"C:\\");

    // Skipping unsafe members is not a failure: extraction still returns 1.
    EXPECT_EQ(steps.ExtractPackage(), 1);

    std::vector<std::wstring> added;
    for (const std::wstring& path : machine.ListTree(L"C:\\")) {
        if (std::find(before.begin(), before.end(), path) == before.end())
            added.push_back(path);
    }
    std::wstring target(kDefaultTarget);
    for (const std::wstring& path : added) {
        // Each added path must begin with the target folder string.
        EXPECT_EQ(path.compare(0, target.size(), target), 0)
            << "written outside the target folder: " << platform::ToUtf8(path);
    }
    // Drive-qualified names are also checked by their own paths.
    EXPECT_FALSE(machine.Exists(L"C:\\drive2.exe"));
    EXPECT_FALSE(machine.Exists(L"C:\\Windows\\drive.exe"));
    // A name that only starts with dots is not a parent reference, so it is kept.
    EXPECT_EQ(machine.FileBytes(Target(L"Dir\\..dots.txt")), "kept");
    // The list holds only Dir/ and Dir/..dots.txt. Every rejected member, including the folder
    // entry "../", is missing from it.
    EXPECT_EQ(machine.FileBytes(Target(L"SeupFileList.Data")),
              FileListBytes({Target(L"Dir/"), Target(L"Dir/..dots.txt")}));
}

TEST_F(PackageExtractionTest, FolderMemberWithoutClosingSlashIsMadeBelowTheTargetFolder) {
    // The folder member has no closing slash and is marked as a folder only by the third value
    // passed to UsePackage.
    UsePackage({{"Loose", "", 0x10}, {"Loose/a.inf", "A"}});

    EXPECT_EQ(ReleaseAndExtract(), 1);

    EXPECT_TRUE(machine.IsFolder(Target(L"Loose")));
    EXPECT_EQ(machine.FileBytes(Target(L"Loose\\a.inf")), "A");
    // The folder must not be created relative to the process's current directory.
    EXPECT_FALSE(machine.Exists(machine.CurrentDirectory() + L"\\Loose"));
}

TEST_F(PackageExtractionTest, ArchiveThatCannotBeOpenedListsNothingAndFails) {
    machine.SetResource(L"ZIP_RES", 111, "this is not an archive");

    EXPECT_EQ(ReleaseAndExtract(), 0);

    // A package that cannot be opened still leaves a list file, holding only two zero bytes and no
    // names.
    EXPECT_EQ(machine.FileBytes(Target(L"SeupFileList.Data")), std::string(2, '\0'));
}

TEST_F(PackageExtractionTest, MemberOfAnotherCompressionMethodFailsTheRunAsSuch) {
    std::string bytes = PackageBytes({{"a.exe", "A"}, {"b.sys", "driver"}});
    // Patches the compression-method field of the second member, b.sys, in its local header.
    archive_test::Put16(&bytes, archive_test::LocalHeaderAt(bytes, 1) + 8, 12);  // BZip2
    // The same field in the central directory entry is patched too, so both copies agree.
    archive_test::Put16(&bytes, archive_test::CentralEntryAt(bytes, 1) + 10, 12);
    machine.SetResource(L"ZIP_RES", 111, bytes);

    EXPECT_EQ(ReleaseAndExtract(), 0);

    EXPECT_FALSE(machine.Exists(Target(L"b.sys")));
    const std::vector<std::wstring> messages = Messages();
    ASSERT_FALSE(messages.empty());
    // The last progress message names the member that could not be read.
    EXPECT_EQ(messages.back(), L"不支持的压缩方法: b.sys");
    // The outcome recorded by the steps is mapped to the compression-method failure text.
    EXPECT_EQ(setup::FinishText(steps.outcome(), setup::RunKind::kInstall),
              L"Installation failed: the driver package uses a compression method this installer "
              L"cannot read.");
}

TEST_F(PackageExtractionTest, ListFileThatCannotBeCreatedFailsBeforeAnyMember) {
    UsePackage({{"a.exe", "A"}});
    // Release succeeds; only creating the list file is refused.
    machine.DenyWrites(Target(L"SeupFileList.Data"));
    EXPECT_EQ(ReleaseAndExtract(), 0);
    EXPECT_FALSE(machine.Exists(Target(L"a.exe")));
}

TEST_F(PackageExtractionTest, ListFileThatIsALinkIsNotWrittenThrough) {
    UsePackage({{"a.exe", "A"}});
    machine.AddFile(Target(L"SeupFileList.Data"), "protected file");
    // An existing list file marked as a reparse point is treated as a link.
    machine.SetFileAttributes(Target(L"SeupFileList.Data"), platform::kAttrReparsePoint);
    EXPECT_EQ(ReleaseAndExtract(), 0);
    // Its content is unchanged and no member is written.
    EXPECT_EQ(machine.FileBytes(Target(L"SeupFileList.Data")), "protected file");
    EXPECT_FALSE(machine.Exists(Target(L"a.exe")));
}

}  // namespace
}  // namespace installer_test
