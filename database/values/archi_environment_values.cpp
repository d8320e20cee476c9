#include <new>

#include "database/elements/archi_environment.h"
#include "database/values/value_node.h"
#include "database/values/value_request.h"
#include "database/values/value_store.h"

namespace Archi_frame {

Archi_value_store_ref Archi_environment::value_store() {
    Archi_value_store_owner* owner = value_store_owner_from_word(value_store_owner);
    if (store == nullptr && owner != nullptr) {
        store = new (std::nothrow) Archi_value_store(owner->version(), owner->is_persistent());
        // Loading reads only data of the owner's version; the owner hears of it only when it worked.
        if (store != nullptr && owner->is_persistent() && store->load()) owner->loaded(*store);
    }
    Archi_value_store_ref reference(store);
    if (store != nullptr && store->count() == 0 && owner != nullptr) owner->populate(reference, 0);
    value_store_loaded = true;
    return reference;
}

Int32 Archi_environment::query_value(Archi_value_request* request) {
    if (request == nullptr || !value_store_loaded) return -1;
    const Archi_value_store_ref reference = value_store();
    // Opened without an owner: there is no store to ask.
    if (!reference) return -1;
    if (const Archi_value_node* node = reference->find(request->path())) request->answer(*reference, *node);
    return 0;
}

void Archi_environment::release_value_store() {
    delete store;
    store = nullptr;
    value_store_loaded = false;
}

} // namespace Archi_frame
