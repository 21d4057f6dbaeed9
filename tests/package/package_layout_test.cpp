// The driver package folder, together with the programs the build adds, must give exactly the
// archive the installer and uninstaller expect: its folders, its file names, the INF files'
// setup classes and driver version, and the usbflags registry file.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "platform/platform.h"
#include "tools/usbflags/usbflags_reg.h"

namespace {

namespace fs = std::filesystem;

// PackedMembers adds these names and their parent folders to what it finds on disk, and
// BuildAddedProgramsAreNotCommittedToTheStandIn expects none of them in the folder when
// IsStandInPackage holds.
const char* const kBuildAdded[] = {
    "dpinst_x64.exe",
    "dpinst_x86.exe",
    "Path/umdf.exe",
    "Path/wmfdist11.exe",
    "Path/WindowsXP-KB959765-x86-CHS.exe",
    "UnInstall.exe",
};

// Files of one processor folder per group, INF files with their setup class.
const std::map<std::string, std::map<std::string, std::string>> kGroupFiles = {
    {"General",
     {{"Kv_ADB.inf", "AndroidUsbDeviceClass"},
      {"android_winusb.inf", "AndroidUsbDeviceClass"},
      {"Kv_cdcAcm.inf", "Ports"},
      {"Mtk_cdcAcm.inf", "Ports"},
      {"Kv_ser.inf", "Ports"},
      {"qcser.inf", "Ports"},
      {"Kv_mdm.inf", "Modem"},
      {"qcmdm.inf", "Modem"},
      {"Kv_Filter.inf", "USB"},
      {"qcfilter.inf", "USB"},
      {"Kv_dbusb.inf", "USB"},
      {"qdbusb.inf", "USB"},
      {"winusb.cat", ""},
      {"kvser.cat", ""},
      {"kvfilter.cat", ""},
      {"kdbusb.cat", ""},
      {"usb2ser.sys", ""},
      {"qcusbser.sys", ""},
      {"qcusbfilter.sys", ""},
      {"qdbusb.sys", ""},
      {"WdfCoInstaller01009.dll", ""},
      {"winusbcoinstaller2.dll", ""},
      {"WUDFUpdate_01009.dll", ""}}},
    {"Win7",
     {{"Kv_wwan.inf", "Net"}, {"qcwwan.inf", "Net"}, {"kvwwan.cat", ""}, {"qcusbwwan.sys", ""}}},
    {"XP_2K",
     {{"Kv_net.inf", "Net"},
      {"qcnet.inf", "Net"},
      {"Kv_Rndis.inf", "Net"},
      {"Rndis.inf", "Net"},
      {"Kv_wpdmtp.inf", "WPD"},
      {"wpdmtp.inf", "WPD"},
      {"kvwwan.cat", ""},
      {"winusb.cat", ""},
      {"qcusbnet.sys", ""}}},
};

fs::path PackageDir() {
    // The TAVRIX_PACKAGE_DIR macro must be defined when this test is compiled.
    return fs::path(TAVRIX_PACKAGE_DIR);
}

bool IsStandInPackage() {
    // fs::equivalent compares file identity, so two different spellings of one folder still count
    // as the same folder.
    return fs::equivalent(PackageDir(), fs::path(TAVRIX_STANDIN_PACKAGE_DIR));
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads every byte unchanged; a file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Text of a file that may be UTF-16LE with a byte-order mark, as UTF-8.
std::string ReadText(const fs::path& path) {
    std::string bytes = ReadFile(path);
    // Only a leading FF FE marks UTF-16LE; any other file, including UTF-8 text, is returned as
    // its raw bytes.
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        const auto* units = reinterpret_cast<const uint8_t*>(bytes.data() + 2);
        // Counts whole 16-bit units after the mark, so an odd trailing byte is dropped: a 7-byte
        // file gives (7 - 2) / 2 = 2 units.
        return platform::ToUtf8(platform::FromUtf16Le(units, (bytes.size() - 2) / 2));
    }
    return bytes;
}

// Archive member names the packer makes of the folder and the build's additions: files by
// their relative path, folders with a trailing '/'. The folder's README and build file are not
// packed.
std::set<std::string> PackedMembers() {
    std::set<std::string> members;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(PackageDir())) {
        // generic_string uses '/' on every platform, so these names compare equal to the
        // forward-slash names in kBuildAdded and kGroupFiles.
        std::string name = fs::relative(entry.path(), PackageDir()).generic_string();
        // Only the top-level files are skipped; a README.md inside a subfolder has a path prefix
        // and is still counted.
        if (name == "README.md" || name == "CMakeLists.txt")
            continue;
        members.insert(entry.is_directory() ? name + "/" : name);
    }
    for (std::string name : kBuildAdded) {
        members.insert(name);
        // Adds every ancestor folder of a build-added file: "Path/umdf.exe" yields "Path/", and
        // "a/b/c" would yield "a/" and "a/b/".
        for (size_t slash = name.find('/'); slash != std::string::npos;
             slash = name.find('/', slash + 1)) {
            members.insert(name.substr(0, slash + 1));
        }
    }
    return members;
}

std::set<std::string> ExpectedMembers() {
    // Built from the tables alone, not from the disk; both processor folders of a group get the
    // same files from kGroupFiles.
    std::set<std::string> members(std::begin(kBuildAdded), std::end(kBuildAdded));
    members.insert("Path/");
    members.insert("KV_USBFlag.reg");
    for (const auto& group : kGroupFiles) {
        members.insert(group.first + "/");
        for (const char* cpu : {"amd64", "i386"}) {
            std::string folder = group.first + "/" + cpu + "/";
            members.insert(folder);
            for (const auto& file : group.second)
                members.insert(folder + file.first);
        }
    }
    return members;
}

TEST(PackageLayoutTest, FolderAndBuildAdditionsGiveTenFoldersAndSeventyNineFiles) {
    std::set<std::string> members = PackedMembers();
    EXPECT_EQ(members, ExpectedMembers());
    // Names ending in '/' are folders: General, Win7 and XP_2K, each with amd64 and i386, make 9,
    // and Path makes 10.
    size_t folders = std::count_if(members.begin(), members.end(),
                                   [](const std::string& name) { return name.back() == '/'; });
    EXPECT_EQ(folders, 10u);
    // Files are 23 General + 4 Win7 + 9 XP_2K = 36 per processor, twice = 72, plus the 6
    // build-added programs and KV_USBFlag.reg = 79.
    EXPECT_EQ(members.size() - folders, 79u);
}

TEST(PackageLayoutTest, BuildAddedProgramsAreNotCommittedToTheStandIn) {
    // Any other package folder is skipped, since it may hold these programs itself.
    if (!IsStandInPackage())
        GTEST_SKIP() << "a maker's package may carry its own programs";
    for (const char* name : kBuildAdded) {
        EXPECT_FALSE(fs::exists(PackageDir() / name)) << name;
    }
}

TEST(PackageLayoutTest, InfFilesDeclareTheirSetupClassAndDriverVersion) {
    for (const auto& group : kGroupFiles) {
        for (const char* cpu : {"amd64", "i386"}) {
            for (const auto& file : group.second) {
                // An empty setup class marks a .cat, .sys or .dll file, which has no INF text to
                // check.
                if (file.second.empty())
                    continue;
                fs::path path = PackageDir() / group.first / cpu / file.first;
                std::string text = ReadText(path);
                EXPECT_NE(text.find("[Version]"), std::string::npos) << path;
                // The class name must be followed directly by CRLF, so trailing spaces or LF-only
                // line endings fail this check.
                EXPECT_NE(text.find("Class=" + file.second + "\r\n"), std::string::npos) << path;
                EXPECT_NE(text.find("DriverVer=08/04/2015,2.6.6.0"), std::string::npos) << path;
            }
        }
    }
}

TEST(PackageLayoutTest, UsbFlagsFileListsEightyThreeDevicesUnderOneKey) {
    // Read raw first to check the byte-order mark, then decoded by ReadText for the line checks.
    std::string bytes = ReadFile(PackageDir() / "KV_USBFlag.reg");
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    std::string text = ReadText(PackageDir() / "KV_USBFlag.reg");
    // rfind from position 0 can only match at the start, so this checks that the text begins with
    // the header line.
    EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\r\n", 0), 0u);

    std::map<std::string, int> per_vendor;
    int keys = 0, values = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        // A last line without CRLF runs to the end of the text; start then passes the size and the
        // loop stops.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 2;
        // Lines starting with '[' count as keys and lines starting with a quote as values; the
        // header and blank lines are ignored.
        if (line.rfind("[", 0) == 0) {
            ++keys;
            EXPECT_EQ(line, "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\usbflags]");
        } else if (line.rfind("\"", 0) == 0) {
            ++values;
            // Each value line is 31 characters: the 15-character "IgnoreHWSerNum prefix, a
            // 4-character vendor ID at 15, four characters at 19 the test does not check, and the
            // 8-character "=hex:01 suffix at 23.
            ASSERT_EQ(line.size(), 31u) << line;
            EXPECT_EQ(line.substr(0, 15), "\"IgnoreHWSerNum") << line;
            EXPECT_EQ(line.substr(23), "\"=hex:01") << line;
            // Groups the values by the four characters at positions 15 to 18.
            ++per_vendor[line.substr(15, 4)];
        }
    }
    EXPECT_EQ(keys, 1);
    // The vendor counts below add up to this total: 13 + 8 + 3 + 59 = 83.
    EXPECT_EQ(values, 83);
    EXPECT_EQ(per_vendor["05C6"], 13);
    EXPECT_EQ(per_vendor["0E8D"], 8);
    EXPECT_EQ(per_vendor["0BB4"], 3);
    // Whatever the maker's vendor ID, it is the one left, with 59 devices.
    per_vendor.erase("05C6");
    per_vendor.erase("0E8D");
    per_vendor.erase("0BB4");
    // Exactly one other vendor may remain, so a second unlisted vendor ID fails here.
    ASSERT_EQ(per_vendor.size(), 1u);
    EXPECT_EQ(per_vendor.begin()->second, 59);
}

TEST(PackageLayoutTest, StandInUsbFlagsFileIsTheGeneratorsOutput) {
    if (!IsStandInPackage())
        GTEST_SKIP() << "a maker's package carries the maker's own file";
    // The file must match the generator's bytes exactly, so any difference, even in line endings,
    // fails.
    EXPECT_EQ(ReadFile(PackageDir() / "KV_USBFlag.reg"), usbflags::RegFileBytes())
        << "regenerate with tools/usbflags";
}

}  // namespace
