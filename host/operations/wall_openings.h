// A wall's doors and windows as the host reports them: the openings of the wall's database that name
// it as their owner. The host makes the wall's two opening lists and its opening flags from them each
// time they are asked for; it keeps neither.
#pragma once

#include "platform/acapi/records/element_records.h"
#include "platform/gsroot/gs_types.h"

#include "host/project/database_model.h"

namespace host {

// A memo slot of the element that the host makes rather than keeps.
bool is_wall_opening_list(const element_model& element, Int32 slot);
// The lists the mask asks for go into the memo's slots; false when no memory can be had.
bool fill_wall_opening_lists(const element_model& wall, API_ElementMemo& memo, UInt32 part_mask);
// The record's window and door flags become 1 when the wall holds one; else they stay as stored.
void fill_wall_opening_flags(const element_model& wall, API_Element& record);

// The doors and windows of the database that name the wall as their owner are deleted.
void delete_wall_openings(database_model& database, const element_model& wall);

} // namespace host
