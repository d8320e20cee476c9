/*
 * Builds the environment's library and definition cache on first request; if memory runs out the
 * accessor answers null and the next call tries again.
 */
#include <new>

#include "database/elements/archi_environment.h"
#include "database/library/archi_library.h"

namespace Archi_frame {

Archi_library* Archi_environment::library() {
    if (library_ == nullptr) library_ = new (std::nothrow) Archi_library(this);
    return library_;
}

Archi_lib_cache* Archi_environment::lib_cache() {
    if (lib_cache_ == nullptr) lib_cache_ = new (std::nothrow) Archi_lib_cache(this);
    return lib_cache_;
}

// Cleared pointers let a later call build both anew; definitions borrowed from the cache end here.
void Archi_environment::release_library() {
    delete library_;
    library_ = nullptr;
    delete lib_cache_;
    lib_cache_ = nullptr;
}

} // namespace Archi_frame
