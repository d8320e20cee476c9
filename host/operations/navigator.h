// Handlers of the navigator selectors over the project's layout book; each answers NoError, or
// APIERR_GENERAL for a null record or an item or database the book does not hold.
#pragma once

#include "platform/acapi/records/navigator_records.h"

#include "host/operations/requests.h"

namespace host {

struct layout_book_item;

// The record of an item of the layout book, as 'GNIT' answers it.
void fill_navigator_item(API_NavigatorItem& record, const layout_book_item& item);

// 'GNIT': the item with the GUID (p1, API_Guid) into p2 (API_NavigatorItem).
GSErrCode navigator_item(void* guid, void* item, void*);
// 'GNPI': the parent of the item with the GUID (p1) into p2; the book itself has none.
GSErrCode navigator_parent_item(void* guid, void* item, void*);
// 'SNVI': the items of p1's map, item type and database id, as a new handle of API_NavigatorItem
// records in book order into p2 (GSHandle*; empty when none match; ErrMemoryFull when no handle can be
// had). The caller frees it.
GSErrCode search_navigator_items(void* criteria, void* handle, void*);
// 'GLAY': the layout info (p1, API_LayoutInfo) of the layout or master layout whose database p2
// (API_DatabaseUnId) names.
GSErrCode layout_info(void* record, void* database_id, void*);

} // namespace host
