#pragma once

// The process-wide skin source: the folder loose skin files come from, or the skin archive (a ZIP
// file, or the program's "ZIP_RES" resource held in memory), and reading one skin file from it.
// Set once while the first window is created; shared by every window of the process.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class Platform;
}

namespace ui {

// Largest skin file (layout or image) that is read.
constexpr uint32_t kMaxSkinFileSize = 4194304;

// The archive name that stands for an archive opened over memory.
extern const wchar_t kMemoryArchiveName[];

// The machine skin files, program resources and ANSI layouts are read through; set once before the
// first window is created. Until it is set nothing can be read.
void SetSkinPlatform(platform::Platform& platform);
// The machine set by SetSkinPlatform; null before.
platform::Platform* SkinPlatform();

// The folder of the program's own executable, ending in a backslash; empty before SetSkinPlatform.
std::wstring InstancePath();

// Loose skin files are read from this folder; a '\' is appended to a non-empty path that does not
// end in '\' or '/'.
void SetResourceFolder(const std::wstring& path);
const std::wstring& ResourceFolder();

// Uses `bytes` (kept by the caller for the life of the process) as the skin archive. Nothing
// happens when a memory archive is already set.
void SetSkinArchive(const uint8_t* bytes, uint32_t length);
// Uses the archive file `name` in the resource folder; `cached` keeps it open. An empty name
// returns to loose files.
void SetSkinArchive(const std::wstring& name, bool cached);
const std::wstring& SkinArchiveName();
bool IsSkinArchiveCached();

// Copies the "ZIP_RES" resource `resource_id` of the program and makes it the skin archive. False
// when the resource is missing or empty.
bool LoadSkinArchiveResource(int resource_id);

// The bytes of a skin file from the archive or the resource folder. On failure `error` gets the
// reason ("Error opening file", "File is empty", "File too large", "Could not read file", "Error
// opening zip file", "Could not find ziped file", "Unsupported compression method", "Could not
// unzip file").
bool ReadSkinFile(const std::wstring& path, std::vector<uint8_t>* bytes, std::wstring* error);

// The bytes of an image: the resource `name` of type `restype` when a type is given; otherwise the
// skin file (from the archive, or the resource folder when no archive is set).
bool ReadImageBytes(const std::wstring& name, const std::wstring& restype,
                    std::vector<uint8_t>* bytes);

// Closes any archive and forgets every setting and the machine, as at process start (for tests).
void ResetSkinState();

}  // namespace ui
