// The "Annotate Layout Name..." command: after the user chose the format, every layout of the layout
// book is renamed to its title (stripped of the previous annotation) joined with its current revision
// code. Layouts that could not be renamed, and levels of the book that could not be read, are told in
// one closing alert.
#pragma once

#include <string>

#include "platform/acapi/records/api_guid.h"
#include "platform/acapi/records/project_info.h"

#include "addon/archi_task.h"
#include "addon/event_records.h"

#include "register/records/layout_name_format.h"
#include "register/records/layout_record.h"

class annotate_layout_name : public Archi_frame::Archi_task {
public:
    annotate_layout_name();

    std::string name() const override { return "Annotate Layout Name"; }
    bool on_menu_command(Archi_frame::menu_event& event) override;

    void annotate_all();
    // Counts the layouts met and renamed below the item; false when the counts differ or a level
    // below could not be read.
    bool annotate_items(const API_Guid& item, Int32& met, Int32& updated);
    // False when the register does not know the layout, its database cannot be read or the host refuses
    // the new name.
    bool annotate_layout(const API_DatabaseUnId& database);
    // The layout's new name: its title stripped of the applied annotation, joined with its current
    // code in the format to apply, cut to the longest name the host takes.
    std::string annotated_name(layout_record& layout) const;

    layout_name_format format_to_apply;
    layout_name_format format_applied;

private:
    // A level of the book could not be read during the last walk.
    bool level_unreadable = false;
};
