// What the cloud dialogs ask of the cloud manager: a rebuild or a delete of the labels over a scope of
// layouts, and the labels of an edited placed drawing. The module's answer is the cloud manager, which
// the shell installs at start; tests install their own.
#pragma once

#include "platform/acapi/records/element_records.h"
#include "platform/gsroot/gs_types.h"

#include "framework/seam.h"

namespace Archi_frame {
struct element_event;
}

class cloud_maintenance {
public:
    virtual ~cloud_maintenance() = default;
    // Scope 0 the current layout, 1 the layouts of the most recent transmittal, 2 all layouts.
    virtual void rebuild(Int32 scope, bool include_external, guid_paged_array& reserved,
                         bool& reservation_failed) = 0;
    virtual void remove(Int32 scope, bool include_external) = 0;
    virtual void drawing_event(const Archi_frame::element_event& event) = 0;

    // The installed one; the cloud manager while none is installed.
    static cloud_maintenance& current();
};

Archi_frame::seam<cloud_maintenance>& cloud_maintenance_seam();

// The cloud manager's answers: its rebuild, delete and drawing events.
cloud_maintenance& cloud_manager_maintenance();
