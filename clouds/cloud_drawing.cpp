/*
 * Takes a snapshot of a placed drawing, stores and restores it, and maps points between its source
 * view and the layout. The constructor copies placement, angle, scale and boundaries out of the
 * host's drawing, and model_to_layout works from those copies, while layout_to_model undoes the
 * same steps from an element record. Reading and assignment both end in take_fields, which leaves
 * the label template slot alone. Switching to the source view has to succeed before clouds are
 * collected, since the selection walks whatever database is current.
 */
#include "clouds/cloud_drawing.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "platform/acapi/records/element_kind_records.h"
#include "platform/acapi/records/element_kinds.h"
#include "platform/acapi/records/navigator_records.h"
#include "platform/acapi/request_selectors.h"
#include "platform/gsroot/gs_guid.h"

#include "host_calls/host_calls.h"

#include "framework/text.h"

#include "database/elements/archi_drawing.h"

#include "elements/markers/archi_placed_drawing.h"

#include "register/records/layout_record.h"
#include "register/storage/module_data_stream.h"

#include "clouds/cloud_texts.h"

using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;

namespace {

// Counter-clockwise by `angle` about the origin.
void turn(Archi_point& p, double angle) {
    // x and y are kept aside because both results need both old values. A quarter turn takes (1,
    // 0) to (0, 1).
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double x = p.x();
    const double y = p.y();
    p.set_x(x * c - y * s);
    p.set_y(x * s + y * c);
}

template <typename Map> void map_outline(Archi_polygon& polygon, Map map) {
    const int n = polygon.point_count(0);
    for (int i = 0; i < n; ++i)
        map(static_cast<Archi_point&>(polygon.get_point(i)));
}

API_Guid guid_of_text(const std::string& text) {
    GS::Guid guid;
    // A text that does not parse gives a value-initialized GUID and no error, so callers cannot
    // tell the two apart from the result.
    if (guid.ConvertFromString(text.c_str()) != NoError) return API_Guid{};
    return to_api_guid(guid);
}

} // namespace

// The clouds are not gathered here: clouds_ starts empty and collect_clouds fills it later from
// the fields set below.
cloud_drawing::cloud_drawing(const layout_record& layout, Archi_frame::Archi_placed_drawing& drawing,
                             Archi_frame::Archi_object** template_slot) {
    const Int32 link_kind = drawing.link_type();
    layout_database_id = database_unid_of(layout.database_id());
    layout_guid_text = layout.guid();
    drawing_guid = Archi_frame::guid_to_string(drawing.get_guid());
    const API_DrawingType& part = drawing.kind_part();
    drawing_record_value = part.cloud_value;
    API_Elem_Head header;
    layer = Int32(drawing.get_header(header).layer_index);
    external = link_kind == 2;
    source_view_guid = Archi_frame::guid_to_string(drawing.link_guid());
    source_path_text = drawing.link_path();
    placement = drawing.get_position();
    angle = drawing.get_angle();
    // The two factors are folded into one, the same product that layout_to_model forms from the
    // element record; 2 and 0.5 give 1.
    scale = drawing.get_scale_factor_2() * drawing.get_scale_factor_1();
    drawing.source_boundary(source_boundary);
    clip_to_boundary = part.cloud_flag != 0;
    // A drawing without a polygon keeps an empty layout boundary.
    if (const Archi_polygon* boundary = drawing.polygon()) layout_boundary = *boundary;
    label_template_ = template_slot;
}

cloud_drawing::cloud_drawing(module_data_stream& stream) {
    if (!stream.is_writing()) serialize(stream);
}

cloud_drawing& cloud_drawing::operator=(const cloud_drawing& other) {
    // The copy is made in a temporary first, so if copying throws, this drawing still has its old
    // fields.
    if (this != &other) take_fields(cloud_drawing(other));
    return *this;
}

cloud_drawing& cloud_drawing::operator=(cloud_drawing&& other) noexcept {
    // Without this test a self-move could empty the texts and the cloud list.
    if (this != &other) take_fields(std::move(other));
    return *this;
}

// A new field has to be added here as well as in write and read; left out, it would be lost on
// every assignment and every load.
void cloud_drawing::take_fields(cloud_drawing&& other) {
    layout_database_id = other.layout_database_id;
    layout_guid_text = std::move(other.layout_guid_text);
    drawing_guid = std::move(other.drawing_guid);
    drawing_record_value = other.drawing_record_value;
    layer = other.layer;
    external = other.external;
    source_view_guid = std::move(other.source_view_guid);
    source_path_text = std::move(other.source_path_text);
    layout_boundary = std::move(other.layout_boundary);
    placement = other.placement;
    angle = other.angle;
    scale = other.scale;
    source_boundary = std::move(other.source_boundary);
    clip_to_boundary = other.clip_to_boundary;
    clouds_ = std::move(other.clouds_);
}

void cloud_drawing::serialize(module_data_stream& stream) {
    if (stream.is_writing()) {
        write(stream);
        return;
    }
    // Version 0 holds no drawing: nothing is taken from the stream, and the fields stay as they
    // are.
    if (stream.version() == 0) return;
    read(stream);
}

// The order and width of these writes are the stored format, which read repeats step by step. A
// change here needs the same change there and in min_stored_bytes.
void cloud_drawing::write(module_data_stream& stream) const {
    // The index goes through Int16 and so is stored with its sign: 65535 is written as -1, and the
    // mask in read turns -1 back into 65535.
    stream.write_int(Int32(Int16(layout_database_id.window_index)));
    stream.write_int(layout_database_id.number);
    stream.write_string(layout_guid_text);
    stream.write_string(drawing_guid);
    stream.write_int(drawing_record_value);
    stream.write_int(layer);
    stream.write_bool(external);
    stream.write_string(source_view_guid);
    stream.write_string(source_path_text);
    stream.write_polygon(layout_boundary);
    stream.write_point(placement);
    stream.write_double(angle);
    stream.write_double(scale);
    stream.write_polygon(source_boundary);
    stream.write_bool(clip_to_boundary);
    // The count goes ahead of the records, so that read can check it and reserve room.
    stream.write_uint(UInt32(clouds_.size()));
    for (const cloud_record& record : clouds_)
        record.write(stream);
}

void cloud_drawing::read(module_data_stream& stream) {
    // Read aside: a drawing cut short leaves this one as it was.
    cloud_drawing read;
    Int32 window = 0;
    Int32 number = 0;
    stream.read_int(window);
    stream.read_int(number);
    read.layout_database_id.window_index = UInt16(window & 0xFFFF);
    read.layout_database_id.number = number;
    stream.read_string(read.layout_guid_text);
    stream.read_string(read.drawing_guid);
    stream.read_int(read.drawing_record_value);
    stream.read_int(read.layer);
    stream.read_bool(read.external);
    stream.read_string(read.source_view_guid);
    stream.read_string(read.source_path_text);
    stream.read_polygon(read.layout_boundary);
    stream.read_point(read.placement);
    stream.read_double(read.angle);
    stream.read_double(read.scale);
    stream.read_polygon(read.source_boundary);
    stream.read_bool(read.clip_to_boundary);
    UInt32 count = 0;
    // A count that the rest of the data cannot hold is refused before anything is made for it.
    stream.read_count(count, cloud_record::min_stored_bytes);
    read.clouds_.reserve(count);
    for (UInt32 i = 0; i < count && !stream.failed(); ++i)
        read.clouds_.emplace_back(stream);
    // The single reads above are not checked one by one; this test catches a failure in any of
    // them before a field of this drawing changes.
    if (stream.failed()) return;
    take_fields(std::move(read));
}

// Scale, turn, move, in that order, as the placement is already in layout lengths and must not be
// scaled or turned. With scale 0.01, a 90 degree angle and placement (5, 5), the point (200, 0)
// becomes (2, 0), then (0, 2), then (5, 7).
void cloud_drawing::model_to_layout(Archi_point& point) const {
    point.set_x(point.x() * scale);
    point.set_y(point.y() * scale);
    point.z() = 0.0;
    turn(point, angle);
    point.set_x(point.x() + placement.x());
    point.set_y(point.y() + placement.y());
}

void cloud_drawing::outline_model_to_layout(Archi_polygon& polygon) const {
    map_outline(polygon, [this](Archi_point& p) { model_to_layout(p); });
}

// The steps of model_to_layout backwards: move back, turn back, then divide by the scale. With the
// same numbers, (5, 7) becomes (0, 2), then (2, 0), then (200, 0). The height is not recovered,
// since the way to the layout dropped it.
void cloud_drawing::layout_to_model(const API_Element& drawing_record, Archi_point& point) {
    const auto part = api_kind_part<API_DrawingType>(drawing_record);
    point.set_x(point.x() - part.position_x);
    point.set_y(point.y() - part.position_y);
    turn(point, -part.angle);
    const double factor = part.scale_factor_2 * part.scale_factor_1;
    // Guards the division below.
    if (factor != 0.0) {
        point.set_x(point.x() * (1.0 / factor));
        point.set_y(point.y() * (1.0 / factor));
    }
    point.z() = 0.0;
}

void cloud_drawing::outline_layout_to_model(const API_Element& drawing_record, Archi_polygon& polygon) {
    map_outline(polygon, [&drawing_record](Archi_point& p) { layout_to_model(drawing_record, p); });
}

bool cloud_drawing::switch_to_source_view(Archi_frame::Archi_drawing& database) {
    API_Guid guid = guid_of_text(source_view_guid);
    API_NavigatorItem item;
    // Cleared first, so that a field the host does not fill reads as zero.
    std::memset(&item, 0, sizeof item);
    if (host_environment_request(api_environment::navigator_item, &guid, &item, nullptr) != NoError) {
        report_cloud_failure(cloud_text::switch_navigator_item);
        return false;
    }
    // The database comes from the navigator item just fetched, so this step is only reached when
    // that request succeeded.
    return database.change_database(item.database);
}
