// The application object's interactive input of points, lines, arcs and polygons.
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/acapi/records/input_records.h"
#include "platform/acapi/request_selectors.h"
#include "platform/gsroot/bm_owned.h"
#include "platform/gsroot/ch.h"

#include "host_calls/host_calls.h"

#include "framework/exceptions.h"

#include "geometry/line.h"
#include "geometry/point.h"
#include "geometry/polygon.h"

#include "addon/archi_application.h"

namespace Archi_frame {
namespace {

// Cuts the prompt to 255 bytes, 256 with the terminator; longer text is dropped silently.
template <typename Record> void put_prompt(Record& record, const std::string& prompt) {
    CHCopyC(prompt.substr(0, 255).c_str(), record.prompt);
}

// Every host error, not just a cancelled input, becomes User_abort_err, so code after a call to
// this can rely on the host having succeeded.
void ask(api_interface::selector selector, void* record) {
    if (host_interface_request(selector, record, nullptr, nullptr) != NoError) throw User_abort_err();
}

API_Coord3 coord(const Archi_point& p) {
    return {p.x(), p.y(), p.z()};
}
Archi_point point(const API_Coord3& c) {
    return Archi_point(c.x, c.y, c.z);
}

} // namespace

// `block32` is optional and is written only after a successful input; it must have room for the
// whole of record.block.
Archi_point Archi_application::point_input(std::string prompt, unsigned char* block32) {
    API_PointInput record{};
    put_prompt(record, prompt);
    record.flag257 = 1;
    const Int32 cursors[8] = {17, 25, 33, 25, 33, 25, 33, 25};
    std::memcpy(record.cursors, cursors, sizeof cursors);
    ask(api_interface::point_input, &record);
    if (block32 != nullptr) std::memcpy(block32, record.block, sizeof record.block);
    return point(record.point);
}

Archi_geo_line Archi_application::line_input_from(const Archi_point& start, std::string prompt) {
    API_LineInput record{};
    put_prompt(record, prompt);
    record.start = coord(start);
    record.flag257 = 1;
    const Int32 cursors[8] = {28, 29, 31, 30, 32, 17, 34, 35};
    std::memcpy(record.cursors, cursors, sizeof cursors);
    ask(api_interface::line_input, &record);
    // The start is read back from the record, not from the argument, so the line follows whatever
    // the host left there.
    return Archi_geo_line(point(record.start), point(record.end));
}

Archi_geo_line Archi_application::line_input(std::string prompt1, std::string prompt2) {
    Archi_point start = point_input(std::move(prompt1));
    return line_input_from(start, std::move(prompt2));
}

// Returns a signed angle in radians. The first two prompts yield a line whose start is the centre
// and whose end is where the arc begins; the third asks for the arc's end.
double Archi_application::arc_input(std::string prompt1, std::string prompt2, std::string prompt3) {
    Archi_geo_line radius = line_input(std::move(prompt1), std::move(prompt2));
    API_ArcInput record{};
    put_prompt(record, prompt3);
    record.flag256 = 1;
    record.flag258 = 1;
    record.cursors[0] = 36;
    for (int i = 1; i < 8; ++i)
        record.cursors[i] = 37;
    record.centre = coord(radius.start());
    record.start = coord(radius.end());
    ask(api_interface::arc_input, &record);
    constexpr double full_turn = 2.0 * std::numbers::pi;
    // fmod keeps the sign of its dividend, so a full turn is added first. In degrees, a start of
    // 270 and an end of 90 give 90 + 360 - 270 = 180 instead of -180. Equal angles give 0, not a
    // full turn.
    const double end_angle = Archi_line_eq(radius.start(), point(record.end)).angle() + full_turn;
    const double start_angle = Archi_line_eq(radius.start(), radius.end()).angle();
    const double sweep = std::fmod(end_angle - start_angle, full_turn);
    return record.direction != 0 ? -sweep : sweep;
}

// An abort at either step throws, so no partial polygon is returned. The first point is asked for
// directly, without the flag and cursors of point_input, and then seeds the polygon request.
Archi_polygon Archi_application::polygon_input(std::string prompt1, std::string prompt2) {
    API_PointInput first{};
    put_prompt(first, prompt1);
    ask(api_interface::point_input, &first);
    API_PolygonInput record{};
    put_prompt(record, prompt2);
    record.first = first.point;
    record.zero = 0;
    ask(api_interface::polygon_input, &record);
    // The vertex handle is ours now, freed on every way out.
    const BM::owned_handle vertices(record.vertices);
    Archi_polygon polygon(false, record.vertex_count > 0 ? record.vertex_count : 5);
    // Entry 0 is skipped: a count of 5 adds entries 1 to 4. Each entry is two doubles, 16 bytes,
    // so entry 3 starts at byte 48. A null handle leaves the polygon without points.
    for (Int32 i = 1; i < record.vertex_count && vertices; ++i) {
        double xy[2];
        std::memcpy(xy, vertices.data() + std::size_t(i) * 16, sizeof xy);
        polygon.add_point(Archi_point(xy[0], xy[1], 0.0), -1, true);
    }
    return polygon;
}

} // namespace Archi_frame
