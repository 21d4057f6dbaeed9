// Who may change a file or folder, folders held open against renaming, and folders made with
// permissions that only administrators can change.

#include "platform/folder_levels.h"
#include "platform/token_user_trust.h"
#include "platform/win32_handle.h"
#include "platform/win32_platform.h"

// After <windows.h>, which win32_platform.h brings.
#include <aclapi.h>
#include <sddl.h>

#include <vector>

namespace platform {

namespace {

// What lets someone change a file or folder, or what it holds: write or append data (add a
// file or subfolder), delete it or what it holds, change its permissions or its owner.
constexpr DWORD kChangeRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_DELETE_CHILD | DELETE |
                                WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

// Freed with LocalFree: what the SDDL and security-information calls hand out.
struct LocalMemoryTraits {
    using Type = void*;
    static Type Invalid() { return nullptr; }
    static void Close(Type memory) { ::LocalFree(memory); }
};
using UniqueLocalMemory = UniqueHandle<LocalMemoryTraits>;

// A SID's bytes; empty for none.
std::vector<uint8_t> SidBytes(PSID sid) {
    if (!sid || !::IsValidSid(sid))
        return {};
    const auto* begin = static_cast<const uint8_t*>(sid);
    return std::vector<uint8_t>(begin, begin + ::GetLengthSid(sid));
}

std::vector<uint8_t> SidFromText(const wchar_t* text) {
    PSID sid = nullptr;
    if (!::ConvertStringSidToSidW(text, &sid))
        return {};
    const UniqueLocalMemory owned(sid);
    return SidBytes(sid);
}

UniqueHandleNull OwnToken() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return UniqueHandleNull();
    return UniqueHandleNull(token);
}

// The SID that `token` names in the information `kind` (TokenOwner, TokenUser); empty when it
// cannot be read.
std::vector<uint8_t> TokenSid(HANDLE token, TOKEN_INFORMATION_CLASS kind) {
    if (!token)
        return {};
    DWORD size = 0;
    ::GetTokenInformation(token, kind, nullptr, 0, &size);
    if (size == 0)
        return {};
    std::vector<uint8_t> buffer(size);
    if (!::GetTokenInformation(token, kind, buffer.data(), size, &size))
        return {};
    // TOKEN_OWNER and TOKEN_USER both begin with the SID's address.
    return SidBytes(*reinterpret_cast<PSID*>(buffer.data()));
}

// The owner that this process gives what it creates: Administrators for an elevated process,
// SYSTEM for a service.
std::vector<uint8_t> DefaultOwner(HANDLE token) {
    return TokenSid(token, TokenOwner);
}

TokenElevation ElevationOf(HANDLE token) {
    // TokenElevationType (18) is unknown before Vista.
    constexpr auto kElevationType = static_cast<TOKEN_INFORMATION_CLASS>(18);
    DWORD type = 0;
    DWORD size = 0;
    if (!::GetTokenInformation(token, kElevationType, &type, sizeof(type), &size))
        return TokenElevation::kNotReported;
    switch (type) {
        case 1:
            return TokenElevation::kDefault;
        case 2:
            return TokenElevation::kFull;
        default:
            return TokenElevation::kLimited;
    }
}

// The user of this process where its files count as an administrator's; empty otherwise.
std::vector<uint8_t> UserWithoutALesserSelf(HANDLE token) {
    if (!TokenUserCountsAsAdministrator(ElevationOf(token), RunsUnderWine()))
        return {};
    return TokenSid(token, TokenUser);
}

// Administrators, SYSTEM, the system's TrustedInstaller, this elevated process's own default
// owner, and its user where that user has no unelevated self (or under Wine, see
// TokenUserCountsAsAdministrator). The same for the whole process.
class TrustedOwners {
public:
    TrustedOwners() {
        const UniqueHandleNull token = OwnToken();
        sids_ = {SidFromText(L"S-1-5-32-544"), SidFromText(L"S-1-5-18"),
                 SidFromText(L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"),
                 DefaultOwner(token.get()), UserWithoutALesserSelf(token.get())};
    }

    bool Contains(PSID sid) const {
        if (!sid || !::IsValidSid(sid))
            return false;
        for (const std::vector<uint8_t>& trusted : sids_) {
            if (!trusted.empty() && ::EqualSid(sid, const_cast<uint8_t*>(trusted.data())))
                return true;
        }
        return false;
    }

private:
    std::vector<std::vector<uint8_t>> sids_;
};

// Opens `path` as itself (a link is never followed), a folder too.
UniqueFileHandle OpenItself(const std::wstring& path, DWORD access, DWORD share) {
    return UniqueFileHandle(::CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                          nullptr));
}

// Whether the item opened as itself through `handle` at `path` is a link. Windows shows the
// reparse point through the handle; Wine only through the path (its handle reports the folder a
// link names), which while the handle is held without delete sharing names the same item.
bool IsLink(HANDLE handle, const std::wstring& path) {
    BY_HANDLE_FILE_INFORMATION info = {};
    const DWORD path_attributes = ::GetFileAttributesW(path.c_str());
    return !::GetFileInformationByHandle(handle, &info) ||
           (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
           path_attributes == INVALID_FILE_ATTRIBUTES ||
           (path_attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool IsPlainFolder(HANDLE handle, const std::wstring& path) {
    BY_HANDLE_FILE_INFORMATION info = {};
    return ::GetFileInformationByHandle(handle, &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !IsLink(handle, path);
}

// The access-allowed entries that apply to the item itself, and those it hands down to what is
// made inside (which the elevated programs then write and start), may let only the trusted
// change anything; an entry of a kind this code does not know counts as letting anyone in.
// CREATOR OWNER stands for whoever makes the item inside: this elevated process.
bool DaclLetsOnlyTrustedChange(PACL dacl, const TrustedOwners& trusted) {
    if (!dacl)
        return false;  // a missing DACL lets everyone do everything
    static const std::vector<uint8_t> creator_owner = SidFromText(L"S-1-3-0");
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* entry = nullptr;
        if (!::GetAce(dacl, i, &entry))
            return false;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        if (header->AceType == ACCESS_DENIED_ACE_TYPE || header->AceType == SYSTEM_AUDIT_ACE_TYPE)
            continue;
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE)
            return false;
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        PSID sid = &allowed->SidStart;
        const bool creator =
            !creator_owner.empty() && ::EqualSid(sid, const_cast<uint8_t*>(creator_owner.data()));
        if ((allowed->Mask & kChangeRights) && !creator && !trusted.Contains(sid))
            return false;
    }
    return true;
}

class Win32FolderHold : public FolderHold {
public:
    void Add(UniqueFileHandle handle) { handles_.push_back(std::move(handle)); }

private:
    std::vector<UniqueFileHandle> handles_;
};

}  // namespace

bool RunsUnderWine() {
    // Wine's ntdll exports its version; Windows' never does, and the loaded ntdll is the system's.
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

std::unique_ptr<FolderHold> Win32Platform::HoldFolders(const std::wstring& folder,
                                                       std::wstring* refused) {
    refused->clear();
    const std::vector<std::wstring> levels = FolderLevels(folder);
    if (levels.empty()) {
        *refused = folder;
        return nullptr;
    }
    auto hold = std::make_unique<Win32FolderHold>();
    for (const std::wstring& level : levels) {
        // A share's root folder opens only with its separator: \\server\share\.
        const bool share_root =
            &level == &levels.front() && level.size() > 2 && level[0] == L'\\' && level[1] == L'\\';
        // Listing access makes the share mode count: without delete sharing nobody can open the
        // folder to rename or remove it while the handle is open.
        const std::wstring opened = share_root ? level + L"\\" : level;
        UniqueFileHandle handle =
            OpenItself(opened, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE);
        if (!handle || !IsPlainFolder(handle.get(), opened)) {
            *refused = level;
            return nullptr;
        }
        hold->Add(std::move(handle));
    }
    return hold;
}

bool Win32Platform::CreateProtectedFolder(const std::wstring& path) {
    // The process's own default owner gets full control as well: where it is not Administrators
    // (a run as SYSTEM, Wine), the owner would otherwise be shut out of its own folder.
    std::wstring owner_entry;
    const std::vector<uint8_t> owner = DefaultOwner(OwnToken().get());
    wchar_t* owner_text = nullptr;
    if (!owner.empty() &&
        ::ConvertSidToStringSidW(const_cast<uint8_t*>(owner.data()), &owner_text)) {
        owner_entry = std::wstring(L"(A;OICI;FA;;;") + owner_text + L")";
        ::LocalFree(owner_text);
    }
    const std::wstring sddl =
        L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)" + owner_entry + L"(A;OICI;0x1200a9;;;BU)";
    PSECURITY_DESCRIPTOR raw = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &raw,
                                                                nullptr)) {
        return false;
    }
    UniqueLocalMemory descriptor(raw);
    SECURITY_ATTRIBUTES security = {sizeof(security), raw, FALSE};
    return ::CreateDirectoryW(path.c_str(), &security) != FALSE;
}

bool Win32Platform::IsAdminOnly(const std::wstring& path) {
    UniqueFileHandle handle = OpenItself(path, READ_CONTROL | FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    if (!handle || IsLink(handle.get(), path))
        return false;
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR raw = nullptr;
    if (::GetSecurityInfo(handle.get(), SE_FILE_OBJECT,
                          OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr,
                          &dacl, nullptr, &raw) != ERROR_SUCCESS) {
        return false;
    }
    UniqueLocalMemory descriptor(raw);
    static const TrustedOwners trusted;
    return trusted.Contains(owner) && DaclLetsOnlyTrustedChange(dacl, trusted);
}

}  // namespace platform
