/*
 * Shows the shell's folder browser over `owner` and preselects `preselected` through a callback
 * once the browser reports it is initialized. It then converts the chosen item list to a
 * file-system path, frees the list, and returns the path with a trailing backslash, or empty on
 * cancel or a failed conversion.
 */
#include "installer/folder_chooser_win.h"

#include "installer/target_folder.h"

namespace installer {

namespace {

// BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE | BIF_UAHINT | BIF_NONEWFOLDERBUTTON.
constexpr UINT kChooserFlags = 0x351;

int CALLBACK OpenOnFolder(HWND chooser, UINT message, LPARAM, LPARAM folder) {
    if (message == BFFM_INITIALIZED)
        ::SendMessageW(chooser, BFFM_SETSELECTIONW, TRUE, folder);
    return 0;
}

}  // namespace

std::wstring BrowseForInstallFolder(HWND owner, const std::wstring& preselected) {
    BROWSEINFOW info = {};
    info.hwndOwner = owner;
    info.ulFlags = kChooserFlags;
    info.lpfn = OpenOnFolder;
    // The callback gets this pointer as its last argument; the string outlives it because
    // SHBrowseForFolderW returns only after the browser closes.
    info.lParam = reinterpret_cast<LPARAM>(preselected.c_str());
    PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderW(&info);
    if (chosen == nullptr)
        return std::wstring();
    wchar_t path[MAX_PATH] = {};
    const bool converted = ::SHGetPathFromIDListW(chosen, path) != FALSE;
    ::CoTaskMemFree(chosen);
    return converted ? WithTrailingBackslash(path) : std::wstring();
}

}  // namespace installer
