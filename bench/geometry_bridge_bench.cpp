// Booleans of two 1,000-vertex polygons with holes and arcs through the bridge to the host's geometry library
// (Archi_polygon::intersect, unify, subtract: conversion to host records, arcs cut into chords, the engine,
// arcs joined back, conversion back), beside the same engine call on the same chords made directly. The goal
// is a bridge at most 1.5 times the engine's own time: compare BM_bridge_<op> with BM_engine_<op>, at the
// size above (/1) and at 16 times it (/16), where any step that grows faster than the engine shows.
// Each call takes and frees tens of megabytes, mostly in the engine; whether the C library hands them back
// to the system in between (and each page is faulted in again on the next call) follows the heap's
// history, on either side of a ratio. The _pinned cases run at /16 again with the heap pinned, after the
// others: /0 cold (every large block mapped afresh and given back), /1 warm (freed memory stays). With
// --dump=PATH it writes the polygons the bridge answers, at both sizes, and those of a resize and an edge
// offset, so that two builds can be compared byte for byte.
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <string_view>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <polyclipping/clipper.hpp>

#include "geometry/poly_collection.h"
#include "geometry/polygon.h"

namespace {

using Archi_frame::Archi_edge;
using Archi_frame::Archi_path;
using Archi_frame::Archi_path_point;
using Archi_frame::Archi_point;
using Archi_frame::Archi_poly_collection;
using Archi_frame::Archi_polygon;

constexpr double pi = std::numbers::pi;
// The bridge's tolerance and grid, so that the engine sees the same chords either way.
constexpr double tolerance = 1e-5;
constexpr double grid = 1e7;

// n vertices on a wavy ring about (cx, cy), counter-clockwise; every fourth edge an arc bulging out or in.
Archi_path ring(double cx, double cy, double radius, double wave, int n) {
    Archi_path path(n, true);
    for (int i = 0; i < n; ++i) {
        const double t = 2.0 * pi * i / n;
        const double r = radius + wave * std::sin(7.0 * t);
        const double arc = i % 4 == 0 ? (i % 8 == 0 ? 0.6 : -0.4) : 0.0;
        path.add_point(Archi_path_point(cx + r * std::cos(t), cy + r * std::sin(t), 0.0, arc), -1, false);
    }
    return path;
}

// At scale 1 an outline of 800 vertices and four holes of 50: 1,000 vertices, 250 of them starting arcs;
// `scale` times as many vertices on the same rings.
Archi_polygon holed_shape(double cx, double cy, int scale) {
    Archi_polygon p(ring(cx, cy, 100.0, 4.0, 800 * scale), false);
    for (int k = 0; k < 4; ++k) {
        const double a = pi / 4 + k * pi / 2;
        p.add_hole(std::make_unique<Archi_polygon>(
            ring(cx + 50 * std::cos(a), cy + 50 * std::sin(a), 15.0, 1.0, 50 * scale), true));
    }
    return p;
}

const Archi_polygon& first(int scale) {
    static std::map<int, Archi_polygon> made;
    return made.try_emplace(scale, holed_shape(0.0, 0.0, scale)).first->second;
}

const Archi_polygon& second(int scale) {
    static std::map<int, Archi_polygon> made;
    return made.try_emplace(scale, holed_shape(45.0, 30.0, scale)).first->second;
}

// The polygon as the engine's rings, outline counter-clockwise and holes clockwise, arcs cut into chords
// that sag at most the tolerance.
ClipperLib::Paths engine_rings(const Archi_polygon& p) {
    ClipperLib::Paths out;
    auto add = [&out](const Archi_path& contour, bool counter_clockwise) {
        ClipperLib::Path path;
        for (int i = 0; i < contour.point_count(); ++i) {
            const Archi_edge e = contour.get_edge(i);
            path.emplace_back(std::llround(e.start().x() * grid), std::llround(e.start().y() * grid));
            if (!e.is_arc()) continue;
            const double r = e.radius(true);
            const int chords =
                int(std::ceil(std::abs(e.get_arc_angle()) / (2.0 * std::acos(1.0 - tolerance / r))));
            const Archi_point c = e.arc_centre();
            const double start = std::atan2(e.start().y() - c.y(), e.start().x() - c.x());
            for (int k = 1; k < chords; ++k) {
                const double t = start + e.get_arc_angle() * k / chords;
                path.emplace_back(std::llround((c.x() + r * std::cos(t)) * grid),
                                  std::llround((c.y() + r * std::sin(t)) * grid));
            }
        }
        if (ClipperLib::Orientation(path) != counter_clockwise) ClipperLib::ReversePath(path);
        out.push_back(std::move(path));
    };
    add(p.get_outline(), true);
    for (int k = 1; k <= p.hole_count(); ++k)
        add(p.get_hole(k).get_outline(), false);
    return out;
}

std::size_t point_count(const ClipperLib::Paths& paths) {
    std::size_t n = 0;
    for (const ClipperLib::Path& p : paths)
        n += p.size();
    return n;
}

void engine(benchmark::State& state, ClipperLib::ClipType type) {
    const int scale = int(state.range(0));
    const ClipperLib::Paths a = engine_rings(first(scale));
    const ClipperLib::Paths b = engine_rings(second(scale));
    for (auto _ : state) {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(a, ClipperLib::ptSubject, true);
        clipper.AddPaths(b, ClipperLib::ptClip, true);
        ClipperLib::PolyTree tree;
        clipper.Execute(type, tree, ClipperLib::pftPositive, ClipperLib::pftPositive);
        benchmark::DoNotOptimize(tree.Total());
    }
    state.counters["engine_points"] = double(point_count(a) + point_count(b));
}

void BM_engine_intersect(benchmark::State& state) {
    engine(state, ClipperLib::ctIntersection);
}

void BM_engine_union(benchmark::State& state) {
    engine(state, ClipperLib::ctUnion);
}

void BM_engine_subtract(benchmark::State& state) {
    engine(state, ClipperLib::ctDifference);
}

void BM_bridge_intersect(benchmark::State& state) {
    Archi_poly_collection out;
    const int scale = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(first(scale).intersect(second(scale), out));
    state.counters["arcs"] = out.count() > 0 ? double(out.get(0)->arc_count()) : 0.0;
}

void BM_bridge_union(benchmark::State& state) {
    Archi_polygon out;
    const int scale = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(first(scale).unify(second(scale), out));
    state.counters["arcs"] = double(out.arc_count());
}

void BM_bridge_subtract(benchmark::State& state) {
    Archi_poly_collection out;
    const int scale = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(first(scale).subtract(second(scale), out));
    state.counters["arcs"] = out.count() > 0 ? double(out.get(0)->arc_count()) : 0.0;
}

// As the register benchmark pins it: cold 0, warm 1.
void pin_heap(long heap) {
    if (heap == 1) {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    } else {
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    }
}

// range(0) the scale, range(1) the heap.
template <void (*run)(benchmark::State&)> void pinned(benchmark::State& state) {
    pin_heap(state.range(1));
    run(state);
}

void dump_polygon(std::FILE* out, const Archi_polygon& p) {
    auto contour = [out](const Archi_path& path) {
        std::fprintf(out, "contour %d\n", path.point_count());
        for (int i = 0; i < path.point_count(); ++i) {
            const Archi_path_point& v = path.get_point(i);
            const double xya[] = {v.x(), v.y(), v.get_arc_angle()};
            std::fwrite(xya, sizeof xya, 1, out);
        }
    };
    std::fprintf(out, "polygon %d holes\n", p.hole_count());
    contour(p.get_outline());
    for (int k = 1; k <= p.hole_count(); ++k)
        contour(p.get_hole(k).get_outline());
}

void dump_collection(std::FILE* out, bool answer, const Archi_poly_collection& c) {
    std::fprintf(out, "answer %d, %d polygons\n", int(answer), c.count());
    for (int k = 0; k < c.count(); ++k)
        dump_polygon(out, *c.get(k));
}

int dump_results(const char* path) {
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) return 1;
    for (const int scale : {1, 16}) {
        std::fprintf(out, "scale %d\n", scale);
        Archi_poly_collection pieces;
        dump_collection(out, first(scale).intersect(second(scale), pieces), pieces);
        dump_collection(out, first(scale).subtract(second(scale), pieces), pieces);
        Archi_polygon united;
        std::fprintf(out, "answer %d\n", int(first(scale).unify(second(scale), united)));
        dump_polygon(out, united);
        for (const double distance : {2.0, -2.0}) {
            Archi_polygon moved;
            std::fprintf(out, "resize %g answer %d\n", distance,
                         int(first(scale).resize_contour(distance, moved)));
            dump_polygon(out, moved);
        }
        Archi_polygon offset;
        std::fprintf(out, "offset answer %d\n", int(first(scale).offset_edge(3, 1.5, offset)));
        dump_polygon(out, offset);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}

} // namespace

BENCHMARK(BM_engine_intersect)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_bridge_intersect)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_engine_union)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_bridge_union)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_engine_subtract)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_bridge_subtract)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

// Every cold case before every warm one: a heap once pinned stays pinned.
BENCHMARK(pinned<BM_engine_intersect>)
    ->Name("BM_engine_intersect_pinned")
    ->Args({16, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(pinned<BM_bridge_intersect>)
    ->Name("BM_bridge_intersect_pinned")
    ->Args({16, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(pinned<BM_engine_union>)
    ->Name("BM_engine_union_pinned")
    ->Args({16, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(pinned<BM_bridge_union>)
    ->Name("BM_bridge_union_pinned")
    ->Args({16, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(pinned<BM_engine_subtract>)
    ->Name("BM_engine_subtract_pinned")
    ->Args({16, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(pinned<BM_bridge_subtract>)
    ->Name("BM_bridge_subtract_pinned")
    ->Args({16, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(pinned<BM_engine_intersect>)
    ->Name("BM_engine_intersect_pinned")
    ->Args({16, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(pinned<BM_bridge_intersect>)
    ->Name("BM_bridge_intersect_pinned")
    ->Args({16, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(pinned<BM_engine_union>)
    ->Name("BM_engine_union_pinned")
    ->Args({16, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(pinned<BM_bridge_union>)
    ->Name("BM_bridge_union_pinned")
    ->Args({16, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(pinned<BM_engine_subtract>)
    ->Name("BM_engine_subtract_pinned")
    ->Args({16, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(pinned<BM_bridge_subtract>)
    ->Name("BM_bridge_subtract_pinned")
    ->Args({16, 1})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    constexpr std::string_view dump_flag = "--dump=";
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).starts_with(dump_flag)) return dump_results(argv[i] + dump_flag.size());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
