// The filter through which a source view's objects are scanned for the clouds of one placed drawing:
// objects of the revision cloud part (or a part descending from it) that show on the view's story, lie
// on a layer the view shows and, when the drawing is clipped to its boundary, meet that boundary.
//
// It records what it needs of the current database and of the view when it is made; what it could not
// read keeps its initial value, so a view that was not read gives no clouds (no layer is visible).
#pragma once

#include <set>
#include <string>

#include "platform/gsroot/gs_types.h"

#include "geometry/polygon.h"

#include "database/elements/screen_elem.h"

#include "clouds/cloud_drawing.h"

struct API_NavigatorView;

class cloud_drawing::cloud_filter : public Archi_frame::Screen_elem {
public:
    // Copies the boundary and the flag, then records the current database of `database` (whether the
    // story test applies) and the view's story and visible layers. Failed host calls write report lines.
    cloud_filter(Archi_frame::Archi_drawing& database, const std::string& view_guid,
                 const Archi_frame::Archi_polygon& boundary, bool clip_to_boundary);

    // A cloud object, on the view's story when that counts, on a visible layer, and meeting the
    // boundary when the drawing clips.
    bool accepts(Archi_frame::Archi_element& element) override;

    // Sets `check_stories`: the current database is a floor plan.
    void record_database_setting(Archi_frame::Archi_drawing& database);
    // Sets `visible_layers` and `view_story` from the view's navigator item and settings.
    void record_view_setting(const std::string& view_guid);
    // The layers shown: the view's own layer states when it names no combination, else the states of
    // the combination of that name (none when there is no such combination).
    void record_layers(const API_NavigatorView& view);
    // The object shows on the view's story by its story visibility; false for anything but an object.
    bool story_visible(Archi_frame::Archi_element& element) const;
    bool meets_boundary(Archi_frame::Archi_element& element) const;
    // The element's cloud outline in model coordinates; an element that is not an object leaves the
    // polygon as it was.
    static void outline_in_model(Archi_frame::Archi_element& element, Archi_frame::Archi_polygon& polygon);

    Archi_frame::Archi_polygon boundary;
    bool clip_to_boundary;
    bool check_stories = false;
    Int16 view_story = 0;
    std::set<Int16> visible_layers;
};
