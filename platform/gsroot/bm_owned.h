// Owners of memory-manager handles: a handle made here or handed over by the host is freed
// (BMKillHandle) when its owner ends, on every way out, unless release() handed it on.
#pragma once

#include <utility>

#include "platform/gsroot/gs_memory.h"

namespace BM {

class owned_handle {
public:
    owned_handle() = default;
    explicit owned_handle(GSHandle handle) noexcept : handle_(handle) {}
    ~owned_handle() { BMKillHandle(&handle_); }
    owned_handle(owned_handle&& other) noexcept : handle_(other.release()) {}
    owned_handle& operator=(owned_handle&& other) noexcept {
        reset(other.release());
        return *this;
    }
    owned_handle(const owned_handle&) = delete;
    owned_handle& operator=(const owned_handle&) = delete;

    // A new handle of `size` bytes; it holds null when no memory can be had.
    static owned_handle allocate(GSSize size, GSFlags flags = 0) {
        return owned_handle(BMAllocateHandle(size, flags, 0));
    }

    GSHandle get() const noexcept { return handle_; }
    // The block; only for a handle that is not null.
    GSPtr data() const noexcept { return *handle_; }
    // 0 for null.
    GSSize size() const noexcept { return BMGetHandleSize(handle_); }
    explicit operator bool() const noexcept { return handle_ != nullptr; }

    // The handle goes to the caller, who frees it; the owner holds null.
    [[nodiscard]] GSHandle release() noexcept { return std::exchange(handle_, nullptr); }
    // Frees the handle held and takes `handle`.
    void reset(GSHandle handle = nullptr) noexcept {
        if (handle == handle_) return;
        BMKillHandle(&handle_);
        handle_ = handle;
    }
    // For a call that hands over a handle through a GSHandle*: frees the one held first.
    GSHandle* out() noexcept {
        reset();
        return &handle_;
    }

private:
    GSHandle handle_ = nullptr;
};

// A host record whose handle fields become the caller's once the host has filled them: `Handles` names
// every such field, and each is freed when the owner ends. The record starts zeroed.
template <typename Record, GSHandle Record::*... Handles> class owned_record {
public:
    owned_record() = default;
    ~owned_record() { (BMKillHandle(&(record.*Handles)), ...); }
    owned_record(const owned_record&) = delete;
    owned_record& operator=(const owned_record&) = delete;

    Record record{};
};

// Locks a handle for the length of a scope; a null handle is left alone.
class handle_lock {
public:
    explicit handle_lock(GSHandle handle) : handle_(handle) {
        if (handle_ != nullptr) BMModifyHandleState(handle_, BM_HANDLE_LOCK, nullptr);
    }
    ~handle_lock() {
        if (handle_ != nullptr) BMModifyHandleState(handle_, BM_HANDLE_UNLOCK, nullptr);
    }
    handle_lock(const handle_lock&) = delete;
    handle_lock& operator=(const handle_lock&) = delete;

private:
    GSHandle handle_;
};

} // namespace BM
