#pragma once

// The single-instance test's window-system side on Win32: the named semaphore and the walk over
// the top-level windows for the dialog's window property.

#include "setup/single_instance.h"

namespace setup {

class CWin32SingleInstanceHost : public ISingleInstanceHost {
public:
    bool SemaphoreAlreadyExists(const std::wstring& name) override;
    uintptr_t FindWindowWithProperty(const std::wstring& name) override;
    bool IsMinimized(uintptr_t window) override;
    void Restore(uintptr_t window) override;
    void SetForeground(uintptr_t window) override;
    uintptr_t LastActivePopup(uintptr_t window) override;

    // Gives up the mark of the running instance, for a program that hands over to another
    // instance and waits for it.
    void Release();

private:
    void* semaphore_ = nullptr;
};

}  // namespace setup
