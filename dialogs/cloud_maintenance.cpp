#include "dialogs/cloud_maintenance.h"

namespace {

// Until the cloud manager is part of the module the operations do nothing.
class manager_maintenance : public cloud_maintenance {
public:
    void rebuild(Int32, bool, guid_paged_array&, bool&) override {}
    void remove(Int32, bool) override {}
    void drawing_event(const Archi_frame::element_event&) override {}
};

cloud_maintenance* the_installed = nullptr;

} // namespace

cloud_maintenance& cloud_maintenance::installed() {
    static manager_maintenance manager;
    return the_installed != nullptr ? *the_installed : manager;
}

void cloud_maintenance::install(cloud_maintenance* maintenance) {
    the_installed = maintenance;
}
