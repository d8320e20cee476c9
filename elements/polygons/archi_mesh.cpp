/*
 * Builds, reads, changes and stores meshes, joining a record part with two memo mixins, one for
 * the outline and one for the level lines. For a stored mesh both come from one host memo on first
 * use, and it counts as loaded only when both were read. Setters write single fields of the record
 * part and mark the mesh modified. store and create have the memo made first, which also sets the
 * counts in part.levels from the lines written, and then pass it on.
 */
#include "elements/polygons/archi_mesh.h"

#include "platform/acapi/attribute_types.h"

#include "attributes/archi_attribute_kinds.h"
#include "attributes/archi_comp_wall.h"
#include "attributes/archi_material.h"

#include "elements/memo_pattern.h"
#include "elements/polygons/outline_measures.h"

namespace Archi_frame {

Archi_mesh::Archi_mesh() : Archi_kind_element(type, tool_defaults) {}

Archi_mesh::Archi_mesh(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_kind_element(record, database, selection) {}

// Archi_memo, a virtual base, is set up here alone: the Archi_memo(other) in Archi_mesh_memo's
// copy constructor is skipped for a mesh, so the loaded flag is not copied.
Archi_mesh::Archi_mesh(const Archi_mesh& other)
    : Archi_memo(), Archi_kind_element(other), Archi_polygon_memo(other), Archi_mesh_memo(other) {}

Archi_mesh::~Archi_mesh() = default;

Archi_element* Archi_mesh::new_from_record(const API_Element& record, Archi_drawing* database,
                                           const API_Neig* selection) {
    return new Archi_mesh(record, database, selection);
}

Archi_mesh* Archi_mesh::cast(Archi_element* element) {
    return dynamic_cast<Archi_mesh*>(element);
}

bool Archi_mesh::store(const API_Element* change_record, API_ElementMemo* memo) {
    // Tested before the memo is made, so that a mesh without a database costs no host read.
    if (get_database() == nullptr) return false;
    const memo_pattern::store_memo send(*this, *this, memo);
    return send && store_part(change_record, send.get());
}

bool Archi_mesh::create(Archi_drawing* database) {
    const memo_pattern::store_memo send(*this, *this, nullptr);
    return send && create_part(send.get(), database);
}

bool Archi_mesh::load() {
    if (!load_part()) return false;
    loaded = false;
    return true;
}

Archi_attribute* Archi_mesh::fill(Int32) {
    // A mesh's fill field names a fill type even when negative.
    return cached_attribute(part.fill, api_fill_type_attribute);
}

Int32 Archi_mesh::fill_index(Int32) {
    return part.fill;
}

bool Archi_mesh::collect_polygons(Archi_poly_collection& collection) {
    collect_outline(*this, collection);
    return true;
}

bool Archi_mesh::length(double& out) {
    return outline_length(*this, out);
}

bool Archi_mesh::width(double& out) {
    return outline_width(*this, out);
}

bool Archi_mesh::centre(Archi_point& out) {
    return outline_centre(*this, out);
}

std::string Archi_mesh::record_text() {
    return record_text_of(part.record_text);
}

void Archi_mesh::set_record_text(const std::string& text) {
    put_record_text(part.record_text, text);
    mark_modified();
}

void Archi_mesh::set_material_1(const Archi_material& material) {
    set_field(part.material_1, material);
}
void Archi_mesh::set_material_2(const Archi_material& material) {
    set_field(part.material_2, material);
}
void Archi_mesh::set_material_3(const Archi_material& material) {
    set_field(part.material_3, material);
}
void Archi_mesh::set_fill(const Archi_fill_type& fill) {
    set_field(part.fill, fill);
}
void Archi_mesh::set_fill(const Archi_comp_wall& composite) {
    set_field(part.fill, composite);
}
void Archi_mesh::set_line_type(const Archi_line_type& line_type) {
    set_field(part.line_type, line_type);
}
void Archi_mesh::set_pen_1(const Archi_pen& pen) {
    set_field(part.pen_1, pen);
}
void Archi_mesh::set_pen_2(const Archi_pen& pen) {
    set_field(part.pen_2, pen);
}
void Archi_mesh::set_pen_3(const Archi_pen& pen) {
    set_field(part.pen_3, pen);
}
void Archi_mesh::set_pen_4(const Archi_pen& pen) {
    set_field(part.pen_4, pen);
}
void Archi_mesh::set_pen_5(const Archi_pen& pen) {
    set_field(part.pen_5, pen);
}

void Archi_mesh::set_field(Int16& field, const Archi_attribute& attribute) {
    field = field_value(attribute);
    mark_modified();
}

bool Archi_mesh::load_memo() {
    // has_level_data is true for an empty list, so a new mesh without lines counts as loaded even
    // when it has no outline either.
    return memo_pattern::load(*this, *this, has_level_data());
}

bool Archi_mesh::init_memo() {
    // Skips the flag test load_memo makes: a stored mesh reads its host memo even when already
    // loaded.
    return memo_pattern::init(*this, *this, has_level_data());
}

bool Archi_mesh::reload_memo() {
    return memo_pattern::reload(*this, *this, [this](const API_ElementMemo& memo) {
        // Levels come first and the && stops at their failure: the outline is then left as it was
        // and the mesh stays unloaded.
        return read_levels(part.levels, memo) &&
               read_mesh_polygon(part.levels.coordinate_count, part.polygon, memo);
    });
}

bool Archi_mesh::write_memo(API_ElementMemo& memo) {
    return memo_pattern::write(*this, memo, [this](API_ElementMemo& out) {
        // If the outline fails after the levels were written, the pattern returns false and its
        // holder disposes the level handles.
        return write_levels(part.levels, out) && write_polygon(part.polygon, out, true, true);
    });
}

} // namespace Archi_frame
