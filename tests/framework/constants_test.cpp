/*
 * Pins the shared constants and the lookups between type codes and names. Chosen cases are
 * compared with literal values, and the last test walks the tables themselves, so a new entry is
 * checked without adding a case. An unknown code gives an empty name and an unknown name gives
 * code 0.
 */
#include "framework/constants.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "framework/type_names.h"

namespace {

using namespace Archi_frame;

TEST(constants, shared_values) {
    EXPECT_EQ(path_separator, "\\");
    EXPECT_EQ(line_end, "\r\n");
    EXPECT_EQ(white_space_characters, " \t\r\n");
    EXPECT_DOUBLE_EQ(degrees_per_radian, 57.29577951308232);
    EXPECT_DOUBLE_EQ(radians_per_degree, 0.017453292519943295);
    // Compared exactly, while the two angle factors above may differ by a few units in the last
    // place.
    EXPECT_EQ(geometry_tolerance, 1e-5);
}

// The argument is added to a base number: 100 moves 32431 to 32531, and the palette's id stays one
// above the dialog's.
TEST(constants, revision_cloud_dialog_ids_follow_the_language) {
    EXPECT_EQ(revision_cloud_dialog_id(0), 32431);
    EXPECT_EQ(revision_cloud_palette_id(0), 32432);
    EXPECT_EQ(revision_cloud_dialog_id(100), 32531);
    EXPECT_EQ(revision_cloud_palette_id(100), 32532);
}

TEST(type_names, element_names_from_codes) {
    struct row {
        std::int32_t code;
        std::string name;
    };
    const row rows[] = {
        {1, "Wall"},       {20, "PolyLine"}, {29, "Section"}, {30, "PlacedDrawing"},
        {35, "Worksheet"}, {0, ""},          {3, ""},         {27, ""},
        {31, ""},          {33, ""},         {34, ""},        {36, ""},
        {-1, ""},          {INT32_MAX, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE("code " + std::to_string(r.code));
        EXPECT_EQ(element_type_to_name(r.code), r.name);
    }
}

TEST(type_names, codes_from_names_ignore_case) {
    struct row {
        std::string name;
        std::int32_t element_code;
        std::int32_t attribute_code;
    };
    // Case is ignored, but the whole name has to match: "Poly", "PolyLines" and " Wall" give 0.
    // "Zone" is in both tables with different codes, 17 and 9.
    const row rows[] = {
        {"PolyLine", 20, 0},  {"polyline", 20, 0}, {"POLYLINE", 20, 0}, {"Zone", 17, 9},
        {"layercombo", 0, 8}, {"Font", 0, 10},     {"pen", 0, 1},       {"Worksheet", 35, 0},
        {"", 0, 0},           {"Poly", 0, 0},      {"PolyLines", 0, 0}, {" Wall", 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE("name '" + r.name + "'");
        EXPECT_EQ(element_type_from_name(r.name), r.element_code);
        EXPECT_EQ(attribute_type_from_name(r.name), r.attribute_code);
    }
}

TEST(type_names, every_table_entry_round_trips) {
    for (const element_type_name& entry : element_type_names) {
        // Code 0 marks the end of the used entries, so nothing after it is checked.
        if (entry.code == 0) break;
        SCOPED_TRACE(std::string(entry.name));
        EXPECT_EQ(element_type_from_name(std::string(entry.name)), entry.code);
        EXPECT_EQ(element_type_to_name(entry.code), entry.name);
    }
    for (const attribute_type_name& entry : attribute_type_names) {
        if (entry.code == 0) break;
        SCOPED_TRACE(std::string(entry.name));
        EXPECT_EQ(attribute_type_from_name(std::string(entry.name)), entry.code);
    }
}

} // namespace
