// Host operations on the 3D model: the run of bodies of an element and the components of a body, one
// record at a time. A wall, slab or object that a test gave no bodies gets one box, made from its record
// every time its bodies are asked for, so that it follows the element's changes.
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kind_records.h"
#include "platform/acapi/records/model3d_records.h"

#include "host/host_state.h"
#include "host/operations/elements.h"
#include "host/operations/function_table.h"
#include "host/operations/wall_faces.h"

namespace host {
namespace {

project_model& project() {
    return state().project;
}

// A story the project does not have counts as level 0, so the body is then placed by the element's
// own level alone.
double story_level(Int16 index) {
    const story_model* story = project().find_story(index);
    return story != nullptr ? story->level : 0.0;
}

// Builds the complete API record from the element on every call and returns the part for its kind
// by value, so the boxes below see the element's current fields.
template <typename Kind> Kind kind_part_of(const element_model& element) {
    API_Element record{};
    fill_record(element, record);
    return api_kind_part<Kind>(record);
}

// The wall's body lies across its reference line from the reference-side face to the opposite face,
// as the wall's location code places them.
std::optional<body_model> wall_box(const element_model& element) {
    const auto wall = kind_part_of<API_WallRecord>(element);
    const double dx = wall.end.x - wall.start.x;
    const double dy = wall.end.y - wall.start.y;
    const double length = std::hypot(dx, dy);
    // A wall without length has no direction, and the normal below would divide by zero.
    if (length == 0.0) return std::nullopt;
    // The distance from the reference-side face to the reference line: half the thickness for a
    // centred wall, the wall's own offset otherwise.
    const double o = api_wall_line_centred(wall.location_code) ? wall.thickness / 2.0 : wall.offset;
    // The body's direction across the wall: the reference line's normal (uy, -ux), or its opposite.
    const double sign = api_wall_body_against_normal(wall.location_code) ? -1.0 : 1.0;
    // The unit normal of the reference line. A wall from (0, 0) to (4, 0) has dx = 4 and dy = 0,
    // which gives (0, -1), or (0, 1) when the sign is -1.
    const double nx = sign * dy / length;
    const double ny = sign * -dx / length;
    // Both faces as distances along that normal from the reference line, always one thickness
    // apart. Thickness 0.3 and offset 0.1 give a = -0.1 and b = 0.2; with the normal (0, -1) the
    // faces lie at y = 0.1 and y = -0.2.
    const double a = -o;
    const double b = wall.thickness - o;
    const std::vector<vector_model> outline = {{wall.start.x + nx * a, wall.start.y + ny * a, 0.0},
                                               {wall.end.x + nx * a, wall.end.y + ny * a, 0.0},
                                               {wall.end.x + nx * b, wall.end.y + ny * b, 0.0},
                                               {wall.start.x + nx * b, wall.start.y + ny * b, 0.0}};
    const double bottom = story_level(element.story_index) + wall.base_level;
    // The body with openings comes first, and the plain prism stands in only when there is none.
    // The faces are marked afterwards, so either body gets its marks.
    std::optional<body_model> body = wall_body_with_openings(element, bottom);
    if (!body) body = prism_body(outline, bottom, bottom + wall.height, 1);
    if (body) mark_wall_faces(element, *body);
    return body;
}

// The slab's first contour, from its top at the story's level down by its thickness.
std::optional<body_model> slab_box(const element_model& element) {
    const auto slab = kind_part_of<API_SlabRecord>(element);
    std::vector<API_Coord2D> coords;
    // Memo entry 0 holds the coordinates as raw bytes. They are copied into a typed vector, and
    // the division drops an incomplete coordinate at the end. Without the entry the outline stays
    // empty.
    if (auto it = element.memo.find(0); it != element.memo.end()) {
        coords.resize(it->second.size() / sizeof(API_Coord2D));
        std::memcpy(coords.data(), it->second.data(), coords.size() * sizeof(API_Coord2D));
    }
    // Until a contour end is found, every coordinate counts as part of the first contour.
    std::size_t end = coords.size();
    // Memo entry 1 holds Int32 contour ends, of which the second is the end of the first contour,
    // so at least two must be there. For a square with corners at 1 to 4 and the repeat at 5, the
    // ends 0 and 5 give end = 5, and the loop below takes 1 to 4.
    if (auto it = element.memo.find(1); it != element.memo.end() && it->second.size() >= 2 * sizeof(Int32)) {
        Int32 first_end = 0;
        std::memcpy(&first_end, it->second.data() + sizeof(Int32), sizeof first_end);
        // A negative end, or one beyond the coordinates, is ignored, which keeps the loop below
        // inside the vector.
        if (first_end >= 0 && std::size_t(first_end) < end) end = std::size_t(first_end);
    }
    // Coordinates count from 1; the contour's closing repeat of its first point is left out.
    std::vector<vector_model> outline;
    for (std::size_t k = 1; k < end; ++k)
        outline.push_back({coords[k].x, coords[k].y, 0.0});
    // Needed when no contour end was read: the square's end is then 6, the loop also takes the
    // repeat at 5, and it is removed here. The size test keeps a single point from being compared
    // with itself and dropped.
    if (outline.size() > 1 && outline.back().x == outline.front().x && outline.back().y == outline.front().y)
        outline.pop_back();
    const double top = story_level(element.story_index);
    return prism_body(outline, top - slab.thickness, top, 1);
}

// The object's footprint turned by its angle about its position; its record has no height, so the box
// is one unit high.
std::optional<body_model> object_box(const element_model& element) {
    const auto object = kind_part_of<API_ObjectRecord>(element);
    const double c = std::cos(object.angle);
    const double s = std::sin(object.angle);
    std::vector<vector_model> outline;
    // (u, v) runs round the footprint in the object's own axes, with its position as the origin,
    // and is turned before it is shifted. With an angle of 90 degrees and x_ratio 2, the corner
    // (2, 0) lands 2 above the position in y.
    for (auto [u, v] : {std::pair{0.0, 0.0},
                        {object.x_ratio, 0.0},
                        {object.x_ratio, object.y_ratio},
                        {0.0, object.y_ratio}})
        outline.push_back({object.position.x + u * c - v * s, object.position.y + u * s + v * c, 0.0});
    const double bottom = story_level(element.story_index) + object.level;
    return prism_body(outline, bottom, bottom + 1.0, 1);
}

// Empty for an element of another kind and for one whose box could not be made, such as a wall
// without length; the caller then records a run without bodies.
std::vector<body_model> automatic_bodies(const element_model& element) {
    std::optional<body_model> box;
    if (element.type_code == api_wall_element) box = wall_box(element);
    if (element.type_code == api_slab_element) box = slab_box(element);
    if (element.type_code == api_object_element) box = object_box(element);
    if (!box) return {};
    return {std::move(*box)};
}

// Overwrites the caller's whole record, including the head that held the request, so each record
// has to set its kind and index again. The assertion stops a record of another size from being
// copied over the caller's buffer.
template <typename Record> GSErrCode answer(void* component984, Record& record) {
    static_assert(sizeof record == api_3d_component_size);
    std::memcpy(component984, &record, sizeof record);
    return NoError;
}

// Entry `index` (from 1) of a table; null outside it.
template <typename Entry> const Entry* entry(const std::vector<Entry>& table, Int32 index) {
    // Index 0 has to be turned away here, since index - 1 would wrap round as an unsigned number.
    if (index < 1 || std::size_t(index) > table.size()) return nullptr;
    return &table[std::size_t(index) - 1];
}

// Besides answering, this selects the body that later requests for polygons, edges, vertices and
// the rest refer to.
GSErrCode body_component(Int32 index, void* component984) {
    model3d_model& model = project().model3d;
    const body_model* body = model.body(index);
    if (body == nullptr) return APIERR_BADINDEX;
    // Set only after the body was found, so a request with a bad index leaves the former selection
    // in force.
    model.current_body = index;
    API_BodyComponent record{};
    record.kind = api_3d_body;
    record.index = index;
    record.host_word = body->host_word;
    record.host_short_1 = body->host_short_1;
    record.host_short_2 = body->host_short_2;
    const vector_model corners[2] = {body->min_corner, body->max_corner};
    // The record keeps its corners as floats while the model has doubles, so they are narrowed one
    // by one and cannot be copied as a block.
    float* fields[2] = {record.min_corner, record.max_corner};
    for (int k = 0; k < 2; ++k) {
        fields[k][0] = float(corners[k].x);
        fields[k][1] = float(corners[k].y);
        fields[k][2] = float(corners[k].z);
    }
    record.polygon_count = body->record_polygon_count();
    std::memcpy(record.transformation, body->transformation.data(), sizeof record.transformation);
    return answer(component984, record);
}

// Shared by vertices and normals, which differ only in the table and the kind. The caller passes
// the result of entry straight in, so null here means an index outside the table.
GSErrCode vector_component(UInt32 kind, Int32 index, const vector_model* v, void* component984) {
    if (v == nullptr) return APIERR_BADINDEX;
    API_VectorComponent record{};
    record.kind = kind;
    record.index = index;
    record.x = v->x;
    record.y = v->y;
    record.z = v->z;
    return answer(component984, record);
}

} // namespace
} // namespace host

using namespace host;

// Answers with the first and last body index of an element, both included. The element is looked
// for in the current database only, so the same type and index can name another element after a
// change of database.
GSErrCode host_op_3d_get_element(API_AddonToken, UInt32 type_code, Int32 index, void* range8) {
    if (range8 == nullptr) return APIERR_GENERAL;
    database_model* database = current_database_model();
    const element_model* element = database ? database->find(type_code, index) : nullptr;
    if (element == nullptr) return APIERR_BADID;
    model3d_model& model = project().model3d;
    auto found = model.runs.find(element->guid);
    // An automatic run is made anew even when one is stored, as the element may have changed
    // since; a run not marked automatic is used as it stands.
    const body_run& run = found == model.runs.end() || found->second.automatic
                              ? model.set_bodies(element->guid, automatic_bodies(*element), true)
                              : found->second;
    // A run of one body at 5 gives 5 to 5. A run without bodies gives a last index one below the
    // first, such as 5 to 4, still with NoError, so a caller's loop from first to last does
    // nothing.
    API_BodyRange3D range{run.first, run.first + run.count - 1};
    std::memcpy(range8, &range, sizeof range);
    return NoError;
}

// The caller's record is both question and answer: its head names the kind and index wanted, and
// the answer is copied over it. On an error the record is left as the caller filled it.
GSErrCode host_op_3d_get_component(API_AddonToken, void* component984) {
    if (component984 == nullptr) return APIERR_GENERAL;
    API_Component3DHead head{};
    std::memcpy(&head, component984, sizeof head);
    // Bodies are answered before the current body is looked up, because this request is what
    // selects it.
    if (head.kind == api_3d_body) return body_component(head.index, component984);
    // The other kinds are numbered within the current body, so a body must have been asked for
    // first. It is found again by index on each call, and no pointer to it is kept between calls.
    const body_model* body = project().model3d.body(project().model3d.current_body);
    if (body == nullptr) return APIERR_BADINDEX;
    switch (api_3d_component_kind(head.kind)) {
    case api_3d_body:
        break;
    // The way from a face to its corners starts here: the polygon gives a first and last edge
    // reference, each reference gives an edge, and the edge gives two vertices, each fetched by a
    // request of its own.
    case api_3d_polygon: {
        const body_polygon_model* polygon = entry(body->polygons, head.index);
        if (polygon == nullptr) return APIERR_BADINDEX;
        API_PolygonComponent record{};
        record.kind = head.kind;
        record.index = head.index;
        record.host_word = polygon->host_word;
        record.material = polygon->material;
        record.normal = polygon->normal;
        record.first_edge_ref = polygon->first_edge_ref;
        record.last_edge_ref = polygon->last_edge_ref;
        return answer(component984, record);
    }
    case api_3d_edge_ref: {
        const Int32* edge = entry(body->edge_refs, head.index);
        if (edge == nullptr) return APIERR_BADINDEX;
        API_EdgeRefComponent record{};
        record.kind = head.kind;
        record.index = head.index;
        record.edge = *edge;
        return answer(component984, record);
    }
    case api_3d_edge: {
        const body_edge_model* edge = entry(body->edges, head.index);
        if (edge == nullptr) return APIERR_BADINDEX;
        API_EdgeComponent record{};
        record.kind = head.kind;
        record.index = head.index;
        record.host_word = edge->host_word;
        record.host_short = edge->host_short;
        record.vertex_1 = edge->vertex_1;
        record.vertex_2 = edge->vertex_2;
        return answer(component984, record);
    }
    case api_3d_vertex:
        return vector_component(head.kind, head.index, entry(body->vertices, head.index), component984);
    case api_3d_normal:
        return vector_component(head.kind, head.index, entry(body->normals, head.index), component984);
    case api_3d_material: {
        // The index counts within the body's own material table; the answer carries the attribute
        // index stored there.
        const UInt16* attribute = entry(body->materials, head.index);
        if (attribute == nullptr) return APIERR_BADINDEX;
        API_MaterialComponent record{};
        record.kind = head.kind;
        record.index = head.index;
        record.attribute_index = *attribute;
        return answer(component984, record);
    }
    }
    // For a kind not handled above, where a known kind with an index outside its table gives
    // APIERR_BADINDEX. Without a current body an unknown kind also gets APIERR_BADINDEX, since
    // that test comes first.
    return APIERR_GENERAL;
}
