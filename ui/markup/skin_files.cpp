/*
 * Keeps the process-wide skin source in one lazily built SkinState and reads skin files and images
 * from it. SetSkinPlatform has to run first, because opening files, archives and resources all
 * goes through the stored machine. When no archive name is set, ReadSkinFile reads a loose file
 * from the resource folder. Otherwise it reads a member of the kept archive, or opens the named
 * archive file for that one read and closes it again. The memory archive is marked by the name
 * kMemoryArchiveName and reads bytes that LoadSkinArchiveResource copies into the state.
 */
#include "ui/markup/skin_files.h"

#include <cwchar>
#include <memory>

#include "platform/platform.h"
#include "ui/markup/skin_zip.h"

namespace ui {

// Recorded as archive_name while the memory archive is in use; both SetSkinArchive overloads
// compare against it.
const wchar_t kMemoryArchiveName[] = L"membuffer";

namespace {

// archive is only non-null while archive_cached is true. A kept archive that failed to open stays
// null, and each read then reports "Error opening zip file".
struct SkinState {
    platform::Platform* platform = nullptr;
    std::wstring resource_folder;
    std::wstring archive_name;
    bool archive_cached = false;
    archive::ZipArchive* archive = nullptr;
    // The copy of the "ZIP_RES" resource the memory archive reads; kept for the process's life.
    std::vector<uint8_t> resource_bytes;
};

SkinState& State() {
    // Function-local static, built on first use.
    static SkinState state;
    return state;
}

void CloseCachedArchive(SkinState& state) {
    if (state.archive)
        CloseSkinZip(state.archive);
    // Cleared so that a later close or reset does not close the same archive twice.
    state.archive = nullptr;
}

// Reads a whole open file, honouring the size limit.
bool ReadWholeFile(platform::File& file, std::vector<uint8_t>* bytes, std::wstring* error) {
    uint64_t size = 0;
    if (!file.Size(&size)) {
        *error = L"Could not read file";
        return false;
    }
    // An empty file is an error, not an empty result.
    if (size == 0) {
        *error = L"File is empty";
        return false;
    }
    if (size > kMaxSkinFileSize) {
        *error = L"File too large";
        return false;
    }
    // size is at most kMaxSkinFileSize here, so the casts to size_t and uint32_t keep it whole.
    bytes->assign(static_cast<size_t>(size), 0);
    uint32_t total = 0;
    while (total < size) {
        uint32_t read = 0;
        // A short read is continued for the remainder; a read of zero bytes counts as a failure so
        // that the loop cannot spin.
        if (!file.Read(bytes->data() + total, static_cast<uint32_t>(size) - total, &read) ||
            read == 0) {
            bytes->clear();
            *error = L"Could not read file";
            return false;
        }
        total += read;
    }
    return true;
}

bool ReadPlainFile(const std::wstring& path, std::vector<uint8_t>* bytes, std::wstring* error) {
    platform::Platform* machine = State().platform;
    std::unique_ptr<platform::File> file;
    if (machine) {
        file = machine->OpenFile(path, platform::FileAccess::kRead, platform::kShareRead,
                                 platform::FileDisposition::kOpenExisting, platform::kAttrNormal);
    }
    // Without a machine this also reports "Error opening file".
    if (!file) {
        *error = L"Error opening file";
        return false;
    }
    return ReadWholeFile(*file, bytes, error);
}

bool ReadArchiveMember(archive::ZipArchive* archive, const std::wstring& path,
                       std::vector<uint8_t>* bytes, std::wstring* error) {
    int index = -1;
    uint32_t size = 0;
    bool unsupported = false;
    if (!FindSkinZipMember(archive, path, &index, &size, &unsupported)) {
        *error = unsupported ? L"Unsupported compression method" : L"Could not find ziped file";
        return false;
    }
    // The member's size is checked before anything is allocated.
    if (size == 0) {
        *error = L"File is empty";
        return false;
    }
    if (size > kMaxSkinFileSize) {
        *error = L"File too large";
        return false;
    }
    bytes->assign(size, 0);
    if (!ReadSkinZipMember(archive, index, bytes->data(), size)) {
        bytes->clear();
        *error = L"Could not unzip file";
        return false;
    }
    return true;
}

// A resource of the program; false when there is none or no machine is set.
bool FindProgramResource(const std::wstring& type, int id, const uint8_t** data, uint32_t* size) {
    platform::Platform* machine = State().platform;
    return machine && machine->FindResourceBytes(type, id, data, size);
}

}  // namespace

void SetSkinPlatform(platform::Platform& platform) {
    State().platform = &platform;
}

platform::Platform* SkinPlatform() {
    return State().platform;
}

std::wstring InstancePath() {
    platform::Platform* machine = State().platform;
    if (!machine)
        return std::wstring();
    std::wstring module = machine->ModuleFileName();
    // Keeps the folder with its trailing backslash: "dir\app.exe" gives "dir\", and a name without
    // a backslash gives an empty string.
    size_t slash = module.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : module.substr(0, slash + 1);
}

void SetResourceFolder(const std::wstring& path) {
    std::wstring folder = path;
    // For example, "skins" becomes "skins\", "skins/" is kept, and an empty path stays empty.
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/')
        folder += L'\\';
    State().resource_folder = folder;
}

const std::wstring& ResourceFolder() {
    return State().resource_folder;
}

void SetSkinArchive(const uint8_t* bytes, uint32_t length) {
    SkinState& state = State();
    // Only the first memory archive is used; later buffers are ignored.
    if (state.archive_name == kMemoryArchiveName)
        return;
    // A kept file archive is closed before the memory one replaces it. Marking the memory archive
    // cached makes ReadSkinFile use state.archive and never open a file by this name.
    if (state.archive_cached)
        CloseCachedArchive(state);
    state.archive_name = kMemoryArchiveName;
    state.archive_cached = true;
    state.archive = OpenSkinZipMemory(bytes, length);
}

void SetSkinArchive(const std::wstring& name, bool cached) {
    SkinState& state = State();
    if (state.archive_name == name && state.archive_cached == cached)
        return;
    // Any kept archive, file or memory, is closed. With cached false the new archive is opened
    // from the resource folder again on every read.
    if (state.archive_cached)
        CloseCachedArchive(state);
    state.archive_name = name;
    state.archive_cached = cached;
    if (cached && !name.empty()) {
        // The path is built from the resource folder as it is now; changing the folder later does
        // not reopen a kept archive.
        state.archive = OpenSkinZipFile(state.resource_folder + name);
    }
}

const std::wstring& SkinArchiveName() {
    return State().archive_name;
}

bool IsSkinArchiveCached() {
    return State().archive_cached;
}

bool LoadSkinArchiveResource(int resource_id) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!FindProgramResource(L"ZIP_RES", resource_id, &data, &size) || !data || size == 0) {
        return false;
    }
    SkinState& state = State();
    // When a memory archive is already set the resource is not copied again, because reassigning
    // resource_bytes could move or free the bytes that archive reads.
    if (state.archive_name == kMemoryArchiveName)
        return true;
    // The copy gives the archive bytes that live in the state until ResetSkinState.
    state.resource_bytes.assign(data, data + size);
    SetSkinArchive(state.resource_bytes.data(), size);
    return true;
}

bool ReadSkinFile(const std::wstring& path, std::vector<uint8_t>* bytes, std::wstring* error) {
    SkinState& state = State();
    bytes->clear();
    // With no archive name, the path is taken relative to the resource folder.
    if (state.archive_name.empty())
        return ReadPlainFile(state.resource_folder + path, bytes, error);

    archive::ZipArchive* archive =
        state.archive_cached ? state.archive
                             : OpenSkinZipFile(state.resource_folder + state.archive_name);
    if (!archive) {
        *error = L"Error opening zip file";
        return false;
    }
    bool read = ReadArchiveMember(archive, path, bytes, error);
    // An archive opened only for this read is closed again, whether or not the read succeeded.
    if (!state.archive_cached)
        CloseSkinZip(archive);
    return read;
}

bool ReadImageBytes(const std::wstring& name, const std::wstring& restype,
                    std::vector<uint8_t>* bytes) {
    bytes->clear();
    std::wstring error;
    if (!restype.empty()) {
        // Resources are addressed by number on this platform boundary.
        wchar_t* end = nullptr;
        // The name must be a whole decimal number from 0 to 65535: "102" gives id 102, while "",
        // "12a" and "-1" are rejected.
        long id = std::wcstol(name.c_str(), &end, 10);
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        if (name.empty() || *end != L'\0' || id < 0 || id > 0xFFFF ||
            !FindProgramResource(restype, static_cast<int>(id), &data, &size) || !data ||
            size == 0 || size > kMaxSkinFileSize) {
            return false;
        }
        // The resource bytes are copied, so the caller owns its own buffer.
        bytes->assign(data, data + size);
        return true;
    }
    // Never a plain path: relative to the current folder it would read whatever lies there.
    return ReadSkinFile(name, bytes, &error);
}

void ResetSkinState() {
    SkinState& state = State();
    // The archive is closed before resource_bytes is freed, because a memory archive reads from
    // those bytes.
    CloseCachedArchive(state);
    state.platform = nullptr;
    state.resource_folder.clear();
    state.archive_name.clear();
    state.archive_cached = false;
    state.resource_bytes.clear();
    // Asks for the buffer itself to be released, not only emptied.
    state.resource_bytes.shrink_to_fit();
}

}  // namespace ui
