// The master layout's parts on the layouts that use it: the push after edits on the master, a layout
// added to the book, a copy the user moved, the master part deleted, a layout given another master.
#include "gdl_service/master_layout.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/acapi/notification_codes.h"
#include "platform/acapi/records/notifications.h"

#include "tests/gdl_service/upkeep_fixture.h"

namespace {

class master_layout_test : public upkeep_test {
protected:
    void element_batch(Int32 code, const GS::Guid& element) {
        project().current_database = host::project_model::key_of(master());
        send_element(api_element_notification::batch_start, {});
        send_element(code, element);
        send_element(api_element_notification::batch_end, {});
    }
    void send_element(Int32 code, const GS::Guid& element) {
        API_NotifyElementType notify{};
        notify.notification_code = code;
        notify.element_header.type_code = api_object_element;
        notify.element_header.guid = to_api_guid(element);
        Archi_frame::element_event event(&notify);
        EXPECT_FALSE(task.on_element_event(event));
    }
    void send_view(UInt32 kind, const GS::Guid& item) {
        API_NotifyViewEventType notify{};
        notify.notification_kind = kind;
        notify.map_id = UInt32(API_LayoutBookMap);
        notify.item_id = to_api_guid(item);
        Archi_frame::view_event event(&notify);
        EXPECT_FALSE(task.on_view_event(event));
    }
    void open_project() {
        Archi_frame::project_event event(api_project_event::open, 0);
        EXPECT_FALSE(task.on_project_event(event));
    }
    // The one copy on a layout, checked for what every copy carries.
    const host::element_model& only_copy(host::database_model& layout) {
        std::vector<const host::element_model*> copies;
        for (const host::element_model* e : objects(layout))
            if (flag(*e, "apiCreated")) copies.push_back(e);
        EXPECT_EQ(copies.size(), 1u);
        const host::element_model& copy = *copies.at(0);
        EXPECT_TRUE(copy.locked);
        EXPECT_EQ(copy.layer_index, 1);
        EXPECT_EQ(copy.library_part_id, upkeep::revisions_id);
        return copy;
    }
    std::size_t steps_named(const std::string& title) {
        std::size_t n = 0;
        for (const auto& step : project().undo_steps)
            if (step.title == title && step.closed) ++n;
        return n;
    }

    master_layout task;
};

TEST_F(master_layout_test, open_push_add_move_and_delete_keep_the_copies_in_step) {
    // A part the user placed on L2 without `apiCreated` is the user's own.
    layout_of(l2).add(upkeep::placed(600, upkeep::revisions_id, 0.7, 0.7, 1, false, u"own"));

    open_project();
    ASSERT_EQ(task.known_layouts().size(), 2u);
    for (const auto& [guid, master] : task.known_layouts())
        EXPECT_EQ(master.number, master_id);
    EXPECT_TRUE(master().find(fixture::gs_guid(master_part))->watched);
    EXPECT_TRUE(objects(layout_of(l1)).empty()) << "opening only records and watches";

    // An edit of the master part pushes it to both layouts.
    element_batch(api_element_notification::changed, fixture::gs_guid(master_part));
    EXPECT_FALSE(task.master_changed_pending());
    EXPECT_DOUBLE_EQ(position_x(only_copy(layout_of(l1))), 0.1);
    EXPECT_DOUBLE_EQ(position_x(only_copy(layout_of(l2))), 0.1);
    EXPECT_EQ(objects(layout_of(l2)).size(), 2u);
    EXPECT_EQ(project().current_database.database_id, master_id) << "the master is current again";

    // A third layout added to the book gets its copy in a step of its own, its view opened.
    const GS::Guid l3 = host::add_layout(project(), "Details", "A103", 841, 594, {}, master_id);
    project().current_database = project().front_window = {1, 1, 0};
    send_view(api_view_event::item_added, l3);
    EXPECT_DOUBLE_EQ(position_x(only_copy(layout_of(l3))), 0.1);
    EXPECT_EQ(steps_named("Master Revisions"), 1u);
    EXPECT_EQ(project().current_database.type_code, 1) << "the database found is current again";
    EXPECT_EQ(task.known_layouts().size(), 3u);
    // Added again: already known, nothing placed twice.
    send_view(api_view_event::item_added, l3);
    EXPECT_EQ(objects(layout_of(l3)).size(), 1u);

    // A copy the user moved goes back to the master's position at the next push; the user's own part
    // stays where it is.
    host::element_model* moved = layout_of(l1).find(only_copy(layout_of(l1)).guid);
    host::put_field(*moved, offsetof(API_ObjectRecord, position), API_Coord2D{5.0, 5.0});
    element_batch(api_element_notification::changed, fixture::gs_guid(master_part));
    EXPECT_DOUBLE_EQ(position_x(only_copy(layout_of(l1))), 0.1);
    EXPECT_EQ(objects(layout_of(l1)).size(), 1u);
    EXPECT_DOUBLE_EQ(position_x(*layout_of(l2).find(fixture::gs_guid(600))), 0.7);

    // The master part deleted: every copy goes, one host delete per layout; the user's part stays.
    master().find(fixture::gs_guid(master_part))->deleted = true;
    clear_calls();
    element_batch(api_element_notification::deleted, fixture::gs_guid(master_part));
    EXPECT_TRUE(objects(layout_of(l1)).empty());
    EXPECT_TRUE(objects(layout_of(l3)).empty());
    ASSERT_EQ(objects(layout_of(l2)).size(), 1u);
    EXPECT_EQ(objects(layout_of(l2)).at(0)->guid, fixture::gs_guid(600));
    EXPECT_EQ(calls_of("element_delete"), 3u);
}

// A copy the user changed every way is brought back whole: sizes, angle, mirror and parameters; its
// layer, locked here, is shown and unlocked while it is written, and locked again after.
TEST_F(master_layout_test,
       a_matched_copy_takes_the_masters_sizes_angle_mirror_and_parameters_on_its_revealed_layer) {
    host::element_model& part = *master().find(fixture::gs_guid(master_part));
    host::put_field(part, offsetof(API_ObjectRecord, angle), 0.5);
    host::put_field(part, offsetof(API_ObjectRecord, mirrored), UInt8(1));
    open_project();
    host::element_model changed = upkeep::placed(601, upkeep::revisions_id, 3.0, 3.0, 3, true, u"moved");
    host::put_field(changed, offsetof(API_ObjectRecord, x_ratio), 0.9);
    host::put_field(changed, offsetof(API_ObjectRecord, y_ratio), 0.8);
    host::put_field(changed, offsetof(API_ObjectRecord, angle), 2.0);
    layout_of(l1).add(changed);
    clear_calls();
    element_batch(api_element_notification::changed, fixture::gs_guid(master_part));
    // The layer is opened before the copy is written and closed again after.
    const std::vector<std::string> made = calls();
    const auto write = std::find(made.begin(), made.end(), "element_change");
    ASSERT_NE(write, made.end());
    EXPECT_NE(std::find(made.begin(), write, "attribute_modify"), write) << "shown and unlocked first";
    EXPECT_NE(std::find(write, made.end(), "attribute_modify"), made.end()) << "put back after";
    EXPECT_EQ(project().attributes[2].at(2).flags, 2) << "the layer is locked again";

    const host::element_model& copy = *layout_of(l1).find(fixture::gs_guid(601));
    EXPECT_DOUBLE_EQ(host::get_field<double>(copy, offsetof(API_ObjectRecord, x_ratio)), 0.3);
    EXPECT_DOUBLE_EQ(host::get_field<double>(copy, offsetof(API_ObjectRecord, y_ratio)), 0.1);
    EXPECT_DOUBLE_EQ(host::get_field<double>(copy, offsetof(API_ObjectRecord, angle)), 0.5);
    EXPECT_EQ(host::get_field<UInt8>(copy, offsetof(API_ObjectRecord, mirrored)), 1);
    EXPECT_DOUBLE_EQ(position_x(copy), 0.1);
    EXPECT_TRUE(flag(copy, "apiCreated"));
    std::u16string note;
    for (const auto& parameter : *copy.parameters)
        if (parameter.name == "note") note = parameter.texts.at(0);
    EXPECT_EQ(note, u"master");
    EXPECT_EQ(copy.layer_index, 3) << "a copy keeps its layer";
    EXPECT_TRUE(copy.locked);
}

TEST_F(master_layout_test, events_outside_masters_or_for_other_types_change_nothing) {
    open_project();
    // On a layout, not a master.
    project().current_database = host::project_model::key_of(layout_of(l1));
    send_element(api_element_notification::batch_start, {});
    send_element(api_element_notification::changed, fixture::gs_guid(master_part));
    EXPECT_FALSE(task.master_changed_pending());
    // A chair on the master is no revision part.
    master().add(upkeep::placed(501, upkeep::chair_id, 0, 0, 1, false));
    element_batch(api_element_notification::created, fixture::gs_guid(501));
    EXPECT_TRUE(objects(layout_of(l1)).empty());
    EXPECT_FALSE(master().find(fixture::gs_guid(501))->watched);
}

TEST_F(master_layout_test, a_layout_given_another_master_gets_its_parts_and_an_unchanged_one_nothing) {
    open_project();
    const Int32 other = host::add_master_layout(project(), "Master A3", 420, 297);
    host::database_model& other_master = *project().find_database(9, 0, other);
    other_master.add(upkeep::placed(510, upkeep::layout_info_id, 0.4, 0.0, 1, false));

    // A changed event that leaves the master as it was does nothing.
    send_view(api_view_event::item_changed, l1);
    EXPECT_TRUE(objects(layout_of(l1)).empty());

    layout_of(l1).master_id = other;
    send_view(api_view_event::item_changed, l1);
    ASSERT_EQ(objects(layout_of(l1)).size(), 1u);
    EXPECT_EQ(objects(layout_of(l1)).at(0)->library_part_id, upkeep::layout_info_id);
    EXPECT_TRUE(flag(*objects(layout_of(l1)).at(0), "apiCreated"));
    EXPECT_EQ(task.known_layouts().at(Archi_frame::guid_to_string(to_api_guid(l1))).number, other);

    // A layout the task never saw is only recorded.
    const GS::Guid late = host::add_layout(project(), "Late", "A104", 841, 594, {}, other);
    send_view(api_view_event::item_changed, late);
    EXPECT_TRUE(objects(layout_of(late)).empty());
    EXPECT_EQ(task.known_layouts().count(Archi_frame::guid_to_string(to_api_guid(late))), 1u);
}

// The masters come from one walk of the book: a layout in a subset, one without a master and one of
// another master are each recorded with their own, and a book of many layouts asks the host no more
// database questions than a book of two.
TEST_F(master_layout_test, an_open_records_every_layouts_master_from_one_walk_of_the_book) {
    const Int32 other = host::add_master_layout(project(), "Master A3", 420, 297);
    clear_calls();
    open_project();
    const std::size_t asked_for_two = calls_of("database_request");

    const GS::Guid subset = project().book.add_subset("Details");
    const GS::Guid nested = host::add_layout(project(), "Stairs", "D101", 841, 594, subset, other);
    const GS::Guid bare = host::add_layout(project(), "Cover", "A000", 841, 594);
    for (int i = 0; i < 20; ++i)
        host::add_layout(project(), "Sheet", "S" + std::to_string(i), 841, 594, {}, master_id);
    clear_calls();
    open_project();
    EXPECT_EQ(calls_of("database_request"), asked_for_two);

    const auto known = task.known_layouts();
    const auto master_of = [&](const GS::Guid& item) {
        return known.at(Archi_frame::guid_to_string(to_api_guid(item))).number;
    };
    EXPECT_EQ(known.size(), 24u);
    EXPECT_EQ(master_of(l1), master_id);
    EXPECT_EQ(master_of(nested), other);
    EXPECT_EQ(master_of(bare), 0);
}

TEST_F(master_layout_test, two_master_parts_of_one_name_take_the_copy_in_order_and_add_one) {
    master().add(upkeep::placed(502, upkeep::revisions_id, 0.9, 0.2, 1, false));
    open_project();
    layout_of(l1).add(upkeep::placed(601, upkeep::revisions_id, 3.0, 3.0, 1, true));
    element_batch(api_element_notification::changed, fixture::gs_guid(master_part));
    std::vector<double> xs;
    for (const host::element_model* e : objects(layout_of(l1)))
        xs.push_back(position_x(*e));
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_DOUBLE_EQ(xs[0], 0.1) << "the existing copy follows the first master part";
    EXPECT_DOUBLE_EQ(xs[1], 0.9);
}

} // namespace
