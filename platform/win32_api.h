#pragma once

// <windows.h> and the shell headers for code that also uses platform::Platform. The Unicode
// build maps several API names to their W forms with macros; those macros would rename the
// Platform operations of the same names, so they are removed here. Call the W functions by their
// full names (GetFileAttributesW, DeleteFileW, ...).

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif

#include <windows.h>
// windows.h first: the shell headers rely on its types.
#include <shellapi.h>
#include <shlobj.h>

#undef CreateDirectory
#undef DeleteFile
#undef GetFileAttributes
#undef SetFileAttributes
#undef SetCurrentDirectory
#undef ShellExecute
#undef RemoveDirectory
#undef MoveFile
