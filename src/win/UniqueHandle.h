/*
 * A traits struct gives each handle kind its type, its empty value and its release call.
 * UniqueHandle holds one such handle and closes it through the traits when it is replaced or
 * destroyed. Moving hands the handle over with release, leaving the source empty, so only one
 * owner closes it.
 */
#pragma once
// One move-only owner for every kind of Win32 handle. A handle is released exactly
// once, by the owner's destructor or reset(); copying an owner does not compile.

#include <windows.h>

#include <utility>

namespace zarnex {

template <typename Traits>
class UniqueHandle {
public:
    using pointer = typename Traits::pointer;

    UniqueHandle() noexcept = default;
    // Takes over a handle the caller already owns; an empty value gives an empty owner.
    explicit UniqueHandle(pointer handle) noexcept : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    [[nodiscard]] pointer get() const noexcept { return handle_; }
    // The handle is compared with the traits' empty value, so a file owner holding
    // INVALID_HANDLE_VALUE tests false.
    [[nodiscard]] explicit operator bool() const noexcept { return handle_ != Traits::invalid(); }

    // For out-parameters: releases what is held and hands out the slot.
    [[nodiscard]] pointer* put() noexcept
    {
        // Whatever was held is closed first, so a call that fills the slot cannot leak it.
        reset();
        return &handle_;
    }

    [[nodiscard]] pointer release() noexcept { return std::exchange(handle_, Traits::invalid()); }

    void reset(pointer handle = Traits::invalid()) noexcept
    {
        // The new handle is stored before the old one is closed, so the owner never holds a handle
        // that is being closed.
        const pointer old = std::exchange(handle_, handle);
        if (old != Traits::invalid())
            Traits::close(old);
    }

private:
    pointer handle_ = Traits::invalid();
};

struct HKeyTraits {
    using pointer = HKEY;
    static pointer invalid() noexcept { return nullptr; }
    static void close(pointer h) noexcept { ::RegCloseKey(h); }
};

struct KernelHandleTraits {
    using pointer = HANDLE;
    static pointer invalid() noexcept { return nullptr; }
    static void close(pointer h) noexcept { ::CloseHandle(h); }
};

// CreateFile answers INVALID_HANDLE_VALUE, not NULL, when it fails.
struct FileHandleTraits {
    using pointer = HANDLE;
    static pointer invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void close(pointer h) noexcept { ::CloseHandle(h); }
};

// FindFirstFile also fails with INVALID_HANDLE_VALUE, and a find handle is closed with FindClose,
// not CloseHandle.
struct FindHandleTraits {
    using pointer = HANDLE;
    static pointer invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void close(pointer h) noexcept { ::FindClose(h); }
};

struct ModuleTraits {
    using pointer = HMODULE;
    static pointer invalid() noexcept { return nullptr; }
    static void close(pointer h) noexcept { ::FreeLibrary(h); }
};

// Brushes, bitmaps and other GDI objects are deleted with DeleteObject. A memory DC needs DeleteDC
// instead, and a window owner destroys its window.
struct GdiObjectTraits {
    using pointer = HGDIOBJ;
    static pointer invalid() noexcept { return nullptr; }
    static void close(pointer h) noexcept { ::DeleteObject(h); }
};

struct MemoryDcTraits {
    using pointer = HDC;
    static pointer invalid() noexcept { return nullptr; }
    static void close(pointer h) noexcept { ::DeleteDC(h); }
};

struct WindowTraits {
    using pointer = HWND;
    static pointer invalid() noexcept { return nullptr; }
    static void close(pointer h) noexcept { ::DestroyWindow(h); }
};

using UniqueHKey = UniqueHandle<HKeyTraits>;
using UniqueKernelHandle = UniqueHandle<KernelHandleTraits>;
using UniqueFile = UniqueHandle<FileHandleTraits>;
using UniqueFindHandle = UniqueHandle<FindHandleTraits>;
using UniqueModule = UniqueHandle<ModuleTraits>;
using UniqueGdiObject = UniqueHandle<GdiObjectTraits>;
using UniqueMemoryDc = UniqueHandle<MemoryDcTraits>;
using UniqueWindow = UniqueHandle<WindowTraits>;

} // namespace zarnex
