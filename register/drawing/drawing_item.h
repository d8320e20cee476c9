// A drawing placed on a layout together with the view markers its source view shows: for each section,
// elevation and detail marker, the database of the view the marker opens and the GUID text of the
// marker's object. Items travel between projects in the add-on's data stream; the project that holds the
// source view refreshes the markers by scanning that view through a filter of its story and layers.
//
// Two kinds: an internal item's source is a view of this project, reached through the host's drawing
// link; an external item came from another project and is refreshed in the project of its source view.
#pragma once

#include <array>
#include <memory>
#include <set>
#include <string>

#include "platform/acapi/records/project_info.h"
#include "platform/gsroot/gs_types.h"

#include "geometry/polygon.h"

#include "database/elements/screen_elem.h"

class module_data_stream;

namespace Archi_frame {
class Archi_element;
class Archi_object;
class Archi_select;
class story_list;
} // namespace Archi_frame

// Two ids name the same database when the window index (as a signed number) and the number agree; the
// head is the host's and plays no part.
bool same_database(const API_DatabaseUnId& a, const API_DatabaseUnId& b);
// A database id in the stream: its 16-bit window index (signed) and its number; the head is not stored.
void write_database_id(module_data_stream& stream, const API_DatabaseUnId& id);
void read_database_id(module_data_stream& stream, API_DatabaseUnId& id);

struct marker_entry {
    API_DatabaseUnId view_database{};
    std::string marker;

    // By the window index as a signed number, then the number as an unsigned one, then the text's bytes.
    bool operator<(const marker_entry& other) const;
    bool operator==(const marker_entry& other) const;
};

using marker_set = std::set<marker_entry>;

class drawing_item {
public:
    class marker_filter;

    // The stored form's smallest size: the ids, six empty texts, the index, two empty texts, no vertex,
    // the flag and no marker.
    static constexpr Int32 min_stored_bytes = 8 + 6 + 4 + 2 + 4 + 1 + 4;

    // Empty texts, index and id 0, an empty boundary, inside only false, no markers.
    drawing_item();
    drawing_item(const drawing_item& other) = default;
    drawing_item& operator=(const drawing_item& other) = default;
    // The defaults, then read from `stream` when it reads.
    explicit drawing_item(module_data_stream& stream);

    // Scans the source view again; true when the markers now differ from those before.
    virtual bool refresh() = 0;

    // Makes the source view's database current; the one before is not restored.
    bool switch_to_source_view();
    // Adds the details, sections and elevations of the current database that the marker filter takes.
    void collect_markers(Archi_frame::Archi_select& selection);
    // The markers become those of the selected elements.
    void record_markers(Archi_frame::Archi_select& selection);
    // With inside only, an object outside the boundary (its outline counts as inside) is left out.
    void add_marker(const API_DatabaseUnId& view_database, Archi_frame::Archi_object& object);
    bool markers_changed(const marker_set& saved) const;
    bool refers_to(const API_DatabaseUnId& view_database) const;

    // Writes, or reads when the stream reads and its version is 1 or more. A read cut short leaves the
    // item as it was and the stream failed.
    void serialize(module_data_stream& stream);
    // The writing half of serialize.
    void write(module_data_stream& stream) const;

    API_DatabaseUnId database_id{};
    // Carried unchanged; what they say is the sender's.
    std::array<std::string, 6> texts;
    // The placed drawing's element index, which names it to the drawing-link request.
    Int32 drawing_index = 0;
    std::string source_view;
    std::string source_file;
    // In the source view's coordinates.
    Archi_frame::Archi_polygon boundary;
    bool inside_only = false;
    marker_set markers;

protected:
    // Items are held and destroyed as their own kind.
    ~drawing_item() = default;

private:
    void read(module_data_stream& stream);
};

class drawing_item_internal final : public drawing_item {
public:
    drawing_item_internal() = default;
    explicit drawing_item_internal(module_data_stream& stream) : drawing_item(stream) {}

    // Through the drawing's link, the drawing found by its index in the current database (its layout):
    // a link to another project, or a refused request, leaves the markers as they were and answers
    // false; a link whose flag is set shows no markers. The source view stays current.
    bool refresh() override;
};

class drawing_item_external final : public drawing_item {
public:
    drawing_item_external() = default;
    explicit drawing_item_external(const drawing_item& other) : drawing_item(other) {}
    explicit drawing_item_external(module_data_stream& stream) : drawing_item(stream) {}

    // A source view out of reach leaves no markers.
    bool refresh() override;
};

// The filter through which a source view's markers are scanned: sections and elevations that show on
// the view's story by their story mode, details on their home story (on floor plans only), on a layer
// the view shows. What cannot be read keeps its default, so an unread view passes nothing.
class drawing_item::marker_filter : public Archi_frame::Screen_elem {
public:
    explicit marker_filter(const std::string& view_guid);

    bool accepts(Archi_frame::Archi_element& element) override;

    void determine_database_view();
    void record_view_setting(const std::string& view_guid);

    bool floor_plan = false;
    Int16 story = 0;
    std::set<Int16> layers;

private:
    bool shows_on_story(Archi_frame::Archi_element& element) const;
    // Read from the host when a range first needs it: the filter may scan another project's view than
    // the one the environment's list was read in.
    mutable std::shared_ptr<Archi_frame::story_list> stories_;
};
