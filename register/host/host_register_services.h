// The register's host answers: teamwork availability, online state, the current user and the project's
// kind from the application object; the placed transmittal form object in the view the form view
// records; the layout book; the drawing scales of layouts. The shell installs one at start-up.
#pragma once

#include <memory>

#include "register/host/register_services.h"

namespace Archi_frame {
class Archi_object;
}

class host_register_services : public register_host_questions {
public:
    bool teamwork_available() const override;
    bool teamwork_online() const override;
    bool is_teamwork_project() const override;
    Int32 current_user_id() const override;
    std::string user_name(Int16 user_id) const override;
    form_object_facts read_form_object(const transmittal_form_view& view) const override;
    form_user_data read_form_user_data(const transmittal_form_view& view) const override;
    bool write_form_user_data(const transmittal_form_view& view, GSConstHandle bytes) const override;
    bool replace_form_user_data(const transmittal_form_view& view, GSConstHandle bytes,
                                form_user_data& before) const override;
    bool reserve_form_object(const transmittal_form_view& view, bool& found) const override;
    form_update update_form_object(folioset& reg, bool release) const override;
    bool is_form_window_current(const transmittal_form_view& view) const override;
    void touch_project() const override;
    void synchronise_layout_book(folioset& reg) override;
    void refresh_drawing_scales(layout_record& layout) override;
};

// The one instance the shell installs.
host_register_services& the_host_register_services();

// The library part names of the form object, the current one first.
inline constexpr const char* form_part_name = "Velmoran Transmittal Form";
inline constexpr const char* older_form_part_name = "Transmittal Form";

// The first placed form object of the current database (exact part name); with `require_data` the first
// that carries user data of the register's format. Null when there is none. The caller owns it.
std::unique_ptr<Archi_frame::Archi_object> find_form_object(bool require_data);
