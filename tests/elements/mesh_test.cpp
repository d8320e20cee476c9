// Meshes: level lines read from the memo's level part (counts held to the handles) and written back,
// the outline with its z values, and the mesh through the host.
#include <memory>
#include <vector>

#include "platform/acapi/attribute_types.h"
#include "platform/gsroot/gs_memory.h"

#include "attributes/archi_attribute_kinds.h"

#include "elements/polygons/archi_mesh.h"

#include "tests/elements/element_fixture.h"
#include "tests/elements/stand_in_memo.h"

using namespace Archi_frame;
using namespace element_fixture;

namespace {

constexpr UInt32 mesh_1 = 61;

API_MeshLevelSummary levels_of(Int32 coordinates, Int32 lines) {
    API_MeshLevelSummary summary{};
    summary.coordinate_count = coordinates;
    summary.line_count = lines;
    return summary;
}

std::vector<API_MeshLevelCoord> level_points(Int32 n) {
    std::vector<API_MeshLevelCoord> points;
    for (Int32 i = 0; i < n; ++i) {
        API_MeshLevelCoord p{};
        p.x = i;
        p.y = 2.0 * i;
        p.z = 10.0 + i;
        points.push_back(p);
    }
    return points;
}

std::vector<Int32> sizes_of(Archi_mesh_memo& memo) {
    std::vector<Int32> sizes;
    memo.load_memo();
    for (Int32 j = 0; j < memo.level_line_count(); ++j)
        sizes.push_back(memo.level_line(j)->point_count());
    return sizes;
}

// A mesh memo on its own, loaded with the lines it holds.
class level_memo final : public Archi_mesh_memo {
public:
    bool load_memo() override {
        loaded = true;
        return true;
    }
    bool init_memo() override { return load_memo(); }
    bool reload_memo() override { return load_memo(); }
    bool write_memo(API_ElementMemo&) override { return false; }
};

class mesh_test : public element_test {
protected:
    void SetUp() override {
        element_test::SetUp();
        host::element_model mesh = element(api_mesh_element, mesh_1);
        host::put_polygon(mesh, offsetof(API_MeshType, polygon), {rectangle(0, 0, 6, 2)});
        host::put_level_lines(mesh, {{{0, 0, 1}, {6, 0, 2}}, {{1, 1, 3}, {2, 1, 4}, {6, 2, 5}}});
        mesh.memo[7] = std::vector<UInt8>(6 * sizeof(double), 0); // z values, which the level points override
        floor_plan().add(mesh);
    }
    std::unique_ptr<Archi_mesh> mesh() { return fetched<Archi_mesh>(mesh_1, api_mesh_element); }
};

TEST_F(mesh_test, level_lines_are_read_to_their_ends_within_what_the_handles_hold) {
    struct level_case {
        const char* caption;
        Int32 coordinates, lines;
        std::vector<Int32> ends;
        Int32 points_held; // -1: no handle
        bool read;
        std::vector<Int32> sizes;
    };
    const level_case cases[] = {
        {"two lines", 5, 2, {2, 5}, 5, true, {2, 3}},
        {"a fifth point left over", 5, 2, {2, 4}, 5, true, {2, 2}},
        {"the first line takes all", 3, 2, {3, 3}, 3, false, {}},
        {"an end not above its start takes the rest", 4, 1, {0}, 4, true, {4}},
        {"no level lines announced", 0, 0, {}, 0, true, {}},
        {"more points announced than held", 9, 2, {2, 9}, 5, true, {2, 3}},
        {"more lines announced than ends held", 5, 3, {2, 5}, 5, false, {}},
        {"no point handle", 5, 2, {2, 5}, -1, false, {}},
        {"no end handle", 5, 2, {}, 5, false, {}},
        {"a huge count", 0x7FFFFFFF, 0x7FFFFFFF, {1}, 2, false, {}},
    };
    for (const level_case& c : cases) {
        SCOPED_TRACE(c.caption);
        stand_in_memo memo;
        if (c.points_held >= 0) memo.levels(level_points(c.points_held));
        if (!c.ends.empty()) memo.memo.mesh_level_ends = stand_in_memo::handle_of(c.ends);
        level_memo lines;
        lines.add_level_point(Archi_point(9, 9, 9));
        EXPECT_EQ(lines.read_levels(levels_of(c.coordinates, c.lines), memo.memo), c.read);
        EXPECT_EQ(sizes_of(lines), c.sizes);
    }
}

TEST_F(mesh_test, level_lines_written_back_give_the_same_summary_ends_and_numbered_points) {
    stand_in_memo source;
    source.levels(level_points(5));
    source.memo.mesh_level_ends = stand_in_memo::handle_of(std::vector<Int32>{2, 5});
    level_memo lines;
    ASSERT_TRUE(lines.read_levels(levels_of(5, 2), source.memo));
    EXPECT_EQ(static_cast<const Archi_point&>(lines.level_line(1)->get_point(0)), Archi_point(2, 4, 12));

    stand_in_memo written;
    API_MeshLevelSummary summary = levels_of(-1, -1);
    ASSERT_TRUE(lines.write_levels(summary, written.memo));
    EXPECT_EQ(summary.coordinate_count, 5);
    EXPECT_EQ(summary.line_count, 2);
    EXPECT_EQ(stand_in_memo::entries_of<Int32>(written.memo.mesh_level_ends), (std::vector<Int32>{2, 5}));
    const auto points = stand_in_memo::entries_of<API_MeshLevelCoord>(written.memo.mesh_level_points);
    ASSERT_EQ(points.size(), 5u);
    for (Int32 i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(points[std::size_t(i)].vertex_id, i + 1);
        EXPECT_DOUBLE_EQ(points[std::size_t(i)].z, 10.0 + i);
    }

    level_memo none;
    stand_in_memo untouched;
    API_MeshLevelSummary kept = levels_of(3, 1);
    EXPECT_TRUE(none.write_levels(kept, untouched.memo));
    EXPECT_EQ(kept.coordinate_count, 3) << "no lines: the summary stays";
    EXPECT_EQ(untouched.memo.mesh_level_points, nullptr);

    level_memo with_empty;
    with_empty.add_level_point(Archi_point(1, 1, 1));
    with_empty.add_level_line(Archi_path());
    EXPECT_EQ(with_empty.level_line_count(), 1) << "a path without points is not added";
    EXPECT_TRUE(with_empty.has_level_data());
    EXPECT_EQ(with_empty.level_line(1), nullptr);
    EXPECT_EQ(with_empty.level_line(-1), nullptr);
}

TEST_F(mesh_test, a_fetched_mesh_reads_outline_and_lines_once_and_a_load_reads_them_again) {
    auto m = mesh();
    double length = 0.0;
    ASSERT_TRUE(m->length(length));
    EXPECT_DOUBLE_EQ(length, 6.0);
    ASSERT_EQ(m->level_line_count(), 2);
    EXPECT_EQ(sizes_of(*m), (std::vector<Int32>{2, 3}));
    EXPECT_DOUBLE_EQ(m->polygon()->get_point(1).z(), 2.0) << "z from the level point at (6, 0)";

    ASSERT_TRUE(m->load());
    EXPECT_FALSE(m->is_loaded());
    clear_calls();
    ASSERT_TRUE(m->width(length));
    EXPECT_EQ(calls_of("element_get_memo"), 1u);
    EXPECT_EQ(m->level_line_count(), 2) << "read again, not added to";

    Archi_mesh copy(*m);
    EXPECT_FALSE(copy.is_loaded());
    EXPECT_EQ(copy.level_line_count(), 2);
}

TEST_F(mesh_test, a_stored_mesh_carries_its_lines_and_outline_through_the_host) {
    auto m = mesh();
    Archi_path line(2);
    line.add_point(Archi_point(3, 1, 7), -1, false);
    line.add_point(Archi_point(4, 1, 8), -1, false);
    m->add_level_line(line);
    ASSERT_TRUE(m->store(nullptr, nullptr));
    const host::element_model& e = stored(1, plan_id, mesh_1);
    EXPECT_EQ(host::get_field<API_MeshLevelSummary>(e, offsetof(API_MeshType, levels)).line_count, 3);
    EXPECT_EQ(host::get_field<API_MeshLevelSummary>(e, offsetof(API_MeshType, levels)).coordinate_count, 7);
    EXPECT_EQ(e.memo.count(3), 1u) << "vertex ids";
    EXPECT_EQ(e.memo.count(7), 1u) << "z values";

    auto again = mesh();
    ASSERT_TRUE(again->load_memo());
    ASSERT_EQ(again->level_line_count(), 3);
    EXPECT_DOUBLE_EQ(again->level_line(2)->get_point(1).z(), 8.0);
    Archi_point centre;
    ASSERT_TRUE(again->centre(centre));
    EXPECT_EQ(centre.x(), 3.0);
}

TEST_F(mesh_test, a_new_mesh_without_lines_counts_as_loaded_and_is_created_once_it_has_an_outline) {
    Archi_mesh fresh;
    EXPECT_TRUE(fresh.load_memo());
    EXPECT_FALSE(fresh.create(&plan())) << "no outline to write";
    Archi_polygon outline(false, 3);
    for (const Archi_point& p : {Archi_point(0, 0, 1), Archi_point(2, 0, 1), Archi_point(2, 2, 1)})
        outline.add_point(p, -1, false);
    fresh.set_polygon(outline);
    fresh.add_level_point(Archi_point(1, 1, 4));
    ASSERT_TRUE(fresh.create(&plan()));
    std::unique_ptr<Archi_element> made(plan().element_by_guid(fresh.get_guid(), api_mesh_element));
    auto* created = Archi_mesh::cast(made.get());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(sizes_of(*created), (std::vector<Int32>{1}));
    double width = 0.0;
    ASSERT_TRUE(created->width(width));
    EXPECT_DOUBLE_EQ(width, 2.0);
}

TEST_F(mesh_test, the_fill_field_names_a_fill_type_even_when_negative) {
    host::element_model& e = stored(1, plan_id, mesh_1);
    host::put_field(e, offsetof(API_MeshType, fill), Int16(2));
    host::put_field(e, offsetof(API_MeshType, line_type), Int16(2));
    auto m = mesh();
    EXPECT_EQ(m->fill(0), cached_attribute(2, api_fill_type_attribute));
    EXPECT_EQ(m->line_type_index(), 0) << "the mesh reports no line-type index";
    EXPECT_TRUE(m->uses_line_type(*cached_attribute(2, api_line_type_attribute)));
    host::put_field(e, offsetof(API_MeshType, fill), Int16(-3));
    EXPECT_EQ(mesh()->fill(0), nullptr) << "fill type -3, never composite 3";
    EXPECT_EQ(mesh()->fill_index(1), -3);
}

} // namespace
