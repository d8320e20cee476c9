// Host operations of undoable steps: the project keeps the steps the add-on opened, in order. One step
// is open at a time; a project that refuses steps answers APIERR_GENERAL to every opening.
#include "host/host_state.h"
#include "host/operations/function_table.h"

GSErrCode host_op_undo_open_step(API_AddonToken, const char* title) {
    auto& project = host::state().project;
    if (project.refuse_undo_steps) return APIERR_GENERAL;
    if (!project.undo_steps.empty() && !project.undo_steps.back().closed) return APIERR_GENERAL;
    project.undo_steps.push_back({title == nullptr ? std::string() : std::string(title), false});
    return NoError;
}

GSErrCode host_op_undo_close_step(API_AddonToken) {
    auto& steps = host::state().project.undo_steps;
    if (steps.empty() || steps.back().closed) return APIERR_GENERAL;
    steps.back().closed = true;
    return NoError;
}
