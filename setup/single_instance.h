#pragma once

// One running instance per logon: a named semaphore marks the first instance, and a later one
// brings the first one's window (found by a window property of the same name) to the front.

#include <cstdint>
#include <string>

namespace setup {

// The window system as the single-instance test needs it. Windows are opaque values, 0 for none.
class ISingleInstanceHost {
public:
    virtual ~ISingleInstanceHost() = default;
    // CreateSemaphoreW (initial and maximum count 1, default security) with `name`: true when
    // the last error said it already existed, and then the handle is closed again; otherwise the
    // handle stays open for the life of the process.
    virtual bool SemaphoreAlreadyExists(const std::wstring& name) = 0;
    // The first top-level window, in the desktop's child order, with a non-null property `name`.
    virtual uintptr_t FindWindowWithProperty(const std::wstring& name) = 0;
    virtual bool IsMinimized(uintptr_t window) = 0;
    virtual void Restore(uintptr_t window) = 0;
    virtual void SetForeground(uintptr_t window) = 0;
    virtual uintptr_t LastActivePopup(uintptr_t window) = 0;
};

// True when this is the only running instance of `name`; otherwise the running instance's
// window, if it has one, is restored when minimised and brought to the front with its last
// active popup.
bool CheckSingleInstance(ISingleInstanceHost& host, const std::wstring& name);

}  // namespace setup
