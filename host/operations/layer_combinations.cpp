// The layer combination in use: 'GCLC' tells it, 'CCLC' makes another one current, which shows, hides,
// locks and unlocks the layers its states name as they say.
#include "platform/acapi/host_table.h"
#include "platform/acapi/records/attribute_record.h"

#include "host/host_state.h"

namespace host {

GSErrCode get_current_layer_combination(void* index, void*, void*) {
    if (index == nullptr) return APIERR_GENERAL;
    *static_cast<Int16*>(index) = state().project.current_layer_combination;
    return NoError;
}

// Refused for an index that names no layer combination.
GSErrCode change_layer_combination(void* index, void*, void*) {
    if (index == nullptr) return APIERR_GENERAL;
    project_model& project = state().project;
    const Int16 wanted = *static_cast<const Int16*>(index);
    if (project.find_attribute(api_layer_comb_attribute, wanted) == nullptr) return APIERR_GENERAL;
    constexpr Int16 state_bits = api_layer_hidden | api_layer_locked;
    auto states = project.layer_combination_states.find(wanted);
    if (states != project.layer_combination_states.end()) {
        for (const layer_state_model& layer_state : states->second) {
            attribute_model* layer = project.find_attribute(api_layer_attribute, layer_state.layer_index);
            if (layer != nullptr)
                layer->flags = Int16((layer->flags & ~state_bits) | (layer_state.flags & state_bits));
        }
    }
    project.current_layer_combination = wanted;
    return NoError;
}

} // namespace host
