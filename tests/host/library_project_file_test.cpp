// Library parts in project files: the project's parts with their parameters and sections, placed
// objects naming their part and holding their parameters, the summary that lists them, and the files
// that are refused.
#include <string>

#include <gtest/gtest.h>

#include "platform/acapi/element_types.h"

#include "host/project/project_file.h"

namespace {

// The two parts cover both extremes of the format: Chair carries scalar parameters, a 2 by 2
// array, a title and a section, while Logo has little more than its id and gives its type as the
// number 11 instead of a word. The object points to Chair by id and sets seats to 2 against the
// part's 4. The lamp names an id that no listed part has. Two tests share this text, so a change
// here also moves the counts and the summary they expect.
const std::string library_project = R"({
  "library_parts": [
    {"name": "Chair", "type": "object", "file": "Chair.gsm",
     "id": "{00000004-0000-4000-8000-0000000000AB}-{00000001-0000-4000-8000-0000000000CD}",
     "parent": "{00000001-0000-4000-8000-0000000000AB}-{00000001-0000-4000-8000-0000000000CD}",
     "size_a": 0.5, "size_b": 0.7, "fixed_size": true,
     "parameters": [
       {"name": "seats", "type": "integer", "value": 4},
       {"name": "arms", "type": "boolean", "value": true},
       {"name": "fabrics", "type": "text", "rows": 2, "columns": 2, "values": ["L", "Leather", "W", "Wool"]},
       {"name": "Looks", "type": "title"}
     ],
     "sections": [{"type": "GIFF", "index": 65535, "data": "R0lG", "text": "preview"}]},
    {"name": "Logo", "type": 11, "id": "{00000005-0000-4000-8000-0000000000AB}-{00000001-0000-4000-8000-0000000000CD}",
     "path": "/tmp/logo.bmp"}
  ],
  "databases": [
    {"type": "floor plan", "id": 1, "elements": [
      {"type": "object", "library_part": "{00000004-0000-4000-8000-0000000000AB}-{00000001-0000-4000-8000-0000000000CD}",
       "parameters": [{"name": "seats", "type": "integer", "value": 2}, {"name": "Looks", "type": "title"}]},
      {"type": "lamp", "library_part": "{00000009-0000-4000-8000-0000000000AB}-{00000001-0000-4000-8000-0000000000CD}"},
      {"type": "wall"}
    ]}
  ]
})";

// The round trip is judged on two levels: the models after the first and second read must be
// equal, and the second save must match the first save byte for byte. The hand-written text itself
// is no yardstick, since a save may lay out the same content differently.
TEST(library_project_file, parts_and_placed_objects_are_read_and_written_back_alike) {
    host::project_model project;
    std::string error;
    ASSERT_TRUE(host::read_project(library_project, project, error)) << error;
    ASSERT_EQ(project.library_parts.size(), 2u);
    const host::library_part_model& chair = project.library_parts[0];
    EXPECT_EQ(chair.name, u"Chair");
    // A type may be written as a word or a number; "object" here and 11 for Logo both end up as a
    // plain type code.
    EXPECT_EQ(chair.type_code, UInt32(api_object_part));
    EXPECT_EQ(chair.size_b, 0.7);
    EXPECT_TRUE(chair.fixed_size);
    ASSERT_EQ(chair.parameters.size(), 4u);
    // A boolean is kept among the numbers, so true is read as 1.
    EXPECT_EQ(chair.parameters[1].numbers, (std::vector<double>{1}));
    EXPECT_TRUE(chair.parameters[2].array);
    // An array's values stay in one flat list in file order, so with 2 rows and 2 columns index 3
    // is the last cell.
    EXPECT_EQ(chair.parameters[2].texts[3], u"Wool");
    EXPECT_FALSE(chair.parameters[3].has_value());
    ASSERT_EQ(chair.sections.size(), 1u);
    EXPECT_EQ(chair.sections[0].section_type, api_picture_section);
    // The section's data is base64 text in the file and raw bytes in the model: four characters
    // become three bytes.
    EXPECT_EQ(chair.sections[0].data, (std::vector<UInt8>{'G', 'I', 'F'}));
    EXPECT_EQ(project.library_parts[1].type_code, UInt32(api_picture_part));
    EXPECT_EQ(project.library_parts[1].file_path, "/tmp/logo.bmp");

    // Elements are numbered per type from 1, which is why the lamp, second in the file's list, is
    // found below as lamp 1.
    const host::element_model* object = project.databases[0].find(api_object_element, 1);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->library_part_id, chair.own_id);
    ASSERT_TRUE(object->parameters.has_value());
    // The placed object keeps its own value, 2, and does not fall back to the part's default of 4.
    EXPECT_EQ(object->parameters->at(0).numbers, (std::vector<double>{2}));
    // The file gives this object no "memo", so its parameters alone make it count as having one.
    EXPECT_TRUE(object->has_memo());
    // An id that matches no listed part is kept as it stands rather than refused. Nine characters
    // take in the brace and the first eight digits, enough to tell it from Chair's id.
    EXPECT_EQ(project.databases[0].find(api_lamp_element, 1)->library_part_id.substr(0, 9), "{00000009")
        << "a part the file does not hold may be the add-on's";

    const std::string written = host::write_project(project);
    host::project_model again;
    ASSERT_TRUE(host::read_project(written, again, error)) << error;
    EXPECT_EQ(again.library_parts, project.library_parts);
    EXPECT_EQ(*again.databases[0].find(api_object_element, 1)->parameters, *object->parameters);
    // Saving twice must settle at once; a field lost or reordered by the reader would show up here
    // even if the comparisons above missed it.
    EXPECT_EQ(host::write_project(again), written);

    // Built-in parts are the add-on's, never the file's.
    again.library_parts[1].built_in = true;
    // Only Logo's flag was changed, so the drop from two parts to one shows that the writer leaves
    // built-in parts out.
    host::project_model without;
    ASSERT_TRUE(host::read_project(host::write_project(again), without, error)) << error;
    EXPECT_EQ(without.library_parts.size(), 1u);
}

TEST(library_project_file, the_summary_lists_the_parts_and_the_placed_parts_with_their_parameters) {
    host::project_model project;
    std::string error;
    ASSERT_TRUE(host::read_project(library_project, project, error)) << error;
    // The counts by type do not follow the file, where the wall comes last. Chair's 4 parameters
    // include its title, yet the object's own title is left out of its line because it has no
    // value to print. The lamp's part cannot be looked up, so its id stands in for a name, and the
    // wall, having no part, gets no line of its own. The one story is there although the text
    // defines none.
    EXPECT_EQ(host::project_summary(project),
              "1 database, 1 story, 2 library parts\n"
              "library part 1 \"Chair\" (object) "
              "{00000004-0000-4000-8000-0000000000AB}-{00000001-0000-4000-8000-0000000000CD}: 4 parameters\n"
              "library part 2 \"Logo\" (picture) "
              "{00000005-0000-4000-8000-0000000000AB}-{00000001-0000-4000-8000-0000000000CD}: 0 parameters\n"
              "floor plan 1: 3 elements (wall 1, object 1, lamp 1)\n"
              "  object 1 of \"Chair\": seats = 2\n"
              "  lamp 1 of {00000009-0000-4000-8000-0000000000AB}-{00000001-0000-4000-8000-0000000000CD}\n");
}

TEST(library_project_file, malformed_parts_and_parameters_are_refused) {
    // The rows splice this valid id into their text, so that a part fails for the fault in the
    // caption and not for a missing id.
    const std::string id =
        R"("id": "{00000004-0000-4000-8000-0000000000AB}-{00000001-0000-4000-8000-0000000000CD}")";
    struct row {
        const char* caption;
        std::string text;
        // Only a fragment of the message is matched, which leaves the wording around it free to
        // change.
        const char* error_part;
    };
    // Limits are tested right at their edge where one exists: 256 characters against a maximum of
    // 255, and three values for a 2 by 2 array that needs four. Keep further rows to a single
    // fault, or the reader may stop at a different one than the caption names.
    const row rows[] = {
        {"a part without a name", R"({"library_parts": [{)" + id + "}]}",
         "library part 1: a library part needs a \"name\""},
        {"a part without an id", R"({"library_parts": [{"name": "Chair"}]})", "needs its unique \"id\""},
        {"an id used twice",
         R"({"library_parts": [{"name": "A", )" + id + R"(}, {"name": "B", )" + id + "}]}",
         "library part 2: a unique id used twice"},
        {"a type beyond the host's", R"({"library_parts": [{"name": "A", "type": 13, )" + id + "}]}",
         "out of range"},
        {"an unknown parameter type",
         R"({"library_parts": [{"name": "A", )" + id +
             R"(, "parameters": [{"name": "x", "type": "colour wheel"}]}]})",
         "parameter 1: no parameter type \"colour wheel\""},
        {"an array with too few values",
         R"({"library_parts": [{"name": "A", )" + id +
             R"(, "parameters": [{"name": "x", "type": "length", "rows": 2, "columns": 2, "values": [1, 2, 3]}]}]})",
         "needs as many \"values\""},
        {"a text for a number",
         R"({"library_parts": [{"name": "A", )" + id +
             R"(, "parameters": [{"name": "x", "type": "pen", "value": "red"}]}]})",
         "values are numbers"},
        {"a title with a value",
         R"({"library_parts": [{"name": "A", )" + id +
             R"(, "parameters": [{"name": "x", "type": "title", "value": 1}]}]})",
         "has no value"},
        {"a text too long",
         R"({"library_parts": [{"name": "A", )" + id +
             R"(, "parameters": [{"name": "x", "type": "text", "value": ")" + std::string(256, 'x') +
             R"("}]}]})",
         "more than 255 characters"},
        {"the parameter section as a section",
         R"({"library_parts": [{"name": "A", )" + id + R"(, "sections": [{"type": "PARD"}]}]})",
         "is the \"parameters\""},
        {"a section type of three characters",
         R"({"library_parts": [{"name": "A", )" + id + R"(, "sections": [{"type": "GIF"}]}]})",
         "four characters"},
        {"a wall naming a part",
         R"({"databases": [{"type": 1, "elements": [{"type": "wall", "library_part": "{A}-{B}"}]}]})",
         "only an object or a lamp"},
        {"parameters beside memo part 4",
         R"({"databases": [{"type": 1, "elements": [{"type": "object", "memo": {"4": ""}, "parameters": []}]}]})",
         "are the same part"},
    };
    for (const row& r : rows) {
        // All rows run through the same assertions, so the caption is what identifies the failing
        // one.
        SCOPED_TRACE(r.caption);
        host::project_model project;
        std::string error;
        EXPECT_FALSE(host::read_project(r.text, project, error));
        EXPECT_NE(error.find(r.error_part), std::string::npos) << error;
        // A refused file must leave no half-read parts behind. In the row with an id used twice,
        // part A is valid by itself and still must not remain.
        EXPECT_TRUE(project.library_parts.empty());
    }
}

} // namespace
