/*
 * Serves memory from malloc in three forms: plain blocks, pointers whose size sits in a header
 * just before the data, and handles, which point into a small block holding the data pointer, size
 * and state. Requests pass through rawAllocate or rawReallocate, which first ask the shared
 * failure countdown whether they may succeed. The BM make and kill functions also keep a shared
 * count of live blocks. A BM pointer or handle must go back through its own kill function, because
 * a plain free would miss the header or leave the data behind.
 */
#include "platform/gsroot/gs_memory.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Negative means no forced failures; otherwise it is the number of requests that may still
// succeed.
std::atomic<long> failureCountdown{-1};
std::atomic<Int64> liveBlocks{0};
std::atomic<Int32> initCount{0};

// The test hook: answers false once the countdown has run out.
bool takeAllocation() {
    long c = failureCountdown.load(std::memory_order_relaxed);
    for (;;) {
        if (c < 0) return true;
        if (c == 0) return false;
        // A failed exchange reloads `c`, so the loop judges the new value. From a countdown of 2,
        // two requests succeed and leave 0, and the third is refused.
        if (failureCountdown.compare_exchange_weak(c, c - 1, std::memory_order_relaxed)) return true;
    }
}

// A BM pointer is preceded by its size; the header keeps the data at malloc's alignment.
struct alignas(std::max_align_t) PtrHeader {
    GSSize size;
};

// A handle points at `master`, the first member, so the block is found from the handle itself and the
// handle value survives a reallocation of the data.
struct HandleBlock {
    char* master;
    GSSize size;
    GSFlags state;
};
static_assert(offsetof(HandleBlock, master) == 0);

// Leaves room for the header, so adding its size to a valid request cannot overflow.
constexpr GSSize maxBlockSize = GSSize(PTRDIFF_MAX) - GSSize(sizeof(PtrHeader));

bool validSize(GSSize size) {
    return size >= 0 && size <= maxBlockSize;
}

PtrHeader* headerOf(GSConstPtr p) {
    return reinterpret_cast<PtrHeader*>(const_cast<char*>(p)) - 1;
}

char* dataOf(PtrHeader* h) {
    return reinterpret_cast<char*>(h + 1);
}

HandleBlock* blockOf(GSConstHandle h) {
    return reinterpret_cast<HandleBlock*>(const_cast<char**>(h));
}

void* rawAllocate(std::size_t size) {
    if (!takeAllocation()) return nullptr;
    // malloc(0) may answer null, which callers would take for exhausted memory, so one byte is
    // asked for instead.
    return std::malloc(size == 0 ? 1 : size);
}

void* rawReallocate(void* p, std::size_t size) {
    if (!takeAllocation()) return nullptr;
    // A realloc to size 0 may free the block; one byte keeps it alive. On a null answer the old
    // block still belongs to the caller.
    return std::realloc(p, size == 0 ? 1 : size);
}

} // namespace

namespace GS {

void* NewOperator(std::size_t size) {
    void* p = rawAllocate(size);
    if (p == nullptr) throw OutOfMemoryException();
    return p;
}

void* NewArrayOperator(std::size_t size) {
    return NewOperator(size);
}

void DeleteOperator(void* p) noexcept {
    std::free(p);
}

void DeleteArrayOperator(void* p) noexcept {
    std::free(p);
}

void SetAllocationFailureCountdown(long countdown) {
    failureCountdown.store(countdown < 0 ? -1 : countdown, std::memory_order_relaxed);
}

} // namespace GS

GSErrCode BMInit(void*, Int32) {
    initCount.fetch_add(1);
    return NoError;
}

void BMExit() {
    Int32 c = initCount.load();
    // Counts down only from a positive value, so a surplus BMExit leaves the count at 0.
    while (c > 0 && !initCount.compare_exchange_weak(c, c - 1)) {
    }
}

Int32 BMInitCount() {
    return initCount.load();
}

GSPtr BMAllocatePtr(GSSize size, GSFlags flags, GSSize) {
    if (!validSize(size)) return nullptr;
    auto* h = static_cast<PtrHeader*>(rawAllocate(sizeof(PtrHeader) + std::size_t(size)));
    if (h == nullptr) return nullptr;
    h->size = size;
    if (flags & ALLOCATE_CLEAR) std::memset(dataOf(h), 0, std::size_t(size));
    liveBlocks.fetch_add(1);
    return dataOf(h);
}

GSPtr BMReallocPtr(GSPtr p, GSSize size, GSFlags flags, GSSize reserved) {
    if (p == nullptr) return BMAllocatePtr(size, flags, reserved);
    if (!validSize(size)) return nullptr;
    // Read before the reallocation, which may free the old header.
    const GSSize oldSize = headerOf(p)->size;
    auto* h = static_cast<PtrHeader*>(rawReallocate(headerOf(p), sizeof(PtrHeader) + std::size_t(size)));
    if (h == nullptr) return nullptr;
    h->size = size;
    // Only the new tail is cleared: growing from 10 to 16 bytes zeroes bytes 10 to 15.
    if ((flags & ALLOCATE_CLEAR) && size > oldSize)
        std::memset(dataOf(h) + oldSize, 0, std::size_t(size - oldSize));
    return dataOf(h);
}

void BMKillPtr(GSPtr* p) {
    if (p == nullptr || *p == nullptr) return;
    std::free(headerOf(*p));
    liveBlocks.fetch_sub(1);
    *p = nullptr;
}

GSSize BMGetPtrSize(GSConstPtr p) {
    return p == nullptr ? 0 : headerOf(p)->size;
}

GSHandle BMAllocateHandle(GSSize size, GSFlags flags, GSSize) {
    if (!validSize(size)) return nullptr;
    auto* block = static_cast<HandleBlock*>(rawAllocate(sizeof(HandleBlock)));
    if (block == nullptr) return nullptr;
    // A handle takes two allocations, so a countdown of 1 lets the block through and fails here;
    // the block is then given back.
    auto* data = static_cast<char*>(rawAllocate(std::size_t(size)));
    if (data == nullptr) {
        std::free(block);
        return nullptr;
    }
    if (flags & ALLOCATE_CLEAR) std::memset(data, 0, std::size_t(size));
    block->master = data;
    block->size = size;
    block->state = 0;
    liveBlocks.fetch_add(1);
    return &block->master;
}

GSHandle BMReallocHandle(GSHandle h, GSSize size, GSFlags flags, GSSize reserved) {
    if (h == nullptr) return BMAllocateHandle(size, flags, reserved);
    if (!validSize(size)) return nullptr;
    HandleBlock* block = blockOf(h);
    // Only the data may move. On failure the block keeps its old data and size, and `h` stays
    // usable.
    auto* data = static_cast<char*>(rawReallocate(block->master, std::size_t(size)));
    if (data == nullptr) return nullptr;
    if ((flags & ALLOCATE_CLEAR) && size > block->size)
        std::memset(data + block->size, 0, std::size_t(size - block->size));
    block->master = data;
    block->size = size;
    return h;
}

void BMKillHandle(GSHandle* h) {
    if (h == nullptr || *h == nullptr) return;
    HandleBlock* block = blockOf(*h);
    // The data goes first, since its address is kept in the block.
    std::free(block->master);
    std::free(block);
    liveBlocks.fetch_sub(1);
    *h = nullptr;
}

GSSize BMGetHandleSize(GSConstHandle h) {
    return h == nullptr ? 0 : blockOf(h)->size;
}

GSErrCode BMHandleToHandle(GSConstHandle src, GSHandle* dst) {
    if (dst == nullptr) return ErrParam;
    *dst = nullptr;
    if (src == nullptr) return ErrParam;
    const GSSize size = BMGetHandleSize(src);
    // The copy gets the size and bytes but not the state, which starts at 0.
    GSHandle copy = BMAllocateHandle(size, 0, 0);
    if (copy == nullptr) return ErrMemoryFull;
    if (size > 0) std::memcpy(*copy, *src, std::size_t(size));
    *dst = copy;
    return NoError;
}

Int64 BMLiveBlockCount() {
    return liveBlocks.load();
}

GSErrCode BMModifyHandleState(GSHandle h, GSFlags state, GSFlags* oldState) {
    if (h == nullptr) return ErrParam;
    HandleBlock* block = blockOf(h);
    if (oldState != nullptr) *oldState = block->state;
    block->state = state;
    return NoError;
}

void* GS_malloc(std::size_t size) {
    // Obeys the failure countdown, but leaves liveBlocks alone.
    return rawAllocate(size);
}

void* GS_realloc(void* p, std::size_t size) {
    return rawReallocate(p, size);
}

void GS_free(void* p) {
    std::free(p);
}
