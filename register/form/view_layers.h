// What a view shows of the project, as the filters that scan a view's source need it: whether the
// current database is a floor plan, and the view's story and the layers it keeps visible. Both the
// cloud filter and the marker filter of drawing items read a view this way.
#pragma once

#include <set>
#include <string>

#include "platform/gsroot/gs_types.h"

namespace Archi_frame {
class Archi_drawing;
}
struct API_NavigatorView;

// Which host call refused while reading a view; the callers word the report line themselves.
enum class view_reading : int { read, no_navigator_item, no_navigator_view };

// False when the current database cannot be read (`floor_plan` then stays as it was).
bool read_current_is_floor_plan(Archi_frame::Archi_drawing& database, bool& floor_plan);

// The view's navigator item and settings: `story` becomes the item's story index and, when the view
// keeps its layer settings, the layers it shows are added to `layers`. A refusal changes neither.
view_reading read_view_story_and_layers(const std::string& view_guid, Int16& story, std::set<Int16>& layers);

// The layers shown: the view's own layer states when it names no combination, else the states of the
// combination of that name (none when there is no such combination).
void add_visible_layers(const API_NavigatorView& view, std::set<Int16>& layers);
