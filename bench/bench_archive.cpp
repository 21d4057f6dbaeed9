/*
 * Builds a fixed in-memory ZIP for the extraction benchmark from one seeded generator, so every
 * call yields the same bytes. It holds four folders, 40 deflated text-like files of 200000 bytes,
 * 24 deflated binary-like files of 500000 bytes and 16 stored noise files of 1000000 bytes, which
 * is 36000000 bytes once extracted. The `add` helper tallies those bytes, and the entries go to
 * zippack::WriteZip in one call.
 */
#include "bench_archive.h"

#include <vector>

#include "tools/zippack/zip_writer.h"

namespace bench {
namespace {

// A small deterministic generator, so every run packs the same archive.
class Random {
public:
    uint32_t Next() {
        // This is a 64-bit linear congruential step. The top 31 bits are returned because the low
        // bits of such a generator repeat with short periods.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(state_ >> 33);
    }

private:
    uint64_t state_ = 0x5DEECE66DULL;
};

std::string TextLike(Random& random, size_t size) {
    static const char* kWords[] = {"[Strings]", "DeviceName",    "%USB\\VID_2A45&PID_0C02%",
                                   "Include=",  "winusb.inf",    "Needs=",
                                   "WINUSB.NT", "AddReg",        "HKR,,DeviceInterfaceGUIDs",
                                   "0x10000",   "ServiceBinary", "%12%\\WinUSB.sys",
                                   "CopyFiles"};
    std::string text;
    text.reserve(size + 64);
    while (text.size() < size) {
        text += kWords[random.Next() % (sizeof kWords / sizeof kWords[0])];
        text += (random.Next() % 5 == 0) ? "\r\n" : " ";
    }
    // The last word or line break usually overshoots, so the text is cut to exactly `size`.
    text.resize(size);
    return text;
}

// Code-like bytes: tokens from a small vocabulary mixed with noise, deflating to about half.
std::string BinaryLike(Random& random, size_t size) {
    std::vector<std::string> tokens(512);
    for (auto& token : tokens) {
        token.resize(4 + random.Next() % 12);
        for (char& c : token)
            c = static_cast<char>(random.Next());
    }
    std::string data;
    data.reserve(size + 64);
    while (data.size() < size) {
        // About a third of the steps add six random bytes; the rest repeat one of 512 tokens of 4
        // to 15 bytes, which gives deflate something to match.
        if (random.Next() % 3 == 0) {
            for (int i = 0; i < 6; ++i)
                data += static_cast<char>(random.Next());
        } else {
            data += tokens[random.Next() % tokens.size()];
        }
    }
    data.resize(size);
    return data;
}

std::string Noise(Random& random, size_t size) {
    std::string data(size, '\0');
    // Shifting by 7 takes bits from the middle of the 31-bit output rather than its lowest ones.
    for (char& c : data)
        c = static_cast<char>(random.Next() >> 7);
    return data;
}

}  // namespace

GeneratedArchive MakePackageLikeArchive() {
    Random random;
    std::vector<zippack::Entry> entries;
    GeneratedArchive archive;
    auto add = [&](const std::string& name, std::string data, bool deflate) {
        zippack::Entry entry;
        entry.name = name;
        // Empty data, as the folder entries have, is never marked for deflate.
        entry.deflate = deflate && !data.empty();
        archive.uncompressed += data.size();
        entry.data = std::move(data);
        entries.push_back(std::move(entry));
    };
    for (const char* folder : {"General/", "General/amd64/", "General/x86/", "Path/"}) {
        add(folder, {}, false);
    }
    for (int i = 0; i < 40; ++i) {
        add("General/amd64/driver" + std::to_string(i) + ".inf", TextLike(random, 200000), true);
    }
    for (int i = 0; i < 24; ++i) {
        add("General/x86/module" + std::to_string(i) + ".sys", BinaryLike(random, 500000), true);
    }
    for (int i = 0; i < 16; ++i) {
        add("Path/setup" + std::to_string(i) + ".exe", Noise(random, 1000000), false);
    }
    archive.members = static_cast<int>(entries.size());
    archive.bytes = zippack::WriteZip(entries);
    return archive;
}

}  // namespace bench
