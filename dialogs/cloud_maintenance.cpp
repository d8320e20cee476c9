/*
 * Connects the cloud dialogs to the cloud manager through a replaceable interface. Callers ask
 * cloud_maintenance::current, which returns the installed object or else a default that forwards
 * its calls to the cloud manager's single instance.
 */
#include "dialogs/cloud_maintenance.h"

#include "clouds/cloud_manager.h"

namespace {

// Holds no state of its own; the plain scope number is cast to the manager's cloud_scope, so the
// numbering of both must agree.
class manager_maintenance : public cloud_maintenance {
public:
    void rebuild(Int32 scope, bool include_external, guid_paged_array& reserved,
                 bool& reservation_failed) override {
        cloud_manager::instance().rebuild_clouds(cloud_scope(scope), include_external, reserved,
                                                 reservation_failed);
    }
    void remove(Int32 scope, bool include_external) override {
        cloud_manager::instance().delete_clouds(cloud_scope(scope), include_external);
    }
    void drawing_event(const Archi_frame::element_event& event) override {
        cloud_manager::instance().on_drawing_event(event);
    }
};

Archi_frame::seam<cloud_maintenance> the_installed;

} // namespace

cloud_maintenance& cloud_manager_maintenance() {
    static manager_maintenance manager;
    return manager;
}

// The seam is consulted at each call, so callers should not keep the reference across a new
// installation.
cloud_maintenance& cloud_maintenance::current() {
    cloud_maintenance* installed = the_installed.installed();
    return installed != nullptr ? *installed : cloud_manager_maintenance();
}

Archi_frame::seam<cloud_maintenance>& cloud_maintenance_seam() {
    return the_installed;
}
