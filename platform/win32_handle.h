#pragma once

// Owning wrappers for Win32 handles: one small template over a traits type that says what "no
// handle" is and how to close one, and one alias per handle kind. Copying is not allowed; moving
// hands the handle over.

#include "platform/win32_api.h"

#include <utility>

namespace platform {

template <typename Traits>
class UniqueHandle {
public:
    using Type = typename Traits::Type;

    UniqueHandle() = default;
    explicit UniqueHandle(Type value) : value_(value) {}
    ~UniqueHandle() { reset(); }

    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : value_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other)
            reset(other.release());
        return *this;
    }

    Type get() const { return value_; }
    bool valid() const { return value_ != Traits::Invalid(); }
    explicit operator bool() const { return valid(); }

    // Gives up ownership without closing.
    Type release() { return std::exchange(value_, Traits::Invalid()); }
    // Closes the owned handle and takes `value` instead.
    void reset(Type value = Traits::Invalid()) {
        Type old = std::exchange(value_, value);
        if (old != Traits::Invalid())
            Traits::Close(old);
    }
    // Address for an API's out-parameter; closes what is held first.
    Type* put() {
        reset();
        return &value_;
    }

private:
    Type value_ = Traits::Invalid();
};

struct NullHandleTraits {
    using Type = HANDLE;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { ::CloseHandle(h); }
};

struct FileHandleTraits {
    using Type = HANDLE;
    static Type Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) { ::CloseHandle(h); }
};

struct FindHandleTraits {
    using Type = HANDLE;
    static Type Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) { ::FindClose(h); }
};

struct RegistryKeyTraits {
    using Type = HKEY;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { ::RegCloseKey(h); }
};

struct ModuleTraits {
    using Type = HMODULE;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { ::FreeLibrary(h); }
};

// GDI objects made with Create*: fonts, bitmaps, brushes, pens, regions.
template <typename Object>
struct GdiObjectTraits {
    using Type = Object;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { ::DeleteObject(h); }
};

// Memory device contexts from CreateCompatibleDC.
struct MemoryDcTraits {
    using Type = HDC;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { ::DeleteDC(h); }
};

// Processes, threads, semaphores, events: "none" is null.
using UniqueHandleNull = UniqueHandle<NullHandleTraits>;
// Files from CreateFileW: "none" is INVALID_HANDLE_VALUE.
using UniqueFileHandle = UniqueHandle<FileHandleTraits>;
// Searches from FindFirstFileW.
using UniqueFindHandle = UniqueHandle<FindHandleTraits>;
// Registry keys.
using UniqueHkey = UniqueHandle<RegistryKeyTraits>;
// Modules from LoadLibraryW.
using UniqueHmodule = UniqueHandle<ModuleTraits>;
using UniqueHfont = UniqueHandle<GdiObjectTraits<HFONT>>;
using UniqueHbitmap = UniqueHandle<GdiObjectTraits<HBITMAP>>;
using UniqueHbrush = UniqueHandle<GdiObjectTraits<HBRUSH>>;
using UniqueHpen = UniqueHandle<GdiObjectTraits<HPEN>>;
using UniqueHrgn = UniqueHandle<GdiObjectTraits<HRGN>>;
using UniqueMemoryDc = UniqueHandle<MemoryDcTraits>;

// Saves a device context's state (selected objects, clip region, modes) and restores it when
// the scope ends.
class ScopedDcState {
public:
    explicit ScopedDcState(HDC dc) : dc_(dc), saved_(::SaveDC(dc)) {}
    ~ScopedDcState() {
        if (saved_ != 0)
            ::RestoreDC(dc_, saved_);
    }
    ScopedDcState(const ScopedDcState&) = delete;
    ScopedDcState& operator=(const ScopedDcState&) = delete;

private:
    HDC dc_;
    int saved_;
};

// Releases a COM interface pointer when it goes out of scope.
template <typename Interface>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;

    Interface* get() const { return ptr_; }
    Interface* operator->() const { return ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    void reset() {
        if (ptr_)
            ptr_->Release();
        ptr_ = nullptr;
    }
    // Address for an out-parameter (CoCreateInstance, QueryInterface).
    void** put_void() {
        reset();
        return reinterpret_cast<void**>(&ptr_);
    }

private:
    Interface* ptr_ = nullptr;
};

// Selects a pen, brush, font or bitmap into a device context and selects back what was there
// when the scope ends. A null object selects nothing. Clip regions go through ScopedClipRegion.
class ScopedSelection {
public:
    ScopedSelection(HDC dc, HGDIOBJ object)
        : dc_(dc), previous_(object != nullptr ? ::SelectObject(dc, object) : nullptr) {}
    ~ScopedSelection() {
        if (previous_ != nullptr)
            ::SelectObject(dc_, previous_);
    }
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// Keeps a copy of a device context's clip region and puts it back when the scope ends (no clip
// region, when it had none). A null device context is left alone.
class ScopedClipRegion {
public:
    explicit ScopedClipRegion(HDC dc) : dc_(dc) {
        if (dc_ == nullptr)
            return;
        saved_.reset(::CreateRectRgn(0, 0, 0, 0));
        if (saved_ && ::GetClipRgn(dc_, saved_.get()) != 1)
            saved_.reset();
    }
    ~ScopedClipRegion() {
        if (dc_ != nullptr)
            ::SelectClipRgn(dc_, saved_.get());
    }
    ScopedClipRegion(const ScopedClipRegion&) = delete;
    ScopedClipRegion& operator=(const ScopedClipRegion&) = delete;

private:
    HDC dc_;
    UniqueHrgn saved_;
};

}  // namespace platform
