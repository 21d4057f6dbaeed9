/*
 * Simulates the archive reader's C interface in memory, so tests can build packages without real
 * zip data. Register stores a list of (name, data) members under a token string, and tests write
 * that token as the archive file's bytes. OpenZipArchive reads the file back, looks the token up
 * and copies its members into a heap ZipArchive. GetZipMember and ReadZipMember then work on that
 * copy by index, the latter writing a member's data to a destination file. CloseZipArchive frees
 * the copy. Only ReadZipMember updates the result that LastZipResult reports.
 */
#include "tests/installer/fake_zip_archive.h"

#include <cstring>
#include <map>
#include <memory>

#include "archive/zip_archive.h"

namespace fake_zip {
namespace {
// The map is built on the first call, so Register and OpenZipArchive share one registry for the
// whole process.
std::map<std::string, std::vector<std::pair<std::string, std::string>>>& Archives() {
    static std::map<std::string, std::vector<std::pair<std::string, std::string>>> archives;
    return archives;
}
// Starts at kZipOk and is set only by ReadZipMember, so opening, listing or closing leaves it as
// it was.
ZipResult g_last = kZipOk;
}  // namespace

// An identical member list gets its existing token back. New tokens count up (FAKEZIP0, FAKEZIP1,
// ...), and entries are never removed, so the map size is a fresh number each time.
std::string Register(const std::vector<std::pair<std::string, std::string>>& members) {
    for (const auto& archive : Archives()) {
        if (archive.second == members)
            return archive.first;
    }
    std::string token = "FAKEZIP" + std::to_string(Archives().size());
    Archives()[token] = members;
    return token;
}

}  // namespace fake_zip

struct ZipArchive {
    std::vector<std::pair<std::string, std::string>> members;
};

// The length argument is ignored: source is taken as a wide, terminated path to a file.
ZipArchive* OpenZipArchive(const void* source, uint32_t, int kind) {
    if (kind != kZipFile)
        return nullptr;
    platform::Platform& os = platform::Current();
    auto file = os.OpenFile(static_cast<const wchar_t*>(source), platform::FileAccess::kRead,
                            platform::kShareRead, platform::FileDisposition::kOpenExisting,
                            platform::kAttrNormal);
    if (!file)
        return nullptr;
    // At most 4096 bytes are read, and the whole read must equal a registered token. A read that
    // yields nothing leaves an empty string, which no token matches, so the call returns null.
    std::string bytes(4096, '\0');
    uint32_t read = 0;
    file->Read(&bytes[0], 4096, &read);
    bytes.resize(read);
    auto it = fake_zip::Archives().find(bytes);
    if (it == fake_zip::Archives().end())
        return nullptr;
    // The members are copied, so registering more archives later does not change an open one.
    return new ZipArchive{it->second};
}

ZipResult GetZipMember(ZipArchive* archive, int index, ZipMemberInfo* info) {
    *info = ZipMemberInfo();
    // Index -1 asks for the member count, returned in info->index: three members give 3.
    if (index == -1) {
        info->index = static_cast<int32_t>(archive->members.size());
        return kZipOk;
    }
    if (index < 0 || index >= static_cast<int>(archive->members.size()))
        return kZipBadArgument;
    const std::string& name = archive->members[index].first;
    std::wstring wide = platform::Current().AnsiToWide(name);
    // The wide name is copied together with its terminator.
    std::memcpy(info->name, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    info->index = index;
    // A trailing '/' marks a folder entry: "Dir/" gets the directory attributes, every other
    // member the archive and read-only ones.
    bool folder = !name.empty() && name.back() == '/';
    info->attributes = folder ? platform::kAttrNormal | platform::kAttrDirectory
                              : platform::kAttrArchive | platform::kAttrReadOnly;
    return kZipOk;
}

// Lookup by name never succeeds: callers get index -1 and kZipNotFound.
ZipResult FindZipMember(ZipArchive*, const wchar_t*, bool, int* index, ZipMemberInfo*) {
    *index = -1;
    return kZipNotFound;
}

// Here destination is a wide path, and only kZipFile is accepted; a bad index or kind is recorded
// as the last result.
ZipResult ReadZipMember(ZipArchive* archive, int index, void* destination, uint32_t, int kind) {
    if (kind != kZipFile || index < 0 || index >= static_cast<int>(archive->members.size())) {
        return fake_zip::g_last = kZipBadArgument;
    }
    // Create-always overwrites an existing file, and the extracted file is marked read-only.
    auto file = platform::Current().OpenFile(
        static_cast<const wchar_t*>(destination), platform::FileAccess::kWrite, 0,
        platform::FileDisposition::kCreateAlways, platform::kAttrArchive | platform::kAttrReadOnly);
    if (!file)
        return fake_zip::g_last = kZipCannotOpen;
    const std::string& data = archive->members[index].second;
    uint32_t written = 0;
    file->Write(data.data(), static_cast<uint32_t>(data.size()), &written);
    return fake_zip::g_last = kZipOk;
}

ZipResult CloseZipArchive(ZipArchive* archive) {
    delete archive;
    return kZipOk;
}

// Reports the most recent ReadZipMember result, or kZipOk if none has run.
ZipResult LastZipResult() {
    return fake_zip::g_last;
}
