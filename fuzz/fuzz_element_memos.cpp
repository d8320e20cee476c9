// Arbitrary bytes as the memo of an element and the counts its record gives, read by the memo readers
// of the element kinds: texts, linear dimensions, polylines, roofs and mesh level lines. No read may pass a
// handle's end; what is read is held to what the handles hold, and it writes out and reads back the same. A
// kind's reader is one more row of `readers`.
//
// Input: four int32 counts (the polygon summary's coordinate, sub-polygon and arc counts, and a point
// count), a byte of which handles there are (bit 0 coordinates, 1 arcs, 2 z values, 3 dimension points,
// 4 text content, 5 vertex ids, 6 roof records, 7 mesh level points, and of a second byte bit 0 mesh
// level line ends), then for each handle there is, in that order, a uint16 length and as many raw
// bytes. The point count doubles as the mesh's level line count.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/acapi/records/element_kinds.h"
#include "platform/acapi/records/element_records.h"
#include "platform/acapi/records/memo_entries.h"
#include "platform/gsroot/gs_memory.h"

#include "geometry/numeric.h"
#include "geometry/path_point.h"

#include "elements/lines/archi_dimension_memo.h"
#include "elements/lines/archi_polyline_memo.h"
#include "elements/lines/archi_text_memo.h"
#include "elements/polygons/archi_mesh_memo.h"
#include "elements/polygons/archi_roof_memo.h"

#include "fuzz/fuzz_input.h"

using namespace Archi_frame;

namespace {

using fuzz_input::check;
using fuzz_input::reader;

// Counts are kept exactly as the input gives them, so they may be negative, huge or at odds with
// the handles beside them. Each reader has to hold them against the real handle sizes. Nothing
// here corrects them first.
struct memo_counts {
    API_PolygonSummary summary;
    Int32 point_count;
};

// Empty input still asks for a handle, one of size zero, so readers meet both an empty handle and,
// where the slot's bit is clear, a null one. The copy is skipped for an empty vector, whose data
// pointer may be null. A failed allocation comes back as null and then looks like an absent
// handle.
GSHandle handle_of(const std::vector<std::uint8_t>& bytes) {
    GSHandle handle = BMAllocateHandle(GSSize(bytes.size()), 0, 0);
    if (handle != nullptr && !bytes.empty()) std::memcpy(*handle, bytes.data(), bytes.size());
    return handle;
}

// Frees whatever the memo owns by walking its slots by number, so a handle filled by any writer is
// covered without naming it here. The pointer slot is passed over because it is not treated as a
// handle.
void release(API_ElementMemo& memo) {
    for (Int32 slot = 0; slot < api_memo_slot_count; ++slot) {
        if (slot == api_memo_pointer_slot) continue;
        GSHandle handle = api_memo_handle(memo, slot);
        BMKillHandle(&handle);
    }
    // The loop cleared only its local copy of each handle; blanking the memo drops the pointers
    // that now dangle.
    memo = API_ElementMemo{};
}

// Mixins that are simply loaded.
class text_probe final : public Archi_text_memo {
public:
    // Setting the flag up front makes the load, init and reload overrides report success without
    // fetching anything. The memo under test is handed straight to the read method instead.
    text_probe() { loaded = true; }
    bool load_memo() override { return loaded; }
    bool init_memo() override { return loaded; }
    bool reload_memo() override { return loaded; }
    bool write_memo(API_ElementMemo&) override { return false; }
    const std::string& content() const { return text; }
};

class dimension_probe final : public Archi_dimension_memo {
public:
    dimension_probe() { loaded = true; }
    bool load_memo() override { return loaded; }
    bool init_memo() override { return loaded; }
    bool reload_memo() override { return loaded; }
    bool write_memo(API_ElementMemo&) override { return false; }
    const std::vector<Archi_dimension_point>& all() const { return points; }
};

class polyline_probe final : public Archi_polyline_memo {
public:
    polyline_probe() { loaded = true; }
    bool load_memo() override { return loaded; }
    bool init_memo() override { return loaded; }
    bool reload_memo() override { return loaded; }
    bool write_memo(API_ElementMemo&) override { return false; }
    const Archi_path& shape() const { return polyline_path; }
};

class roof_probe final : public Archi_roof_memo {
public:
    roof_probe() { loaded = true; }
    bool load_memo() override { return loaded; }
    bool init_memo() override { return loaded; }
    bool reload_memo() override { return loaded; }
    bool write_memo(API_ElementMemo&) override { return false; }
};

class mesh_probe final : public Archi_mesh_memo {
public:
    mesh_probe() { loaded = true; }
    bool load_memo() override { return loaded; }
    bool init_memo() override { return loaded; }
    bool reload_memo() override { return loaded; }
    bool write_memo(API_ElementMemo&) override { return false; }
};

void read_roofs(const API_ElementMemo& memo, const memo_counts& counts) {
    roof_probe roof;
    // A refusal is a valid outcome for arbitrary counts, so it ends the check without failing.
    if (!roof.read_roof(counts.summary, memo)) return;
    // Only whole records of the handle are taken.
    const GSSize held = BMGetHandleSize(memo.roof_records);
    // Multiplying back catches a partial record counted as a whole one: a handle of two and a half
    // records passes with 2 and aborts with 3.
    check(GSSize(roof.roof_records().size() * sizeof(API_RoofMemoRecord)) <= held);
}

void read_mesh_levels(const API_ElementMemo& memo, const memo_counts& counts) {
    mesh_probe mesh;
    const API_MeshLevelSummary summary{counts.summary.coordinate_count, counts.point_count};
    if (!mesh.read_levels(summary, memo)) {
        // A refused read must not leave lines behind from the part it had already taken.
        check(mesh.level_line_count() == 0);
        return;
    }
    Int32 points = 0;
    for (Int32 i = 0; i < mesh.level_line_count(); ++i) {
        const Archi_path* line = mesh.level_line(i);
        check(line != nullptr && line->point_count() > 0);
        points += line->point_count();
    }
    // The points are summed over all lines, not checked line by line, so lines that each fit but
    // together claim more points than the handle holds are caught.
    check(GSSize(points) * GSSize(sizeof(API_MeshLevelCoord)) <= BMGetHandleSize(memo.mesh_level_points));
    API_MeshLevelSummary out{};
    API_ElementMemo written{};
    check(mesh.write_levels(out, written));
    check(out.line_count == mesh.level_line_count());
    mesh_probe again;
    check(again.read_levels(out, written));
    check(again.level_line_count() == mesh.level_line_count());
    release(written);
}

void read_texts(const API_ElementMemo& memo, const memo_counts&) {
    text_probe text;
    // Reading text has no refusal: it must succeed for every memo, including one with no text
    // handle.
    check(text.read_text(memo));
    const GSSize held = BMGetHandleSize(memo.text_content);
    check(GSSize(text.content().size()) <= held);
    check(text.content().find('\0') == std::string::npos);
    API_ElementMemo written{};
    check(text.write_text(written));
    text_probe again;
    check(again.read_text(written));
    check(again.content() == text.content());
    release(written);
}

void read_dimensions(const API_ElementMemo& memo, const memo_counts& counts) {
    dimension_probe dimension;
    check(dimension.read_points(memo, counts.point_count));
    const Int32 held = Int32(BMGetHandleSize(memo.dimension_points) / GSSize(sizeof(API_DimElem)));
    // A count of zero means all the records held; any other is clamped to what is there. With 3
    // records held, 0 gives 3, 2 gives 2, 5 gives 3 and -2 gives 0. The division above drops a
    // trailing partial record.
    const Int32 expected = counts.point_count == 0 ? held : std::clamp(counts.point_count, 0, held);
    check(dimension.point_count() == expected);
    API_ElementMemo written{};
    // Starts at -1, which no point count can equal after the clamp, so a write that forgets to set
    // it fails the check below.
    Int32 count_field = -1;
    check(dimension.write_points(written, count_field));
    check(count_field == dimension.point_count());
    dimension_probe again;
    // With no points the count passed is 0, which asks for everything held, so the written handle
    // must then hold no whole record for the counts to agree.
    check(again.read_points(written, count_field));
    check(again.point_count() == dimension.point_count());
    // Records are compared as raw bytes, because arbitrary input can hold NaN values, which never
    // compare equal as numbers.
    for (Int32 i = 0; i < again.point_count(); ++i)
        check(std::memcmp(&again.all()[std::size_t(i)].record(), &dimension.all()[std::size_t(i)].record(),
                          sizeof(API_DimElem)) == 0);
    release(written);
}

// Finite values read from one sub-polygon without z values write out and read back the same.
bool round_trips(const Archi_path& path, const API_ElementMemo& memo, const memo_counts& counts) {
    if (counts.summary.contour_count != 1 || memo.z_values != nullptr) return false;
    for (int i = 0; i < path.point_count(); ++i) {
        const Archi_path_point& v = path.get_point(i);
        // A NaN differs from itself and would fail the exact coordinate comparison after the round
        // trip, so such paths stop after the size checks.
        if (!std::isfinite(v.x()) || !std::isfinite(v.y()) || !std::isfinite(v.get_arc_angle())) return false;
    }
    return true;
}

void read_polylines(const API_ElementMemo& memo, const memo_counts& counts) {
    polyline_probe polyline;
    // Reading takes a copy because it may lower the coordinate count; the input's own counts stay
    // intact for the comparison below and for the other readers.
    API_PolygonSummary summary = counts.summary;
    const bool read = polyline.read_path(summary, memo);
    check(summary.coordinate_count <= counts.summary.coordinate_count);
    if (!read) {
        check(!polyline.has_path());
        return;
    }
    check(polyline.has_path());
    const Int32 held = Int32(BMGetHandleSize(memo.coords) / GSSize(sizeof(API_Coord2D)));
    check(polyline.shape().point_count() <= held);
    if (!round_trips(polyline.shape(), memo, counts)) return;

    API_ElementMemo written{};
    API_PolygonSummary out{};
    check(polyline.write_path(out, written, true, true));
    check(out.contour_count == 1);
    // A closed path is written with one coordinate more than it has points: 4 points give 5
    // coordinates when closed and 4 when open.
    check(out.coordinate_count == polyline.shape().point_count() + (polyline.shape().is_closed() ? 1 : 0));
    check(out.arc_count == Int32(BMGetHandleSize(written.polygon_arcs) / GSSize(sizeof(API_PolyArc))));
    // Borrows just the coordinates and arcs, so the second read depends on nothing else that was
    // written. The handles still belong to the written memo; releasing both would free them twice.
    API_ElementMemo plain{};
    plain.coords = written.coords;
    plain.polygon_arcs = written.polygon_arcs;
    polyline_probe again;
    check(again.read_path(out, plain));
    check(again.shape().point_count() == polyline.shape().point_count());
    check(again.shape().is_closed() == polyline.shape().is_closed());
    for (int i = 0; i < again.shape().point_count(); ++i) {
        // Coordinates must come back exactly, while arc angles need only agree to the path's point
        // decimals.
        check(again.shape().get_point(i).get_coord().x == polyline.shape().get_point(i).get_coord().x);
        check(equal_to_decimals(again.shape().get_point(i).get_arc_angle(),
                                polyline.shape().get_point(i).get_arc_angle(), point_decimals));
    }
    release(written);
}

using memo_reader = void (*)(const API_ElementMemo& memo, const memo_counts& counts);
// The readers share one memo by const reference, and each releases only what it wrote itself, so
// their order does not matter.
const memo_reader readers[] = {&read_texts, &read_dimensions, &read_polylines, &read_roofs,
                               &read_mesh_levels};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reader in(data, size);
    memo_counts counts{};
    // The order of these reads is the input format; swapping two of them changes what existing
    // inputs mean.
    counts.summary.coordinate_count = in.value<Int32>();
    counts.summary.contour_count = in.value<Int32>();
    counts.summary.arc_count = in.value<Int32>();
    counts.point_count = in.value<Int32>();
    const std::uint8_t present = in.value<std::uint8_t>();
    const std::uint8_t present_2 = in.value<std::uint8_t>();

    API_ElementMemo memo{};
    // Position in this table is the bit number in the presence mask, and also the order in which
    // the blocks follow in the input. A new slot belongs at the end, or the later bits shift.
    char*** const slots[] = {&memo.coords,           &memo.polygon_arcs,      &memo.z_values,
                             &memo.dimension_points, &memo.text_content,      &memo.vertex_ids,
                             &memo.roof_records,     &memo.mesh_level_points, &memo.mesh_level_ends};
    // The second byte supplies bits 8 and up: 0x01 in both bytes gives 0x101, which is coordinates
    // and mesh level line ends. Bits beyond the table are ignored.
    const unsigned present_bits = unsigned(present) | (unsigned(present_2) << 8);
    // A clear bit consumes no input and leaves its slot null. For a set bit the length is read
    // first, then that many bytes are asked for: a first byte of 0x11 with a second of 0 expects
    // two blocks, coordinates and then text content.
    for (std::size_t k = 0; k < std::size(slots); ++k)
        if (present_bits & (1u << k)) *slots[k] = handle_of(in.bytes(in.value<std::uint16_t>()));

    for (memo_reader read : readers)
        read(memo, counts);
    // The input handles are freed only after the last reader, since all of them work on the same
    // ones.
    release(memo);
    return 0;
}
