// The host's loaded library as its operations see it: the project's library parts, then the built-in
// parts of the loaded add-on, each at its library index; the subtype test and the comparison of unique
// ids; the built-in parts read from the add-on's resources.
#pragma once

#include <string>
#include <vector>

#include "platform/gsroot/gs_types.h"

#include "host/project/library_model.h"

struct RS_blob;

namespace host {

// The parts in library order (index = position + 1). The pointers stay valid until a part is added or
// the project is replaced.
std::vector<library_part_model*> loaded_library();
// Null for an index outside 1 .. count.
library_part_model* library_part_at(Int32 index);
// 0 when no part has that unique id.
Int32 library_index_of(const std::string& unique_id);
// The part of that unique id; null when there is none.
library_part_model* library_part_of(const std::string& unique_id);

// Whether the part of `part_id` is the part of `subtype_id` or descends from it through the parents the
// library holds (ids compared whole, without regard to case). False for an empty id.
bool descends_from(const std::string& part_id, const std::string& subtype_id);

// 'CLST': NoError when the part (p1, a NUL-terminated id) is or descends from the subtype (p2);
// APIERR_GENERAL otherwise, also for a missing or empty id.
GSErrCode is_subtype_of(void* part_id, void* subtype_id, void*);
// 'COMP': NoError for the same id, APIERR_PARTREVISION for two revisions of one part (the same main
// GUID), APIERR_GENERAL for different parts or a missing or empty id.
GSErrCode compare_unique_ids(void* first_id, void* second_id, void*);

// One line per loaded part, each after `indent`: its index, name, kind (and whether it is built in),
// unique id and number of parameters.
std::string library_listing(const std::string& indent);

// A library part from a FILE resource of an add-on: the resource's name is the part's, its text lines
// `key=value` give the rest (see resources/parts/). False, with the line and reason in `error`, for text
// that is no library part.
bool read_builtin_part(const RS_blob& blob, library_part_model& part, std::string& error);

} // namespace host
