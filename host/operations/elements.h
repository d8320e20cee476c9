// What the host's element operations share: translating the element model into host records and back,
// finding the element a header names, the host's selection kinds, and the lock tool commands.
#pragma once

#include "platform/acapi/records/element_records.h"
#include "platform/gsroot/gs_types.h"

#include "host/project/database_model.h"

namespace host {

// The current database; null when the project's current database names none.
database_model* current_database_model();

// The live element a header names (by GUID, or by type code and index when the GUID is null); null
// when there is none.
element_model* element_of(database_model& database, const API_Elem_Head& header);

void fill_header(const element_model& element, API_Elem_Head& header);
void fill_record(const element_model& element, API_Element& record);
// Takes the record's fields that an element may change: variation, group and owner, story, layer,
// drawing order and the type record. Identity (type, index, GUID) stays.
void take_record(const API_Element& record, element_model& element);
// Hands out new handles with the element's memo parts asked for by `part_mask`; false when no memory
// can be had (the memo is then empty).
bool fill_memo(const element_model& element, API_ElementMemo& memo, UInt32 part_mask);
// The element takes the memo's parts asked for by `part_mask`; a null handle removes the part.
void take_memo(const API_ElementMemo& memo, element_model& element, UInt32 part_mask);

// The host's selection kind of an element type, and back; 0 for a kind or type it does not know.
UInt32 selection_kind_of(UInt32 type_code);
UInt32 element_type_of_kind(UInt32 kind);
// 'NTOE': the element type (p2, Int32) of the selection kind p1 (UInt32); APIERR_GENERAL, with type 0,
// for a kind the host does not know.
GSErrCode kind_to_element_type(void* kind, void* type, void*);

// The tool commands 'LOCK' and 'ULCK' on a handle of `count` element headers. APIERR_BADID (nothing
// changed) when a header names no element.
GSErrCode lock_elements(const void* headers_handle, Int32 count, bool lock);

} // namespace host
