// The cloud stream: a cloud drawing with its records, byte for byte as stored, read back whole, and
// refused (leaving the drawing as it was) when the data end early.
#include <bit>
#include <cstdint>
#include <numbers>

#include <gtest/gtest.h>

#include "register/records/revision_record.h"
#include "register/storage/module_data_stream.h"

#include "clouds/cloud_drawing.h"
#include "clouds/cloud_record.h"

#include "stream_bytes.h"

using namespace cloud_bytes;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;

namespace {

// Pins the stored form of a cloud drawing and its records. sample_drawing() fills a drawing and
// sample_bytes() spells the same content by hand, so a change in field order or width fails
// against the bytes even if reading and writing still agree with each other. serialize() works in
// both directions, chosen by the stream's mode, and a failed read must leave its target alone. The
// tests write and read at this one version, except the one that reads at version 0.
constexpr UInt32 version = current_format_version;

// Vertices run counter-clockwise from (x0, y0), so vertex 1 is (x0 + side, y0). The arc in
// sample_drawing() and its place in sample_bytes() rely on this order.
Archi_polygon square(double x0, double y0, double side) {
    Archi_polygon polygon;
    for (const auto& [x, y] : {std::pair{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}})
        polygon.add_point(Archi_point(x, y, 0.0), -1, false);
    return polygon;
}

revision_record revision(const std::string& guid, UInt32 date) {
    revision_record r(0, guid);
    r.set_description("Door moved");
    r.set_notes("");
    r.set_drawn("JS");
    r.set_approved("AB");
    r.set_date(date);
    return r;
}

// A drawing of every streamed field, with one cloud whose date lies above 2^31 - 1.
cloud_drawing sample_drawing() {
    // The constructor needs a stream to read from. This one holds no data, so the fields are set
    // by hand below.
    module_data_stream empty(module_data_stream::reading, version);
    cloud_drawing d(empty);
    // The first part, 0x1234, has no counterpart in sample_bytes() because it is not stored. A
    // nonzero value makes its loss visible after reading.
    d.layout_database_id = {0x1234, 0xFFFE, 77};
    d.layout_guid_text = "LAYOUT-1";
    d.drawing_guid = "DRAWING-1";
    d.drawing_record_value = -5;
    d.layer = 3;
    d.external = true;
    d.source_view_guid = "VIEW-1";
    d.source_path_text = "";
    d.layout_boundary = square(1, 2, 3);
    d.layout_boundary.get_point(1).set_arc_angle(std::numbers::pi / 2);
    d.placement = Archi_point(0.1, 0.2, 0.0);
    d.angle = std::numbers::pi / 3;
    d.scale = 0.01;
    d.source_boundary = square(-1, -1, 2);
    d.clip_to_boundary = true;
    d.clouds().emplace_back("CLOUD-1", square(0, 0, 1), Archi_point(0.5, 0.25, 0.0),
                            revision("rev-guid-1", 0x80000001u));
    return d;
}

// The same drawing as the stored layout spells it.
bytes sample_bytes() {
    bytes b;
    add_int(b, -2); // the 16-bit part 0xFFFE, sign-extended
    add_int(b, 77);
    add_string(b, "LAYOUT-1");
    add_string(b, "DRAWING-1");
    add_int(b, -5);
    add_int(b, 3);
    add_bool(b, true);
    add_string(b, "VIEW-1");
    add_string(b, "");
    add_int(b, 4);
    // Each boundary vertex is a point followed by its arc angle. square(1, 2, 3) gives (1, 2), (4,
    // 2), (4, 5) and (1, 5), with the arc on the second.
    add_point(b, 1, 2, 0), add_double(b, 0.0);
    add_point(b, 4, 2, 0), add_double(b, std::numbers::pi / 2);
    add_point(b, 4, 5, 0), add_double(b, 0.0);
    add_point(b, 1, 5, 0), add_double(b, 0.0);
    add_int(b, 0);
    add_point(b, 0.1, 0.2, 0.0);
    add_double(b, std::numbers::pi / 3);
    add_double(b, 0.01);
    add_outline(b, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
    add_bool(b, true);
    // The number of records, followed by the records themselves. They end the stream, and later
    // tests count back from the end to find this field.
    add_int(b, 1);
    // the record
    add_string(b, "CLOUD-1");
    add_outline(b, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    add_point(b, 0.5, 0.25, 0.0);
    add_string(b, "rev-guid-1");
    add_string(b, "Door moved");
    add_string(b, "");
    add_string(b, "JS");
    add_string(b, "AB");
    // The unsigned date goes out as the same 32 bits in a signed integer, so 0x80000001 is stored
    // as -2147483647.
    add_int(b, std::int32_t(0x80000001u));
    return b;
}

// Writes a copy, because serialize() can also fill the drawing and so cannot be called on a const
// one.
bytes write(const cloud_drawing& d) {
    module_data_stream out(module_data_stream::writing, version);
    cloud_drawing copy(d);
    copy.serialize(out);
    return written(out);
}

TEST(cloud_stream, a_drawing_is_written_item_by_item) {
    EXPECT_EQ(write(sample_drawing()), sample_bytes());
}

TEST(cloud_stream, a_drawing_reads_back_exactly_but_for_the_id_head) {
    const bytes stored = write(sample_drawing());
    module_data_stream none(module_data_stream::reading, version);
    cloud_drawing holder(none);
    auto stream = reader(stored, version);
    holder.serialize(*stream);
    ASSERT_FALSE(stream->failed());
    EXPECT_EQ(stream->remaining(), 0);
    EXPECT_EQ(holder.layout_database_id.head, 0) << "bytes 0-1 are not carried";
    // Stored as -2 in 32 bits, the value must be narrowed back to 16 unsigned bits to give 0xFFFE
    // again.
    EXPECT_EQ(holder.layout_database_id.window_index, 0xFFFE);
    EXPECT_EQ(holder.layout_database_id.number, 77);
    EXPECT_EQ(holder.layout_guid(), "LAYOUT-1");
    EXPECT_EQ(holder.drawing_guid, "DRAWING-1");
    EXPECT_EQ(holder.drawing_record_value, -5);
    EXPECT_EQ(holder.layer, 3);
    EXPECT_TRUE(holder.is_external());
    EXPECT_EQ(holder.source_view_guid, "VIEW-1");
    EXPECT_EQ(holder.source_path(), "");
    // Comparing bit patterns asks for the identical double, where a tolerance would hide a value
    // that had been rounded or rescaled on the way.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(holder.angle), std::bit_cast<std::uint64_t>(std::numbers::pi / 3));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(holder.scale), std::bit_cast<std::uint64_t>(0.01));
    EXPECT_EQ(holder.layout_boundary.get_point(1).get_arc_angle(), std::numbers::pi / 2);
    EXPECT_TRUE(holder.clip_to_boundary);
    ASSERT_EQ(holder.clouds().size(), 1u);
    const cloud_record& cloud = holder.clouds()[0];
    EXPECT_EQ(cloud.cloud_guid(), "CLOUD-1");
    EXPECT_EQ(cloud.revision_guid(), "rev-guid-1");
    EXPECT_EQ(cloud.description(), "Door moved");
    EXPECT_EQ(cloud.notes(), "");
    EXPECT_EQ(cloud.drawn(), "JS");
    EXPECT_EQ(cloud.approved(), "AB");
    EXPECT_EQ(cloud.date(), 0x80000001u) << "a date above 2^31 - 1 comes back as it was";
    EXPECT_EQ(cloud.position(), Archi_point(0.5, 0.25, 0.0));
    EXPECT_EQ(cloud.outline().hole_count(), 0);
    // Written again, the same bytes but for the id head, which was not stored anyway.
    EXPECT_EQ(write(holder), stored);
}

// A record has two ways out, serialize() on a changeable one and write() on a const one, and a
// constructor that reads it in. Both ways out must give the same bytes.
TEST(cloud_stream, a_record_round_trips_on_its_own) {
    cloud_record record("CLOUD-2", square(2, 3, 1), Archi_point(2, 3, 0), revision("R", 7));
    module_data_stream out(module_data_stream::writing, version);
    record.serialize(out);
    const bytes stored = written(out);
    auto in = reader(stored, version);
    const cloud_record read(*in);
    ASSERT_FALSE(in->failed());
    module_data_stream again(module_data_stream::writing, version);
    read.write(again);
    EXPECT_EQ(written(again), stored);
}

TEST(cloud_stream, a_drawing_without_clouds_writes_count_zero_and_empties_the_list_it_is_read_into) {
    cloud_drawing without = sample_drawing();
    without.clouds().clear();
    const bytes stored = write(without);
    bytes expected = sample_bytes();
    // The record's bytes and its count dropped, count 0 in its place.
    const bytes one_record = [] {
        bytes r;
        add_string(r, "CLOUD-1");
        add_outline(r, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        add_point(r, 0.5, 0.25, 0.0);
        for (const char* text : {"rev-guid-1", "Door moved", "", "JS", "AB"})
            add_string(r, text);
        add_int(r, std::int32_t(0x80000001u));
        return r;
    }();
    // Record and count sit at the very end, so cutting the record's length and 4 more bytes leaves
    // everything before the count.
    expected.resize(expected.size() - one_record.size() - 4);
    add_int(expected, 0);
    EXPECT_EQ(stored, expected);
    // The target starts with one cloud, so an empty list afterwards shows that reading replaces
    // the list instead of adding to it.
    cloud_drawing target = sample_drawing();
    auto stream = reader(stored, version);
    target.serialize(*stream);
    ASSERT_FALSE(stream->failed());
    EXPECT_TRUE(target.clouds().empty());
}

// The stream holds a full drawing, yet at version 0 neither constructor may move the read
// position. Both objects keep their empty defaults.
TEST(cloud_stream, version_zero_reads_nothing) {
    const bytes stored = write(sample_drawing());
    auto stream = reader(stored, 0);
    cloud_drawing d(*stream);
    EXPECT_EQ(stream->read_position(), 0);
    EXPECT_TRUE(d.clouds().empty());
    EXPECT_EQ(d.layout_guid(), "");
    auto again = reader(stored, 0);
    const cloud_record record(*again);
    EXPECT_EQ(record.cloud_guid(), "");
    EXPECT_EQ(again->read_position(), 0);
}

// The loop stops before the full length, so every cut must fail. Late cuts matter most: by then
// nearly all fields have been read, and none of them may have reached the target.
TEST(cloud_stream, data_cut_short_fail_and_leave_the_drawing_as_it_was) {
    const bytes stored = write(sample_drawing());
    // Every cut, from nothing to one byte short.
    for (std::size_t n = 0; n < stored.size(); ++n) {
        SCOPED_TRACE("cut to " + std::to_string(n) + " bytes");
        cloud_drawing target = sample_drawing();
        // The stored text is LAYOUT-1, so a partly applied read would overwrite this marker. The
        // cloud count alone could not show it, being 1 in both the target and the data.
        target.layout_guid_text = "unchanged";
        auto stream = reader(bytes(stored.begin(), stored.begin() + std::ptrdiff_t(n)), version);
        target.serialize(*stream);
        EXPECT_TRUE(stream->failed());
        EXPECT_EQ(target.layout_guid(), "unchanged");
        EXPECT_EQ(target.clouds().size(), 1u);
    }
}

TEST(cloud_stream, a_count_the_data_cannot_hold_is_refused_before_any_record_is_made) {
    bytes stored = write(sample_drawing());
    // Replace the count (the 4 bytes before the record) by a huge one.
    const std::size_t record_size = [] {
        cloud_drawing one = sample_drawing();
        cloud_drawing none = sample_drawing();
        none.clouds().clear();
        // Both drawings write a 4-byte count, which cancels out in the difference and leaves the
        // size of one record.
        return write(one).size() - write(none).size();
    }();
    const std::size_t count_at = stored.size() - record_size - 4;
    // Four 0xFF bytes are 4294967295 read as unsigned and -1 read as signed. Neither is a count
    // the remaining data can satisfy, so the read must fail and the target keep its one cloud.
    for (int i = 0; i < 4; ++i)
        stored[count_at + std::size_t(i)] = 0xFF;
    cloud_drawing target = sample_drawing();
    auto stream = reader(stored, version);
    target.serialize(*stream);
    EXPECT_TRUE(stream->failed());
    EXPECT_EQ(target.clouds().size(), 1u);
}

} // namespace
