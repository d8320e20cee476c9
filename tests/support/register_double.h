// A double of what the register asks of the layers above it, both halves in one object: the tests
// script the answers they need by overriding them. Its unscripted host questions go to the host answers
// that were installed when it was put in place (the built-in answers while none was), so a double can
// stand in front of the module's own host answers. Header only: it reaches the register itself.
#pragma once

#include "register/host/register_services.h"
#include "register/records/folioset.h"

namespace test_support {

class register_double : public register_host_questions, public register_user_questions {
public:
    bool teamwork_available() const override { return below().teamwork_available(); }
    bool teamwork_online() const override { return below().teamwork_online(); }
    bool is_teamwork_project() const override { return below().is_teamwork_project(); }
    Int32 current_user_id() const override { return below().current_user_id(); }
    std::string user_name(Int16 user_id) const override { return below().user_name(user_id); }
    form_object_facts read_form_object(const transmittal_form_view& view) const override {
        return below().read_form_object(view);
    }
    form_user_data read_form_user_data(const transmittal_form_view& view) const override {
        return below().read_form_user_data(view);
    }
    bool write_form_user_data(const transmittal_form_view& view, GSConstHandle bytes) const override {
        return below().write_form_user_data(view, bytes);
    }
    bool replace_form_user_data(const transmittal_form_view& view, GSConstHandle bytes,
                                form_user_data& before) const override {
        // A double that scripts the read or the write makes the store's visit of those two.
        if (rest == nullptr) return register_host_questions::replace_form_user_data(view, bytes, before);
        return rest->replace_form_user_data(view, bytes, before);
    }
    bool reserve_form_object(const transmittal_form_view& view, bool& found) const override {
        return below().reserve_form_object(view, found);
    }
    form_update update_form_object(folioset& reg, bool release) const override {
        return below().update_form_object(reg, release);
    }
    bool is_form_window_current(const transmittal_form_view& view) const override {
        return below().is_form_window_current(view);
    }
    void touch_project() const override { below().touch_project(); }
    void synchronise_layout_book(folioset& reg) override { below().synchronise_layout_book(reg); }
    void refresh_drawing_scales(layout_record& layout) override { below().refresh_drawing_scales(layout); }
    std::string create_uuid_string() const override { return below().create_uuid_string(); }

    // The host answers below the double; null for the built-in ones.
    register_host_questions* rest = nullptr;

private:
    register_host_questions& below() const { return rest != nullptr ? *rest : built_in; }
    static inline register_host_questions built_in;
};

// Installs the double as the register's host answers and user questions, in front of the host answers
// installed now (or below the double that is installed now).
inline void put_register_double(register_double& stand_in) {
    register_host_questions* installed = folioset::host_seam().installed();
    if (auto* other = dynamic_cast<register_double*>(installed)) installed = other->rest;
    stand_in.rest = installed;
    folioset::host_seam().install(&stand_in);
    folioset::user_seam().install(&stand_in);
}

// Takes the installed double away again: the host answers it stood in front of come back.
inline void take_register_double() {
    register_host_questions* installed = folioset::host_seam().installed();
    if (auto* other = dynamic_cast<register_double*>(installed)) folioset::host_seam().install(other->rest);
    folioset::user_seam().uninstall();
}

} // namespace test_support
