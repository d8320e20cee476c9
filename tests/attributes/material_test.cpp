/*
 * Checks how a material turns its attribute record into colour bytes, a texture path, an index and
 * a name. Most records are built by hand and passed to a material, which keeps a copy;
 * record_index and name read that copy, not the header in the base class.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/io/io_location.h"

#include "attributes/archi_material.h"

#include "tests/attributes/attribute_fixture.h"

using namespace Archi_frame;

namespace {

using material_test = attribute_test;

// The record carries the texture as a plain pointer, so the location has to live until the path
// has been read.
API_Attribute material_record(double red, double green, double blue, IO::Location* texture = nullptr) {
    API_MaterialRecord part{};
    part.header.type_code = 6;
    part.header.index = 4;
    std::strcpy(part.header.name, "Oak");
    part.colour[0] = red;
    part.colour[1] = green;
    part.colour[2] = blue;
    part.texture = texture;
    API_Attribute record;
    std::memcpy(&record, &part, sizeof record);
    return record;
}

// The fraction is cut off, not rounded: 0.5 gives 127.5 and so 127, and 0.999 gives 254.745 and so
// 254.
TEST_F(material_test, colour_bytes_take_the_whole_part_of_255_times_each_component) {
    struct colour_case {
        double red, green, blue;
        UInt8 r, g, b;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const colour_case cases[] = {
        {1.0, 0.5, 0.0, 255, 127, 0},
        {0.999, 0.2, 0.004, 254, 51, 1},
        {1.5, -0.25, nan, 255, 0, 0}, // out of range: clamped, never wrapped
        {inf, -inf, 1e-300, 255, 0, 0},
    };
    for (const colour_case& c : cases) {
        const Archi_material material(material_record(c.red, c.green, c.blue), nullptr);
        // No row expects 9, so a byte left unwritten shows.
        UInt8 r = 9, g = 9, b = 9;
        material.colour_bytes(r, g, b);
        const std::string what =
            std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue);
        EXPECT_EQ(int(r), int(c.r)) << what;
        EXPECT_EQ(int(g), int(c.g)) << what;
        EXPECT_EQ(int(b), int(c.b)) << what;
    }
}

TEST_F(material_test, the_texture_path_is_the_locations_path_or_empty) {
    const Archi_material bare(material_record(0, 0, 0), nullptr);
    EXPECT_EQ(bare.texture_path(), "");

    IO::Location texture("\\textures\\oak.jpg");
    const Archi_material oak(material_record(0, 0, 0, &texture), nullptr);
    EXPECT_EQ(oak.texture_path(), "\\textures\\oak.jpg");

    IO::Location nowhere; // the host cannot give a path for it
    const Archi_material lost(material_record(0, 0, 0, &nowhere), nullptr);
    EXPECT_EQ(lost.texture_path(), "");

    std::unique_ptr<Archi_material> plaster = made<Archi_material>(1);
    ASSERT_NE(plaster, nullptr);
    EXPECT_EQ(plaster->texture_path(), "");
}

TEST_F(material_test, index_and_name_come_from_the_record_copy) {
    Archi_material oak(material_record(0, 0, 0), nullptr);
    EXPECT_EQ(oak.record_index(), 4);
    EXPECT_EQ(oak.name(), "Oak");

    // After a store the base header carries the host's index; the copy stays as it was read.
    Archi_material fresh;
    fresh.set_name("Fresh Oak");
    ASSERT_TRUE(fresh.store(*spec));
    EXPECT_EQ(fresh.get_index(), 2);
    EXPECT_EQ(fresh.record_index(), 0);
    EXPECT_EQ(fresh.name(), "");
    // The name method of Archi_material hides the one in the base class, so the cast is needed to
    // reach the name that was set.
    EXPECT_EQ(static_cast<const Archi_attribute&>(fresh).name(), "Fresh Oak");

    // The name field is filled to its last character with no ending zero, so name has to stop at
    // the field's length of 256.
    API_Attribute unterminated = material_record(0, 0, 0);
    std::memset(unterminated.header.name, 'x', sizeof unterminated.header.name);
    EXPECT_EQ(Archi_material(unterminated, nullptr).name(), std::string(256, 'x'));
}

} // namespace
