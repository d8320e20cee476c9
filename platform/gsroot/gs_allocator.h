// A standard allocator over the host's shared allocator, for containers whose storage one module
// allocates and another frees.
#pragma once

#include <cstddef>

#include "platform/gsroot/gs_memory.h"

namespace GS {

template <typename T> struct SharedAllocator {
    using value_type = T;
    SharedAllocator() noexcept = default;
    template <typename U> SharedAllocator(const SharedAllocator<U>&) noexcept {}
    // Throws GS::OutOfMemoryException when no memory can be had.
    T* allocate(std::size_t n) { return static_cast<T*>(NewOperator(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) noexcept { DeleteOperator(p); }
    friend bool operator==(const SharedAllocator&, const SharedAllocator&) noexcept { return true; }
};

} // namespace GS
