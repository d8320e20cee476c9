// The cloud manager keeps the revision-cloud labels on the layouts in step with the clouds of the views
// their drawings show: it rebuilds them over a scope of layouts (one undoable step per layout), lets the
// labels follow an edited drawing, and answers the cloud command ('CLUD') that another project file
// sends for the clouds of its external drawings.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/acapi/records/element_records.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/gsroot/gs_types.h"

#include "host_calls/module_codes.h"

#include "clouds/cloud_drawing.h"

class layout_record;

namespace Archi_frame {
struct addon_command_event;
struct element_event;
class Archi_object;
class Archi_progress_window;
} // namespace Archi_frame

enum cloud_scope : Int32 { current_layout = 0, last_transmitted = 1, all_layouts = 2 };

class cloud_manager {
public:
    // The one manager of the module; raises Archi_exception when it cannot be made.
    static cloud_manager& instance();
    // Goes with the module: the label template and its slot are given back to the host.
    ~cloud_manager();
    cloud_manager(const cloud_manager&) = delete;
    cloud_manager& operator=(const cloud_manager&) = delete;

    void rebuild_clouds(cloud_scope scope, bool include_external, guid_paged_array& reserved,
                        bool& reservation_failed);
    // Gathers the scope's drawings and puts the current database back; removes nothing.
    void delete_clouds(cloud_scope scope, bool include_external);
    void on_drawing_event(const Archi_frame::element_event& event);
    void execute_clud_command(Archi_frame::addon_command_event& event);
    // True when the loaded libraries hold the part; otherwise the user is told and the answer is false.
    bool require_library_part(const std::string& name);

    // The cloud command and its payload, both ways.
    static constexpr UInt32 clud_command = module_code::cloud_command;
    static constexpr UInt32 clud_version = 1;
    static constexpr UInt32 addon_id[2] = {0x42332F37, 0x962B6FAF};
    using drawing_refs = std::vector<cloud_drawing*>;
    // A null handle is made anew, another is resized; false when no memory can be had.
    static bool write_clud_request(const drawing_refs& drawings, GSHandle& handle);
    // False, nothing changed, for an answer that is damaged: its count or a drawing runs past its bytes.
    static bool read_clud_answer(const drawing_refs& drawings, GSConstHandle handle);
    // False for a request that cannot be read.
    static bool read_clud_request(std::vector<cloud_drawing>& drawings, GSConstHandle handle);
    static bool write_clud_answer(std::vector<cloud_drawing>& drawings, GSHandle handle);

private:
    cloud_manager();

    struct rebuild_state;
    void layouts_in_scope(cloud_scope scope, std::vector<UInt64>& ids);
    void load_drawing_elements(const std::vector<UInt64>& ids, std::vector<cloud_drawing>& drawings,
                               Archi_frame::Archi_progress_window* progress);
    void scan_project(std::map<std::string, drawing_refs>& by_source, bool include_external,
                      rebuild_state& state, Archi_frame::Archi_progress_window& progress);
    void collect_internal_clouds(const drawing_refs& drawings, rebuild_state& state);
    void collect_external_clouds(const std::string& path, const drawing_refs& drawings, rebuild_state& state);
    void refresh_all_layouts(std::map<std::string, drawing_refs>& by_layout, bool include_external,
                             rebuild_state& state, guid_paged_array& reserved, bool& reservation_failed,
                             Archi_frame::Archi_progress_window& progress);
    void refresh_layout_labels(const drawing_refs& drawings, bool include_external,
                               const rebuild_state& state, guid_paged_array& reserved,
                               bool& reservation_failed);
    void collect_labels(cloud_drawing::label_list& labels);
    void remove_stale_labels(cloud_drawing::label_list& labels, bool include_external);
    void refresh_window();

    Archi_frame::Archi_object** label_template;
};
