// The host's shared allocator and its memory-manager pointers and handles. Every module of the process
// allocates through this one library, so a block may be freed by a module other than the one that made it.
#pragma once

#include "platform/gsroot/gs_exception.h"
#include "platform/gsroot/gs_types.h"

namespace GS {

// Throws GS::OutOfMemoryException when no memory can be had (or a test asked for a failure).
void* NewOperator(std::size_t size);
void* NewArrayOperator(std::size_t size);
void DeleteOperator(void* p) noexcept;
void DeleteArrayOperator(void* p) noexcept;

// Test hook: the allocation after `countdown` successful ones fails (and every one after it until reset);
// a negative countdown turns failures off. Covers NewOperator, NewArrayOperator and the BM allocations.
void SetAllocationFailureCountdown(long countdown);

} // namespace GS

using GSPtr = char*;
using GSConstPtr = const char*;
using GSHandle = char**;
using GSConstHandle = const char* const*;

constexpr GSFlags ALLOCATE_CLEAR = 0x0001;

// Answers NoError; the memory manager keeps a nesting count of BMInit/BMExit pairs.
GSErrCode BMInit(void* callback, Int32 param);
void BMExit();
Int32 BMInitCount();

// Null when no memory can be had; never throws.
GSPtr BMAllocatePtr(GSSize size, GSFlags flags, GSSize reserved);
GSPtr BMReallocPtr(GSPtr p, GSSize size, GSFlags flags, GSSize reserved);
void BMKillPtr(GSPtr* p);
GSSize BMGetPtrSize(GSConstPtr p); // 0 for null

GSHandle BMAllocateHandle(GSSize size, GSFlags flags, GSSize reserved);
GSHandle BMReallocHandle(GSHandle h, GSSize size, GSFlags flags, GSSize reserved);
void BMKillHandle(GSHandle* h);
GSSize BMGetHandleSize(GSConstHandle h); // 0 for null
// Copies `src` into a new handle in *dst; an error code (and *dst null) when no memory can be had.
GSErrCode BMHandleToHandle(GSConstHandle src, GSHandle* dst);
// Live blocks (pointers and handles) made by the BM functions; tests use it to find leaks.
Int64 BMLiveBlockCount();

// Handle states of BMModifyHandleState: the stand-in never moves a locked block, so the state is only kept.
constexpr GSFlags BM_HANDLE_LOCK = 1;
constexpr GSFlags BM_HANDLE_UNLOCK = 3;
// Sets the handle's state, and gives the previous one in *oldState when that is not null; ErrParam for a
// null handle.
GSErrCode BMModifyHandleState(GSHandle h, GSFlags state, GSFlags* oldState);

// The C-style allocator of the base library (not counted by BMLiveBlockCount). Null when no memory can be
// had; GS_realloc then leaves the block as it was. GS_free accepts null.
void* GS_malloc(std::size_t size);
void* GS_realloc(void* p, std::size_t size);
void GS_free(void* p);
