// One drawing placed on a register layout, with the revision clouds of the view it shows: which layout
// and which source view it joins, where the source view's origin lies on the layout, the drawing's
// angle, scale and boundary (on the layout and mapped back into the source view), and the clouds of the
// source view that belong to it.
//
// Coordinates: model (source-view) and layout lengths are host model units; angles are radians,
// counter-clockwise positive.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/acapi/records/element_records.h"
#include "platform/acapi/records/project_info.h"
#include "platform/gsroot/gs_types.h"

#include "geometry/point.h"
#include "geometry/polygon.h"

#include "clouds/cloud_record.h"

class folioset;
class layout_record;
class module_data_stream;

namespace Archi_frame {
struct element_event;
class Archi_drawing;
class Archi_object;
class Archi_placed_drawing;
class Archi_select;
} // namespace Archi_frame

class cloud_drawing {
public:
    // Picks the cloud objects of the source view that belong to the drawing (cloud_filter.h).
    class cloud_filter;

    // The drawing as it lies on the layout. `template_slot` is the cloud manager's slot, held by
    // address only.
    cloud_drawing(const layout_record& layout, Archi_frame::Archi_placed_drawing& drawing,
                  Archi_frame::Archi_object** template_slot);
    // An empty drawing, then read from the stream unless the stream writes.
    explicit cloud_drawing(module_data_stream& stream);
    cloud_drawing(const cloud_drawing& other) = default;
    // Moved, as the rebuild's list of drawings grows, without copying their boundaries and clouds.
    cloud_drawing(cloud_drawing&& other) noexcept = default;
    // Every field but the template slot, which stays.
    cloud_drawing& operator=(const cloud_drawing& other);
    cloud_drawing& operator=(cloud_drawing&& other) noexcept;
    ~cloud_drawing() = default;

    // Smallest stored form: the id, four empty texts, two int32, two bools, two empty polygons, a point,
    // two doubles and the count.
    static constexpr Int32 min_stored_bytes = 8 + 4 + 8 + 2 + 16 + 24 + 16 + 4;

    // Writes when the stream writes; otherwise reads, but only from a version above 0. A read that runs
    // past the data (or announces more records than it holds) leaves the stream failed and the drawing
    // as it was. The template slot is not stored.
    void serialize(module_data_stream& stream);

    bool is_external() const { return external; }
    std::string layout_guid() const { return layout_guid_text; }
    std::string source_path() const { return source_path_text; }

    // --- Mapping between the source view and the layout; in place, holes are not touched. ---
    // Scaled, turned by the drawing's angle, moved by its placement; z becomes 0.
    void model_to_layout(Archi_frame::Archi_point& point) const;
    void outline_model_to_layout(Archi_frame::Archi_polygon& polygon) const;
    // A point in a placed object's own coordinates: mirrored, turned and moved as the object lies in
    // the source view, then onto the layout.
    void object_point_to_layout(const Archi_frame::Archi_object& object,
                                Archi_frame::Archi_point& point) const;
    void object_outline_to_layout(const Archi_frame::Archi_object& object,
                                  Archi_frame::Archi_polygon& polygon) const;
    // Back from the layout, by a placed drawing's element record alone (the drawing as it was before an
    // edit). A scale factor of 0 leaves x and y as they are after the turn.
    static void layout_to_model(const API_Element& drawing_record, Archi_frame::Archi_point& point);
    static void outline_layout_to_model(const API_Element& drawing_record,
                                        Archi_frame::Archi_polygon& polygon);

    // --- The clouds. ---
    // Makes the source view the current database of `database`. A failed navigator query writes a
    // report line; both failures answer false.
    bool switch_to_source_view(Archi_frame::Archi_drawing& database);
    // Appends the clouds of the source view whose revision `reg` holds; the current database is the
    // source view afterwards (the caller switches back). Nothing is collected when the switch fails.
    void collect_clouds(Archi_frame::Archi_drawing& database, folioset& reg);
    // The same on the application's plan and register.
    void collect_clouds();
    // The cloud objects of the current database that belong to the drawing, into the selection.
    void select_clouds(Archi_frame::Archi_drawing& database, Archi_frame::Archi_select& selection);
    // Appends a record for each object of the selection whose revision `reg` holds.
    void read_clouds(Archi_frame::Archi_select& selection, folioset& reg);

    // --- The labels on the layout (the current database). ---
    using label_list = std::vector<std::unique_ptr<Archi_frame::Archi_object>>;
    // Takes over the labels of `labels` that stand for this drawing's clouds, makes new ones for the
    // others, and writes, stores and links them; what stays in `labels` stands for no cloud of this
    // drawing. In a teamwork project the labels written join `reserved`; a label another member holds
    // is left alone and sets `reservation_failed`.
    void refresh_labels(label_list& labels, guid_paged_array& reserved, bool& reservation_failed);
    // Takes the first label of the cloud that is linked to the drawing out of `labels`; `out` is null
    // when another member holds it.
    bool take_existing_label(const cloud_record& cloud, label_list& labels,
                             const std::vector<std::string>& linked,
                             std::unique_ptr<Archi_frame::Archi_object>& out, bool& reservation_failed);
    // A new label from the template (asking the user for the settings when there is none yet).
    bool new_label(std::unique_ptr<Archi_frame::Archi_object>& out);
    void write_label(const cloud_record& cloud, Archi_frame::Archi_object& label);
    bool store_label(Archi_frame::Archi_object& label);
    bool link_label(Archi_frame::Archi_object& label);
    // The GUID texts of the elements linked to the placed drawing.
    void linked_guids(std::vector<std::string>& out) const;
    // Edits of the placed drawing are to reach the cloud manager.
    void watch_drawing();
    // The labels linked to the drawing follow the user's edit of it.
    void update_linked_labels(const Archi_frame::element_event& event);
    void update_label_after_edit(const Archi_frame::element_event& event, Archi_frame::Archi_object& label);

    const std::vector<cloud_record>& clouds() const { return clouds_; }
    std::vector<cloud_record>& clouds() { return clouds_; }
    Archi_frame::Archi_object** label_template() const { return label_template_; }

    // The streamed fields, for the readers of the cloud command and the tests.
    API_DatabaseUnId layout_database_id{}; // the layout's database; its head is not streamed
    std::string layout_guid_text;          // the register layout's GUID
    std::string drawing_guid;
    Int32 drawing_record_value = 0; // a value of the host's drawing record, only carried
    Int32 layer = 0;                // the drawing's layer, which its labels take
    bool external = false;          // the source view lies in another project file
    std::string source_view_guid;   // the navigator item the drawing shows
    std::string source_path_text;   // the project file the link names; "" for none
    Archi_frame::Archi_polygon layout_boundary;
    Archi_frame::Archi_point placement{0.0, 0.0, 0.0}; // where the source view's origin falls
    double angle = 0.0;
    double scale = 0.0; // layout length per model length
    Archi_frame::Archi_polygon source_boundary;
    bool clip_to_boundary = false; // only clouds meeting the source boundary belong to the drawing

private:
    cloud_drawing() = default;
    // Every field but the template slot.
    void take_fields(cloud_drawing&& other);
    void write(module_data_stream& stream) const;
    void read(module_data_stream& stream);

    std::vector<cloud_record> clouds_;
    Archi_frame::Archi_object** label_template_ = nullptr;
};
