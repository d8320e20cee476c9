// The interactive object placement 'OBJS', answered by the scripted user: the user clicks where the
// object goes, and may have chosen the layer it lands on.
#include <cstring>

#include "platform/acapi/host_table.h"
#include "platform/acapi/records/element_kind_records.h"
#include "platform/acapi/records/input_records.h"

#include "host/host_state.h"
#include "host/operations/elements.h"
#include "host/operations/library.h"
#include "host/project/parameter_model.h"

namespace host {

// The record serves as both input and output: variation and library index are read first, because
// fill_record later overwrites the element. Nothing is added to the project here; the placed
// object exists only in the record.
GSErrCode place_object(void* record, void*, void*) {
    if (record == nullptr) return APIERR_GENERAL;
    auto& placement = *static_cast<API_ObjectPlacement*>(record);
    const UInt32 variation = placement.element.header.variation;
    const library_part_model* part =
        library_part_at(api_kind_part<API_ObjectRecord>(placement.element).library_index);
    auto& user = state().input;
    user.prompts.emplace_back("Place the object");
    if (user.answers.empty() || user.answers.front().points.empty()) return APIERR_CANCEL;
    // Taken by value, since pop_front destroys the queued answer while its layer and point are
    // still needed.
    const input_answer answer = user.answers.front();
    user.answers.pop_front();
    // Checked only after the click, so an unknown library part still uses up one answer.
    if (part == nullptr) return APIERR_BADID;

    auto found = state().project.element_defaults.find(api_object_element);
    element_model placed;
    if (found != state().project.element_defaults.end()) placed = found->second;
    placed.type_code = api_object_element;
    placed.variation = variation;
    placed.index = 0;
    placed.guid = GS::Guid();
    placed.library_part_id = part->own_id;
    // Layer 0 means the user chose none, and the default's layer stays.
    if (answer.layer != 0) placed.layer_index = answer.layer;
    fill_record(placed, placement.element);

    // Must follow fill_record, which would otherwise overwrite the position. A first point of (3,
    // 4, 1.5) gives position (3, 4) and level 1.5.
    API_ObjectRecord object = api_kind_part<API_ObjectRecord>(placement.element);
    object.position = {answer.points[0][0], answer.points[0][1]};
    object.level = answer.points[0][2];
    std::memcpy(&placement.element, &object, sizeof object);

    placement.params = make_parameter_list(part->parameters);
    return NoError;
}

} // namespace host
