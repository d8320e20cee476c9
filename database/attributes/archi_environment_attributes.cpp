/*
 * Builds an environment's attribute database and cache on first request and keeps them until
 * released. A failed allocation leaves the pointer null, so the next request tries again. After a
 * release, pointers handed out earlier must no longer be used.
 */
#include <new>

#include "database/elements/archi_environment.h"
#include "database/library/archi_spec_cache.h"
#include "database/library/archi_specification.h"

namespace Archi_frame {

Archi_specification* Archi_environment::specification() {
    if (specification_ == nullptr) specification_ = new (std::nothrow) Archi_specification(*this);
    return specification_;
}

Archi_spec_cache* Archi_environment::spec_cache() {
    if (spec_cache_ == nullptr) spec_cache_ = new (std::nothrow) Archi_spec_cache(*this);
    return spec_cache_;
}

void Archi_environment::release_attribute_database() {
    delete specification_;
    specification_ = nullptr;
}

void Archi_environment::release_attribute_cache() {
    delete spec_cache_;
    spec_cache_ = nullptr;
}

} // namespace Archi_frame
