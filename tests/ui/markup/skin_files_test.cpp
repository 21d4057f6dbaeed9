/*
 * Tests for the skin file layer. It keeps the resource folder with a trailing separator and reads
 * loose files under that folder within a size limit. It also reports errors for a missing archive
 * file or archive resource, and decides where image bytes may come from. Each test sets up files
 * and resources on the fake machine_ before reading.
 */
#include "ui/markup/skin_files.h"

#include "tests/ui/support/ui_test_support.h"
#include "ui/markup/layout_markup.h"

namespace {

using ui_test::SkinTest;

class SkinFilesTest : public SkinTest {
protected:
    // Reads `path` and returns the error ("" on success).
    std::wstring ReadError(const std::wstring& path) {
        std::vector<uint8_t> bytes;
        std::wstring error;
        if (ui::ReadSkinFile(path, &bytes, &error))
            return L"";
        // A failed read must leave the output empty.
        EXPECT_TRUE(bytes.empty());
        return error;
    }
};

// A separator is appended only when the path does not already end in '\' or '/'. An empty folder
// stays empty.
TEST_F(SkinFilesTest, ResourceFolderEndsInASeparator) {
    ui::SetResourceFolder(L"C:\\skin");
    EXPECT_EQ(ui::ResourceFolder(), L"C:\\skin\\");
    ui::SetResourceFolder(L"C:\\skin/");
    EXPECT_EQ(ui::ResourceFolder(), L"C:\\skin/");
    ui::SetResourceFolder(L"");
    EXPECT_EQ(ui::ResourceFolder(), L"");

    // InstancePath is the folder of the module file, with its trailing backslash kept.
    machine_.SetModuleFileName(L"C:\\Program Files\\Nuvaro\\Tavrix.exe");
    EXPECT_EQ(ui::InstancePath(), L"C:\\Program Files\\Nuvaro\\");
}

// Loose files share the same size limit as archive members: exactly kMaxSkinFileSize is read, and
// one byte more is refused.
TEST_F(SkinFilesTest, LooseFilesAndTheirErrors) {
    machine_.AddFile(L"C:\\skin\\Orbel\\Layout.xml", "<Window/>");
    machine_.AddFile(L"C:\\skin\\Orbel\\Empty.xml", "");
    machine_.AddFile(L"C:\\skin\\Limit.bin", std::string(ui::kMaxSkinFileSize, 'x'));
    machine_.AddFile(L"C:\\skin\\Over.bin", std::string(ui::kMaxSkinFileSize + 1, 'x'));
    ui::SetResourceFolder(L"C:\\skin");

    std::vector<uint8_t> bytes;
    std::wstring error;
    ASSERT_TRUE(ui::ReadSkinFile(L"Orbel\\Layout.xml", &bytes, &error));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "<Window/>");
    ASSERT_TRUE(ui::ReadSkinFile(L"Limit.bin", &bytes, &error));
    EXPECT_EQ(bytes.size(), ui::kMaxSkinFileSize);

    EXPECT_EQ(ReadError(L"Orbel\\Missing.xml"), L"Error opening file");
    EXPECT_EQ(ReadError(L"Orbel\\Empty.xml"), L"File is empty");
    EXPECT_EQ(ReadError(L"Over.bin"), L"File too large");
}

// The read error is copied into the markup's message, and the location stays empty because no text
// was parsed. The UTF-8 mark in Good.xml is skipped.
TEST_F(SkinFilesTest, ParseSkinFileKeepsTheReadError) {
    machine_.AddFile(L"C:\\skin\\Empty.xml", "");
    machine_.AddFile(L"C:\\skin\\Good.xml", "\xEF\xBB\xBF<Window size=\"1,2\"/>");
    ui::SetResourceFolder(L"C:\\skin\\");
    ui::CLayoutMarkup markup;
    EXPECT_FALSE(markup.ParseSkinFile(L"Empty.xml"));
    EXPECT_EQ(markup.ErrorMessage(), L"File is empty");
    EXPECT_EQ(markup.ErrorLocation(), L"");
    ASSERT_TRUE(markup.ParseSkinFile(L"Good.xml"));
    EXPECT_EQ(std::wstring(markup.RootNode().Name()), L"Window");
}

// Naming an archive file that does not exist makes every read fail, whether the archive is cached
// or not.
TEST_F(SkinFilesTest, MissingArchiveFileFailsEveryRead) {
    ui::SetResourceFolder(L"C:\\skin");
    ui::SetSkinArchive(L"skin.zip", false);
    EXPECT_EQ(ui::SkinArchiveName(), L"skin.zip");
    EXPECT_EQ(ReadError(L"Orbel\\Layout.xml"), L"Error opening zip file");
    ui::SetSkinArchive(L"skin.zip", true);
    EXPECT_TRUE(ui::IsSkinArchiveCached());
    EXPECT_EQ(ReadError(L"Orbel\\Layout.xml"), L"Error opening zip file");
}

// A missing or empty ZIP_RES resource loads nothing and leaves the archive name empty.
TEST_F(SkinFilesTest, MissingOrEmptyResourceGivesNoArchive) {
    EXPECT_FALSE(ui::LoadSkinArchiveResource(109));
    machine_.SetResource(L"ZIP_RES", 109, "");
    EXPECT_FALSE(ui::LoadSkinArchiveResource(109));
    EXPECT_EQ(ui::SkinArchiveName(), L"");
}

// With an empty type, the name is read relative to the skin folder, and an absolute path outside
// it is refused. With a type, the name must be a resource number, so "a.png" with type PNG fails.
TEST_F(SkinFilesTest, ImageBytesComeFromTheSkinOrNumberedResourcesNeverAPlainPath) {
    machine_.AddFile(L"C:\\skin\\a.png", "skin");
    machine_.AddFile(L"D:\\art\\b.png", "plain");
    machine_.SetResource(L"PNG", 7, "resource");
    ui::SetResourceFolder(L"C:\\skin");

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ui::ReadImageBytes(L"a.png", L"", &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "skin");
    EXPECT_FALSE(ui::ReadImageBytes(L"D:\\art\\b.png", L"", &bytes));
    ASSERT_TRUE(ui::ReadImageBytes(L"7", L"PNG", &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "resource");
    EXPECT_FALSE(ui::ReadImageBytes(L"a.png", L"PNG", &bytes));
    EXPECT_FALSE(ui::ReadImageBytes(L"c.png", L"", &bytes));
}

}  // namespace
