// Point-in-polygon with arcs and the polygon's winding, on scalloped outlines of up to 10,000 vertices.
// Both walk the outline a fixed number of times, so the time per vertex stays flat as n grows.
#include <cmath>
#include <numbers>

#include <benchmark/benchmark.h>

#include "geometry/polygon.h"

namespace {

using Archi_frame::Archi_path;
using Archi_frame::Archi_path_point;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;

// A cloud outline: n vertices on a circle of radius 100, counter-clockwise, every edge an arc bulging out
// (alternate edges bulge a little further).
Archi_polygon cloud(int n) {
    Archi_path outline(n, true);
    for (int i = 0; i < n; ++i) {
        const double t = 2.0 * std::numbers::pi * i / n;
        const double sweep = (i % 2 == 0) ? 0.8 : 0.4;
        outline.add_point(Archi_path_point(100.0 * std::cos(t), 100.0 * std::sin(t), 0.0, sweep), -1, false);
    }
    return Archi_polygon(outline, false);
}

void report_per_vertex(benchmark::State& state, int n) {
    state.SetComplexityN(n);
    state.counters["per_vertex"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_contains_with_arcs(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Archi_polygon polygon = cloud(n);
    // Inside, outside, and in the bulge of the first arc.
    const Archi_point probes[] = {{10, 20, 0}, {150, 0, 0}, {100.0001, 0.01, 0}};
    int inside = 0;
    for (auto _ : state)
        for (const Archi_point& p : probes)
            inside += polygon.contains(p) ? 1 : 0;
    benchmark::DoNotOptimize(inside);
    report_per_vertex(state, n * 3);
}

void BM_orientation(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Archi_polygon polygon = cloud(n);
    int winding = 0;
    for (auto _ : state)
        winding += polygon.compute_orientation();
    benchmark::DoNotOptimize(winding);
    report_per_vertex(state, n);
}

void BM_set_orientation(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Archi_polygon polygon = cloud(n);
    int code = 1;
    for (auto _ : state) {
        polygon.set_orientation(code);
        code = 3 - code;
    }
    report_per_vertex(state, n);
}

BENCHMARK(BM_contains_with_arcs)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Arg(5000)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_orientation)->RangeMultiplier(10)->Range(100, 10000)->Arg(5000)->Complexity(benchmark::oN);
BENCHMARK(BM_set_orientation)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

} // namespace
