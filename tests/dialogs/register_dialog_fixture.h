// The module's own resources on a fresh host and dialog manager, a fresh module register, and a small
// layout book the tests fill.
#pragma once

#include <string>
#include <vector>

#include "register/host/register_services.h"
#include "register/records/folioset.h"

#include "host/project/layout_book.h"

#include "tests/dialog_base/dialog_fixture.h"
#include "tests/support/module_resources.h"
#include "tests/support/register_double.h"

// Register services that keep the form object's half in memory, so that an initialised register (one
// with a recorded form view) stores as it does beside its placed form object; they count the writes.
class kept_form_services : public test_support::register_double {
public:
    bool write_form_user_data(const transmittal_form_view&, GSConstHandle bytes) const override {
        form_bytes.assign(*bytes, *bytes + BMGetHandleSize(bytes));
        ++form_writes;
        return true;
    }
    mutable std::vector<char> form_bytes;
    mutable int form_writes = 0;
};

class register_dialog_test : public dialog_fixture {
protected:
    std::string resources() const override { return test_support::module_resource_text(); }
    void SetUp() override {
        dialog_fixture::SetUp();
        *folioset::instance() = folioset();
    }
    void TearDown() override {
        *folioset::instance() = folioset();
        dialog_fixture::TearDown();
    }
    static folioset& reg() { return *folioset::instance(); }
    // The register as "Initialize Velmoran Revisions..." leaves it: a form view recorded (a worksheet).
    static void initialise_register() { reg().form_view().set_window(12, 1, 4711); }
    static host::layout_book& book() { return project().book; }
    // A layout of the book, known to the register: its index there (records move as the list grows).
    Int32 add_layout(const std::string& name, const std::string& number, const GS::Guid& parent = {}) {
        const GS::Guid item = host::add_layout(project(), name, number, 420, 297, parent);
        return reg().find_or_add_internal_layout(item.ToString())->index();
    }
    // Runs on the dialog's id once it is open.
    static step inspect(std::function<void(Int16)> check) { return step::inspect(std::move(check)); }
};
