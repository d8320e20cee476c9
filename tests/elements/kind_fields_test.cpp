// The attribute fields and record texts of roofs, meshes, hatches, columns and beams, from one table of
// cases per kind: each field is found by the uses slot of its attribute type only, every field of a
// type is written by the replace slot, and the record text is cut at its field.
#include <cstring>
#include <memory>
#include <vector>

#include "platform/acapi/attribute_types.h"

#include "attributes/archi_attribute_kinds.h"

#include "elements/polygons/archi_hatch.h"
#include "elements/polygons/archi_mesh.h"
#include "elements/polygons/archi_roof.h"
#include "elements/walls/archi_column.h"

#include "tests/elements/element_fixture.h"

using namespace Archi_frame;
using namespace element_fixture;

namespace {

// Each kind's element has a GUID of its own: the host finds an element by its GUID alone.
constexpr UInt32 fielded(UInt32 type) {
    return 100 + type;
}

// Copies the kind's own record out, so that fields can be checked by byte offset. The cast is
// unchecked: the element must really be a Kind, which the table ensures by naming type and
// function in the same row. The result is a snapshot and does not follow later changes.
template <typename Kind> std::vector<UInt8> part_bytes(Archi_element& element) {
    const auto& part = static_cast<Kind&>(element).kind_part();
    std::vector<UInt8> bytes(sizeof part);
    std::memcpy(bytes.data(), &part, sizeof part);
    return bytes;
}

// The numbers are byte offsets into the record that bytes() returns, grouped by the attribute type
// they hold. composite_fill tells whether a negative value in a fill field stands for a composite.
struct kind_case {
    const char* caption;
    UInt32 type;
    std::vector<UInt8> (*bytes)(Archi_element&);
    std::vector<std::size_t> pens, materials, line_types, fills;
    bool composite_fill;
    std::size_t record_text;
};

const kind_case kinds[] = {
    {"roof",
     api_roof_element,
     &part_bytes<Archi_roof>,
     {104, 110, 112, 114},
     {118, 120, 122},
     {106},
     {108},
     true,
     152},
    {"mesh",
     api_mesh_element,
     &part_bytes<Archi_mesh>,
     {104, 106, 112, 114, 116},
     {118, 120, 122},
     {108},
     {110},
     true,
     152},
    {"hatch", api_hatch_element, &part_bytes<Archi_hatch>, {104, 106, 108, 144}, {}, {112}, {110}, true, 120},
    {"column",
     api_column_element,
     &part_bytes<Archi_column>,
     {104, 108, 110, 112, 116, 118},
     {124},
     {122},
     {106, 114},
     true,
     184},
    // Pen 2 (108) takes part, so that replacing a pen never leaves a beam drawing with the old one.
    {"beam",
     api_beam_element,
     &part_bytes<Archi_beam>,
     {104, 108, 112, 114, 116},
     {126, 122, 128, 120, 124},
     {106, 110, 130},
     {118},
     false,
     224},
};

// Goes through memcpy because the bytes have no Int16 type of their own. Two bytes must lie within
// the vector from the offset on.
Int16 field_at(const std::vector<UInt8>& bytes, std::size_t offset) {
    Int16 value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

class kind_fields_test : public element_test {
protected:
    // A stored element of the kind whose record holds `value` at `offset` (0 for none) and zero
    // elsewhere, as the registry wraps it.
    std::unique_ptr<Archi_element> element_with(const kind_case& kind, std::size_t offset, Int16 value) {
        // Every call adds the kind's element under the same GUID, so the one from the call before
        // has to go first, or the lookup could find the old record.
        floor_plan().elements.erase(kind.type);
        host::element_model e = element(kind.type, fielded(kind.type));
        e.kind_record.assign(kind.record_text + 16, 0);
        if (offset != 0) host::put_field(e, offset, value);
        floor_plan().add(e);
        // The lookup returns a raw pointer, which is owned from here on.
        return std::unique_ptr<Archi_element>(
            plan().element_by_guid(fixture::fixture_guid(fielded(kind.type)), kind.type));
    }
};

// Points to one of the offset lists in kind_case, so a single loop can walk pens, materials, line
// types and fills. In kind.*af.fields the member access af.fields binds first.
struct attribute_field {
    UInt32 attribute_type;
    const std::vector<std::size_t> kind_case::*fields;
};
const attribute_field attribute_fields[] = {
    {api_pen_attribute, &kind_case::pens},
    {api_material_attribute, &kind_case::materials},
    {api_line_type_attribute, &kind_case::line_types},
    {api_fill_type_attribute, &kind_case::fills},
};

// One field at a time holds 2. For the column's fill at 106, fill type 2 is in use but pen,
// material and line type 2 are not. Replacing with fill type 1 then writes 106 and also 114, which
// held 0: the replacement does not ask what a field held before.
TEST_F(kind_fields_test, each_field_is_used_by_its_attribute_type_alone_and_replaced_with_its_fellows) {
    for (const kind_case& kind : kinds) {
        for (const attribute_field& af : attribute_fields) {
            for (std::size_t offset : kind.*af.fields) {
                SCOPED_TRACE(std::string(kind.caption) + " field " + std::to_string(offset));
                auto e = element_with(kind, offset, 2);
                ASSERT_NE(e, nullptr);
                // The same index 2 is tried in each type, so the type alone decides the answer.
                for (const attribute_field& other : attribute_fields) {
                    const Archi_attribute* two = cached_attribute(2, other.attribute_type);
                    ASSERT_NE(two, nullptr);
                    EXPECT_EQ(e->uses_attribute(two), other.attribute_type == af.attribute_type)
                        << "attribute type " << other.attribute_type;
                }
                EXPECT_FALSE(e->uses_attribute(cached_attribute(1, af.attribute_type)));
                e->replace_attribute(cached_attribute(1, af.attribute_type));
                EXPECT_TRUE(e->is_modified());
                const std::vector<UInt8> bytes = kind.bytes(*e);
                for (std::size_t written : kind.*af.fields)
                    EXPECT_EQ(field_at(bytes, written), 1) << "field " << written << " replaced";
                // Asked again after the replacement, the element must report the new index and no
                // longer the old one.
                EXPECT_TRUE(e->uses_attribute(cached_attribute(1, af.attribute_type)));
                EXPECT_FALSE(e->uses_attribute(cached_attribute(2, af.attribute_type)));
            }
        }
    }
}

TEST_F(kind_fields_test, a_composite_is_found_in_a_fill_field_by_its_negated_index) {
    const Archi_attribute* composite = cached_attribute(3, api_composite_attribute);
    Archi_fill_type fill_3;
    fill_3.set_index(3);
    for (const kind_case& kind : kinds) {
        for (std::size_t offset : kind.fills) {
            SCOPED_TRACE(std::string(kind.caption) + " field " + std::to_string(offset));
            auto e = element_with(kind, offset, -3);
            // The field holds -3. Roof, mesh, hatch and column take that as composite 3; the beam
            // does not, and for no kind is it fill type 3.
            EXPECT_EQ(e->uses_attribute(composite), kind.composite_fill);
            EXPECT_FALSE(e->uses_attribute(&fill_3)) << "a negative field is no fill type";
            // For the beam a composite has no field to go to, so the replacement is not tried.
            if (!kind.composite_fill) continue;
            e->replace_attribute(cached_attribute(2, api_composite_attribute));
            // Composite 2 is written negated, as -2, and into both fill fields of the column,
            // though just one held -3.
            for (std::size_t written : kind.fills)
                EXPECT_EQ(field_at(kind.bytes(*e), written), -2);
        }
    }
}

TEST_F(kind_fields_test, record_texts_keep_fifteen_characters_in_their_field) {
    for (const kind_case& kind : kinds) {
        SCOPED_TRACE(kind.caption);
        auto e = element_with(kind, 0, 0);
        // Twenty characters are cut to fifteen and followed by a zero byte, so the text takes up
        // sixteen bytes of the record.
        e->set_record_text("twenty characters!!!");
        EXPECT_EQ(e->record_text(), "twenty characte");
        EXPECT_TRUE(e->is_modified());
        const std::vector<UInt8> bytes = kind.bytes(*e);
        EXPECT_EQ(std::memcmp(bytes.data() + kind.record_text, "twenty characte", 15), 0);
        EXPECT_EQ(bytes[kind.record_text + 15], 0);
        // A shorter text over a longer one must end where it ends, with nothing of the old one
        // showing behind it.
        e->set_record_text("short");
        EXPECT_EQ(e->record_text(), "short");
    }
}

} // namespace
