// The "Master Revisions" task: revision and layout-info parts placed on a master layout are copied onto
// every layout that uses the master, so that each layout's scripts run with the layout's own data. The
// copies carry `apiCreated`; parts the user placed on a layout without it are never touched. The task
// follows project opens and teamwork receives, layout-book additions and changes, and edits of those
// parts on a master; it never claims an event.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/acapi/records/project_info.h"
#include "platform/gsroot/gs_guid.h"

#include "addon/archi_task.h"

#include "database/elements/screen_elem.h"

#include "gdl_service/part_list.h"

class master_layout : public Archi_frame::Archi_task {
public:
    // Accepts the revision and layout-info parts, or with `api_created_only` only the copies.
    class object_filter : public Archi_frame::Screen_elem {
    public:
        explicit object_filter(bool api_created_only) : api_created_only(api_created_only) {}
        bool accepts(Archi_frame::Archi_element& element) override;

    private:
        bool api_created_only;
    };

    ~master_layout() override = default;

    bool on_view_event(Archi_frame::view_event& event) override;
    bool on_element_event(Archi_frame::element_event& event) override;
    bool on_project_event(Archi_frame::project_event& event) override;
    std::string name() const override { return "Master Revisions"; }

    // The map of layout-book item GUID texts to their master's id, as the task knows it.
    std::map<std::string, API_DatabaseUnId> known_layouts() const;
    bool master_changed_pending() const { return master_changed; }

    // Only the bytes after the first word count: the window index and the database id.
    static bool same_database(const API_DatabaseUnId& a, const API_DatabaseUnId& b);

private:
    bool current_is_master();
    API_DatabaseUnId master_of_layout(const API_DatabaseUnId& layout);
    bool layout_uses_master(const API_DatabaseUnId& layout, const API_DatabaseInfo& master);
    API_DatabaseUnId item_database(const API_Guid& guid);
    bool is_revision_part(Archi_frame::Archi_element& element);
    bool collect_parts(bool api_created_only, part_list& out);
    part_list current_parts();
    bool load_master_parts(const API_DatabaseUnId& layout, part_list& out);
    void sync_layout(part_list& master_parts);
    void sync_part(Archi_frame::Archi_object& master_part, part_list& copies);
    void copy_from_master(Archi_frame::Archi_object& copy, Archi_frame::Archi_object& master_part);
    void push_master();
    void push_current_master();
    void watch_parts(part_list& parts);
    void watch_all_masters();
    void rebuild_layout_masters();
    void on_layout_added(const API_Guid& guid);
    void on_layout_changed(const API_Guid& guid);
    void on_master_element(const Archi_frame::element_event& event, bool watch);
    void on_master_element_deleted(const Archi_frame::element_event& event);

    // By the items' GUIDs, in an order of their bytes: a project open fills it for every layout at once,
    // sorted once, and texts are made only when asked.
    std::vector<std::pair<GS::Guid, API_DatabaseUnId>> layout_masters;
    // The master known for the layout item, null when none is; a new or changed one.
    const API_DatabaseUnId* known_master(const GS::Guid& guid) const;
    void set_master(const GS::Guid& guid, const API_DatabaseUnId& master);
    bool master_changed = false;
};
