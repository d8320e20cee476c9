#include "shell/module_seams.h"

#include "host_calls/host_calls.h"

#include "framework/exceptions.h"
#include "framework/language_file.h"

#include "addon/archi_application.h"

#include "dialog_base/archi_image.h"

#include "database/elements/archi_environment.h"
#include "database/elements/element_3d_model.h"
#include "database/library/library_pictures.h"

#include "attributes/attribute_wrappers.h"
#include "attributes/model3d/archi_3d_description.h"

#include "elements/element_wrappers.h"

#include "register/host/host_register_services.h"
#include "register/records/folioset.h"

#include "dialogs/cloud_maintenance.h"
#include "dialogs/dialog_services.h"
#include "export/form_lookups.h"

namespace Archi_frame {
namespace {

// A registry that keeps creators also holds those a caller registered one by one.
template <typename Registry> bool holds_anything(const Registry& registry) {
    if constexpr (requires { registry.empty(); })
        return registry.installed() != nullptr || !registry.empty();
    else
        return registry.installed() != nullptr;
}

// A row that installs the object `object()` names into the registry `registry()` names.
template <auto registry, auto object> constexpr seam_row row(const char* name) {
    return {name, [] { registry().install(&object()); }, [] { registry().uninstall(); },
            [] { return holds_anything(registry()); }};
}

seam<Archi_language_file::own_location_query>& language_location() {
    return Archi_language_file::own_location_seam();
}
Archi_language_file::own_location_query& host_location() {
    return host_get_own_file_location;
}

library_form_lookups& form_lookups() {
    return library_form_lookups::instance();
}

constexpr seam_row rows[] = {
    row<&language_location, &host_location>("language file location"),
    row<&Archi_application::environment_maker_seam, &database_environment_maker>("environment maker"),
    row<&attribute_creator_registry::registry, &attribute_wrapper_creators>("attribute creators"),
    row<&element_creators::registry, &element_wrapper_creators>("element creators"),
    row<&lib_part_kinds::registry, &placed_part_creators>("library part creators"),
    row<&element_3d_model_maker_seam, &description_maker>("3D description maker"),
    row<&form_part_lookups_seam, &form_lookups>("form part lookups"),
    row<&picture_part_finder_seam, &library_picture_finder>("picture finder"),
    // The register's host questions go to the host through the application object and the database
    // model, its questions to the user through the register's dialogs.
    row<&folioset::host_seam, &the_host_register_services>("register host answers"),
    row<&folioset::user_seam, &the_dialog_services>("register user questions"),
    // The cloud dialogs' rebuilds, deletes and drawing events go to the cloud manager.
    row<&cloud_maintenance_seam, &cloud_manager_maintenance>("cloud maintenance"),
};

} // namespace

std::span<const seam_row> module_seams() {
    return rows;
}

void install_module_seams() {
    for (const seam_row& seam : rows)
        seam.install();
}

void uninstall_module_seams() {
    for (const seam_row& seam : rows)
        seam.uninstall();
}

std::vector<std::string> installed_module_seams() {
    std::vector<std::string> names;
    for (const seam_row& seam : rows)
        if (seam.installed()) names.emplace_back(seam.name);
    return names;
}

void check_no_seam_left() {
    std::string names;
    for (const std::string& name : installed_module_seams())
        names += (names.empty() ? "" : ", ") + name;
    if (!names.empty()) throw Archi_exception("", "Left installed at free: " + names + ".");
}

void install_language_location() {
    if (language_location().installed() == nullptr) rows[0].install();
}

} // namespace Archi_frame
