// Opening a large project file: 500,000 elements in one floor plan, each with its own GUID, half of
// them selected. Reading must stay linear in the elements (seconds, not hours).
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "host/project/project_file.h"

namespace {

std::string large_project(int elements) {
    std::string text = R"({"databases": [{"type": "floor plan", "id": 1, "elements": [)";
    std::string selection;
    char guid[40];
    for (int i = 0; i < elements; ++i) {
        std::snprintf(guid, sizeof guid, "%08X-0000-4000-8000-%012X", i, i * 7);
        text += std::string(i ? "," : "") + R"({"type": "wall", "guid": ")" + guid + R"(", "layer": 1})";
        if (i % 2 == 0) selection += std::string(selection.empty() ? "" : ",") + "\"" + guid + "\"";
    }
    return text + R"(], "selection": [)" + selection + "]}]}";
}

void project_file_open(benchmark::State& state) {
    const int elements = int(state.range(0));
    const std::string text = large_project(elements);
    for (auto _ : state) {
        host::project_model project;
        std::string error;
        if (!host::read_project(text, project, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(project.databases.data());
    }
    state.SetItemsProcessed(state.iterations() * elements);
    state.counters["file_bytes"] = double(text.size());
}

} // namespace

BENCHMARK(project_file_open)->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
