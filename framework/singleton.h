// The module's one object of a class: made in the host's allocator on first use, destroyed when the
// holder ends. A holder at namespace scope ends when the module is unloaded, so the object lives as
// long as the module; declared constinit, it is ready before any of the module's static set-up runs.
#pragma once

#include <new>

#include "platform/gsroot/gs_memory.h"

#include "framework/exceptions.h"

namespace Archi_frame {

template <typename T> class module_singleton {
public:
    // `failure` is the message of the Archi_exception raised when the object cannot be made.
    explicit constexpr module_singleton(const char* failure) noexcept : failure_(failure) {}
    ~module_singleton() { destroy(); }
    module_singleton(const module_singleton&) = delete;
    module_singleton& operator=(const module_singleton&) = delete;

    // The object, made on first use and then handed to `made` (its exceptions pass through, the
    // object stays). Out of memory raises GS::OutOfMemoryException; a constructor that raises makes
    // it raise Archi_exception with an empty caption and the failure text. Either way nothing is
    // kept, and the next call tries again.
    T* get(void (*made)(T&) = nullptr) {
        if (object_ != nullptr) return object_;
        void* memory = GS::NewOperator(sizeof(T));
        try {
            object_ = new (memory) T();
        } catch (...) {
            GS::DeleteOperator(memory);
            object_ = nullptr;
        }
        if (object_ == nullptr) throw Archi_exception("", failure_);
        if (made != nullptr) made(*object_);
        return object_;
    }

    // Null until the first get.
    T* existing() const noexcept { return object_; }

private:
    void destroy() noexcept {
        if (object_ == nullptr) return;
        object_->~T();
        GS::DeleteOperator(object_);
        object_ = nullptr;
    }

    T* object_ = nullptr;
    const char* failure_;
};

} // namespace Archi_frame
