#pragma once

// COM on this thread for as long as a scope lasts.

#include "platform/win32_api.h"

namespace platform {

// CoInitialize when made; CoUninitialize when it goes, but only after a successful
// CoInitialize: uninitialising after a failed one (a thread already in another apartment) would
// take COM away from whoever set it up.
class ScopedComInitialization {
public:
    ScopedComInitialization() : result_(::CoInitialize(nullptr)) {}
    ~ScopedComInitialization() {
        if (SUCCEEDED(result_))
            ::CoUninitialize();
    }
    ScopedComInitialization(const ScopedComInitialization&) = delete;
    ScopedComInitialization& operator=(const ScopedComInitialization&) = delete;

private:
    HRESULT result_;
};

}  // namespace platform
