// Rebuilding the cloud labels of every layout through the stand-in host: 500 layouts (and four times
// that), each with a drawing of a section of this project holding three clouds and a drawing of a
// section of a second project file holding one, so a quarter of the clouds come through the cloud
// command. Reported: milliseconds per cloud at both sizes (the goal is linear growth: the larger at most
// 4.5 times the smaller per rebuild), the progress steps per layout (at least one), and the whole beside
// its goal of 500 ms at 2,000 layouts. The stand-in host's operations are timed apart, so that the
// module's own time per label shows beside the whole (the stand-in's cost is not the real host's); the
// module's goal is a quarter of its time per label before its label path was reworked. With --dump=PATH
// it rebuilds the 500 layouts once and writes every element of every layout to PATH instead of measuring.
#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kind_records.h"
#include "platform/acapi/records/element_kinds.h"
#include "platform/acapi/records/library_records.h"
#include "platform/acapi/records/module_data_block.h"
#include "platform/acapi/records/parameter_records.h"
#include "platform/gsroot/rs.h"

#include "host_calls/host_calls.h"

#include "addon/archi_application.h"

#include "database/attributes/attribute_creators.h"
#include "database/elements/archi_environment.h"
#include "database/elements/element_creators.h"

#include "attributes/attribute_wrappers.h"

#include "elements/element_wrappers.h"

#include "register/records/folioset.h"
#include "register/records/issue_record.h"

#include "clouds/cloud_manager.h"

#include "host/host_state.h"
#include "host/operations/function_table.h"
#include "host/project/element_shapes.h"
#include "host/project/layout_book.h"

#include "tests/support/register_seed.h"

// Times how long the cloud manager needs to rebuild all labels in generated projects, and splits
// that time between the host's operations and the module. A binding step made once puts a timing
// wrapper around each filled slot of the host's table. A builder then fills the host state with
// the project, a second project and the register. The benchmark clears the host clock, rebuilds,
// and turns the totals into counters, while the dump path runs the same build and one rebuild and
// writes the result out. Binding has to come before building, because it resets the host state.
extern "C" const unsigned char VelmoranResources_data[];
extern "C" const std::size_t VelmoranResources_size;

namespace {

constexpr double rebuild_goal_ms_2000 = 500;
// The larger run has four times the layouts, so exactly linear growth would give 4; the goal
// leaves 0.5 of slack for noise and fixed costs.
constexpr double growth_goal_2000_500 = 4.5;
// The module's own microseconds per label at 2,000 layouts before its parameter look-ups stopped copying
// names, measured with this benchmark's timing of the host's operations: the median of six runs taken
// side by side with the reworked module's on the same machine.
constexpr double module_us_per_label_before = 150;
// Together with the value above this sets the goal at 0.25 * 150 = 37.5 microseconds per label.
constexpr double module_share_goal = 0.25;

// Time inside the stand-in host's operations. A host operation that calls back into the module (the
// cloud command's handler) stops the host's clock for the module's part.
struct host_clock {
    // Holds a meaningful time only while depth is above zero; the next outermost span overwrites
    // it.
    std::chrono::steady_clock::time_point since;
    double ns = 0;
    // Number of host operations now open inside each other. Only the step from 0 to 1 starts the
    // clock and only the step back to 0 stops it, so an operation that calls another is not
    // counted twice.
    int depth = 0;
};
// One plain object shared by all spans, with no lock: the sums hold only while host operations and
// the command handler run on one thread.
host_clock clock_of_host;

struct host_span {
    host_span() {
        if (clock_of_host.depth++ == 0) clock_of_host.since = std::chrono::steady_clock::now();
    }
    ~host_span() {
        if (--clock_of_host.depth == 0)
            clock_of_host.ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() -
                                                                         clock_of_host.since)
                                    .count();
    }
    // A copy would run the destructor a second time for one constructor and take depth below its
    // true value.
    host_span(const host_span&) = delete;
    host_span& operator=(const host_span&) = delete;
};

// Put at the start of a handler the host calls. Say a host operation starts at 0, its handler runs
// from 10 to 50 and itself calls the host from 30 to 40, and the outer operation ends at 60: the
// host is charged 10 + 10 + 10 = 30, and the handler's other 30 count as the module's.
struct module_span {
    module_span() : depth(clock_of_host.depth) {
        if (depth > 0)
            clock_of_host.ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() -
                                                                         clock_of_host.since)
                                    .count();
        // With depth back at zero, a host operation called from within the handler counts as an
        // outermost one and starts the clock anew. The saved depth is put back when the handler
        // ends.
        clock_of_host.depth = 0;
    }
    ~module_span() {
        clock_of_host.depth = depth;
        // The clock restarts from now, so the handler's time is not added when the interrupted
        // host operation closes.
        if (depth > 0) clock_of_host.since = std::chrono::steady_clock::now();
    }
    module_span(const module_span&) = delete;
    module_span& operator=(const module_span&) = delete;
    int depth;
};

// The host's own function pointers, by slot. The wrappers below are plain functions that can carry
// no state, so they find their target here; timed_table has to fill it before any of them is
// called.
std::array<void*, host_function_count> host_slots{};

// Expands to one wrapper per operation in the list, with the signature the module expects. The
// span is destroyed after the returned call has finished, so the whole call is timed.
#define HOST_OPERATION(slot, name, parameters, arguments)                                                    \
    GSErrCode timed_##name(HOST_WITH_TOKEN parameters) {                                                     \
        host_span span;                                                                                      \
        return reinterpret_cast<host_function_##name>(host_slots[slot])(token HOST_COMMA_ARGS arguments);    \
    }
#include "platform/acapi/host_operations.def"

// The host's table with every filled slot timed.
std::vector<void*> timed_table() {
    // The table must not have more slots than host_slots, whose indexing is not range checked.
    std::vector<void*> table = host::function_table();
    for (std::size_t slot = 0; slot < table.size(); ++slot)
        host_slots[slot] = table[slot];
// Empty slots stay null, so the binding still sees which operations the host lacks; a wrapper
// there would call through a null pointer.
#define HOST_OPERATION(slot, name, parameters, arguments)                                                    \
    if (table[slot] != nullptr) table[slot] = reinterpret_cast<void*>(&timed_##name);
#include "platform/acapi/host_operations.def"
    return table;
}

// Left behind by the run at 500 layouts for the run at 2,000. It stays zero when a filter skips
// the smaller run, and the growth counters are then left out.
double rebuild_ms_500 = 0;

const std::string cloud_id = "{4D781139-5313-4B52-95D9-71E5176C5A35}-{5FE7ABED-5FB5-448B-B1B9-30C860FB22AD}";
const std::string label_id = "{B8EC3D29-D518-42F7-88E5-9AC69AAD3549}-{104727B6-F5AB-4163-8BCB-C1C8A8F04A4A}";
const std::string base_id = "{F938E33A-329D-4A36-BE3E-85E126820996}-{521978C3-D372-4DCF-B035-CECAF1886F27}";
// Carried by each cloud and given to a revision in both projects' registers, so that a cloud's
// revision can be found whichever project it comes from.
const std::string revision = "6f1c2b9a-1d2e-4f00-8a0b-00000000000a";
const std::string other_file = "\\bench\\other.json";

// Makes a repeatable GUID from a kind (1 cloud, 2 drawing, 3 view) and a number: kind 3, number 5
// gives 00000005-0003-4000-8000-00000000BE7C. The text takes 36 characters and its end mark, which
// fits the buffer as long as kind stays within four hex digits.
GS::Guid numbered(UInt32 kind, UInt32 n) {
    char text[40];
    std::snprintf(text, sizeof text, "%08X-%04X-4000-8000-00000000BE7C", n, kind);
    GS::Guid guid;
    guid.ConvertFromString(text);
    return guid;
}

host::parameter_model parameter(API_ParameterType type, const std::string& name, double value) {
    host::parameter_model p;
    p.type_code = Int32(type);
    p.name = name;
    p.numbers = {value};
    return p;
}
// Widens byte by byte, which is right only for ASCII text.
host::parameter_model text(const std::string& name, const std::string& value) {
    host::parameter_model p;
    p.type_code = Int32(API_ParameterType::text);
    p.name = name;
    p.texts = {std::u16string(value.begin(), value.end())};
    return p;
}
// The values are laid out flat and should number rows times columns, as in the 4 by 2 array of a
// cloud's corners, which has 8.
host::parameter_model real_array(const std::string& name, Int32 rows, Int32 columns,
                                 std::vector<double> values) {
    host::parameter_model p;
    p.type_code = Int32(API_ParameterType::real_number);
    p.name = name;
    p.array = true;
    p.rows = rows;
    p.columns = columns;
    p.numbers = std::move(values);
    return p;
}

host::library_part_model part(const std::u16string& name, const std::string& own,
                              std::vector<host::parameter_model> parameters) {
    host::library_part_model p;
    p.type_code = api_object_part;
    p.name = name;
    p.file_name = name + u".gsm";
    p.own_id = own;
    p.parent_id = base_id;
    p.parameters = std::move(parameters);
    return p;
}

// The order matters: cloud() takes its parameters from the first entry. The label part starts with
// an empty polygon and empty GUID texts, while the cloud part already has a unit square and the
// shared revision.
std::vector<host::library_part_model> parts() {
    std::vector<host::parameter_model> label = {real_array("cloudPgonXY", 1, 2, {0, 0}),
                                                parameter(API_ParameterType::integer, "cloudPgonN", 0),
                                                text("revisionGuid", ""),
                                                text("cloudGuid", ""),
                                                parameter(API_ParameterType::boolean, "externalCloud", 0),
                                                real_array("cloudPgonOrigin", 2, 1, {0, 0}),
                                                real_array("dwgPgon", 1, 3, {0, 0, 0}),
                                                parameter(API_ParameterType::integer, "dwgPgonN", 0)};
    for (const char* name : {"fontName", "fontScript", "revisionText", "issueSeparator", "transSeparator"})
        label.push_back(text(name, "Arial"));
    for (const char* name : {"labelHeight", "labelMarginTB", "labelMarginLR", "labelOffset"})
        label.push_back(parameter(API_ParameterType::length, name, 0.005));
    for (const char* name :
         {"includeIssue", "includeTrans", "includeRevision", "textBold", "textItalic", "textUnderlined"})
        label.push_back(parameter(API_ParameterType::boolean, name, 1));
    for (const char* name : {"textPen", "borderPen", "borderBkgdPen", "referenceLinePen"})
        label.push_back(parameter(API_ParameterType::pen, name, 3));
    for (const char* name : {"borderShape", "referenceLine", "labelStyle"})
        label.push_back(parameter(API_ParameterType::integer, name, 2));
    const std::vector<host::parameter_model> cloud = {
        real_array("cloudPgonXY", 4, 2, {0, 0, 1, 0, 1, 1, 0, 1}),
        parameter(API_ParameterType::integer, "cloudPgonN", 4), text("revisionGuid", revision)};
    return {part(u"Velmoran Revision Cloud", cloud_id, cloud),
            part(u"velmoran revision label", label_id, label)};
}

// Places a cloud at (x, 0) with its own copy of the cloud part's default parameters.
host::element_model cloud(UInt32 n, double x) {
    host::element_model e;
    e.type_code = api_object_element;
    e.guid = numbered(1, n);
    e.layer_index = 1;
    host::put_field(e, offsetof(API_ObjectRecord, position), API_Coord2D{x, 0});
    e.library_part_id = cloud_id;
    e.parameters = parts()[0].parameters;
    return e;
}

host::element_model drawing(UInt32 n, const GS::Guid& view, const std::string& file) {
    host::element_model e;
    e.type_code = api_placed_drawing_element;
    e.guid = numbered(2, n);
    e.layer_index = 1;
    host::drawing_link_model link;
    link.item = view;
    // Without a file the link keeps its default kind and points into the project itself; with one,
    // the path has to equal the key under which the other project is stored.
    if (!file.empty()) {
        link.kind = 2;
        link.file_path = file;
    }
    e.drawing_link = link;
    host::put_field(e, offsetof(API_DrawingType, scale_factor_1), 0.01);
    host::put_field(e, offsetof(API_DrawingType, scale_factor_2), 1.0);
    host::put_polygon(e, offsetof(API_DrawingType, boundary),
                      {{{0.0, 0.0, 0.0}, {0.5, 0.0, 0.0}, {0.5, 0.5, 0.0}, {0.0, 0.5, 0.0}}});
    return e;
}

// The database id has to be that of the section the view shows, and the layer in its layer states
// is the one the clouds and drawings lie on.
host::view_item_model section_view(UInt32 n, Int32 database_id) {
    host::view_item_model v;
    v.guid = numbered(3, n);
    v.name = "Section " + std::to_string(n);
    v.database_type = 2;
    v.database_id = database_id;
    v.layer_states = {{1, 0}};
    return v;
}

// A project of `sections` sections with `clouds_each` clouds each, one view per section.
host::project_model sections_project(int sections, int clouds_each, UInt32 first_number) {
    host::project_model p;
    p.library_parts = parts();
    for (int s = 0; s < sections; ++s) {
        host::database_model d;
        d.type_code = 2;
        d.id = 1000 + s;
        d.name = u"Section";
        // Numbers run on across sections: with three clouds each, section 2 gets first_number + 6
        // to + 8. Clouds stand 2 apart and are 1 wide, so they do not overlap.
        for (int c = 0; c < clouds_each; ++c)
            d.add(cloud(first_number + UInt32(s * clouds_each + c), 2.0 * c));
        p.databases.push_back(std::move(d));
        // Views are numbered from 0 in every project, so the same section has the same view GUID
        // in both; only the file path of a drawing's link tells them apart.
        p.view_map.push_back(section_view(UInt32(s), 1000 + s));
    }
    return p;
}

// Writes a register with one issue and one revision into the module data of a project that is not
// the host's current one. It uses the shared folioset for this and leaves the other project's
// register in it, so the caller has to fill the folioset again afterwards.
void store_register(host::project_model& into, const char* code) {
    // The store call below works on the host's current project, so `into` takes that place until
    // the swap at the end puts both back.
    std::swap(host::state().project, into);
    *folioset::instance() = folioset();
    test_support::append_issue(*folioset::instance(), code, "bench", "", 1, false);
    test_support::append_revision(folioset::instance()->phases(0), revision, "bench", 10);
    module_data_block block{};
    folioset::instance()->write_module_data_block(block, 3);
    host_module_data_store(&block, "");
    // The block's handle is released here, after the store has read it.
    BMKillHandle(&block.data_handle);
    std::swap(host::state().project, into);
}

// Binds the host once, with the module's texts and wrappers.
bool bind_once() {
    // The static runs the set-up on the first call only and keeps its result, so a failed binding
    // is not tried again and later builds do not reset the host.
    static const bool bound = [] {
        host::state().reset();
        const GSResModule resources = RSRegisterModule(reinterpret_cast<const char*>(VelmoranResources_data),
                                                       VelmoranResources_size, nullptr);
        host::state().addon_resource_module = resources;
        Archi_frame::element_creators::registry().install(&Archi_frame::element_wrapper_creators());
        Archi_frame::lib_part_kinds::registry().install(&Archi_frame::placed_part_creators());
        Archi_frame::attribute_creator_registry::registry().install(
            &Archi_frame::attribute_wrapper_creators());
        Archi_frame::Archi_application::environment_maker_seam().install(
            &Archi_frame::database_environment_maker());
        auto table = timed_table();
        // The timed table is made before this test, so host_slots is filled by the time the module
        // can call a wrapper. If the resources could not be registered, nothing is bound.
        return resources != InvalidResModule && host_binding::bind(table.data(), Int32(table.size()));
    }();
    return bound;
}

// The host holding the project of `layouts` layouts, the other project open under its file path.
void build(int layouts) {
    host::state().project = sections_project(layouts, 3, 0);
    // Cloud numbers start at 2^24 here, far above the 6,000 used by the main project at 2,000
    // layouts, so no two clouds share a GUID.
    host::project_model other = sections_project(layouts, 1, 1u << 24);
    // Has to come before the main register is filled further down, since it overwrites the shared
    // folioset.
    store_register(other, "X");
    host::state().other_projects.clear();
    host::state().other_projects[other_file] = std::move(other);
    auto& p = host::state().project;
    for (int l = 0; l < layouts; ++l) {
        host::add_layout(p, "Sheet " + std::to_string(l), std::to_string(l), 841, 594);
        // The layout just added is taken to be the last database. The reference is fetched anew in
        // each pass, because adding another layout may move the databases.
        host::database_model& sheet = p.databases.back();
        // Each layout gets two drawing numbers, 2l and 2l + 1, so layout 3 has 6 and 7. Both
        // drawings link to the same view GUID, one in this project and one in the other file.
        sheet.add(drawing(UInt32(2 * l), numbered(3, UInt32(l)), ""));
        sheet.add(drawing(UInt32(2 * l + 1), numbered(3, UInt32(l)), other_file));
    }
    p.current_database = p.front_window = {1, 1, 0};
    *folioset::instance() = folioset();
    test_support::append_issue(*folioset::instance(), "A", "bench", "", 1, false);
    test_support::append_revision(folioset::instance()->phases(0), revision, "bench", 10);
    // The host calls this from inside one of its own timed operations; without the span the
    // module's work on the other project's clouds would be charged to the host.
    host::state().registered.command_handlers[{cloud_manager::clud_command, 1}] = [](UInt64 parameter, void*,
                                                                                     UInt8) -> GSErrCode {
        const module_span span;
        Archi_frame::addon_command_event event(cloud_manager::clud_command, 1, parameter, 0, 0);
        cloud_manager::instance().execute_clud_command(event);
        return NoError;
    };
    host::state().progress.draw = false;
}

void rebuild_labels(benchmark::State& state) {
    if (!bind_once()) {
        state.SkipWithError("the stand-in host cannot be bound");
        return;
    }
    const int layouts = int(state.range(0));
    // Three clouds from the project's own section and one from the other file: 2,000 for 500
    // layouts and 8,000 for 2,000.
    const double clouds = 4.0 * layouts;
    build(layouts);
    double steps = 0, runs = 0, labels = 0, total_ms = 0, host_ms = 0;
    for (auto _ : state) {
        host::state().input.answers.push_back({{{0, 0, 0}}, false, 0});
        host::state().progress.total_steps = 0;
        guid_paged_array reserved;
        bool failed = false;
        // Drops the host time spent on building the project and on earlier rebuilds; only what
        // falls between here and the end of the rebuild is taken into host_ms.
        clock_of_host.ns = 0;
        const auto start = std::chrono::steady_clock::now();
        cloud_manager::instance().rebuild_clouds(all_layouts, true, reserved, failed);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // The benchmark is registered with manual time, so this value is what it reports, not the
        // time of the loop body.
        state.SetIterationTime(ms / 1000.0);
        total_ms += ms;
        host_ms += clock_of_host.ns / 1e6;
        steps += host::state().progress.total_steps;
        runs += 1;
        state.PauseTiming();
        // Undo steps and journal entries of one rebuild are not carried into the next, so the runs
        // do not grow with each other's leftovers.
        host::state().project.undo_steps.clear();
        host::state().progress.journal.clear();
        // Set back in each pass, so the value after the loop is the count from the last rebuild
        // and not a sum. Only layouts (type 5) are looked at, which leaves out the clouds, since
        // they lie in sections.
        labels = 0;
        for (const auto& d : host::state().project.databases)
            if (auto it = d.elements.find(api_object_element); d.type_code == 5 && it != d.elements.end())
                labels += double(it->second.size());
        state.ResumeTiming();
    }
    state.counters["clouds"] = clouds;
    state.counters["labels"] = labels;
    state.counters["ms_per_cloud"] = runs > 0 ? total_ms / runs / clouds : 0;
    state.counters["progress_steps_per_layout"] = runs > 0 ? steps / runs / layouts : 0;
    // The figures below divide by both, so a run that gave no labels reports only the counters
    // above.
    if (runs == 0 || labels == 0) return;
    const double rebuild_ms = total_ms / runs;
    // What is left after the host's share, per run and label, from milliseconds to microseconds.
    // With 1,500 ms in total over 3 runs, 600 ms of it the host's, and 8,000 labels: 900 / 3 /
    // 8,000 * 1,000 = 37.5.
    const double module_us_per_label = (total_ms - host_ms) / runs / labels * 1000;
    state.counters["host_share"] = host_ms / total_ms;
    state.counters["module_us_per_label"] = module_us_per_label;
    if (layouts == 500) rebuild_ms_500 = rebuild_ms;
    if (layouts != 2000) return;
    // In the counters named of_goal and of_module_goal, 1 means the goal is just met and less is
    // better.
    state.counters["of_goal_500ms"] = rebuild_ms / rebuild_goal_ms_2000;
    if (rebuild_ms_500 > 0) {
        state.counters["x_500_goal_4.5"] = rebuild_ms / rebuild_ms_500;
        state.counters["of_goal_4.5x"] = rebuild_ms / rebuild_ms_500 / growth_goal_2000_500;
    }
    state.counters["module_x_before_goal_0.25"] = module_us_per_label / module_us_per_label_before;
    // At 37.5 microseconds per label this is 37.5 / 150 / 0.25 = 1.
    state.counters["of_module_goal"] = module_us_per_label / module_us_per_label_before / module_share_goal;
}

// The length goes in front so that neighbouring blocks cannot run into each other: "ab" then "c"
// differs from "a" then "bc". It is written as a raw size_t, so dumps compare only between builds
// with the same width and byte order.
void dump_bytes(std::FILE* out, const void* data, std::size_t size) {
    std::fwrite(&size, sizeof size, 1, out);
    std::fwrite(data, 1, size, out);
}

// Every element of every layout after one rebuild: records, memo parts and parameters.
int dump_labels(const char* path) {
    if (!bind_once()) return 1;
    build(500);
    host::state().input.answers.push_back({{{0, 0, 0}}, false, 0});
    guid_paged_array reserved;
    bool failed = false;
    cloud_manager::instance().rebuild_clouds(all_layouts, true, reserved, failed);
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) return 1;
    // A rebuild that reports failure is still dumped; it shows in this first line and not in the
    // exit code.
    std::fprintf(out, "failed %d\n", int(failed));
    for (const auto& d : host::state().project.databases) {
        // Sections hold only the input clouds, so just the layouts are written.
        if (d.type_code != 5) continue;
        std::fprintf(out, "layout %d\n", int(d.id));
        for (const auto& [type, table] : d.elements)
            for (const auto& e : table) {
                // New elements get fresh GUIDs on every run: they are left out.
                std::fprintf(out, "element %u %s %d\n", type, e.library_part_id.c_str(), int(e.deleted));
                dump_bytes(out, e.kind_record.data(), e.kind_record.size());
                for (const auto& [slot, bytes] : e.memo) {
                    std::fprintf(out, "memo %d\n", int(slot));
                    dump_bytes(out, bytes.data(), bytes.size());
                }
                // Elements without a parameter list end here, after their record and memo parts.
                if (!e.parameters) continue;
                for (const auto& p : *e.parameters) {
                    std::fprintf(out, "parameter %d %s %d %d %d\n", int(p.type_code), p.name.c_str(),
                                 int(p.array), int(p.rows), int(p.columns));
                    dump_bytes(out, p.numbers.data(), p.numbers.size() * sizeof(double));
                    for (const auto& t : p.texts)
                        dump_bytes(out, t.data(), t.size() * sizeof(char16_t));
                }
            }
    }
    // Closing writes out what is still buffered, so a disk that fills up at the end shows here.
    return std::fclose(out) == 0 ? 0 : 1;
}

} // namespace

// The 500 run has to be listed first, because the 2,000 run compares itself with the time it
// leaves behind.
BENCHMARK(rebuild_labels)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    constexpr std::string_view dump_flag = "--dump=";
    // Looked for before the benchmark library reads the arguments, since the check for
    // unrecognized ones would otherwise end the program. With --dump=out.bin the pointer moves
    // past the flag to out.bin.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).starts_with(dump_flag)) return dump_labels(argv[i] + dump_flag.size());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
