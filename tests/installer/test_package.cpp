/*
 * Turns lists of Members into ZIP bytes for installer tests: PackageBytes copies each member's
 * name, data and attributes into a zippack entry in list order and lets WriteZip build the
 * archive, and SmallPackage supplies one ready-made list.
 */
#include "tests/installer/test_package.h"

#include "tools/zippack/zip_writer.h"

namespace installer_test {

std::string PackageBytes(const std::vector<Member>& members) {
    std::vector<zippack::Entry> entries;
    for (const Member& member : members) {
        zippack::Entry entry;
        entry.name = member.name;
        entry.data = member.data;
        // Attributes pass through exactly as given, so a Member that never sets them reaches the
        // archive with 0xFFFFFFFF.
        entry.external_attributes = member.external_attributes;
        entries.push_back(entry);
    }
    return zippack::WriteZip(entries);
}

// Each folder member comes before the files inside it, and the .reg member's data is only the
// UTF-16LE byte-order mark FF FE.
std::vector<Member> SmallPackage() {
    return {
        {"dpinst_x64.exe", "dpinst 64"},
        {"dpinst_x86.exe", "dpinst 32"},
        {"General/", ""},
        {"General/amd64/", ""},
        {"General/amd64/Kv_ADB.inf", "[Version]"},
        {"General/i386/", ""},
        {"General/i386/Kv_ADB.inf", "[Version]"},
        {"Win7/", ""},
        {"Win7/amd64/", ""},
        {"Win7/amd64/Kv_wwan.inf", "[Version]"},
        {"Win7/i386/", ""},
        {"Win7/i386/Kv_wwan.inf", "[Version]"},
        {"XP_2K/", ""},
        {"XP_2K/amd64/", ""},
        {"XP_2K/amd64/Kv_net.inf", "[Version]"},
        {"XP_2K/i386/", ""},
        {"XP_2K/i386/Kv_net.inf", "[Version]"},
        {"Path/", ""},
        {"Path/umdf.exe", "umdf"},
        {"Path/wmfdist11.exe", "wmf"},
        {"Path/WindowsXP-KB959765-x86-CHS.exe", "kb"},
        {"KV_USBFlag.reg", "\xFF\xFE"},
        {"UnInstall.exe", "uninstaller"},
    };
}

}  // namespace installer_test
