#pragma once

// The driver package's "KV_USBFlag.reg": a registry-editor file that tells Windows to ignore the
// USB serial numbers of the phones' devices (usbflags IgnoreHWSerNum<VID><PID> = 01), so that a
// phone does not get a new set of device nodes on every USB port.

#include <string>
#include <vector>

namespace usbflags {

// Vendor ID used for the phone maker's own devices in the stand-in package. The maker's real
// vendor ID is not known here; 0xFFFF is reserved by the USB-IF and never names a real vendor.
constexpr char kPlaceholderMakerVendorId[] = "FFFF";

struct Device {
    std::string vendor_id;   // four upper-case hex digits
    std::string product_id;  // four upper-case hex digits
};

// The devices listed: 59 of the maker, 13 Qualcomm (05C6), 8 MediaTek (0E8D), 3 HTC (0BB4).
std::vector<Device> ListedDevices();

// The file as the text regedit exports, with CR LF line ends.
std::wstring RegFileText();

// The file's bytes: UTF-16LE with its byte-order mark.
std::string RegFileBytes();

}  // namespace usbflags
