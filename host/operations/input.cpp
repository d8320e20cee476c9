// Interactive input requests, answered by the scripted user.
#include "host/operations/input.h"

#include <cstring>

#include "platform/acapi/host_table.h"
#include "platform/acapi/records/input_records.h"
#include "platform/gsroot/gs_memory.h"

#include "host/host_state.h"

namespace host {
namespace {

// The next answer, with at least `points` points; false (input cancelled) when there is none.
bool next_answer(const char* prompt, std::size_t points, input_answer& out) {
    auto& user = state().input;
    // The prompt is logged before the answer is chosen, so cancelled requests appear in the log
    // too. At most 256 bytes are read, even if no terminator is found.
    user.prompts.emplace_back(prompt, strnlen(prompt, 256));
    // An answer with too few points is not consumed; it stays at the front for the next request.
    if (user.answers.empty() || user.answers.front().points.size() < points) return false;
    out = user.answers.front();
    user.answers.pop_front();
    return true;
}

API_Coord3 coord(const std::array<double, 3>& p) {
    return {p[0], p[1], p[2]};
}

} // namespace

GSErrCode point_input(void* record, void*, void*) {
    if (record == nullptr) return APIERR_GENERAL;
    auto* input = static_cast<API_PointInput*>(record);
    input_answer answer;
    // Asking for at least one point is what makes reading points[0] below valid.
    if (!next_answer(input->prompt, 1, answer)) return APIERR_CANCEL;
    input->point = coord(answer.points[0]);
    return NoError;
}

GSErrCode line_input(void* record, void*, void*) {
    if (record == nullptr) return APIERR_GENERAL;
    auto* input = static_cast<API_LineInput*>(record);
    input_answer answer;
    if (!next_answer(input->prompt, 1, answer)) return APIERR_CANCEL;
    input->end = coord(answer.points[0]);
    return NoError;
}

GSErrCode arc_input(void* record, void*, void*) {
    if (record == nullptr) return APIERR_GENERAL;
    auto* input = static_cast<API_ArcInput*>(record);
    input_answer answer;
    if (!next_answer(input->prompt, 1, answer)) return APIERR_CANCEL;
    input->end = coord(answer.points[0]);
    input->direction = answer.clockwise ? 1 : 0;
    return NoError;
}

GSErrCode polygon_input(void* record, void*, void*) {
    if (record == nullptr) return APIERR_GENERAL;
    auto* input = static_cast<API_PolygonInput*>(record);
    input_answer answer;
    // With a minimum of 0 points, an answer without clicks is accepted and yields entry 0 alone.
    if (!next_answer(input->prompt, 0, answer)) return APIERR_CANCEL;
    // Entry 0 is the host's own; the clicked vertices follow it.
    const std::size_t count = answer.points.size() + 1;
    // An entry is two doubles, 16 bytes, and the height is dropped. Three clicks give a count of 4
    // and 64 bytes; the clearing flag leaves entry 0 zero, since the loop starts at 1.
    GSHandle vertices = BMAllocateHandle(GSSize(count * 16), ALLOCATE_CLEAR, 0);
    if (vertices == nullptr) return APIERR_GENERAL;
    for (std::size_t i = 1; i < count; ++i) {
        double xy[2] = {answer.points[i - 1][0], answer.points[i - 1][1]};
        std::memcpy(*vertices + i * 16, xy, 16);
    }
    // The handle goes to the caller with the record; the count includes entry 0.
    input->vertices = vertices;
    input->vertex_count = Int32(count);
    return NoError;
}

} // namespace host
