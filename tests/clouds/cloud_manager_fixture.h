// The cloud manager's project: one layout with a drawing of this project's plan, one with a drawing
// of another project file that answers the cloud command through the module's own handler; the label
// part with every parameter the refresh reads and writes; a register with one issue and the internal
// cloud's revision.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/acapi/records/module_data_block.h"
#include "platform/dg/dg_alert_driver.h"

#include "host_calls/host_calls.h"

#include "framework/text.h"

#include "database/library/archi_object.h"

#include "register/records/issue_record.h"
#include "register/records/revision_record.h"

#include "clouds/cloud_manager.h"

#include "host/project/element_shapes.h"

#include "tests/support/parameter_builders.h"

#include "cloud_project.h"

namespace cloud_manager_project {

using namespace cloud_project;

inline const std::string internal_revision = "6f1c2b9a-1d2e-4f00-8a0b-00000000000a";
inline const std::string external_revision = "6f1c2b9a-1d2e-4f00-8a0b-00000000000b";
// Serves both as the file path in the second layout's drawing link and as the key in
// other_projects; the two must be equal for the host to find the project.
inline const std::string other_file = "\\ext\\other.json";
constexpr Int32 external_layout_id = 11;
constexpr UInt32 internal_cloud = first_cloud, external_cloud = first_cloud + 1, external_drawing = 203,
                 external_view = 120;

using test_support::boolean;
using test_support::number;

// The label part with every parameter the refresh reads and writes.
inline host::library_part_model label_part() {
    // The outline array starts with room for one point, although a four-cornered cloud needs eight
    // numbers, so a refresh must enlarge it as well as fill it.
    std::vector<host::parameter_model> parameters = {real_array("cloudPgonXY", 1, 2, {0, 0}),
                                                     integer("cloudPgonN", 0),
                                                     text("revisionGuid", u""),
                                                     text("cloudGuid", u""),
                                                     boolean("externalCloud", false),
                                                     real_array("cloudPgonOrigin", 2, 1, {0, 0}),
                                                     real_array("dwgPgon", 1, 3, {0, 0, 0}),
                                                     integer("dwgPgonN", 0)};
    for (const char* name : {"fontName", "fontScript", "revisionText", "issueSeparator", "transSeparator"})
        parameters.push_back(text(name, u"Arial"));
    for (const char* name : {"labelHeight", "labelMarginTB", "labelMarginLR", "labelOffset"})
        parameters.push_back(number(API_ParameterType::length, name, 0.005));
    for (const char* name :
         {"includeIssue", "includeTrans", "includeRevision", "textBold", "textItalic", "textUnderlined"})
        parameters.push_back(boolean(name, true));
    for (const char* name : {"textPen", "borderPen", "borderBkgdPen", "referenceLinePen"})
        parameters.push_back(number(API_ParameterType::pen, name, 3));
    for (const char* name : {"borderShape", "referenceLine", "labelStyle"})
        parameters.push_back(integer(name, 2));
    // labels_on() recognises labels by label_id, so the part has to carry that id.
    return part(u"velmoran revision label", label_id, object_base_id, parameters);
}

inline host::layout_book_item& add_layout_item(host::project_model& p, const std::string& name,
                                               Int32 database_id) {
    host::layout_book_item& item = p.book.add_item(host::layout_book_item::layout, name, {});
    item.database_id = database_id;
    return item;
}

class cloud_manager_test : public cloud_project_test {
protected:
    void SetUp() override {
        cloud_project_test::SetUp();
        // Must come before this project's issue and revision are added, because it ends by
        // emptying the shared register.
        build_other_project();
        // Overwrites whichever part the base project put last, so this relies on the order in
        // which that project lists its parts.
        project().library_parts.back() = label_part();
        floor_plan().add(cloud(internal_cloud, {}, Archi_frame::wide_from_narrow(internal_revision)));
        host::database_model second = fixture::database(5, external_layout_id, u"Layout A2");
        const GS::Guid view = fixture::gs_guid(external_view);
        host::element_model drawing = cloud_project::drawing(external_drawing, &view);
        // The view's guid belongs to the other project, so the link also needs a kind and that
        // project's file path to lead there.
        drawing.drawing_link->kind = 2;
        drawing.drawing_link->file_path = other_file;
        second.add(drawing);
        // The list receives a copy, so the drawing has to be in the database before this line.
        project().databases.push_back(second);
        internal_item = add_layout_item(project(), "A1", layout_id).guid.ToString();
        external_item = add_layout_item(project(), "A2", external_layout_id).guid.ToString();
        test_support::append_issue(reg(), "A", "first", "", 1, false);
        // Only the internal revision is entered here, under the issue just added; the external one
        // gets into this register through a rebuild.
        test_support::append_revision(reg().phases(0), internal_revision, "door moved", 10);
        // The module answers the cloud command as its start-up installs it.
        host::state().registered.command_handlers[{cloud_manager::clud_command, 1}] =
            [](UInt64 parameter, void*, UInt8) -> GSErrCode {
            // The parameter holds the request handle as an integer, and the answer is written back
            // into that same handle. Asker and answerer are the same cloud_manager instance, so
            // this call runs nested inside its own rebuild_clouds().
            Archi_frame::addon_command_event event(cloud_manager::clud_command, 1, parameter, 0, 0);
            cloud_manager::instance().execute_clud_command(event);
            return NoError;
        };
    }

    // The other project: its plan holds the external cloud, shown by its view; its register knows the
    // revision. It is open in the host under the drawing's file path.
    void build_other_project() {
        host::project_model other;
        cloud_project::build(other);
        other.databases[0].add(
            cloud(external_cloud, {2, 3}, Archi_frame::wide_from_narrow(external_revision)));
        other.view_map.push_back(view(external_view, "Other Ground Floor", 1, plan_id, 0));
        // Makes the other project the host's current one, so that the module data stored below
        // lands in it; until the second swap, the variable other holds this test's project.
        std::swap(project(), other);
        test_support::append_issue(reg(), "X", "theirs", "", 1, false);
        test_support::append_revision(reg().phases(0), external_revision, "stair widened", 30);
        // Stored whole in the module data, as the older format keeps it.
        module_data_block block{};
        // The register is a single global object and does not move with the swapped project. Its
        // content therefore has to be written into the project's module data and the register
        // emptied before this project returns.
        ASSERT_TRUE(reg().write_module_data_block(block, 3));
        ASSERT_EQ(host_module_data_store(&block, ""), NoError);
        BMKillHandle(&block.data_handle);
        *folioset::instance() = folioset();
        std::swap(project(), other);
        // Moved only after the swap back, when other again holds the external project.
        host::state().other_projects[other_file] = std::move(other);
    }

    void rebuild(bool include_external = true) {
        // The answer has to be queued before the call, since the rebuild asks for the settings
        // while it runs; each rebuild gets one answer.
        host::state().input.answers.push_back({{{0, 0, 0}}, false, 0}); // the user accepts the settings
        // Both results are dropped here; the tests judge a rebuild by its labels, report lines and
        // alerts.
        guid_paged_array reserved;
        bool failed = false;
        cloud_manager::instance().rebuild_clouds(all_layouts, include_external, reserved, failed);
    }

    // The pointers lead into the project's own element storage, so they should be fetched again
    // after a rebuild instead of being kept. The layout's database must exist, as it is
    // dereferenced unchecked.
    static std::vector<const host::element_model*> labels_on(Int32 layout) {
        std::vector<const host::element_model*> found;
        const host::database_model& d = *project().find_database(5, 0, layout);
        // A layout without objects may have no entry for that element type, which gives an empty
        // result.
        if (auto it = d.elements.find(api_object_element); it != d.elements.end())
            for (const host::element_model& e : it->second)
                if (!e.deleted && e.library_part_id == label_id) found.push_back(&e);
        // Deleted elements stay in the storage with a flag, so they had to be skipped above for a
        // removed label not to be counted.
        return found;
    }
    static const host::parameter_model& parameter(const host::element_model& e, const std::string& name) {
        // Static, because the function returns a reference and a missing name still needs
        // something that outlives the call.
        static const host::parameter_model none;
        for (const auto& p : *e.parameters)
            if (p.name == name) return p;
        ADD_FAILURE() << "no parameter " << name;
        return none;
    }
    static API_Coord2D position(const host::element_model& e) {
        // Reads the field from the stored element record by its offset; tests that move an element
        // write it with put_field at the same offset.
        return host::get_field<API_Coord2D>(e, offsetof(API_ObjectRecord, position));
    }
    static std::vector<std::string> undo_titles() {
        std::vector<std::string> titles;
        for (const auto& step : project().undo_steps) {
            // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
            // returns a value.
            EXPECT_TRUE(step.closed);
            titles.push_back(step.title);
        }
        return titles;
    }

    std::string internal_item, external_item;
};

// Notes, for each alert, its text and whether the progress window was still open; the host's user
// answers it as before.
class alert_watch : public DG::alert_driver {
public:
    struct seen_alert {
        std::string text;
        bool progress_open;
    };
    // The former driver is remembered before this one takes its place, and the destructor puts it
    // back, so nested watches must end in the reverse order of their creation.
    alert_watch() : previous_(DG::current_alert_driver()) { DG::set_alert_driver(this); }
    ~alert_watch() override { DG::set_alert_driver(previous_); }
    // A copy's destructor would reinstall the former driver while the first watch is still in use.
    alert_watch(const alert_watch&) = delete;
    alert_watch& operator=(const alert_watch&) = delete;
    Int16 answer_alert(const DG::alert_request& alert) override {
        // Recorded before the alert is passed on, so progress_open tells the state at the moment
        // the alert appeared; an alert without text is kept as an empty string.
        seen.push_back({alert.text.value_or(""), host::state().progress.open});
        // With no former driver to ask, the answer is 1.
        return previous_ != nullptr ? previous_->answer_alert(alert) : 1;
    }
    std::vector<seen_alert> seen;

private:
    DG::alert_driver* previous_;
};

} // namespace cloud_manager_project

using cloud_manager_project::cloud_manager_test;
