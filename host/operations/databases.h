// Handlers of the database, environment and automation selectors on drawing databases and stories, one
// per selector; each answers NoError, or APIERR_GENERAL for a missing record or a database, story or
// value the project does not have.
#pragma once

#include "host/operations/requests.h"

namespace host {

// Database family.
GSErrCode get_current_database(void* record, void*, void*); // 'GDAT'
GSErrCode get_front_window(void* record, void*, void*);     // 'GWIN'
GSErrCode change_database(void* record, void*, void*);      // 'CDAT'
GSErrCode get_database_info(void* record, void*, void*);    // 'GDBI': by the record's id
GSErrCode new_database(void* record, void*, void*);         // 'NDAT'
GSErrCode get_layout_databases(void* ids, void*, void*);    // 'GLDI': a new handle of 8-byte ids
GSErrCode get_master_databases(void* ids, void*, void*);    // 'GMDI'
GSErrCode get_drawing_scale(void* scale, void*, void*);     // 'GSCL'
GSErrCode change_drawing_scale(void* scale, void*, void*);  // 'CDRS'
GSErrCode rebuild_database(void*, void*, void*);            // 'RBDB'
GSErrCode get_zoom(void* box, void*, void*);                // 'GZOM'
GSErrCode set_zoom(void* box, void*, void*);                // 'SZOM'

// Environment family.
GSErrCode get_stories(void* record, void*, void*);  // 'GSTO'
GSErrCode change_story(void* record, void*, void*); // 'CSTO'

// Automation family.
GSErrCode change_window(void* record, void*, void*);      // 'CHWD': make current and bring to front
GSErrCode rebuild_window(void* parameters, void*, void*); // 'RBLD'
GSErrCode doom(void*, void*, void*);                      // 'DOOM'

} // namespace host
