// Feeds arbitrary bytes to the reader as an in-memory archive: every member is described, looked
// up by its own name and read, to memory in small blocks and to a file of an in-memory Windows.

#include <cstddef>
#include <cstdint>
#include <string>

#include "archive/zip_archive.h"
#include "platform/memory_platform.h"

namespace {

void Walk(ZipArchive* archive, platform::MemoryPlatform& machine) {
    ZipMemberInfo count;
    if (GetZipMember(archive, -1, &count) != kZipOk)
        return;
    int members = count.index < 64 ? count.index : 64;
    uint8_t block[1000];
    for (int i = 0; i < members; ++i) {
        ZipMemberInfo info;
        if (GetZipMember(archive, i, &info) != kZipOk)
            continue;
        int found = -1;
        ZipMemberInfo same;
        FindZipMember(archive, info.name, true, &found, &same);
        for (int calls = 0; calls < 4096; ++calls) {
            if (ReadZipMember(archive, i, block, sizeof block, kZipMemory) != kZipMoreData)
                break;
        }
        std::wstring destination = L"C:\\Out\\member" + std::to_wstring(i);
        ReadZipMember(archive, i, &destination[0], 0, kZipFile);
        machine.DeleteFile(destination);
    }
    GetZipMember(archive, members, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    platform::ScopedMemoryPlatform windows;
    windows.machine.AddFolder(L"C:\\Out");
    ZipArchive* archive = OpenZipArchive(data, static_cast<uint32_t>(size), kZipMemory);
    if (!archive)
        return 0;
    Walk(archive, windows.machine);
    CloseZipArchive(archive);
    return 0;
}
