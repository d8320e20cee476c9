// The whole road of one placed part's request, LAYOUT_REVISIONS: an output request with the layout's
// number, reference and name, then the input request, from the stand-in GDL interpreter through the GDL
// extension into the add-on module, whose answer comes back packed as GDL values. Registers of 2,000 and
// 20,000 layouts with 20 revision links each (in two transmittals of one issue and unreleased in the
// next), over a stand-in layout book of the same layouts. Two kinds of register: every revision with its
// own initials, notes and date, as a real register's are (the short cells of an answer then seldom
// repeat from answer to answer), and the older data, where every revision is drawn and approved by the
// same two people within a few days.
//
// The module cannot be reached from outside, so this file also builds into a copy of the module
// (VELMORAN_GDL_BENCH_MODULE) where it gives the register its content. With --dump_answers=PATH it
// writes every answer of both registers of the older data to PATH instead, and with
// --dump_distinct_answers=PATH those of the distinct data, for comparing two builds' answers.
#if defined(VELMORAN_GDL_BENCH_MODULE)

#include <cstdio>
#include <string>

#include "register/records/folioset.h"

namespace {

constexpr int revisions_per_issue = 200;
constexpr int links_per_issue = 10;

std::string revision_guid(int issue, int n) {
    char text[40];
    std::snprintf(text, sizeof text, "6f1c2b9a-1d2e-4f00-8a0b-%06d%06d", issue, n);
    return text;
}

// Initials of two or three letters, one set for each number below 26 x 26 x 26.
std::string initials(int n, bool three) {
    std::string text;
    text += char('A' + n % 26);
    text += char('A' + n / 26 % 26);
    if (three) text += char('A' + n / 676 % 26);
    return text;
}

issue_record& add_issue(folioset& reg, const char* code, bool distinct) {
    reg.issue_list().push_back(
        issue_record(code, std::string("Issue ") + code, "Planner", 1267747200, false));
    issue_record& issue = reg.issue_list().back();
    issue.set_index(reg.issue_count() - 1);
    for (int n = 0; n < revisions_per_issue; ++n) {
        revision_record& revision = issue.add_revision_for_guid(revision_guid(issue.index(), n));
        if (!distinct) {
            revision.set_description("Revised door schedule and stair details " + std::to_string(n));
            revision.set_notes("See the sheet notes");
            revision.set_drawn("JS");
            revision.set_approved("AB");
            revision.set_date(1267747200 + UInt32(n) * 3600);
            continue;
        }
        // Numbered over both issues: no two revisions share a text, initials or a day.
        const int number = issue.index() * revisions_per_issue + n;
        revision.set_description("Revised door schedule and stair details " + std::string(code) + "." +
                                 std::to_string(n));
        revision.set_notes("See sheet notes " + std::to_string(number * 7 + 3));
        revision.set_drawn(initials(number, false));
        revision.set_approved(initials(number * 7 + 11, true));
        revision.set_date(1267747200 + UInt32(number) * 86400 + UInt32(number % 24) * 3600);
    }
    return issue;
}

// Links revisions [first, last) of the issue, chosen by the layout's position, to every layout.
void link_revisions(folioset& reg, issue_record& issue, int first, int last) {
    auto& layouts = reg.layout_list(false);
    for (std::size_t i = 0; i < layouts.size(); ++i)
        for (int k = first; k < last; ++k)
            layouts[i].link_revision(issue.revisions()[std::size_t((int(i) + k * 17) % revisions_per_issue)]);
}

void send_all(folioset& reg, issue_record& issue) {
    std::vector<Int32> positions(reg.layout_list(false).size());
    for (std::size_t i = 0; i < positions.size(); ++i)
        positions[i] = Int32(i);
    release_record& release = issue.add_release();
    release.set_date(1267747200);
    release.add_layouts(positions);
}

} // namespace

extern "C" __attribute__((visibility("default"))) void velmoran_bench_seed_register(const char* const* guids,
                                                                                    int count, int distinct) {
    folioset& reg = *folioset::instance();
    reg = folioset();
    auto& layouts = reg.layout_list(false);
    layouts.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        layouts.push_back(layout_record(&reg, guids[i]));
        layouts.back().set_index(i);
    }
    issue_record& tender = add_issue(reg, "A", distinct != 0);
    link_revisions(reg, tender, 0, links_per_issue / 2);
    send_all(reg, tender);
    link_revisions(reg, reg.phases(0), links_per_issue / 2, links_per_issue);
    send_all(reg, reg.phases(0));
    add_issue(reg, "B", distinct != 0);
    link_revisions(reg, reg.phases(1), 0, links_per_issue);
}

#else

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include "gdl_extension/gdx_records.h"
#include "gdl_extension/gdx_requests.h"

#include "host/gdl/gdl_interpreter.h"
#include "host/host_state.h"
#include "host/loader/module_loader.h"
#include "host/operations/function_table.h"
#include "host/project/layout_book.h"

namespace {

const std::string tools_folder = GDL_BENCH_TOOLS;
const std::string extension_path = tools_folder + "/Velmoran Revisions GDL.so";

// The goals: the whole road and the deliverables' share (extension and module) of one request on 2,000
// layouts, and the road on 20,000 layouts at most this many times the road on 2,000.
constexpr double road_goal_us = 15;
constexpr double deliverables_goal_us = 8;
constexpr double larger_register_goal = 1.5;

struct layout_texts {
    Int32 number;
    std::string reference;
    std::string name;
};

// One layout's output request as the interpreter hands it to the extension.
struct output_values {
    GDL_ValueArray values;
    GDL_TextArray texts;
};

// The host, the module and the extension, with a register of `count` layouts; rebuilt for another size.
class road {
public:
    road(int count, bool distinct) : distinct_(distinct) {
        host::state().reset();
        std::vector<std::string> guids;
        const GS::Guid subset = host::state().project.book.add_subset("Drawings");
        for (int i = 0; i < count; ++i) {
            char reference[32], name[64];
            std::snprintf(reference, sizeof reference, "A-%05d", i);
            std::snprintf(name, sizeof name, "Floor plan sheet %d", i);
            const GS::Guid item = host::add_layout(host::state().project, name, reference, 841, 594, subset);
            guids.push_back(item.ToString());
            layouts.push_back({host::state().project.book.find(item)->database_id, reference, name});
        }
        std::string error;
        module = host::loaded_module::load(tools_folder + "/Velmoran Revisions.apx", error);
        if (!module || module->bind(host::function_table()) != NoError) throw std::runtime_error(error);
        auto seed = reinterpret_cast<void (*)(const char* const*, int, int)>(
            module->symbol("velmoran_bench_seed_register"));
        if (seed == nullptr) throw std::runtime_error("the module has no seed");
        std::vector<const char*> texts;
        for (const std::string& guid : guids)
            texts.push_back(guid.c_str());
        seed(texts.data(), count, distinct ? 1 : 0);
        gdl = host::gdl_interpreter::load(extension_path, error);
        if (!gdl) throw std::runtime_error(error);
        gdl->locate();
        entry = reinterpret_cast<gdx_entry_point_fn>(module->symbol("GDXEntryPoint"));
        if (entry == nullptr) throw std::runtime_error("the module has no GDXEntryPoint");
        // The interpreter's own copy of the extension, for calling its handlers without the interpreter.
        void* extension = dlopen(extension_path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        auto exported = extension != nullptr
                            ? reinterpret_cast<gdl_get_exported_fn>(dlsym(extension, "GetExportedFuncAddrs"))
                            : nullptr;
        if (exported == nullptr || exported(&handlers) != 0)
            throw std::runtime_error("no extension handlers");
        if (extension != nullptr) dlclose(extension);
    }
    ~road() {
        gdl.reset();
        module.reset();
        host::state().reset();
    }

    // One placed part's request through the interpreter; answers the number of rows.
    // The script's values of each layout are made once, as a placed part holds them.
    std::size_t ask(std::size_t layout) {
        if (script_values.empty()) {
            for (const layout_texts& texts : layouts)
                script_values.push_back({host::gdl_value::of_integer(texts.number),
                                         host::gdl_value::of_text(texts.reference),
                                         host::gdl_value::of_text(texts.name)});
        }
        gdl->output(request_text, script_values[layout]);
        return rows_of(gdl->input(request_text));
    }

    // The deliverables alone: the extension's handlers called with the values the interpreter would hand
    // over, made once beforehand, and the answer's arrays emptied for the next request as the
    // interpreter empties them. `spent` gets the time inside the two handlers.
    std::size_t ask_deliverables(std::size_t layout, std::chrono::duration<double>& spent) {
        if (outputs.empty()) prepare_outputs();
        const output_values& given = outputs[layout];
        answer_values.Clear();
        answer_texts.Clear();
        Int32 count = -1;
        const auto start = std::chrono::steady_clock::now();
        handlers.output(0, request_name, 0, &given.values, &given.texts);
        handlers.input(0, request_name, 0, 0, &count, &answer_values, &answer_texts);
        spent = std::chrono::steady_clock::now() - start;
        if (count < 2) return std::size_t(count > 0 ? count : 0);
        Int32 rows;
        std::memcpy(&rows, answer_values[0].value, sizeof rows);
        return std::size_t(rows);
    }

    // The module's part alone: its entry called as the extension calls it, without the packing.
    std::size_t ask_module(std::size_t layout) {
        const layout_texts& texts = layouts[layout];
        gdx_parameters parameters;
        parameters.number = texts.number;
        parameters.rows.add_row({texts.reference});
        parameters.rows.add_row({texts.name});
        table.clear();
        entry("LAYOUT_REVISIONS", &parameters, &table);
        return table.size();
    }

    std::size_t size() const { return layouts.size(); }
    bool distinct() const { return distinct_; }

    // Every answer the register gives, written to `out` as the interpreter sees it, so that two builds'
    // answers can be compared byte for byte.
    void dump_answers(std::FILE* out) {
        // The requests asked as they are, each followed by its form over every release.
        for (const gdx_request_row& request : gdx_requests) {
            if (request.values != gdx_values::none || request.name.ends_with("_ALL")) continue;
            const std::string name(request.name), all = name + "_ALL";
            write_answer(out, name.c_str(), gdl->input(name));
            if (find_gdx_request(all) != nullptr) write_answer(out, all.c_str(), gdl->input(all));
        }
        // A name in lower case and an unknown one.
        for (const char* name : {"issue_code", "NO_SUCH_REQUEST"})
            write_answer(out, name, gdl->input(name));
        for (std::size_t i = 0; i < layouts.size(); ++i) {
            const layout_texts& texts = layouts[i];
            for (const char* name : {"LAYOUT_REVISIONS", "LAYOUT_REVISIONS_LATEST", "layout_revisions"}) {
                gdl->output(name, {host::gdl_value::of_integer(texts.number),
                                   host::gdl_value::of_text(texts.reference),
                                   host::gdl_value::of_text(texts.name)});
                write_answer(out, name, gdl->input(name));
            }
            if (i % 7 != 0) continue;
            // Linked in the first issue, not linked, linked in the second issue, unknown.
            char guids[4][40];
            std::snprintf(guids[0], sizeof guids[0], "6f1c2b9a-1d2e-4f00-8a0b-%06d%06d", 0, int(i % 200));
            std::snprintf(guids[1], sizeof guids[1], "6f1c2b9a-1d2e-4f00-8a0b-%06d%06d", 0,
                          int((i + 1) % 200));
            std::snprintf(guids[2], sizeof guids[2], "6F1C2B9A-1D2E-4F00-8A0B-%06d%06d", 1, int(i % 200));
            std::snprintf(guids[3], sizeof guids[3], "6f1c2b9a-1d2e-4f00-8a0b-%06d%06d", 7, 7);
            for (const char* guid : guids) {
                gdl->output("REVISION_LABEL",
                            {host::gdl_value::of_integer(texts.number),
                             host::gdl_value::of_text(texts.reference), host::gdl_value::of_text(texts.name),
                             host::gdl_value::of_text(guid)});
                write_answer(out, "REVISION_LABEL", gdl->input("REVISION_LABEL"));
            }
            // A layout asked for by another layout's name.
            gdl->output("LAYOUT_REVISIONS",
                        {host::gdl_value::of_integer(texts.number), host::gdl_value::of_text(texts.reference),
                         host::gdl_value::of_text("Elsewhere")});
            write_answer(out, "LAYOUT_REVISIONS", gdl->input("LAYOUT_REVISIONS"));
        }
    }

private:
    static std::size_t rows_of(const host::gdl_answer& answer) {
        if (answer.values.size() < 2) return answer.values.size();
        return std::size_t(answer.values[0].number);
    }

    static void write_answer(std::FILE* out, const char* name, const host::gdl_answer& answer) {
        std::fprintf(out, "%s %d %d %zu\n", name, int(answer.result), int(answer.count),
                     answer.values.size());
        for (const host::gdl_value& v : answer.values) {
            if (v.is_string)
                std::fprintf(out, "S%zu:%s\n", v.text.size(), v.text.c_str());
            else
                std::fprintf(out, "N%d:%.17g\n", int(v.integer), v.number);
        }
    }

    void prepare_outputs() {
        outputs.resize(layouts.size());
        for (std::size_t i = 0; i < layouts.size(); ++i) {
            GDL_Value number{};
            std::memcpy(number.value, &layouts[i].number, sizeof layouts[i].number);
            number.kind = GDL_NumberKind;
            number.numeric_kind = GDL_IntegerNumber;
            outputs[i].values.Push(number);
            for (const std::string* text : {&layouts[i].reference, &layouts[i].name}) {
                GDL_Value value{};
                const Int32 index = Int32(outputs[i].texts.GetSize());
                std::memcpy(value.value, &index, sizeof index);
                value.kind = GDL_StringKind;
                outputs[i].values.Push(value);
                outputs[i].texts.Push(GS::UniString(text->c_str()));
            }
        }
    }

    bool distinct_;
    std::vector<layout_texts> layouts;
    std::unique_ptr<host::loaded_module> module;
    std::unique_ptr<host::gdl_interpreter> gdl;
    gdx_entry_point_fn entry = nullptr;
    gdx_table table;
    GDL_HandlerTable handlers{};
    const GS::UniString request_name{"LAYOUT_REVISIONS"};
    const std::string request_text{"LAYOUT_REVISIONS"};
    std::vector<std::vector<host::gdl_value>> script_values;
    std::vector<output_values> outputs;
    GDL_ValueArray answer_values;
    GDL_TextArray answer_texts;
};

// Torn down by main before the process exits, while the host and the platform are whole.
std::unique_ptr<road> current_road;

road& road_of(int count, bool distinct) {
    if (!current_road || int(current_road->size()) != count || current_road->distinct() != distinct) {
        current_road.reset();
        current_road = std::make_unique<road>(count, distinct);
    }
    return *current_road;
}

// The benchmarks' second argument: which register's texts.
enum register_data { older_data = 0, distinct_data = 1 };

road& road_of(const benchmark::State& state) {
    const bool distinct = state.range(1) == distinct_data;
    return road_of(int(state.range(0)), distinct);
}

const char* data_label(const benchmark::State& state) {
    return state.range(1) == distinct_data ? "distinct texts" : "older data";
}

// The last whole-road and deliverables' figures on 2,000 layouts of each data, in microseconds, for the
// ratios of the larger register.
double road_2000_us[2] = {};
double deliverables_2000_us[2] = {};

// Runs `ask` on layouts all over the register, not one layout again and again; answers the microseconds
// per request.
template <typename Ask> double measure(benchmark::State& state, road& r, Ask ask) {
    if (ask(0) != 20) state.SkipWithError("a layout does not answer its 20 revisions");
    std::size_t layout = 0;
    std::size_t asked = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ask(layout));
        layout = (layout + 7919) % r.size();
        // The stand-in host logs every call; keep the log from growing without end.
        if (++asked % 4096 == 0) host::state().clear_calls();
    }
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    state.SetItemsProcessed(state.iterations());
    return state.iterations() > 0 ? spent.count() / double(state.iterations()) : 0;
}

// The whole road: the stand-in interpreter, the extension and the module.
void BM_layout_revisions_road(benchmark::State& state) {
    road& r = road_of(state);
    const double us = measure(state, r, [&](std::size_t layout) { return r.ask(layout); });
    state.SetLabel(data_label(state));
    const std::size_t data = std::size_t(state.range(1));
    if (state.range(0) == 2000) {
        road_2000_us[data] = us;
        state.counters["of_goal_15us"] = us / road_goal_us;
    } else if (road_2000_us[data] > 0) {
        state.counters["x_2000_goal_1.5"] = us / road_2000_us[data];
        state.counters["of_goal_1.5"] = us / road_2000_us[data] / larger_register_goal;
    }
}
BENCHMARK(BM_layout_revisions_road)
    ->Args({2000, distinct_data})
    ->Args({20000, distinct_data})
    ->Args({2000, older_data})
    ->Args({20000, older_data})
    ->Unit(benchmark::kMicrosecond);

// The deliverables' share: the time inside the extension's handlers, with the module behind them and
// the stand-in host's answers to the module's questions, without the interpreter's own work.
void BM_layout_revisions_deliverables(benchmark::State& state) {
    road& r = road_of(state);
    std::chrono::duration<double> spent{0}, total{0};
    if (r.ask_deliverables(0, spent) != 20) state.SkipWithError("a layout does not answer its 20 revisions");
    std::size_t layout = 0;
    std::size_t asked = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(r.ask_deliverables(layout, spent));
        state.SetIterationTime(spent.count());
        total += spent;
        layout = (layout + 7919) % r.size();
        if (++asked % 4096 == 0) host::state().clear_calls();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(data_label(state));
    if (state.iterations() == 0) return;
    const double us = total.count() * 1e6 / double(state.iterations());
    state.counters["of_goal_8us"] = us / deliverables_goal_us;
    // The larger register beside the smaller one, as for the whole road.
    const std::size_t data = std::size_t(state.range(1));
    if (state.range(0) == 2000)
        deliverables_2000_us[data] = us;
    else if (deliverables_2000_us[data] > 0)
        state.counters["x_2000"] = us / deliverables_2000_us[data];
}
BENCHMARK(BM_layout_revisions_deliverables)
    ->Args({2000, distinct_data})
    ->Args({20000, distinct_data})
    ->Args({2000, older_data})
    ->Args({20000, older_data})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The module's entry alone, without the extension's packing.
void BM_layout_revisions_module(benchmark::State& state) {
    road& r = road_of(state);
    measure(state, r, [&](std::size_t layout) { return r.ask_module(layout); });
    state.SetLabel(data_label(state));
}
BENCHMARK(BM_layout_revisions_module)
    ->Args({2000, distinct_data})
    ->Args({20000, distinct_data})
    ->Args({2000, older_data})
    ->Args({20000, older_data})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // --dump_answers=PATH writes every answer of both registers of the older data to PATH instead of
    // measuring, --dump_distinct_answers=PATH those of the distinct data.
    const std::string dump_flag = "--dump_answers=", distinct_flag = "--dump_distinct_answers=";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool distinct = arg.rfind(distinct_flag, 0) == 0;
        if (!distinct && arg.rfind(dump_flag, 0) != 0) continue;
        std::FILE* out = std::fopen(argv[i] + (distinct ? distinct_flag : dump_flag).size(), "wb");
        if (out == nullptr) return 1;
        for (int count : {2000, 20000})
            road_of(count, distinct).dump_answers(out);
        std::fclose(out);
        current_road.reset();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    current_road.reset();
    return 0;
}

#endif
