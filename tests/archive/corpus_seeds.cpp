// Writes the fuzz target's seed archives into the folder given on the command line: small
// archives that between them carry every feature the reader handles.

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <zlib.h>

#include "tools/zippack/zip_writer.h"

namespace {

zippack::Entry Member(const std::string& name, const std::string& data, bool deflate = true) {
    zippack::Entry entry;
    entry.name = name;
    entry.data = data;
    // Empty data is never marked for deflation, so folders and empty files are stored.
    entry.deflate = deflate && !data.empty();
    return entry;
}

// The low `bytes` bytes of value in little-endian order, as ZIP fields are stored; Le(13, 2) gives
// 0x0D 0x00.
std::string Le(uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

std::string Inf() {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "[Device.NT" + std::to_string(i) + "]\r\nInclude=usb.inf\r\n";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: corpus_seeds FOLDER\n";
        return 2;
    }
    std::string folder = argv[1];
    std::vector<std::pair<std::string, std::string>> seeds;

    seeds.emplace_back("package.zip",
                       zippack::WriteZip({Member("General/", ""), Member("General/amd64/", ""),
                                          Member("General/amd64/Kv_ADB.inf", Inf()),
                                          Member("General/Kv.cat", "catalog", false),
                                          Member("UnInstall.exe", "MZ\x90\x00", false)}));

    zippack::Entry deferred = Member("deferred.inf", Inf());
    // General-purpose flag bit 3: the CRC and sizes come in a data descriptor after the data.
    deferred.flags = 0x0008;
    seeds.emplace_back("descriptor.zip", zippack::WriteZip({deferred, Member("b.txt", "bbbb")}));

    zippack::Entry stamped = Member("stamped.txt", "stamped", false);
    // An NTFS block (0x000A, 32 bytes), then an extended-timestamp block with flag 7 and three
    // times (size 13 = 1 + 3 × 4); the central copy has flag 1 and one time.
    stamped.local_extra = Le(0x000A, 2) + Le(32, 2) + std::string(32, '\x01') + "UT" + Le(13, 2) +
                          Le(7, 1) + Le(1438646400, 4) + Le(1438646401, 4) + Le(1438646402, 4);
    stamped.central_extra = "UT" + Le(5, 2) + Le(1, 1) + Le(1438646400, 4);
    zippack::Entry unix_file = Member("bin/run.sh", "#!/bin/sh\necho run\n");
    // With host system 3 (Unix) the high 16 bits of the external attributes hold a Unix mode: a
    // regular file 0755 here, and a folder below with DOS bit 0x10 as well.
    unix_file.made_by_system = 3;
    unix_file.external_attributes = 0100755u << 16;
    zippack::Entry unix_folder = Member("bin/", "");
    unix_folder.made_by_system = 3;
    unix_folder.external_attributes = (040755u << 16) | 0x10;
    seeds.emplace_back("extras.zip", zippack::WriteZip({stamped, unix_folder, unix_file}));

    zippack::Entry utf8 = Member("caf\xC3\xA9/\xE9t\xE9.xml", "<Window/>");
    // Flag bit 11: the name is UTF-8.
    utf8.flags = 0x0800;
    // The comment holds an end-record signature, which a backward scan meets before the real
    // record.
    seeds.emplace_back("names.zip", zippack::WriteZip({utf8, Member("Orbel/a.png", "PNG")},
                                                      "comment PK\x05\x06 inside"));
    seeds.emplace_back("empty.zip", zippack::WriteZip({}));

    // An OEM name with its Unicode Path block, and a directory entry whose sizes and offset are
    // saturated and given by its Zip64 block.
    const std::string oem = "\xCB\xB5.txt";
    zippack::Entry unicode_path = Member(oem, "readme");
    const uint32_t oem_crc =
        static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(oem.data()), oem.size()));
    // Unicode Path block 0x7075: version 1, the CRC-32 of the OEM name, then the UTF-8 name; size
    // 12 = 1 + 4 + 7.
    unicode_path.central_extra =
        Le(0x7075, 2) + Le(12, 2) + Le(1, 1) + Le(oem_crc, 4) + "\xE8\xAF\xB4.txt";
    std::string zip64 = zippack::WriteZip({Member("first.txt", "first"), unicode_path});
    // The second central directory entry; its sizes (+20, +24) and local offset (+42) feed a Zip64
    // block (id 1, 24 bytes) ordered uncompressed, compressed, offset, each widened to 8 bytes.
    const size_t entry = zip64.find("PK\x01\x02", zip64.find("PK\x01\x02") + 1);
    const std::string sizes = zip64.substr(entry + 20, 8), offset = zip64.substr(entry + 42, 4);
    unicode_path.central_extra += Le(1, 2) + Le(24, 2) + sizes.substr(4, 4) + Le(0, 4) +
                                  sizes.substr(0, 4) + Le(0, 4) + offset + Le(0, 4);
    // A central extra moves no local header or data, so the copied values still hold after this
    // rebuild; the entry's sizes and offset then become 0xFFFFFFFF.
    zip64 = zippack::WriteZip({Member("first.txt", "first"), unicode_path});
    zip64.replace(zip64.find("PK\x01\x02", zip64.find("PK\x01\x02") + 1) + 20, 8,
                  std::string(8, '\xFF'));
    zip64.replace(zip64.find("PK\x01\x02", zip64.find("PK\x01\x02") + 1) + 42, 4,
                  std::string(4, '\xFF'));
    seeds.emplace_back("zip64_names.zip", zip64);

    // A failed write ends with exit code 1; seeds written before it remain.
    for (const auto& [name, bytes] : seeds) {
        std::ofstream out(folder + "/" + name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::cerr << "cannot write " << folder << "/" << name << "\n";
            return 1;
        }
    }
    return 0;
}
