// Feeds arbitrary bytes to the reader as an in-memory archive: every member is described, looked
// up by its own name and read, to memory in small blocks and to a file of an in-memory Windows.

#include <cstddef>
#include <cstdint>
#include <string>

#include "archive/zip_archive.h"
#include "platform/memory_platform.h"

namespace {

void Walk(archive::ZipArchive* archive, platform::MemoryPlatform& machine) {
    archive::ZipMemberInfo count;
    if (archive::GetZipMember(archive, -1, &count) != archive::kZipOk)
        return;
    int members = count.index < 64 ? count.index : 64;
    uint8_t block[1000];
    for (int i = 0; i < members; ++i) {
        archive::ZipMemberInfo info;
        if (archive::GetZipMember(archive, i, &info) != archive::kZipOk)
            continue;
        int found = -1;
        archive::ZipMemberInfo same;
        archive::FindZipMember(archive, info.name, true, &found, &same);
        for (int calls = 0; calls < 4096; ++calls) {
            if (archive::ReadZipMember(archive, i, block, sizeof block, archive::kZipMemory) !=
                archive::kZipMoreData)
                break;
        }
        std::wstring destination = L"C:\\Out\\member" + std::to_wstring(i);
        archive::ReadZipMember(archive, i, &destination[0], 0, archive::kZipFile);
        machine.DeleteFile(destination);
    }
    archive::GetZipMember(archive, members, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    platform::ScopedMemoryPlatform windows;
    windows.machine.AddFolder(L"C:\\Out");
    archive::ZipArchive* archive = archive::OpenZipArchive(
        platform::Current(), data, static_cast<uint32_t>(size), archive::kZipMemory);
    if (!archive)
        return 0;
    Walk(archive, windows.machine);
    archive::CloseZipArchive(archive);
    return 0;
}
