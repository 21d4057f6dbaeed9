// Skins read from a ZIP archive: the program's "ZIP_RES" resource held in memory, or an archive
// file in the resource folder.
#include "tests/archive/archive_builder.h"
#include "tests/ui/support/ui_test_support.h"
#include "tools/zippack/zip_writer.h"
#include "ui/markup/layout_builder.h"
#include "ui/markup/layout_markup.h"
#include "ui/window/window_manager.h"

namespace {

// Without data the entry is empty. A name ending in '/' is a folder entry.
zippack::Entry Member(const std::string& name, const std::string& data = {}) {
    zippack::Entry entry;
    entry.name = name;
    entry.data = data;
    return entry;
}

class SkinArchiveTest : public ui_test::SkinTest {
protected:
    // An archive laid out as the build packs a skin: folders first, names with '/'.
    static std::string SkinArchive() {
        return zippack::WriteZip({
            Member("Orbel/"),
            Member("Orbel/OrbelInstallDlg.xml",
                   ui_test::ReadSourceFile("skins/Orbel/OrbelInstallDlg.xml")),
            Member("Orbel/Btn/"),
            Member("Orbel/Btn/Dot.png", ui_test::MakePng(1, 1, {1, 2, 3, 255})),
            Member("Orbel/Empty.xml"),
            Member("Orbel/Limit.bin", std::string(ui::kMaxSkinFileSize, 'x')),
            Member("Orbel/Over.bin", std::string(ui::kMaxSkinFileSize + 1, 'x')),
        });
    }

    // Returns the read error, or "" when the read succeeds.
    std::wstring ReadError(const std::wstring& path) {
        std::vector<uint8_t> bytes;
        std::wstring error;
        return ui::ReadSkinFile(path, &bytes, &error) ? L"" : error;
    }
};

// Resource 109 of type ZIP_RES is held in memory and reported under the name "membuffer". The
// lookups show that backslashes and forward slashes both work and that letter case is ignored. The
// five fonts come from the packed OrbelInstallDlg.xml.
TEST_F(SkinArchiveTest, ResourceArchiveFindsMembersWithBackslashesInAnyCase) {
    machine_.SetResource(L"ZIP_RES", 109, SkinArchive());
    ASSERT_TRUE(ui::LoadSkinArchiveResource(109));
    EXPECT_EQ(ui::SkinArchiveName(), L"membuffer");
    EXPECT_TRUE(ui::IsSkinArchiveCached());

    ui::CWindowManagerUI manager;
    ui::CLayoutBuilder builder;
    std::unique_ptr<ui::CControlUI> root(
        builder.Build(L"Orbel\\OrbelInstallDlg.xml", nullptr, &manager));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(manager.Fonts().Count(), 5);

    ui::CLayoutMarkup markup;
    EXPECT_TRUE(markup.ParseSkinFile(L"ORBEL\\orbelinstalldlg.XML"));
    EXPECT_TRUE(markup.ParseSkinFile(L"Orbel/OrbelInstallDlg.xml"));
    EXPECT_NE(manager.Images().Load(L"orbel\\btn\\dot.png", L"", 0), nullptr);
}

// Reading a member exactly kMaxSkinFileSize long succeeds; one byte more fails. An empty member
// and an absent member each give their own message.
TEST_F(SkinArchiveTest, MemberErrors) {
    const std::string archive = SkinArchive();
    ui::SetSkinArchive(reinterpret_cast<const uint8_t*>(archive.data()),
                       static_cast<uint32_t>(archive.size()));
    EXPECT_EQ(ReadError(L"Orbel\\Missing.xml"), L"Could not find ziped file");
    EXPECT_EQ(ReadError(L"Orbel\\Empty.xml"), L"File is empty");
    EXPECT_EQ(ReadError(L"Orbel\\Limit.bin"), L"");
    EXPECT_EQ(ReadError(L"Orbel\\Over.bin"), L"File too large");

    // A second memory archive is ignored once one is set.
    const std::string other = zippack::WriteZip({Member("Other.xml", "<A/>")});
    ui::SetSkinArchive(reinterpret_cast<const uint8_t*>(other.data()),
                       static_cast<uint32_t>(other.size()));
    EXPECT_EQ(ReadError(L"Other.xml"), L"Could not find ziped file");
}

// The deflate data of Bad.xml starts after its 30-byte local header and its 7-byte name, so
// overwriting that byte damages the stream.
TEST_F(SkinArchiveTest, DamagedMemberCannotBeUnzippedAndAnotherMethodIsNamed) {
    std::string archive = zippack::WriteZip(
        {Member("Bad.xml", std::string(1000, 'a')), Member("Lzma.xml", std::string(1000, 'b'))});
    archive[30 + 7] = '\xFF';  // the first byte of the deflate data: a reserved block type
    // The compression method is stored in both the local header (offset 8) and the central entry
    // (offset 10). Both are set to 14 so the two records agree.
    archive_test::Put16(&archive, archive_test::LocalHeaderAt(archive, 1) + 8, 14);
    archive_test::Put16(&archive, archive_test::CentralEntryAt(archive, 1) + 10, 14);
    ui::SetSkinArchive(reinterpret_cast<const uint8_t*>(archive.data()),
                       static_cast<uint32_t>(archive.size()));
    EXPECT_EQ(ReadError(L"Bad.xml"), L"Could not unzip file");
    EXPECT_EQ(ReadError(L"Lzma.xml"), L"Unsupported compression method");
}

// Reading works with the archive file cached (true) or not cached (false). An absent member still
// reports the archive error message.
TEST_F(SkinArchiveTest, ArchiveFileInTheResourceFolder) {
    machine_.AddFile(L"C:\\App\\skin.zip", SkinArchive());
    ui::SetResourceFolder(L"C:\\App");
    ui::SetSkinArchive(L"skin.zip", false);
    EXPECT_EQ(ReadError(L"Orbel\\OrbelInstallDlg.xml"), L"");
    ui::SetSkinArchive(L"skin.zip", true);
    EXPECT_EQ(ReadError(L"Orbel\\OrbelInstallDlg.xml"), L"");
    EXPECT_EQ(ReadError(L"Orbel\\Missing.xml"), L"Could not find ziped file");
}

}  // namespace
