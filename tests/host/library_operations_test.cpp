// The stand-in host's library, through the module's wrappers: parts by index and by search, default
// parameter lists and their disposal, sections with the parameter section built and written back, the
// subtype test, the parameter-list requests, placed parts' parameters in element memos, the built-in
// parts of an add-on's resources and the picture conversion.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/acapi/records/library_records.h"
#include "platform/acapi/records/parameter_records.h"
#include "platform/acapi/request_selectors.h"
#include "platform/gsroot/bm_owned.h"
#include "platform/gsroot/gs_string.h"
#include "platform/gsroot/rs.h"

#include "host/operations/elements.h"
#include "host/operations/library.h"
#include "host/operations/pictures.h"
#include "host/project/library_model.h"

#include "tests/support/bound_host.h"
#include "tests/support/fixture_project.h"
#include "tests/support/parameter_builders.h"

// These names have C linkage so that they match unmangled symbols defined outside this source. The
// bytes and their size go to RSRegisterModule in the test of the built-in parts.
extern "C" const unsigned char VelmoranResources_data[];
extern "C" const std::size_t VelmoranResources_size;

namespace {

using T = API_ParameterType;

// An id is two braced GUIDs joined by a hyphen. The first half tells the parts apart and the
// second the revision: chair_id and chair_revised differ in the second half alone, while the other
// ids here share it.
constexpr const char* root_id =
    "{00000001-0000-4000-8000-0000000000AB}-{00000001-0000-4000-8000-0000000000CD}";
constexpr const char* door_id =
    "{00000002-0000-4000-8000-0000000000AB}-{00000001-0000-4000-8000-0000000000CD}";
constexpr const char* wall_door_id =
    "{00000003-0000-4000-8000-0000000000AB}-{00000001-0000-4000-8000-0000000000CD}";
constexpr const char* chair_id =
    "{00000004-0000-4000-8000-0000000000AB}-{00000001-0000-4000-8000-0000000000CD}";
constexpr const char* chair_revised =
    "{00000004-0000-4000-8000-0000000000AB}-{00000002-0000-4000-8000-0000000000CD}";

using test_support::number;
using test_support::text_array;

// The record is zeroed and carries just the index, which is the one thing host_library_part_get
// needs to find the part.
API_LibPart record_of(Int32 index) {
    API_LibPart record{};
    record.index = index;
    return record;
}

std::u16string name_of(const API_LibPart& record) {
    return std::u16string(record.name);
}

// Gives the tests a library of four parts over the fixture project. Root is the parent of Door and
// Chair, and Door is the parent of Door (Wall). The host numbers parts from 1 in the order of the
// vector, so Root is 1, Door 2, Door (Wall) 3 and Chair 4; the tests use these numbers directly,
// so a new part belongs at the end.
class library_operations_test : public bound_host_test {
protected:
    void SetUp() override {
        bound_host_test::SetUp();
        fixture::build(project());
        auto part = [](const std::u16string& name, UInt32 type, const char* own, const char* parent) {
            host::library_part_model model;
            model.name = name;
            model.type_code = type;
            model.own_id = own;
            model.parent_id = parent;
            model.file_name = name + u".gsm";
            return model;
        };
        // The whole vector is assigned before chair() is used below, because chair() refers to its
        // fourth element.
        project().library_parts = {part(u"Root", api_object_part, root_id, ""),
                                   part(u"Door", api_door_part, door_id, root_id),
                                   part(u"Door (Wall)", api_door_part, wall_door_id, door_id),
                                   part(u"Chair", api_object_part, chair_id, root_id)};
        chair().size_a = 0.5;
        chair().size_b = 0.7;
        chair().fixed_size = true;
        // One parameter of each shape: a number, a 2 by 2 text array and a title that holds no
        // value. The tests rely on this order, with seats at 0, fabrics at 1 and Looks at 2.
        chair().parameters = {number(T::integer, "seats", 4),
                              text_array("fabrics", 2, 2, {u"L", u"Leather", u"W", u"Wool"}),
                              host::make_parameter(Int32(T::title), "Looks")};
        chair().sections = {{api_picture_section, 65535, {'G', 'I', 'F'}, u"preview"}};
    }
    static host::project_model& project() { return host::state().project; }
    // A reference into the vector, at position 3 for the host's index 4. It must not be held
    // across a push_back to library_parts, which may move the elements.
    static host::library_part_model& chair() { return project().library_parts[3]; }
};

TEST_F(library_operations_test, parts_are_read_by_index_and_found_by_id_file_or_name) {
    Int32 count = 0;
    ASSERT_EQ(host_library_part_get_count(&count), NoError);
    EXPECT_EQ(count, 4);
    API_LibPart record = record_of(4);
    ASSERT_EQ(host_library_part_get(&record), NoError);
    EXPECT_EQ(record.type_code, UInt32(api_object_part));
    EXPECT_EQ(name_of(record), u"Chair");
    EXPECT_EQ(std::u16string(record.file_name), u"Chair.gsm");
    EXPECT_EQ(std::string(record.own_unique_id), chair_id);
    EXPECT_EQ(std::string(record.parent_unique_id), root_id);
    EXPECT_EQ(record.location, nullptr) << "a part without a file";
    // Valid indexes run from 1 to 4, so both 5 and 0 are refused, one past each end.
    record = record_of(5);
    EXPECT_EQ(host_library_part_get(&record), APIERR_BADLIBPART);
    record = record_of(0);
    EXPECT_EQ(host_library_part_get(&record), APIERR_BADLIBPART);

    // The index is the expected outcome: above 0 it is the part found, 0 means that nothing
    // matched and APIERR_BADLIBPART is answered, and -1 means that the search had no key and
    // APIERR_GENERAL is answered.
    struct row {
        const char* caption;
        std::u16string name, file;
        std::string id;
        UInt32 type;
        Int32 index;
    };
    // The rows fix the order of the keys: the id decides first, then the file name, then the name.
    // Searching for the name Chair with the file Root.gsm therefore gives 1, not 4. A type code of
    // 0 accepts parts of any type, while another value must agree with the part's.
    const row rows[] = {
        {"by name, any case", u"door (WALL)", u"", "", 0, 3},
        {"by name and type", u"Chair", u"", "", api_object_part, 4},
        {"a name of another type", u"Chair", u"", "", api_door_part, 0},
        {"by file name", u"", u"DOOR.GSM", "", 0, 2},
        {"the file name before the name", u"Chair", u"Root.gsm", "", 0, 1},
        {"by id, any case", u"", u"",
         "{00000002-0000-4000-8000-0000000000ab}-{00000001-0000-4000-8000-0000000000cd}", 0, 2},
        {"the id before all", u"Chair", u"", root_id, 0, 1},
        {"another revision is another id", u"", u"", chair_revised, 0, 0},
        {"nothing to find by", u"", u"", "", 0, -1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.caption);
        API_LibPart search{};
        // The copies leave out the terminators, which the zeroed search record supplies. Names are
        // UTF-16, so their byte count is twice their length; the id is plain char.
        std::memcpy(search.name, r.name.c_str(), r.name.size() * 2);
        std::memcpy(search.file_name, r.file.c_str(), r.file.size() * 2);
        std::memcpy(search.own_unique_id, r.id.c_str(), r.id.size());
        search.type_code = r.type;
        const GSErrCode answer = host_library_part_search(&search, 0);
        if (r.index > 0) {
            ASSERT_EQ(answer, NoError);
            EXPECT_EQ(search.index, r.index);
        } else {
            EXPECT_EQ(answer, r.index == 0 ? APIERR_BADLIBPART : APIERR_GENERAL);
        }
    }

    API_LibPartDetails details;
    // Every byte is set beforehand so that a field the call forgets to write shows up as non-zero.
    std::memset(&details, 0xFF, sizeof details);
    ASSERT_EQ(host_library_part_get_details(4, &details), NoError);
    EXPECT_EQ(details.fixed_size, 1);
    EXPECT_EQ(details.host_fields[0], 0) << "zeroed";
    ASSERT_EQ(host_library_part_get_details(1, &details), NoError);
    EXPECT_EQ(details.fixed_size, 0);
    EXPECT_EQ(host_library_part_get_details(9, &details), APIERR_BADLIBPART);
}

TEST_F(library_operations_test, default_parameters_come_with_value_handles_that_the_disposal_frees) {
    // Handles are checked by count: the number of live blocks is taken here and must be the same
    // again once the list is disposed of.
    const Int64 blocks = BMLiveBlockCount();
    double a = 0, b = 0;
    Int32 count = 0;
    GSHandle list = nullptr;
    ASSERT_EQ(host_library_part_get_params(4, &a, &b, &count, &list), NoError);
    EXPECT_EQ(a, 0.5);
    EXPECT_EQ(b, 0.7);
    EXPECT_EQ(count, 3);
    ASSERT_EQ(BMGetHandleSize(list), 3 * api_parameter_record_size);
    host_parameter_record record;
    // Records lie one after another, so the second one, fabrics, starts one record size into the
    // list. It is copied out instead of being read through a cast pointer.
    std::memcpy(&record, *list + api_parameter_record_size, sizeof record);
    EXPECT_EQ(record.type_code, Int32(T::text));
    EXPECT_EQ(record.array_flag, api_parameter_array);
    EXPECT_EQ(std::string(record.name), "fabrics");
    EXPECT_EQ(record.rows, 2);
    EXPECT_EQ(record.columns, 2);
    // The handle's size is in bytes and a UTF-16 unit takes two, hence the division by 2.
    const std::u16string values(reinterpret_cast<const char16_t*>(*record.value.array),
                                std::size_t(BMGetHandleSize(record.value.array)) / 2);
    // Each text is followed by its own zero: 2 units for L, 8 for Leather, 2 for W and 5 for Wool
    // make 17. The length has to be given, since a string built from the bare literal would end at
    // the first zero.
    EXPECT_EQ(values, std::u16string(u"L\0Leather\0W\0Wool\0", 17));
    EXPECT_EQ(host::read_parameter_list(list), chair().parameters) << "the list reads back as it was";
    // The number and the title keep nothing outside their records, so the array is the one
    // parameter that adds a block to the list's own.
    EXPECT_EQ(BMLiveBlockCount(), blocks + 2) << "the list and the array's values";
    ASSERT_EQ(host_dispose_parameter_list(&list), NoError);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(BMLiveBlockCount(), blocks);
    // An index outside the library is refused and no list is handed out, so there is nothing to
    // dispose of afterwards.
    EXPECT_EQ(host_library_part_get_params(7, &a, &b, &count, &list), APIERR_BADLIBPART);
    EXPECT_EQ(list, nullptr);
}

TEST_F(library_operations_test,
       the_parameter_section_is_built_from_records_and_written_back_as_the_defaults) {
    Int32 count = 0;
    BM::owned_handle headers;
    ASSERT_EQ(host_library_part_get_section_list(4, &count, headers.out()), NoError);
    // The chair's model stores a single section, the picture. The other header stands for the
    // parameter section, which the host makes from the part's parameters and lists as well. The
    // count is asserted first because the copy below reads two headers.
    ASSERT_EQ(count, 2);
    API_LibPartSection listed[2];
    std::memcpy(listed, headers.data(), sizeof listed);
    EXPECT_EQ(listed[0].section_type, api_parameter_section) << "the parameter section first";
    EXPECT_EQ(listed[1].section_type, api_picture_section);
    EXPECT_EQ(listed[1].sub_index, 65535);

    API_LibPartSection header{};
    header.section_type = api_picture_section;
    header.sub_index = 65535;
    BM::owned_handle data;
    GS::UniString text;
    ASSERT_EQ(host_library_part_get_section(4, &header, data.out(), &text), NoError);
    EXPECT_EQ(std::string(data.data(), std::size_t(data.size())), "GIF");
    EXPECT_EQ(text.units(), u"preview");
    // A section is found by its type and sub-index together: the picture is stored under 65535, so
    // asking for 1 finds nothing and answers APIERR_BADID.
    header.sub_index = 1;
    EXPECT_EQ(host_library_part_get_section(4, &header, data.out(), nullptr), APIERR_BADID);

    // New defaults for the chair: records in, a section built, the section written back.
    GSHandle records =
        host::make_parameter_list({number(T::integer, "seats", 6), number(T::boolean, "arms", 1)});
    API_LibPart chair_record = record_of(4);
    BM::owned_handle section;
    ASSERT_EQ(host_library_part_build_param_section(&chair_record, records, 0.8, 0.9, 0, section.out()),
              NoError);
    // The records can go as soon as the section is built: the section holds the values itself, and
    // the update below works from it alone.
    host::dispose_parameter_list(records);
    header.section_type = api_parameter_section;
    header.sub_index = 0;
    ASSERT_EQ(host_library_part_update_section(4, &header, section.get(), nullptr), NoError);
    // The two sizes given to the build call travel inside the section and become the part's own on
    // the update, together with the parameters.
    EXPECT_EQ(chair().size_a, 0.8);
    EXPECT_EQ(chair().size_b, 0.9);
    ASSERT_EQ(chair().parameters.size(), 2u);
    EXPECT_EQ(chair().parameters[1], number(T::boolean, "arms", 1));

    // The section read back holds what was written.
    ASSERT_EQ(host_library_part_get_section(4, &header, data.out(), nullptr), NoError);
    // Different from the sizes written, so the reading has to fill them in.
    double a = 0, b = 0;
    std::vector<host::parameter_model> read;
    ASSERT_TRUE(host::read_parameter_section(data.get(), a, b, read));
    EXPECT_EQ(read, chair().parameters);

    // Bytes that are no parameter section change nothing.
    BM::owned_handle junk = BM::owned_handle::allocate(12);
    std::memset(junk.data(), 'x', 12);
    EXPECT_EQ(host_library_part_update_section(4, &header, junk.get(), nullptr), APIERR_BADPARAMETER);
    // Still the two parameters written above: the bytes are checked before the part is touched, so
    // a refused update leaves no half-changed defaults.
    EXPECT_EQ(chair().parameters.size(), 2u);
    // The build call finds its part through the record's index, and 9 lies outside the library.
    chair_record.index = 9;
    EXPECT_EQ(host_library_part_build_param_section(&chair_record, nullptr, 0, 0, 0, section.out()),
              APIERR_BADLIBPART);

    // Another section is added or replaced with its text.
    header.section_type = four_char_code("TEXT");
    const GS::UniString comment(u"seat height 45");
    // The same 12 bytes that were refused as a parameter section are accepted here, because the
    // host does not parse the contents of a section of this type.
    ASSERT_EQ(host_library_part_update_section(4, &header, junk.get(), &comment), NoError);
    // The picture and the new text section. The parameter section written earlier went into the
    // part's sizes and parameters and is not counted here.
    ASSERT_EQ(chair().sections.size(), 2u);
    EXPECT_EQ(chair().sections[1].text, u"seat height 45");
}

// A list read over the parameters an element held ends as a fresh read of it: every earlier value, text,
// shape and name gives way, whichever kind stood in each place and however many there were.
TEST_F(library_operations_test, a_list_read_over_earlier_parameters_reads_as_a_fresh_one) {
    // Five parameters of different kinds, set against four wanted ones whose kinds differ at each
    // position, so that a leftover value, text or shape would spoil the comparison.
    const std::vector<host::parameter_model> earlier = {
        test_support::text("a", u"a text longer than the short-text room"),
        test_support::real_array("b", 2, 2, {1, 2, 3, 4}), text_array("c", 1, 2, {u"x", u"y"}),
        number(T::integer, "d", 9), host::make_parameter(Int32(T::title), "e")};
    const std::vector<host::parameter_model> wanted = {
        number(T::integer, "first", 3), test_support::text("second", u"t"),
        text_array("third", 2, 1, {u"p", u"q"}), host::make_parameter(Int32(T::separator), "fourth")};
    // The target starts with 0 to 5 parameters while the list has 4. This covers an empty target,
    // shorter ones that must grow, one of the same length, and one of 5 whose last entry must go.
    for (std::size_t held = 0; held <= earlier.size(); ++held) {
        SCOPED_TRACE(held);
        GSHandle list = host::make_parameter_list(wanted);
        ASSERT_NE(list, nullptr);
        std::vector<host::parameter_model> into(earlier.begin(), earlier.begin() + std::ptrdiff_t(held));
        host::read_parameter_list_into(list, into);
        // Compared twice: with a fresh read, which shows that reading over old values makes no
        // difference, and with the wanted values, which would catch a mistake common to both
        // reads.
        EXPECT_EQ(into, host::read_parameter_list(list));
        EXPECT_EQ(into, wanted);
        host::dispose_parameter_list(list);
    }
}

// A list is written into memory that held anything: every field a reader takes is written, and a value
// handle that cannot be had leaves nothing allocated.
TEST_F(library_operations_test, a_list_made_over_used_memory_holds_only_what_it_was_given) {
    // Covers a number, short texts with one of them empty, a title without a value, and arrays of
    // numbers, of texts and of separators. The empty text matters because a missing terminator
    // would let old bytes show through.
    const std::vector<host::parameter_model> wanted = {number(T::integer, "first", 3),
                                                       test_support::text("second", u"t"),
                                                       test_support::text("empty", u""),
                                                       host::make_parameter(Int32(T::title), "heading"),
                                                       test_support::real_array("fourth", 2, 1, {5, 6}),
                                                       text_array("fifth", 1, 2, {u"p", u"q"}),
                                                       host::make_array(Int32(T::separator), "line", 2, 2)};
    const std::size_t bytes = wanted.size() * std::size_t(api_parameter_record_size);
    for (int round = 0; round < 3; ++round) {
        // Blocks of the list's size full of other bytes, freed so that the list may take one.
        std::vector<GSHandle> used;
        // Four blocks are alive at once, so they are different blocks, and each is filled with its
        // own byte value from 0xA5 to 0xA8. If the list then takes one of them, whatever it leaves
        // unwritten holds those bytes instead of zeros.
        for (int i = 0; i < 4; ++i) {
            used.push_back(BMAllocateHandle(GSSize(bytes), 0, 0));
            std::memset(*used.back(), 0xA5 + i, bytes);
        }
        for (GSHandle& h : used)
            BMKillHandle(&h);
        GSHandle list = host::make_parameter_list(wanted);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(host::read_parameter_list(list), wanted);
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            SCOPED_TRACE(wanted[i].name);
            host_parameter_record record;
            std::memcpy(&record, *list + i * std::size_t(api_parameter_record_size), sizeof record);
            host_parameter_record cleared{};
            // The same parameter is written into a zeroed record, which serves as the pattern. For
            // an array this makes a second value handle that belongs to the test, not to the list.
            ASSERT_TRUE(host::to_record(wanted[i], cleared));
            // The fields before the name are compared byte for byte, but the name is compared as a
            // C string: what lies behind its terminator is not read and may be old memory. The
            // same goes for texts further down.
            EXPECT_EQ(std::memcmp(&record, &cleared, offsetof(host_parameter_record, name)), 0);
            EXPECT_STREQ(record.name, cleared.name);
            EXPECT_EQ(
                std::memcmp(&record.rows, &cleared.rows,
                            offsetof(host_parameter_record, value) - offsetof(host_parameter_record, rows)),
                0);
            // Two arrays with equal contents have different handle addresses, so their records are
            // turned back into models and the values compared.
            if (wanted[i].array) {
                EXPECT_EQ(host::from_record(record), host::from_record(cleared));
            } else if (wanted[i].is_text()) {
                EXPECT_EQ(std::u16string(record.value.text), std::u16string(cleared.value.text));
            } else {
                EXPECT_EQ(record.value.number, cleared.value.number);
            }
            // Frees the pattern's handle. The one in the copied record is still the list's and
            // goes when the list is disposed of.
            if (cleared.array_flag == api_parameter_array) BMKillHandle(&cleared.value.array);
        }
        host::dispose_parameter_list(list);
    }

    // Memory running out at each allocation in turn: the handles made before it and the list go again.
    const Int64 blocks = BMLiveBlockCount();
    bool made = false;
    // Each round lets the allocation fail at a later point, and the loop ends with the first round
    // in which the list is made. The limit of 32 keeps it finite; the check of made after the loop
    // shows that success was really reached.
    for (long countdown = 0; countdown < 32 && !made; ++countdown) {
        SCOPED_TRACE(countdown);
        GS::SetAllocationFailureCountdown(countdown);
        GSHandle list = host::make_parameter_list(wanted);
        // Failing is switched off before anything else runs, so that it hits make_parameter_list
        // alone and not the disposal or the checks.
        GS::SetAllocationFailureCountdown(-1);
        made = list != nullptr;
        // In the failing rounds the list is null, so the disposal must accept a null handle. The
        // count then shows whether the failed build cleaned up after itself.
        host::dispose_parameter_list(list);
        EXPECT_EQ(BMLiveBlockCount(), blocks);
    }
    EXPECT_TRUE(made);
}

TEST_F(library_operations_test, the_subtype_test_walks_the_parents_and_the_comparison_knows_revisions) {
    struct row {
        const char* selector;
        std::string first, second;
        GSErrCode answer;
    };
    // For CLST the first id is the possible descendant and the second the ancestor. A part counts
    // as its own subtype, and the reverse direction fails: Door is not a Door (Wall). For COMP,
    // ids that share the first half but not the second answer APIERR_PARTREVISION. Empty ids match
    // nothing, not even each other.
    const row rows[] = {
        {"CLST", wall_door_id, door_id, NoError},    {"CLST", wall_door_id, root_id, NoError},
        {"CLST", door_id, door_id, NoError},         {"CLST", door_id, wall_door_id, APIERR_GENERAL},
        {"CLST", chair_id, door_id, APIERR_GENERAL}, {"CLST", chair_revised, root_id, APIERR_GENERAL},
        {"CLST", chair_id, "", APIERR_GENERAL},      {"CLST", "", "", APIERR_GENERAL},
        {"COMP", chair_id, chair_id, NoError},       {"COMP", chair_id, chair_revised, APIERR_PARTREVISION},
        {"COMP", chair_id, door_id, APIERR_GENERAL}, {"COMP", "", "", APIERR_GENERAL},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.selector) + " " + r.first + " " + r.second);
        const UInt32 selector = std::string(r.selector) == "CLST" ? UInt32(api_utility::is_subtype_of)
                                                                  : UInt32(api_utility::compare_unique_ids);
        // The request takes plain char pointers because other selectors write through them, so the
        // constness of the rows' texts is cast away.
        EXPECT_EQ(host_utility_request(selector, const_cast<char*>(r.first.c_str()),
                                       const_cast<char*>(r.second.c_str()), nullptr),
                  r.answer);
    }
    // Ids match whatever the case of their ASCII letters, and only of those.
    const std::string chair = chair_id;
    std::string lower = chair;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    EXPECT_NE(lower, chair);
    EXPECT_TRUE(host::same_unique_id(lower, chair));
    // The two bytes are 0x20 apart, just like an ASCII capital and its small letter. A comparison
    // that folded case by that distance without checking for A to Z would wrongly take them as
    // equal.
    EXPECT_FALSE(host::same_unique_id("{\xC4}", "{\xE4}"));
    EXPECT_FALSE(host::same_unique_id("{A}", "{B}"));
    // A loop in a part's parents ends the walk.
    project().library_parts[0].parent_id = wall_door_id;
    EXPECT_FALSE(host::descends_from(chair_id, chair_revised));
    EXPECT_TRUE(host::descends_from(root_id, door_id));
}

TEST_F(library_operations_test, an_open_parameter_list_is_read_changed_by_name_and_closed) {
    API_ParamOwner owner{};
    // The owner names a library part by its index, or a placed element by type and index when the
    // library index is 0. This first round works on the defaults of Chair.
    owner.library_index = 4;
    owner.type_code = api_object_element;
    ASSERT_EQ(host_utility_request(api_utility::open_parameters, &owner, nullptr, nullptr), NoError);
    EXPECT_EQ(host_utility_request(api_utility::open_parameters, &owner, nullptr, nullptr), APIERR_GENERAL)
        << "one list at a time";

    API_ChangeParam change{};
    // The stored name is "seats": a parameter is found by name whatever the case of its letters.
    std::strcpy(change.name, "SEATS");
    change.number = 8;
    EXPECT_EQ(host_utility_request(api_utility::change_parameter, &change, nullptr, nullptr), NoError);
    API_ChangeParam text{};
    std::strcpy(text.name, "fabrics");
    text.is_text = 1;
    // Rows and columns count from 0, so 1 and 1 in the 2 by 2 array mean position 1 * 2 + 1 = 3,
    // which is Wool.
    text.row = 1;
    text.column = 1;
    // Five UTF-16 units make 10 bytes; the zeroed record supplies the terminator.
    std::memcpy(text.text, u"Linen", 10);
    EXPECT_EQ(host_utility_request(api_utility::change_parameter, &text, nullptr, nullptr), NoError);
    struct refused {
        const char* caption;
        const char* name;
        bool is_text;
        Int32 row;
    };
    // Every row must leave the open list as it was. The array has the rows 0 and 1, so row 2 lies
    // just outside, and a title has no value to change.
    for (const refused& r :
         {refused{"no such name", "legs", false, 0}, refused{"a text for a number", "seats", true, 0},
          refused{"a number for a text", "fabrics", false, 0},
          refused{"outside the array", "fabrics", true, 2}, refused{"a title", "Looks", false, 0}}) {
        SCOPED_TRACE(r.caption);
        API_ChangeParam wrong{};
        std::strcpy(wrong.name, r.name);
        wrong.is_text = r.is_text ? 1 : 0;
        wrong.row = r.row;
        EXPECT_EQ(host_utility_request(api_utility::change_parameter, &wrong, nullptr, nullptr),
                  APIERR_BADPARAMETER);
    }

    API_GetParams values{};
    ASSERT_EQ(host_utility_request(api_utility::get_parameters, &values, nullptr, nullptr), NoError);
    EXPECT_EQ(values.parameter_count, 3);
    // The values are copied into models here, so the list can be disposed of on the next line and
    // still be checked below.
    const std::vector<host::parameter_model> read = host::read_parameter_list(values.params);
    host_dispose_parameter_list(&values.params);
    EXPECT_EQ(read[0].numbers, (std::vector<double>{8}));
    EXPECT_EQ(read[1].texts, (std::vector<std::u16string>{u"L", u"Leather", u"W", u"Linen"}));
    EXPECT_EQ(host_utility_request(api_utility::close_parameters, nullptr, nullptr, nullptr), NoError);
    // Changes are made on the open list's own copy. Closing it does not write them back, so the
    // part still has 4 seats, not 8.
    EXPECT_EQ(chair().parameters[0].numbers, (std::vector<double>{4})) << "the defaults stay";
    // With the list closed, closing again and getting its parameters are both refused. One request
    // must have opened a list before the others can work on it.
    EXPECT_EQ(host_utility_request(api_utility::close_parameters, nullptr, nullptr, nullptr), APIERR_GENERAL);
    EXPECT_EQ(host_utility_request(api_utility::get_parameters, &values, nullptr, nullptr), APIERR_GENERAL);

    owner.library_index = 9;
    EXPECT_EQ(host_utility_request(api_utility::open_parameters, &owner, nullptr, nullptr),
              APIERR_BADLIBPART);
    // Without a library index the owner's type and index pick an element on the floor plan
    // instead.
    owner.library_index = 0;
    owner.index = 1; // object 1 of the floor plan: raw memo bytes, no records
    ASSERT_EQ(host_utility_request(api_utility::open_parameters, &owner, nullptr, nullptr), NoError);
    ASSERT_EQ(host_utility_request(api_utility::get_parameters, &values, nullptr, nullptr), NoError);
    EXPECT_EQ(values.parameter_count, 0);
    host_dispose_parameter_list(&values.params);
    EXPECT_EQ(host_utility_request(api_utility::close_parameters, nullptr, nullptr, nullptr), NoError);
    // A placed element that does not exist answers APIERR_BADID, unlike a missing library part,
    // which answers APIERR_BADLIBPART.
    owner.index = 9;
    EXPECT_EQ(host_utility_request(api_utility::open_parameters, &owner, nullptr, nullptr), APIERR_BADID);
}

TEST_F(library_operations_test, element_lists_opened_one_after_another_each_hold_their_elements_values) {
    host::database_model& plan = *project().find_database(1, 0, fixture::floor_plan_id);
    // Places an object of the Chair part with its own parameters and returns the index the plan
    // gave it. It is looked up by guid after the add, since the local copy does not learn its
    // index.
    const auto place = [&](UInt32 number, std::vector<host::parameter_model> parameters) {
        host::element_model placed = fixture::element(fixture::object, number);
        placed.kind_record.clear();
        placed.library_part_id = chair_id;
        placed.parameters = std::move(parameters);
        plan.add(placed);
        return plan.find(fixture::gs_guid(number))->index;
    };
    const std::vector<host::parameter_model> long_list = chair().parameters;
    const std::vector<host::parameter_model> short_list = {number(T::integer, "legs", 3)};
    const Int32 first = place(77, long_list);
    const Int32 second = place(78, short_list);
    // Each list changed before it is closed; the next one opened shows only its own element's values.
    for (const Int32 index : {first, second, second, first, first, second}) {
        SCOPED_TRACE(index);
        API_ParamOwner owner{};
        owner.type_code = api_object_element;
        owner.index = index;
        ASSERT_EQ(host_utility_request(api_utility::open_parameters, &owner, nullptr, nullptr), NoError);
        API_GetParams values{};
        ASSERT_EQ(host_utility_request(api_utility::get_parameters, &values, nullptr, nullptr), NoError);
        const std::vector<host::parameter_model> read = host::read_parameter_list(values.params);
        host_dispose_parameter_list(&values.params);
        const std::vector<host::parameter_model>& own = index == first ? long_list : short_list;
        EXPECT_EQ(read, own);
        API_ChangeParam change{};
        // Each name is the first parameter of its element, so the changed value is found at
        // closed[0] for both.
        std::strcpy(change.name, index == first ? "seats" : "legs");
        change.number = 99;
        EXPECT_EQ(host_utility_request(api_utility::change_parameter, &change, nullptr, nullptr), NoError);
        ASSERT_EQ(host_utility_request(api_utility::close_parameters, nullptr, nullptr, nullptr), NoError);
        // The host keeps the list as it stood at closing in its state, apart from the element, so
        // the change can be seen there while the element stays as it was.
        ASSERT_TRUE(host::state().closed_parameters.has_value());
        const std::vector<host::parameter_model>& closed = host::state().closed_parameters->parameters;
        ASSERT_EQ(closed.size(), own.size());
        EXPECT_EQ(closed[0].numbers, (std::vector<double>{99})) << "the list as it was closed";
        EXPECT_EQ(*plan.find(fixture::gs_guid(index == first ? 77 : 78))->parameters, own)
            << "the element keeps its values";
    }
}

TEST_F(library_operations_test, a_placed_parts_parameters_travel_in_its_memo_with_their_value_handles) {
    host::element_model placed = fixture::element(fixture::object, 77);
    placed.kind_record.clear();
    placed.library_part_id = chair_id;
    placed.parameters = chair().parameters;
    host::database_model& plan = *project().find_database(1, 0, fixture::floor_plan_id);
    // The plan returns the stored element, whose guid is turned into the API's form for the calls
    // below.
    const API_Guid guid = to_api_guid(plan.add(placed).guid);

    API_Element record{};
    record.header.guid = guid;
    ASSERT_EQ(host_element_get(&record), NoError);
    API_ObjectType object;
    std::memcpy(&object, record.kind_record, sizeof object);
    // The element itself stores the part's id. The host looks that up in the library and puts the
    // index, here 4 for Chair, into the record it hands out.
    EXPECT_EQ(object.library_index, 4) << "the part's place in the library";
    EXPECT_EQ(record.header.has_memo, 1);

    const Int64 blocks = BMLiveBlockCount();
    API_ElementMemo memo{};
    ASSERT_EQ(host_element_get_memo(&guid, &memo, api_memo_all_parts), NoError);
    EXPECT_EQ(host::read_parameter_list(memo.params), chair().parameters);
    // The list alone would make exactly one block more. More than one shows that the text array's
    // values came along in a handle of their own.
    EXPECT_GT(BMLiveBlockCount(), blocks + 1) << "a value handle besides the list";
    ASSERT_EQ(host_dispose_element_memo(&memo), NoError);
    EXPECT_EQ(BMLiveBlockCount(), blocks) << "the value handles go with the memo";

    // Changing the element's memo and its library index.
    memo.params = host::make_parameter_list({number(T::integer, "seats", 2)});
    // Index 2 is Door. The change turns the index back into an id, so the element must end up with
    // door_id.
    object.library_index = 2;
    std::memcpy(record.kind_record, &object, sizeof object);
    ASSERT_EQ(host_element_change(&record, nullptr, &memo, api_memo_all_parts, false), NoError);
    host_dispose_element_memo(&memo);
    // Looked up after the caller's memo is gone, so the parameters found must be the element's own
    // copy.
    const host::element_model* changed = plan.find(to_gs_guid(guid));
    EXPECT_EQ(changed->library_part_id, door_id);
    ASSERT_TRUE(changed->parameters.has_value());
    EXPECT_EQ(*changed->parameters, (std::vector<host::parameter_model>{number(T::integer, "seats", 2)}));
    // The parameters are kept as models and not as raw bytes in the memo slot as well, so the two
    // cannot disagree.
    EXPECT_EQ(changed->memo.count(api_memo_params_slot), 0u);
    EXPECT_EQ(BMLiveBlockCount(), blocks);

    // Pointers kept as raw memo bytes are handed out as null.
    host::element_model raw = fixture::element(fixture::object, 78);
    // A 1 by 1 array whose value handle is a made-up address. Anyone following or freeing it would
    // crash, and the disposal at the end of this test would be the first to do so if it came
    // through unchanged.
    host_parameter_record stray{};
    stray.type_code = Int32(T::real_number);
    stray.array_flag = api_parameter_array;
    stray.rows = stray.columns = 1;
    stray.value.array = reinterpret_cast<char**>(std::uintptr_t(0x1234));
    const auto* bytes = reinterpret_cast<const UInt8*>(&stray);
    raw.memo[api_memo_params_slot].assign(bytes, bytes + sizeof stray);
    const API_Guid raw_guid = to_api_guid(plan.add(raw).guid);
    ASSERT_EQ(host_element_get_memo(&raw_guid, &memo, api_memo_all_parts), NoError);
    std::memcpy(&stray, *memo.params, sizeof stray);
    EXPECT_EQ(stray.value.array, nullptr);
    host_dispose_element_memo(&memo);
}

TEST_F(library_operations_test, the_add_ons_resources_bring_its_built_in_parts_behind_the_projects_own) {
    // Asked before a resource module is set in the state: there is nothing to read the parts from,
    // so the answer is an error.
    EXPECT_EQ(host_register_builtin_library(), APIERR_GENERAL) << "no add-on resources";
    const GSResModule module = RSRegisterModule(reinterpret_cast<const char*>(VelmoranResources_data),
                                                USize(VelmoranResources_size));
    ASSERT_NE(module, InvalidResModule);
    host::state().addon_resource_module = module;
    const std::string form_id =
        "{5AC0D643-56F2-43ED-A3A9-B53025D36994}-{F8547B2E-F7FD-449B-A95C-C32B57267F3B}";
    // A part of the project with the same id as one of the built-in ones. It is added behind the
    // four of the fixture, so its index is 5.
    host::library_part_model own_form;
    own_form.name = u"Velmoran Transmittal Form";
    own_form.own_id = form_id;
    project().library_parts.push_back(own_form);

    ASSERT_EQ(host_register_builtin_library(), NoError);
    ASSERT_EQ(host::state().builtin_parts.size(), 6u);
    const auto parts = host::loaded_library();
    // The project has 4 + 1 parts. Of the 6 built-in ones the form gives way to the part with the
    // same id, which leaves 5, at positions 5 to 9.
    ASSERT_EQ(parts.size(), 5u + 5u) << "the form is the project's";
    std::vector<std::u16string> names;
    for (std::size_t i = 5; i < parts.size(); ++i) {
        EXPECT_TRUE(parts[i]->built_in);
        names.push_back(parts[i]->name);
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Velmoran Revision Cloud", u"velmoran revision label",
                                                  u"velmoran back reference title", u"velmoran revisions",
                                                  u"velmoran layout info"}));
    // Indexes count from 1 and positions from 0: index 5 is the project's form at position 4, and
    // parts[5] is the first built-in part.
    EXPECT_EQ(host::library_index_of(form_id), 5);
    EXPECT_EQ(parts[5]->own_id,
              "{4D781139-5313-4B52-95D9-71E5176C5A35}-{5FE7ABED-5FB5-448B-B1B9-30C860FB22AD}");
    EXPECT_EQ(parts[5]->parameters[0].rows, 4);
    EXPECT_EQ(parts[5]->parameters[0].columns, 2);

    const host::library_part_model* form = nullptr;
    // The form is left out of the loaded library but stays among the built-in parts, so its
    // contents are checked there.
    for (const auto& part : host::state().builtin_parts)
        if (part.own_id == form_id) form = &part;
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->parameters.size(), 6u);
    EXPECT_EQ(form->parameters[4].name, "reason");
    // The array holds 8 texts in one flat list, and position 1 is the second of them.
    EXPECT_EQ(form->parameters[4].texts.size(), 8u);
    EXPECT_EQ(form->parameters[4].texts[1], u"For approval");
    EXPECT_DOUBLE_EQ(form->size_b, 0.2);

    // Registering replaces the built-in parts instead of adding to them, so a repeated call still
    // leaves 6.
    ASSERT_EQ(host_register_builtin_library(), NoError);
    EXPECT_EQ(host::state().builtin_parts.size(), 6u) << "registered again, not twice";
    RSUnregisterModule(module);
}

TEST_F(library_operations_test, a_malformed_built_in_part_is_reported_and_the_others_still_join) {
    // One complete part, one whose width is no number, one without an id, and a resource of
    // another kind. The last is passed over without a report, which is why two lines are expected
    // further down and not three.
    const char text[] = "BLOB FILE 1 \"Good\"\ntype=door\nown_id={A}-{B}\nparameter=length width 0.9\n"
                        "array=pen pens 1 2 3 4\nEND\n"
                        "BLOB FILE 2 \"Bad\"\nown_id={C}-{D}\nparameter=length width wide\nEND\n"
                        "BLOB FILE 3 \"Nameless\"\ntype=object\nEND\n"
                        "BLOB ICON 4 \"not a part\"\nEND\n";
    // The size leaves out the terminator that the compiler adds to the literal.
    const GSResModule module = RSRegisterModule(text, USize(sizeof text - 1));
    ASSERT_NE(module, InvalidResModule);
    host::state().addon_resource_module = module;
    // Broken parts make the whole call answer an error even though the good one joins, so the
    // answer alone does not tell whether parts were added.
    EXPECT_EQ(host_register_builtin_library(), APIERR_GENERAL);
    ASSERT_EQ(host::state().builtin_parts.size(), 1u);
    const host::library_part_model& good = host::state().builtin_parts[0];
    EXPECT_EQ(good.type_code, UInt32(api_door_part));
    // After the array's name come its rows and columns, here 1 and 2, and then the values, so 3
    // and 4 remain as numbers.
    EXPECT_EQ(good.parameters[1].numbers, (std::vector<double>{3, 4}));
    const auto& lines = project().report_lines;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "built-in library: FILE 2 line 2: \"wide\" is no number");
    EXPECT_EQ(lines[1], "built-in library: FILE 3: a part needs its own_id");
    RSUnregisterModule(module);
}

// GIF pictures made by hand: 4 x 3 in four colours, the same colours interlaced in 2 x 5, and the
// smallest GIF there is (one white pixel).
const std::vector<UInt8> four_by_three = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x04, 0x00, 0x03, 0x00, 0x81, 0x00, 0x00, 0xFF, 0x00,
    0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x2C, 0x00, 0x00, 0x00, 0x00,
    0x04, 0x00, 0x03, 0x00, 0x00, 0x02, 0x06, 0x44, 0x34, 0x99, 0x12, 0x00, 0x05, 0x00, 0x3B};
const std::vector<UInt8> interlaced = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x05, 0x00, 0x81,
                                       0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF,
                                       0xFF, 0xFF, 0xFF, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x05,
                                       0x00, 0x40, 0x02, 0x05, 0x84, 0x23, 0x12, 0x31, 0x53, 0x00, 0x3B};
const std::vector<UInt8> one_white = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                      0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04,
                                      0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                      0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

// The BMP's pixels as "rrggbb" texts, top row first.
std::vector<std::string> pixels_of(const std::vector<UInt8>& bmp) {
    // A BMP header stores width and height as little-endian numbers of four bytes at offsets 18
    // and 22. The two lower bytes are enough for pictures as small as these.
    const Int32 width = Int32(bmp[18] | bmp[19] << 8);
    const Int32 height = Int32(bmp[22] | bmp[23] << 8);
    // BMP rows are padded to a multiple of 4 bytes: 4 pixels take 12 bytes, 2 pixels take 6 and
    // are padded to 8, and 1 pixel takes 3 and is padded to 4.
    const std::size_t stride = (std::size_t(width) * 3 + 3) / 4 * 4;
    std::vector<std::string> rows;
    for (Int32 y = 0; y < height; ++y) {
        std::string row;
        for (Int32 x = 0; x < width; ++x) {
            // The pixels start behind the 54 bytes of headers and the bottom row is stored first.
            // For a height of 3, the top row y = 0 is therefore read from stored row 2.
            const UInt8* p = bmp.data() + 54 + std::size_t(height - 1 - y) * stride + 3 * std::size_t(x);
            char text[8];
            // The bytes of a pixel are blue, green and red, so they are printed backwards to give
            // rrggbb. Six digits and the terminator fit into the 8 characters.
            std::snprintf(text, sizeof text, "%02x%02x%02x", p[2], p[1], p[0]);
            row += (x == 0 ? "" : " ") + std::string(text);
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(host_pictures, gif_pictures_become_24_bit_bitmaps) {
    std::vector<UInt8> bmp;
    ASSERT_TRUE(host::gif_to_bmp(four_by_three.data(), four_by_three.size(), bmp));
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[28], 24);
    // Three rows of 4 pixels at 3 bytes each need no padding, so 36 bytes follow the headers.
    EXPECT_EQ(bmp.size(), 54u + 3 * 12);
    EXPECT_EQ(pixels_of(bmp),
              (std::vector<std::string>{"ff0000 00ff00 0000ff ffffff", "ffffff ffffff ffffff ffffff",
                                        "0000ff 00ff00 ff0000 ff0000"}));
    ASSERT_TRUE(host::gif_to_bmp(interlaced.data(), interlaced.size(), bmp));
    // An interlaced GIF of 5 rows stores them in the order 0, 4, 2, 1, 3. The expected rows are in
    // the order of display, so a decoder that ignored the interlacing would fail here.
    EXPECT_EQ(pixels_of(bmp), (std::vector<std::string>{"ff0000 ff0000", "00ff00 00ff00", "0000ff 0000ff",
                                                        "ffffff ffffff", "ff0000 00ff00"}));
    // The same vector receives one picture after another, so each conversion must replace what it
    // held and not append to it.
    ASSERT_TRUE(host::gif_to_bmp(one_white.data(), one_white.size(), bmp));
    EXPECT_EQ(pixels_of(bmp), (std::vector<std::string>{"ffffff"}));

    // A file cut anywhere before the end of its image is refused; the trailer is not needed.
    for (std::size_t cut = 0; cut + 1 < four_by_three.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        EXPECT_FALSE(host::gif_to_bmp(four_by_three.data(), cut, bmp));
    }
    EXPECT_TRUE(host::gif_to_bmp(four_by_three.data(), four_by_three.size() - 1, bmp));
    std::vector<UInt8> not_gif = four_by_three;
    // The byte right behind the letters GIF belongs to the version, so the signature is still
    // right and the version is not. A check of the three letters alone would let this file pass.
    not_gif[3] = '9';
    EXPECT_FALSE(host::gif_to_bmp(not_gif.data(), not_gif.size(), bmp));
}

TEST_F(library_operations_test, the_picture_conversion_makes_bitmaps_of_bitmaps_and_gifs_only) {
    // The test owns this handle: the request reads it without taking it over, and it is used again
    // for the JPEG check before being freed at the end.
    API_PictureRecord gif{api_picture_gif, {}, BMAllocateHandle(GSSize(four_by_three.size()), 0, 0)};
    std::memcpy(*gif.data, four_by_three.data(), four_by_three.size());
    API_PictureRecord out{api_picture_bmp, {}, nullptr};
    ASSERT_EQ(host_utility_request(api_utility::convert_picture, &gif, &out, nullptr), NoError);
    ASSERT_NE(out.data, nullptr);
    // The same size as in the direct conversion: 54 bytes of headers and 36 of pixels, which gives
    // the 90 bytes compared below.
    EXPECT_EQ(BMGetHandleSize(out.data), GSSize(54 + 36));

    // A bitmap asked for as a bitmap is copied into a handle of its own. The copy is freed on its
    // own here, while the first bitmap is still needed as the source of the next request.
    API_PictureRecord copy{api_picture_bmp, {}, nullptr};
    ASSERT_EQ(host_utility_request(api_utility::convert_picture, &out, &copy, nullptr), NoError);
    EXPECT_EQ(std::memcmp(*copy.data, *out.data, 90), 0);
    BMKillHandle(&copy.data);

    API_PictureRecord to_gif{api_picture_gif, {}, nullptr};
    EXPECT_EQ(host_utility_request(api_utility::convert_picture, &out, &to_gif, nullptr), APIERR_GENERAL);
    // The bytes are still those of the GIF and only the stated format changes, so the refusal
    // shows that the host goes by the record's format and does not look into the data.
    gif.format = 4; // JPEG
    EXPECT_EQ(host_utility_request(api_utility::convert_picture, &gif, &copy, nullptr), APIERR_GENERAL);
    EXPECT_EQ(copy.data, nullptr);
    BMKillHandle(&out.data);
    BMKillHandle(&gif.data);
}

} // namespace
