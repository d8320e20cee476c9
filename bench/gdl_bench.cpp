// The whole road of one placed part's request, LAYOUT_REVISIONS: an output request with the layout's
// number, reference and name, then the input request, from the stand-in GDL interpreter through the GDL
// extension into the add-on module, whose answer comes back packed as GDL values. Registers of 2,000 and
// 20,000 layouts with 20 revision links each (in two transmittals of one issue and unreleased in the
// next), over a stand-in layout book of the same layouts.
//
// The module cannot be reached from outside, so this file also builds into a copy of the module
// (VELMORAN_GDL_BENCH_MODULE) where it gives the register its content.
#if defined(VELMORAN_GDL_BENCH_MODULE)

#include "tests/support/register_seed.h"

#include <string>
#include <vector>

extern "C" __attribute__((visibility("default"))) void velmoran_bench_seed_register(const char* const* guids,
                                                                                   int count) {
    // Ten links of each issue on every layout; each transmittal of the first issue sends five of them.
    test_support::seed_register(*folioset::instance(),
                                {.issues = 2,
                                 .revisions_per_issue = 200,
                                 .releases_per_issue = 2,
                                 .links_per_layout = 20,
                                 .sent_issues = 1,
                                 .layout_guids = std::vector<std::string>(guids, guids + count)});
}

#else

#include "gdl_extension/gdx_records.h"
#include "host/host_state.h"
#include "host/project/layout_book.h"
#include "tests/support/gdl_road.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::string tools_folder = GDL_BENCH_TOOLS;

struct layout_texts {
    Int32 number;
    std::string reference;
    std::string name;
};

// The host, the module and the extension, with a register of `count` layouts; rebuilt for another size.
class road : test_support::gdl_road {
public:
    explicit road(int count) {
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
        std::string error = load_module(tools_folder + "/Velmoran Revisions.apx");
        if (!error.empty()) throw std::runtime_error(error);
        auto seed = module_function<void (*)(const char* const*, int)>("velmoran_bench_seed_register");
        if (seed == nullptr) throw std::runtime_error("the module has no seed");
        std::vector<const char*> texts;
        for (const std::string& guid : guids)
            texts.push_back(guid.c_str());
        seed(texts.data(), count);
        error = load_extension(tools_folder + "/Velmoran Revisions GDL.so");
        if (!error.empty()) throw std::runtime_error(error);
        entry = module_function<gdx_entry_point_fn>("GDXEntryPoint");
        if (entry == nullptr) throw std::runtime_error("the module has no GDXEntryPoint");
    }

    // One placed part's request; answers the number of rows.
    std::size_t ask(std::size_t layout) {
        const layout_texts& texts = layouts[layout];
        gdl->output("LAYOUT_REVISIONS", {host::gdl_value::of_integer(texts.number),
                                         host::gdl_value::of_text(texts.reference),
                                         host::gdl_value::of_text(texts.name)});
        return host::answer_rows(gdl->input("LAYOUT_REVISIONS")).size();
    }

    // The module's part alone: its entry called as the extension calls it, without the packing.
    std::size_t ask_module(std::size_t layout) {
        const layout_texts& texts = layouts[layout];
        gdx_parameters parameters;
        parameters.number = texts.number;
        for (const std::string* text : {&texts.reference, &texts.name}) {
            gdx_row row;
            row.emplace_back(text->begin(), text->end());
            parameters.rows.push_back(std::move(row));
        }
        gdx_table table;
        entry("LAYOUT_REVISIONS", &parameters, &table);
        return table.size();
    }

    std::size_t size() const { return layouts.size(); }

private:
    std::vector<layout_texts> layouts;
    gdx_entry_point_fn entry = nullptr;
};

// Torn down by main before the process exits, while the host and the platform are whole.
std::unique_ptr<road> current_road;

road& road_of(int count) {
    if (!current_road || int(current_road->size()) != count) {
        current_road.reset();
        current_road = std::make_unique<road>(count);
    }
    return *current_road;
}

// Placed parts on layouts all over the register, not one layout again and again.
void BM_layout_revisions_road(benchmark::State& state) {
    road& r = road_of(int(state.range(0)));
    if (r.ask(0) != 20) state.SkipWithError("a layout does not answer its 20 revisions");
    std::size_t layout = 0;
    std::size_t asked = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(r.ask(layout));
        layout = (layout + 7919) % r.size();
        // The stand-in host logs every call; keep the log from growing without end.
        if (++asked % 4096 == 0) host::state().clear_calls();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_layout_revisions_road)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// The same requests handed to the module's entry directly: what the module and the host's database and
// navigator answers cost, without the interpreter and the extension.
void BM_layout_revisions_module(benchmark::State& state) {
    road& r = road_of(int(state.range(0)));
    if (r.ask_module(0) != 20) state.SkipWithError("a layout does not answer its 20 revisions");
    std::size_t layout = 0;
    std::size_t asked = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(r.ask_module(layout));
        layout = (layout + 7919) % r.size();
        if (++asked % 4096 == 0) host::state().clear_calls();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_layout_revisions_module)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    current_road.reset();
    return 0;
}

#endif
