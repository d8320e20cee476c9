// A large register written and read back through the data stream, beside a memcpy of the same bytes:
// 2,000 layouts, 50 issues, 40,000 revisions, 200 releases and 100 recipients, both stored halves (the
// form object's data and the module data) in format version 4. With --dump_stored=PATH it writes the
// stored bytes, and those of the register loaded from them and stored again, to PATH instead; with
// --trips=N (--opened_trips=N for the register as an open gives it) it makes N round trips on a warm
// heap (no yardstick) and nothing else, for counting instructions and page faults from outside;
// --store_trips=N and --opened_store_trips=N make only their stores. The round trip is timed for the
// register as built here and for the same register as an open gives it, with its store, load and drop
// reported apart.
#include "database/memo_stream.h"
#include "platform/gsroot/gs_memory.h"
#include "register/folioset.h"
#include "register/module_data_stream.h"

#include "bench/stream_round_trip.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include <malloc.h>
#include <sys/resource.h>

namespace {

constexpr int layout_count = 2000;
constexpr int issue_count = 50;
constexpr int revisions_per_issue = 800;
constexpr int releases_per_issue = 4;
constexpr int recipient_count = 100;
constexpr int links_per_layout = 20;

std::string numbered(const char* prefix, int n) {
    char text[64];
    std::snprintf(text, sizeof text, "%s%d", prefix, n);
    return text;
}

std::string guid_text(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "6f1c2b9a-1d2e-4f00-8a0b-%012d", n);
    return text;
}

// Fills the register once; the benchmarks only store and load it.
void build_register() {
    static bool built = false;
    if (built) return;
    built = true;
    folioset& reg = *folioset::instance();
    for (int r = 0; r < recipient_count; ++r) {
        reg.recipient_list().push_back(recipient_record(numbered("Recipient ", r)));
        reg.recipient_list().back().set_index(r);
    }
    for (int i = 0; i < issue_count; ++i) {
        reg.issue_list().push_back(issue_record(numbered("DI-", i), numbered("Issue for construction ", i),
                                                "Planner", 1262304000 + i, i % 2 == 0));
        issue_record& issue = reg.issue_list().back();
        issue.set_index(i);
        issue.set_numbering_start("A");
        for (int j = 0; j < revisions_per_issue; ++j) {
            revision_record& revision = issue.add_revision_for_guid(guid_text(i * revisions_per_issue + j));
            revision.set_description(numbered("Revised door schedule ", j));
            revision.set_notes("See sheet notes");
            revision.set_drawn("JS");
            revision.set_approved("AB");
            revision.commit_baseline();
        }
        for (int k = 0; k < releases_per_issue; ++k) {
            release_record& release = issue.add_release();
            release.format_keys() = {1, 3};
            release.reason_keys() = {2};
            for (int r = 0; r < 10; ++r)
                release.set_copies_by_index((k * 10 + r) % recipient_count, 2);
        }
    }
    for (int l = 0; l < layout_count; ++l) {
        reg.layout_list(false).push_back(layout_record(&reg, guid_text(900000 + l)));
        layout_record& layout = reg.layout_list(false).back();
        layout.set_index(l);
        for (int k = 0; k < links_per_layout; ++k) {
            const int n = l * links_per_layout + k;
            const Int32 issue = Int32((n / revisions_per_issue) % issue_count);
            layout.add_link(layout_revision(l, issue, n % revisions_per_issue));
        }
    }
    for (int p = 0; p < 20; ++p)
        reg.package_list().push_back(package_record(numbered("Package ", p), {0, 1, 2}));
    reg.form_view().set_window(7, 2, 1234);
}

// The two stored halves in the host's handles, as a store hands them over.
struct stored_handles {
    explicit stored_handles(folioset& reg) {
        module_data_stream form(module_data_stream::writing, 4);
        module_data_stream module(module_data_stream::writing, 4);
        reg.store().write_form_data(form);
        reg.store().write_module_data(module);
        module_data_block block;
        if (!form.release_to_module_data_block(block)) throw GS::OutOfMemoryException();
        form_handle = block.data_handle;
        if (!module.release_to_module_data_block(block)) throw GS::OutOfMemoryException();
        module_handle = block.data_handle;
    }
    ~stored_handles() {
        BMKillHandle(&form_handle);
        BMKillHandle(&module_handle);
    }
    stored_handles(const stored_handles&) = delete;
    stored_handles& operator=(const stored_handles&) = delete;

    Int64 size() const { return Int64(BMGetHandleSize(form_handle)) + BMGetHandleSize(module_handle); }

    GSHandle form_handle = nullptr;
    GSHandle module_handle = nullptr;
};

// A load: both halves read in place into a new register and handed out to its issues and layouts; the
// register takes over the module data, whose bytes its revisions' texts are.
std::unique_ptr<folioset> load(stored_handles& stored) {
    auto loaded = std::make_unique<folioset>();
    module_data_stream form(module_data_stream::reading, 4);
    form.attach_handle_in_place(stored.form_handle, false);
    loaded->store().read_form_data(form);
    module_data_stream module(module_data_stream::reading, 4);
    module.attach_handle_in_place(stored.module_handle, true);
    loaded->store().read_module_data(module);
    if (form.failed() || module.failed()) throw std::runtime_error("the stored register does not read back");
    loaded->store().keep_loaded_bytes(stored.module_handle);
    stored.module_handle = nullptr;
    return loaded;
}

Int64 stored_bytes() {
    const stored_handles stored(*folioset::instance());
    return stored.size();
}

// The heap is pinned so that the figures follow the code: warm, freed memory stays in the heap and is
// used again; cold, every large block is mapped afresh (each of its pages faulted in) and given back.
enum heap_state { cold_heap = 0, warm_heap = 1 };

void pin_heap(heap_state heap) {
    if (heap == warm_heap) {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    } else {
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    }
}

// The yardstick: the stored bytes copied out into a fresh buffer and back into another, as a store and
// a load move them.
void copy_out_and_back(const stored_handles& stored) {
    for (GSConstHandle handle : {GSConstHandle(stored.form_handle), GSConstHandle(stored.module_handle)}) {
        const auto size = std::size_t(BMGetHandleSize(handle));
        char* out = static_cast<char*>(std::malloc(size));
        char* back = static_cast<char*>(std::malloc(size));
        if (out == nullptr || back == nullptr) throw std::bad_alloc();
        std::memcpy(out, *handle, size);
        benchmark::ClobberMemory();
        std::memcpy(back, out, size);
        benchmark::ClobberMemory();
        std::free(back);
        std::free(out);
    }
}

long minor_faults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

constexpr double round_trip_goal_ms = 12;
constexpr double memcpy_ratio_goal = 4;

// Which register the round trip stores: the one built here, its 360,000 texts typed in one by one (each
// revision's in a block of its own on the heap), or that register as a project's open gives it, its texts
// read where the module data lay, as most saves find the register.
enum register_source { built_register = 0, opened_register = 1 };

folioset& stored_register(register_source source) {
    build_register();
    if (source == built_register) return *folioset::instance();
    static std::unique_ptr<folioset> opened = [] {
        stored_handles stored(*folioset::instance());
        return load(stored);
    }();
    return *opened;
}

// The round trip of a save and an open: both halves stored, then loaded and handed out, and the loaded
// register dropped; beside it, in the same loop, the memcpy of the same bytes.
void register_round_trip(benchmark::State& state) {
    const auto heap = heap_state(state.range(0));
    const auto source = register_source(state.range(1));
    folioset& reg = stored_register(source);
    pin_heap(heap);
    const Int64 bytes = stored_bytes();
    using clock = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> round_trip{0}, copies{0}, storing{0}, dropping{0};
    long faults = 0;
    for (auto _ : state) {
        if (heap == cold_heap) {
            state.PauseTiming();
            malloc_trim(0);
            state.ResumeTiming();
        }
        const long faults_before = minor_faults();
        const auto start = clock::now();
        stored_handles stored(reg);
        const auto stored_at = clock::now();
        const long faults_stored = minor_faults();
        copy_out_and_back(stored);
        const long faults_copied = minor_faults();
        const auto copied_at = clock::now();
        std::unique_ptr<folioset> loaded = load(stored);
        benchmark::DoNotOptimize(loaded.get());
        const auto loaded_at = clock::now();
        loaded.reset();
        const auto done = clock::now();
        faults += (faults_stored - faults_before) + (minor_faults() - faults_copied);
        round_trip += (stored_at - start) + (done - copied_at);
        copies += copied_at - stored_at;
        storing += stored_at - start;
        dropping += done - loaded_at;
        state.SetIterationTime(
            std::chrono::duration<double>((stored_at - start) + (done - copied_at)).count());
    }
    const double n = double(state.iterations());
    const double trip_ms = round_trip.count() / n;
    const double memcpy_ms = copies.count() / n;
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["stored_bytes"] = double(bytes);
    state.counters["page_faults"] = double(faults) / n;
    state.counters["memcpy_ms"] = memcpy_ms;
    // The trip's parts: the store, the load with its hand-out, the loaded register dropped.
    state.counters["store_ms"] = storing.count() / n;
    state.counters["load_ms"] = trip_ms - (storing.count() + dropping.count()) / n;
    state.counters["drop_ms"] = dropping.count() / n;
    state.counters["x_memcpy_goal_4"] = trip_ms / memcpy_ms;
    state.counters["of_goal_12ms"] = trip_ms / round_trip_goal_ms;
    state.counters["of_goal_4x"] = trip_ms / memcpy_ms / memcpy_ratio_goal;
    state.SetLabel(std::string(heap == warm_heap ? "warm heap" : "cold heap") +
                   (source == built_register ? ", built register" : ", opened register"));
}
BENCHMARK(register_round_trip)
    ->Args({cold_heap, built_register})
    ->Args({warm_heap, built_register})
    ->Args({cold_heap, opened_register})
    ->Args({warm_heap, opened_register})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The stream's own share: the same bytes written as the stored primitives and read back, no records.
void stream_round_trip(benchmark::State& state) {
    build_register();
    pin_heap(warm_heap);
    const Int64 bytes = stored_bytes();
    for (auto _ : state)
        bench_support::stream_round_trip(bytes);
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(stream_round_trip)->Unit(benchmark::kMillisecond);

// Appending stays amortised O(1): the time per byte does not grow with the stream.
void append_bytes(benchmark::State& state) {
    const Int64 count = state.range(0);
    for (auto _ : state) {
        memo_stream stream;
        for (Int64 i = 0; i < count; ++i)
            stream.write_byte(UInt8(i));
        benchmark::DoNotOptimize(stream.data());
    }
    state.SetComplexityN(count);
    state.SetBytesProcessed(state.iterations() * count);
}
BENCHMARK(append_bytes)->RangeMultiplier(8)->Range(1 << 12, 1 << 24)->Complexity(benchmark::oN);

// The parts of the round trip on a warm heap: the store alone (both halves into their handles) and the
// load alone (read in place, handed out, dropped).
void register_store(benchmark::State& state) {
    folioset& reg = stored_register(register_source(state.range(0)));
    pin_heap(warm_heap);
    for (auto _ : state) {
        const stored_handles stored(reg);
        benchmark::DoNotOptimize(stored.module_handle);
    }
    state.SetBytesProcessed(state.iterations() * stored_bytes());
    state.SetLabel(state.range(0) == built_register ? "built register" : "opened register");
}
BENCHMARK(register_store)->Arg(built_register)->Arg(opened_register)->Unit(benchmark::kMillisecond);

void register_load(benchmark::State& state) {
    build_register();
    pin_heap(warm_heap);
    folioset& reg = *folioset::instance();
    const stored_handles stored(reg);
    for (auto _ : state) {
        state.PauseTiming();
        stored_handles copy(reg);
        state.ResumeTiming();
        std::unique_ptr<folioset> loaded = load(copy);
        benchmark::DoNotOptimize(loaded.get());
        loaded.reset();
    }
    state.SetBytesProcessed(state.iterations() * stored.size());
}
BENCHMARK(register_load)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

void write_bytes(std::FILE* out, GSConstHandle handle) {
    const Int32 n = Int32(BMGetHandleSize(handle));
    std::fwrite(&n, sizeof n, 1, out);
    std::fwrite(*handle, 1, std::size_t(n), out);
}

// The stored bytes of the bench's register, then those of a register loaded from them and stored again.
int dump_stored(const char* path) {
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) return 1;
    build_register();
    stored_handles stored(*folioset::instance());
    write_bytes(out, stored.form_handle);
    write_bytes(out, stored.module_handle);
    std::unique_ptr<folioset> loaded = load(stored);
    const stored_handles again(*loaded);
    write_bytes(out, again.form_handle);
    write_bytes(out, again.module_handle);
    std::fclose(out);
    return 0;
}

// Round trips as the benchmark makes them, without the yardstick; or only their stores.
int make_trips(int trips, register_source source, bool store_only = false) {
    folioset& reg = stored_register(source);
    pin_heap(warm_heap);
    for (int i = 0; i < trips; ++i) {
        stored_handles stored(reg);
        if (store_only) {
            benchmark::DoNotOptimize(stored.module_handle);
            continue;
        }
        std::unique_ptr<folioset> loaded = load(stored);
        benchmark::DoNotOptimize(loaded.get());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string dump_flag = "--dump_stored=";
    const std::string trips_flag = "--trips=";
    const std::string opened_trips_flag = "--opened_trips=";
    const std::string store_trips_flag = "--store_trips=";
    const std::string opened_store_trips_flag = "--opened_store_trips=";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind(dump_flag, 0) == 0) return dump_stored(argv[i] + dump_flag.size());
        if (arg.rfind(trips_flag, 0) == 0)
            return make_trips(std::atoi(argv[i] + trips_flag.size()), built_register);
        if (arg.rfind(opened_trips_flag, 0) == 0)
            return make_trips(std::atoi(argv[i] + opened_trips_flag.size()), opened_register);
        if (arg.rfind(store_trips_flag, 0) == 0)
            return make_trips(std::atoi(argv[i] + store_trips_flag.size()), built_register, true);
        if (arg.rfind(opened_store_trips_flag, 0) == 0)
            return make_trips(std::atoi(argv[i] + opened_store_trips_flag.size()), opened_register, true);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
