/*
 * Records how the layers are shown and locked, and puts that back later. Capture first asks the
 * host for the current layer combination and walks the layers only when there is none; restore
 * picks the same branch by testing the remembered combination. Layers are reached as newly made
 * wrappers, so a change to one lasts only once it is stored through the database.
 */
#include "database/attributes/layer_state_saver.h"

#include <utility>

#include "platform/acapi/attribute_types.h"
#include "platform/acapi/request_selectors.h"

#include "host_calls/host_calls.h"

#include "database/attributes/archi_attribute.h"
#include "database/attributes/archi_layer.h"
#include "database/elements/archi_environment.h"
#include "database/library/archi_specification.h"

namespace Archi_frame {
namespace {

// Calls `visit` with every layer of the attribute database, each deleted before the next is made;
// false when there are no layers.
template <typename Visit> bool for_each_layer(Archi_specification& database, Visit visit) {
    if (!database.restrict_to_type(api_layer_attribute)) return false;
    for (std::unique_ptr<Archi_attribute> attribute(database.current_attribute()); attribute != nullptr;
         attribute.reset(database.current_attribute())) {
        // A wrapper of another class, possible when a different creator is registered for the
        // layer type, is passed over.
        if (auto* layer = dynamic_cast<Archi_layer*>(attribute.get())) visit(*layer);
        attribute.reset();
        // The walk's position is kept in the database, so a visitor must not start another walk on
        // it.
        if (!database.next()) break;
    }
    return true;
}

} // namespace

layer_state_saver::layer_state_saver() {
    capture();
}

layer_state_saver::layer_state_saver(bool restore) : restore_on_destruction(restore) {
    capture();
}

layer_state_saver::~layer_state_saver() {
    // The answer of restore is dropped here; work that must know whether everything went back
    // calls restore itself.
    if (restore_on_destruction) restore();
}

bool layer_state_saver::capture() {
    combination = 0;
    const bool asked = host_environment_request(api_environment::get_current_layer_combination, &combination,
                                                nullptr, nullptr) == NoError;
    if (asked && combination > 0) return true;
    // A refused request may have written the index all the same.
    combination = 0;
    Archi_specification* database = Archi_environment::current_specification();
    if (database == nullptr) return true;
    std::vector<saved_layer_state> layers;
    const bool walked = for_each_layer(*database, [&layers](const Archi_layer& layer) {
        layers.push_back({UInt16(layer.get_index()), UInt16(layer.flags())});
    });
    if (walked) saved = std::move(layers);
    return true;
}

bool layer_state_saver::restore() {
    if (combination > 0) {
        // The request gets a pointer to a copy, so the remembered index stays as captured whatever
        // the host writes there.
        Int16 index = combination;
        return host_environment_request(api_environment::change_layer_combination, &index, nullptr,
                                        nullptr) == NoError;
    }
    Archi_specification* database = Archi_environment::current_specification();
    if (database == nullptr) return true;
    bool all_stored = true;
    for (const saved_layer_state& entry : saved) {
        std::unique_ptr<Archi_attribute> layer = layer_at(entry.layer_index, api_layer_attribute);
        // The whole flags word is compared with the present one: a saved 2 (locked) against 0
        // after an unlock is put back, 2 against 2 is left alone.
        if (!layer || UInt16(layer->flags()) == entry.flags) continue;
        layer->set_flags(entry.flags);
        // The layers after a refused one are still put back.
        if (!layer->store(*database)) all_stored = false;
    }
    return all_stored;
}

std::unique_ptr<Archi_attribute> layer_state_saver::layer_at(UInt16 index, UInt32 type_code) {
    Archi_specification* database = Archi_environment::current_specification();
    if (database == nullptr) return nullptr;
    return std::unique_ptr<Archi_attribute>(database->attribute_at(Int16(index), type_code));
}

void layer_state_saver::show_and_unlock_all() {
    Archi_specification* database = Archi_environment::current_specification();
    if (database == nullptr) return;
    for_each_layer(*database, [database](Archi_layer& layer) {
        // Flags 3 are stored as 2 by show and then as 0 by unlock. If the first store is refused
        // the wrapper keeps the cleared bit, so the second store carries both changes.
        layer.show(*database);
        layer.unlock(*database);
    });
}

} // namespace Archi_frame
