// Interactive placement of a new object: the user places it with the host's object input; the layer it
// would land on is checked, and the user may show or unlock it, choose another layer, or cancel.
#include <cstring>

#include "platform/acapi/attribute_types.h"
#include "platform/acapi/host_table.h"
#include "platform/acapi/records/attribute_record.h"
#include "platform/acapi/records/input_records.h"
#include "platform/acapi/request_selectors.h"

#include "host_calls/host_calls.h"

#include "dialog_base/notify.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"
#include "database/library/archi_object.h"

namespace Archi_frame {

namespace {

// One row for each layer problem that ask_layer_choice can put to the user. The reason is a
// sentence fragment that must read on into the fixed text about selecting another layer.
struct layer_question {
    Int32 code;
    const char* reason;
    const char* third_button;
};

// Two blanks after each full stop, as the host's own messages have them.
const layer_question layer_questions[] = {
    {0, "missing.  Please", ""},
    {1, "hidden.  Please show it or", "Show Layer"},
    {2, "locked.  Please unlock it or", "Unlock Layer"},
    {4, "not in the current workspace.  Please", ""},
};

// The length is bounded by the array, so a name that fills it without a terminator is not read
// past its end.
std::string layer_name_of(const API_Attribute& layer) {
    return std::string(layer.header.name, strnlen(layer.header.name, sizeof layer.header.name));
}

} // namespace

bool Archi_object::ask_layer_choice(GSErrCode& error, Int32 code, const std::string& layer_name) {
    // A code that is in no row keeps this first one and is reported as a missing layer.
    const layer_question* question = &layer_questions[0];
    for (const layer_question& q : layer_questions)
        if (q.code == code) question = &q;
    // Code 2 with a layer called Walls reads: The Layer named "Walls" is locked.  Please unlock it
    // or select another layer for this tool.
    const std::string text = "The Layer named \"" + layer_name + "\" is " + question->reason +
                             " select another layer for this tool.";
    Archi_message message("Information");
    const Int32 button = message.ask(Archi_notify::layer_question_kind, "Editing...", text, "Choose Layer",
                                     "Cancel", question->third_button);
    // Buttons 1 and 3 leave the error as it came in. The placement loop relies on this: no error
    // and no decision means that the user places the object again.
    if (button == 1) return false;
    if (button == 3) return true;
    error = APIERR_CANCEL;
    return false;
}

// The memo is overwritten without being disposed, so it must own nothing on entry. The type code
// has to be set before the call, since it tells the host which tool's defaults are wanted.
bool Archi_object::save_tool_defaults(API_Element& record, API_ElementMemo& memo) {
    record = API_Element{};
    memo = API_ElementMemo{};
    record.header.type_code = api_object_element;
    return host_element_get_defaults(&record, &memo) == NoError;
}

void Archi_object::restore_tool_defaults(API_Element& record, API_ElementMemo& memo) {
    const API_Element mask = api_full_element_mask();
    host_element_change_defaults(&record, &memo, &mask);
}

object_defaults_keeper::object_defaults_keeper() {
    saved = Archi_object::save_tool_defaults(record, *memo);
}

// The memo is disposed after, by its owner.
object_defaults_keeper::~object_defaults_keeper() {
    // After a failed save the record holds no real defaults, and writing it back would overwrite
    // the tool's settings.
    if (saved) Archi_object::restore_tool_defaults(record, *memo);
}

std::unique_ptr<Archi_object> Archi_object::place_interactively(std::unique_ptr<Archi_object>& template_slot,
                                                                bool /*use_unique_id*/,
                                                                bool keep_tool_defaults, UInt32 variation,
                                                                bool check_layer) {
    if (!template_slot) return nullptr;
    auto placement = std::make_unique<API_ObjectPlacement>();
    // The zeroed parameter handle is what the null tests in the loop and at the end depend on
    // before the first placement.
    std::memset(placement.get(), 0, sizeof *placement);
    placement->element.header.type_code = api_object_element;
    placement->element.header.variation = variation;

    // The tool's own defaults come back once the user has placed the object.
    std::unique_ptr<object_defaults_keeper> keeper;
    if (keep_tool_defaults) keeper = std::make_unique<object_defaults_keeper>();

    // This overwrites the object tool's defaults with the template, so the keeper must already
    // have saved them. Without a keeper the template's settings remain in the tool.
    template_slot->set_as_tool_default(Archi_environment::current_plan(plan_scan::scan));
    API_ObjectRecord object = api_kind_part<API_ObjectRecord>(placement->element);
    object.library_index = *template_slot->library_index_field();
    // The object part was copied out, given the template's part and is now put back over the front
    // of the element, so the values set there before are kept.
    std::memcpy(&placement->element, &object, sizeof object);

    GSErrCode answer = NoError;
    bool decided = false;
    while (!decided && answer == NoError) {
        // A placement asked again gets new parameters; those of the one before are ours to release.
        if (placement->params != nullptr) host_dispose_parameter_list(&placement->params);
        answer = host_interface_request(api_interface::place_object, placement.get(), nullptr, nullptr);
        // When the layer is not to be checked, the first placement the host accepts is final.
        if (answer != NoError || !check_layer) break;
        API_Attribute layer{};
        layer.header.type_code = api_layer_attribute;
        layer.header.index = placement->element.header.layer_index;
        answer = host_attribute_get(&layer);
        if (answer != NoError) {
            ask_layer_choice(answer, 0, layer_name_of(layer));
            break;
        }
        const Int16 flags = layer.header.flags;
        if (flags & api_layer_not_in_workspace) {
            // This flag is tested first, so it hides a lock on the same layer. Choosing another
            // layer goes round the loop again; cancelling sets the answer and ends it.
            ask_layer_choice(answer, 4, layer_name_of(layer));
        } else if (flags & (api_layer_locked | api_layer_hidden)) {
            const Int32 code = (flags & api_layer_locked) ? 2 : 1;
            if (ask_layer_choice(answer, code, layer_name_of(layer))) {
                // Clears the flags together, so a layer both locked and hidden, which is asked
                // about as locked, is also shown after one yes.
                layer.header.flags = 0;
                answer = host_attribute_modify(&layer, nullptr);
                // Ends the loop even when the host refused the change; the answer then holds the
                // error and nothing is placed.
                decided = true;
            }
        } else {
            decided = true;
        }
    }

    std::unique_ptr<Archi_object> placed;
    if (answer == NoError) {
        // The part is read from what the user placed, not from the template.
        const Int32 library_index = api_kind_part<API_ObjectRecord>(placement->element).library_index;
        std::unique_ptr<Archi_lib_part> made = create_by_index(library_index, 0);
        // Ownership is released only after the type check; a part of another kind stays with its
        // owner and is deleted, and the result is null.
        if (cast(made.get()) != nullptr) {
            placed.reset(static_cast<Archi_object*>(made.release()));
            placed->set_record(api_kind_part<API_ObjectRecord>(placement->element));
            // Has to run before the parameter list is disposed below.
            placed->load_parameters_from_handle(GSHandle(placement->params));
            placed->put_layer_index(placement->element.header.layer_index);
            // The slot gets its own copy, so the caller's object and the template can be changed
            // or deleted independently. On failure the old template stays.
            template_slot = std::make_unique<Archi_object>(*placed);
        }
    }
    // Reached after a cancel or host error as well, so the last placement's parameters are
    // released either way.
    if (placement->params != nullptr) host_dispose_parameter_list(&placement->params);
    return placed;
}

} // namespace Archi_frame
