// Reading and writing the entries of a host memo handle. A reader counts the whole entries the handle
// holds, so that a count taken from a record or memo can be held to it; a null handle has none.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/gsroot/gs_memory.h"
#include "platform/gsroot/gs_types.h"

namespace Archi_frame {

template <typename Entry> class memo_entries {
    static_assert(std::is_trivially_copyable_v<Entry>);

public:
    explicit memo_entries(const char* const* handle)
        : handle_(handle),
          count_(handle == nullptr || *handle == nullptr
                     ? 0
                     : Int32(std::min<GSSize>(BMGetHandleSize(handle) / GSSize(sizeof(Entry)), INT32_MAX))) {}

    bool present() const { return handle_ != nullptr; }
    Int32 count() const { return count_; }
    bool has(Int32 i) const { return i >= 0 && i < count_; }
    // Entry i, which must be one the handle holds.
    Entry at(Int32 i) const {
        Entry entry;
        std::memcpy(&entry, *handle_ + std::size_t(i) * sizeof(Entry), sizeof entry);
        return entry;
    }

private:
    const char* const* handle_;
    Int32 count_;
};

// Writes entries of a handle made for them; entries past its end are dropped.
template <typename Entry> class memo_writer {
    static_assert(std::is_trivially_copyable_v<Entry>);

public:
    explicit memo_writer(GSHandle handle)
        : handle_(handle), count_(handle == nullptr ? 0 : BMGetHandleSize(handle) / GSSize(sizeof(Entry))) {}

    void put(Int64 i, const Entry& entry) {
        if (i < 0 || i >= count_) return;
        std::memcpy(*handle_ + std::size_t(i) * sizeof(Entry), &entry, sizeof entry);
    }

private:
    GSHandle handle_;
    GSSize count_;
};

// A handle's bytes are read or written between state 1 and state 3.
class handle_lock {
public:
    explicit handle_lock(const char* const* handle) : handle_(const_cast<GSHandle>(handle)) {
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

} // namespace Archi_frame
