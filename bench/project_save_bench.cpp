// Saving and reopening a large project through the stand-in host, as a session's `save FILE` and
// `reopen FILE` steps do it: 2,000 layouts in the layout book, a register of 40,000 revisions (50 issues,
// 20 links on every layout, 200 transmittals, 100 recipients) in the placed transmittal form's user data
// and the module data, and 2,000 revision clouds on the floor plan, placed before the form. The real module
// is loaded and started as the host starts it; the project opens with its register as a session opens it.
//
// The register's share is the time spent inside the module's project-event callback: the bench puts a
// clock around the callback the module installed, so the pre-save and save-done events (the pre-save
// writes the register's two halves and hands them to the form object and the module data; the save-done
// writes and hands them over again only when the module ran between the two and they changed) count for
// the save, and the close and open events (the register emptied, then loaded from both halves and the
// layout book) for the reopen. The
// module's other tasks that answer these events (the master layouts' check on open) count in too, as do
// the host's answers to what the module asks of it meanwhile. The rest of each step is the host's own:
// the project written as JSON with the add-on data in base64, and read back. Beside it, in the same loop,
// the stream round trip alone: as many bytes as the two stored halves written as stream primitives and
// read back. The goal: the register's share of a save and a reopen together less than twice that.
//
// The same at 1x, 4x and 16x an eighth of that project (8x is the project above: its layouts, each
// issue's revisions and the clouds scaled), with the growth over the 1x figures.
//
// With --dump_stored=PATH it writes the stored halves after a save, and after a reopen and a second
// save, to PATH instead, for comparing two builds' stored bytes.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include "platform/acapi/element_types.h"
#include "platform/acapi/notification_codes.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/io/io_file_system.h"

#include "register/records/folioset.h"
#include "register/storage/module_data_stream.h"

#include "host/cli/module_start.h"
#include "host/host_state.h"
#include "host/operations/project_save.h"
#include "host/project/layout_book.h"

#include "bench/stream_round_trip.h"
#include "tests/support/register_seed.h"

namespace {

constexpr int full_layout_count = 2000;
constexpr int full_cloud_count = 2000;
constexpr double stream_ratio_goal = 2;

const std::string module_path = VELMORAN_MODULE_PATH;
const char* const form_part_id =
    "{5AC0D643-56F2-43ED-A3A9-B53025D36994}-{F8547B2E-F7FD-449B-A95C-C32B57267F3B}";
const char* const cloud_part_id =
    "{4D781139-5313-4B52-95D9-71E5176C5A35}-{5FE7ABED-5FB5-448B-B1B9-30C860FB22AD}";
const char* const parts_parent =
    "{F938E33A-329D-4A36-BE3E-85E126820996}-{521978C3-D372-4DCF-B035-CECAF1886F27}";

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point start) {
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

// The clock around the module's project-event callback.
api_project_event_callback module_callback = nullptr;
double in_module = 0;

GSErrCode timed_project_event(UInt32 notification, UInt32 parameter) {
    const auto start = clock_type::now();
    const GSErrCode answer = module_callback(notification, parameter);
    in_module += seconds_since(start);
    return answer;
}

host::parameter_model text_parameter(const std::string& name, const std::string& value) {
    host::parameter_model p = host::make_parameter(Int32(API_ParameterType::text), name);
    p.texts = {std::u16string(value.begin(), value.end())};
    return p;
}

host::library_part_model library_part(const std::u16string& name, const char* id,
                                      std::vector<host::parameter_model> parameters) {
    host::library_part_model part;
    part.type_code = api_object_part;
    part.name = name;
    part.file_name = name + u".gsm";
    part.own_id = id;
    part.parent_id = parts_parent;
    part.parameters = std::move(parameters);
    return part;
}

host::parameter_model cloud_outline() {
    host::parameter_model p = host::make_parameter(Int32(API_ParameterType::real_number), "cloudPgonXY");
    p.array = true;
    p.rows = 4;
    p.columns = 2;
    p.numbers = {0, 0, 1, 0, 1, 1, 0, 1};
    return p;
}

host::parameter_model cloud_points() {
    host::parameter_model p = host::make_parameter(Int32(API_ParameterType::integer), "cloudPgonN");
    p.numbers = {4};
    return p;
}

GSHandle released_handle(module_data_stream& stream, UInt16& platform_sign) {
    module_data_block block{};
    if (!stream.release_to_module_data_block(block)) throw GS::OutOfMemoryException();
    platform_sign = block.platform_sign;
    return block.data_handle;
}

std::vector<unsigned char> bytes_of(GSHandle handle) {
    const auto* start = reinterpret_cast<const unsigned char*>(*handle);
    std::vector<unsigned char> bytes(start, start + BMGetHandleSize(handle));
    BMKillHandle(&handle);
    return bytes;
}

// The large project with its register stored in it, as the module stores it in format version 4; at
// `eighths` of its full size.
host::project_model large_project(int eighths) {
    const int layout_count = full_layout_count * eighths / 8;
    const int cloud_count = full_cloud_count * eighths / 8;
    host::project_model project;
    project.untitled = false;
    // Directly in the book: a project file keeps no navigator, and a reopen gives the layouts their
    // items again in this order.
    std::vector<std::string> layout_guids;
    for (int i = 0; i < layout_count; ++i) {
        char reference[32], name[64];
        std::snprintf(reference, sizeof reference, "A-%04d", i);
        std::snprintf(name, sizeof name, "Floor plan sheet %d", i);
        layout_guids.push_back(host::add_layout(project, name, reference, 841, 594).ToString());
    }

    std::vector<host::parameter_model> form_parameters = {
        host::make_parameter(Int32(API_ParameterType::integer), "modifiedID"),
        text_parameter("modifiedBy", ""), text_parameter("modifiedTime", "")};
    project.library_parts.push_back(
        library_part(u"Velmoran Transmittal Form", form_part_id, form_parameters));
    project.library_parts.push_back(
        library_part(u"Velmoran Revision Cloud", cloud_part_id,
                     {cloud_outline(), cloud_points(), text_parameter("revisionGuid", "")}));

    folioset reg;
    test_support::register_seed seed;
    seed.recipients = 100;
    seed.issues = 50;
    seed.revisions_per_issue = 800 * eighths / 8;
    seed.releases_per_issue = 4;
    seed.links_per_layout = 20;
    seed.copies_per_release = 10;
    seed.packages = 20;
    seed.sent_issues = 2;
    seed.layout_guids = layout_guids;
    test_support::seed_register(reg, seed);
    // The form lies on the floor plan, the first database.
    reg.form_view().set_window(1, 0, 1);

    module_data_stream form(module_data_stream::writing, 4);
    module_data_stream module(module_data_stream::writing, 4);
    reg.store().write_form_data(form);
    reg.store().write_module_data(module);
    host::user_data_model user_data;
    user_data.version = 4;
    user_data.bytes = bytes_of(released_handle(form, user_data.platform_sign));
    host::module_data_model module_data;
    module_data.version = 4;
    module_data.bytes = bytes_of(released_handle(module, module_data.platform_sign));
    project.module_data[""] = std::move(module_data);

    // The clouds first: the form is found after every other object of its database.
    host::database_model& plan = project.databases[0];
    for (int c = 0; c < cloud_count; ++c) {
        host::element_model cloud;
        cloud.type_code = api_object_element;
        cloud.library_part_id = cloud_part_id;
        cloud.parameters = {cloud_outline(), cloud_points(),
                            text_parameter("revisionGuid", test_support::numbered_guid(c * 20))};
        plan.add(std::move(cloud));
    }
    host::element_model placed;
    placed.type_code = api_object_element;
    placed.library_part_id = form_part_id;
    placed.parameters = form_parameters;
    placed.user_data = std::move(user_data);
    plan.add(std::move(placed));
    return project;
}

// The two stored halves as the open project holds them.
struct stored_halves {
    std::vector<unsigned char> form;
    std::vector<unsigned char> module;
    std::size_t size() const { return form.size() + module.size(); }
    bool operator==(const stored_halves&) const = default;
};

stored_halves stored_in_project() {
    stored_halves halves;
    for (const host::database_model& database : host::state().project.databases)
        for (const auto& [type, elements] : database.elements)
            for (const host::element_model& element : elements)
                if (element.library_part_id == form_part_id && element.user_data)
                    halves.form = element.user_data->bytes;
    const auto module = host::state().project.module_data.find("");
    if (module != host::state().project.module_data.end()) halves.module = module->second.bytes;
    return halves;
}

// The host with the large project open, the module started and its register loaded.
class session {
public:
    explicit session(int eighths) : eighths(eighths) {
        std::filesystem::create_directories(folder);
        host::state().reset();
        IO::set_host_home(folder.string());
        host::state().project = large_project(eighths);
        if (host::start_module(module_path, false, running) != host::start_result::started)
            throw std::runtime_error("the module does not start: " + module_path);
        module_callback = host::state().registered.project;
        if (module_callback == nullptr) throw std::runtime_error("the module takes no project events");
        host::state().registered.project = &timed_project_event;
        host::post_project_event(api_project_event::open, 0);
    }
    ~session() {
        host::stop_module(running);
        running.module.reset();
        host::state().reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    session(const session&) = delete;
    session& operator=(const session&) = delete;

    // A save step; the seconds inside the module, or a negative value when the file is not written.
    double save() {
        std::string error;
        in_module = 0;
        if (!host::save_open_project(file, false, error)) return -1;
        return in_module;
    }
    double reopen() {
        std::string error;
        in_module = 0;
        if (!host::reopen_project(file, error)) return -1;
        return in_module;
    }
    bool alerted() const { return !host::state().alerts.shown().empty(); }

    const int eighths;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("velmoran_project_save_bench_" + std::to_string(::getpid()));
    const std::string file = (folder / "large_project.json").string();

private:
    host::running_module running;
};

// Torn down by main before the process exits, while the host and the platform are whole.
std::unique_ptr<session> current;

session& the_session(int eighths = 8) {
    if (!current || current->eighths != eighths) {
        current.reset();
        current = std::make_unique<session>(eighths);
    }
    return *current;
}

// The register's share at 1x, for the growth.
double register_1x_ms = 0;
double stream_1x_ms = 0;

// One iteration: the save step, the reopen step, and the stream round trip of the stored bytes.
void project_save_and_reopen(benchmark::State& state) {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    const int eighths = int(state.range(0));
    session& s = the_session(eighths);
    // The register as the first save stores it must come back whole from a reopen.
    if (s.save() < 0) return state.SkipWithError("the project file is not written");
    const stored_halves first = stored_in_project();
    if (s.reopen() < 0 || s.save() < 0) return state.SkipWithError("the project does not reopen");
    if (stored_in_project() != first) return state.SkipWithError("the register changed across a reopen");
    if (s.alerted()) return state.SkipWithError("the module alerted the user");
    const Int64 bytes = Int64(first.size());

    double save_all = 0, save_module = 0, open_all = 0, open_module = 0, stream = 0;
    for (auto _ : state) {
        auto start = clock_type::now();
        const double saved = s.save();
        const double save_time = seconds_since(start);
        start = clock_type::now();
        const double opened = s.reopen();
        const double open_time = seconds_since(start);
        if (saved < 0 || opened < 0) return state.SkipWithError("a save or reopen failed");
        save_all += save_time;
        save_module += saved;
        open_all += open_time;
        open_module += opened;
        start = clock_type::now();
        bench_support::stream_round_trip(bytes);
        stream += seconds_since(start);
        state.SetIterationTime(save_time + open_time);
        host::state().clear_calls();
    }
    if (s.alerted()) return state.SkipWithError("the module alerted the user");
    const double n = double(state.iterations());
    const auto ms = [n](double seconds) { return seconds * 1e3 / n; };
    const double register_ms = ms(save_module) + ms(open_module);
    state.counters["stored_bytes"] = double(bytes);
    state.counters["register_save_ms"] = ms(save_module);
    state.counters["register_open_ms"] = ms(open_module);
    state.counters["host_save_ms"] = ms(save_all - save_module);
    state.counters["host_open_ms"] = ms(open_all - open_module);
    state.counters["stream_ms"] = ms(stream);
    state.counters["x_stream_goal_2"] = register_ms / ms(stream);
    state.counters["of_goal_2x"] = register_ms / ms(stream) / stream_ratio_goal;
    state.SetLabel("size " + std::to_string(eighths) + "x (in eighths of the full project)");
    if (eighths == 1) {
        register_1x_ms = register_ms;
        stream_1x_ms = ms(stream);
    } else if (register_1x_ms > 0) {
        state.counters["x_1x"] = register_ms / register_1x_ms;
        state.counters["x_1x_stream"] = ms(stream) / stream_1x_ms;
        state.counters["x_1x_size"] = double(eighths);
    }
}
BENCHMARK(project_save_and_reopen)
    ->Arg(8)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void write_half(std::FILE* out, const std::vector<unsigned char>& bytes) {
    const Int32 n = Int32(bytes.size());
    std::fwrite(&n, sizeof n, 1, out);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
}

// The stored halves after a save, then after a reopen and another save.
int dump_stored(const char* path) {
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) return 1;
    session& s = the_session();
    int failed = s.save() < 0;
    stored_halves halves = stored_in_project();
    write_half(out, halves.form);
    write_half(out, halves.module);
    failed |= s.reopen() < 0 || s.save() < 0;
    halves = stored_in_project();
    write_half(out, halves.form);
    write_half(out, halves.module);
    std::fclose(out);
    return failed;
}

} // namespace

int main(int argc, char** argv) {
    const std::string dump_flag = "--dump_stored=";
    int result = 0;
    try {
        bool dumped = false;
        for (int i = 1; i < argc && !dumped; ++i)
            if (std::string(argv[i]).rfind(dump_flag, 0) == 0) {
                result = dump_stored(argv[i] + dump_flag.size());
                dumped = true;
            }
        if (!dumped) {
            benchmark::Initialize(&argc, argv);
            if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "project_save_bench: %s\n", e.what());
        result = 1;
    }
    current.reset();
    return result;
}
