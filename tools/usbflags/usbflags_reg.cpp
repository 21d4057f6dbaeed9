/*
 * Builds the registry file in three steps. ListedDevices gives 83 vendor and product pairs: 59
 * maker IDs counted up from 1001 under the placeholder vendor, then three fixed tables.
 * RegFileText writes one IgnoreHWSerNum value for each pair under the usbflags key. RegFileBytes
 * encodes that text as UTF-16LE behind a byte-order mark.
 */
#include "tools/usbflags/usbflags_reg.h"

#include <cstdio>

namespace usbflags {

namespace {

constexpr int kMakerDeviceCount = 59;
constexpr unsigned kFirstMakerProductId = 0x1001;

const char* const kQualcommProducts[] = {"9001", "9002", "9003", "9006", "9008", "9018", "901D",
                                         "9024", "9025", "9031", "9091", "90B4", "F006"};
const char* const kMediaTekProducts[] = {"0003", "2000", "2006", "2007",
                                         "200A", "200E", "201D", "2026"};
const char* const kHtcProducts[] = {"0C01", "0C02", "0FFF"};

std::string Hex4(unsigned value) {
    char text[8];
    // Masked to 16 bits so the text is always four upper-case digits; the maker's last ID, 0x1001
    // + 58, prints as 103B.
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
    return text;
}

}  // namespace

std::vector<Device> ListedDevices() {
    std::vector<Device> devices;
    for (int i = 0; i < kMakerDeviceCount; ++i) {
        devices.push_back({kPlaceholderMakerVendorId, Hex4(kFirstMakerProductId + i)});
    }
    for (const char* product : kQualcommProducts)
        devices.push_back({"05C6", product});
    for (const char* product : kMediaTekProducts)
        devices.push_back({"0E8D", product});
    for (const char* product : kHtcProducts)
        devices.push_back({"0BB4", product});
    return devices;
}

std::wstring RegFileText() {
    std::string text =
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\usbflags]\r\n";
    for (const Device& device : ListedDevices()) {
        text += "\"IgnoreHWSerNum" + device.vendor_id + device.product_id + "\"=hex:01\r\n";
    }
    text += "\r\n";
    return std::wstring(text.begin(), text.end());  // ASCII only
}

std::string RegFileBytes() {
    // FF FE is the UTF-16LE byte-order mark; each character then goes low byte first, so 'W'
    // (0x57) becomes 57 00, as the text is ASCII only.
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : RegFileText()) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>((c >> 8) & 0xFF);
    }
    return bytes;
}

}  // namespace usbflags
