// A large register written and read back through the data stream, beside a memcpy of the same bytes:
// 2,000 layouts, 50 issues, 40,000 revisions, 200 releases and 100 recipients, both stored halves (the
// form object's data and the module data) in format version 4. The register as a project holds it: every
// link has its code, and the transmittals of the ten oldest issues were sent to every layout (their
// release entries); its layouts are those of a stand-in layout book, and its load is an open's: the
// module data's block and the form object's user data read, the layout book synchronised. The register
// of the older benchmark (no sent transmittals, no codes, layouts of no book, loaded from the two halves
// alone) is kept as a second case. With --dump_stored=PATH it writes the stored bytes of the older
// register, and those of the register loaded from them and stored again, to PATH instead
// (--dump_sent_stored=PATH the same of the register with sent transmittals), dated by a clock held at
// one time; with --trips=N
// (--opened_trips=N for the register as an open gives it) it makes N round trips on a warm heap (no
// yardstick) and nothing else, for counting instructions and page faults from outside; --store_trips=N
// and --opened_store_trips=N make only their stores. The round trip is timed for the register as built
// here and for the same register as an open gives it, with its store, load and drop reported apart, and
// at 1x, 4x and 16x an eighth of the register's size (8x is the full register) beside the memcpy at
// each, with the growth over the 1x figures.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include "platform/gsroot/gs_memory.h"
#include "platform/gsroot/ti.h"

#include "host_calls/host_calls.h"

#include "database/memo/memo_stream.h"

#include "register/host/host_register_services.h"
#include "register/records/folioset.h"
#include "register/storage/module_data_stream.h"

#include "host/host_state.h"
#include "host/operations/function_table.h"
#include "host/project/layout_book.h"

#include "bench/stream_round_trip.h"
#include "tests/support/register_double.h"

namespace {

constexpr int layout_count = 2000;
constexpr int issue_count = 50;
constexpr int revisions_per_issue = 800;
constexpr int releases_per_issue = 4;
constexpr int recipient_count = 100;
constexpr int links_per_layout = 20;
constexpr int sent_issues = 10;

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

// The register's content at `eighths` of the full size (the layouts and each issue's revisions scaled),
// on the layouts of those GUIDs. With `sent`, as a project's register is after some transmittals: every
// link has its code, and the transmittals of the oldest issues were sent to every layout.
void fill_register(folioset& reg, int eighths, bool sent, const std::vector<std::string>& layout_guids) {
    const int layouts = layout_count * eighths / 8;
    const int revisions = revisions_per_issue * eighths / 8;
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
        for (int j = 0; j < revisions; ++j) {
            revision_record& revision = issue.add_revision_for_guid(guid_text(i * revisions + j));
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
    for (int l = 0; l < layouts; ++l) {
        const std::size_t known = std::size_t(l);
        reg.layout_list(false).push_back(
            layout_record(&reg, known < layout_guids.size() ? layout_guids[known] : guid_text(900000 + l)));
        layout_record& layout = reg.layout_list(false).back();
        layout.set_index(l);
        for (int k = 0; k < links_per_layout; ++k) {
            const int n = l * links_per_layout + k;
            const Int32 issue = Int32((n / revisions) % issue_count);
            layout.add_link(layout_revision(l, issue, n % revisions));
        }
        if (!sent) continue;
        // The codes a layout's revisions are numbered with, one letter or two.
        int code = 0;
        for (layout_revision* link : layout.revision_links()) {
            std::string text(1, char('A' + code % 26));
            if (code >= 26) text += char('A' + code / 26 % 26);
            link->set_code(text);
            ++code;
        }
    }
    if (sent) {
        std::vector<Int32> every_layout(static_cast<std::size_t>(layouts));
        for (int l = 0; l < layouts; ++l)
            every_layout[std::size_t(l)] = l;
        for (int i = 0; i < sent_issues; ++i)
            for (release_record& release : reg.phases(i).releases()) {
                release.set_date(1262304000 + UInt32(i) * 86400);
                release.add_layouts(every_layout);
            }
    }
    for (int p = 0; p < 20; ++p)
        reg.package_list().push_back(package_record(numbered("Package ", p), {0, 1, 2}));
    reg.form_view().set_window(7, 2, 1234);
}

// The older benchmark's register, filled once; the benchmarks only store and load it.
void build_register() {
    static bool built = false;
    if (built) return;
    built = true;
    fill_register(*folioset::instance(), 8, false, {});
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
        form_sign = block.platform_sign;
        if (!module.release_to_module_data_block(block)) throw GS::OutOfMemoryException();
        module_handle = block.data_handle;
        module_sign = block.platform_sign;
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
    UInt16 form_sign = 0;
    UInt16 module_sign = 0;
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

// The register's host answers in an open: the module's own, through the stand-in host bound to the
// register's host calls (the layout book's among them), with the placed form object's user data in front:
// the handle of the last store's form half, as the host hands over the object's user data.
class open_services : public test_support::register_double {
public:
    form_user_data read_form_user_data(const transmittal_form_view&) const override { return form; }
    form_user_data form;
};

open_services& the_open_services() {
    static open_services* services = [] {
        folioset::host_seam().install(&the_host_register_services());
        static open_services made;
        test_support::put_register_double(made);
        return &made;
    }();
    return *services;
}

// The stand-in host bound afresh with a layout book of `count` layouts; answers their GUIDs.
std::vector<std::string> book_of(int count) {
    host::state().reset();
    auto table = host::function_table();
    if (!host_binding::bind(table.data(), Int32(table.size())))
        throw std::runtime_error("the stand-in host cannot be bound");
    std::vector<std::string> guids;
    for (int l = 0; l < count; ++l) {
        char reference[32];
        std::snprintf(reference, sizeof reference, "A-%05d", l);
        guids.push_back(
            host::add_layout(host::state().project, numbered("Floor plan sheet ", l), reference, 841, 594)
                .ToString());
    }
    return guids;
}

// An open: the module data's block and the form object's user data read into a new register, handed
// out, and the layout book synchronised. The register takes over the form half's handle; the module
// data's bytes are copied out of its block, which the host frees.
std::unique_ptr<folioset> open(stored_handles& stored) {
    open_services& services = the_open_services();
    services.form = {
        form_user_data::outcome::read,
        UInt16(current_format_version),
        stored.form_sign,
        {},
        std::shared_ptr<char*>(stored.form_handle, [](char** handle) { BMKillHandle(&handle); })};
    stored.form_handle = nullptr;
    module_data_block block{};
    block.data_version = current_format_version;
    block.platform_sign = stored.module_sign;
    block.data_handle = stored.module_handle;
    auto loaded = std::make_unique<folioset>();
    const bool read = loaded->load_from_module_data_block(block);
    services.form = {};
    if (!read) throw std::runtime_error("the stored register does not open");
    return loaded;
}

Int64 stored_bytes(folioset& reg) {
    const stored_handles stored(reg);
    return stored.size();
}

Int64 stored_bytes() {
    return stored_bytes(*folioset::instance());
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
// The older register's goal beside the memcpy, and that of the register with sent transmittals opened
// as an open reads it.
constexpr double memcpy_ratio_goal = 4;
constexpr double sent_memcpy_ratio_goal = 3;

// Which register the round trip stores: the one built here, its 360,000 texts typed in one by one (each
// revision's in a block of its own on the heap), or that register as a project's open gives it, its texts
// read where the module data lay, as most saves find the register.
enum register_source { built_register = 0, opened_register = 1 };
// Which register: the older benchmark's, loaded from its two halves alone, or the one with sent
// transmittals and link codes on the layouts of a layout book, loaded as an open loads it.
enum register_kind { older_register = 0, sent_register = 1 };

folioset& stored_register(register_source source) {
    build_register();
    if (source == built_register) return *folioset::instance();
    static std::unique_ptr<folioset> opened = [] {
        stored_handles stored(*folioset::instance());
        return load(stored);
    }();
    return *opened;
}

// The register with sent transmittals at one size, over the stand-in host's book of its layouts; made
// again, with a book of its own, for another size.
struct sized_registers {
    int eighths = 0;
    std::unique_ptr<folioset> built;
    std::unique_ptr<folioset> opened;
};
sized_registers sent_registers;

folioset& stored_register(register_kind kind, register_source source, int eighths) {
    if (kind == older_register) return stored_register(source);
    if (sent_registers.eighths != eighths) {
        sent_registers = {};
        const std::vector<std::string> guids = book_of(layout_count * eighths / 8);
        sent_registers.eighths = eighths;
        sent_registers.built = std::make_unique<folioset>();
        fill_register(*sent_registers.built, eighths, true, guids);
    }
    if (source == built_register) return *sent_registers.built;
    if (!sent_registers.opened) {
        stored_handles stored(*sent_registers.built);
        sent_registers.opened = open(stored);
    }
    return *sent_registers.opened;
}

std::unique_ptr<folioset> load(register_kind kind, stored_handles& stored) {
    return kind == sent_register ? open(stored) : load(stored);
}

// The figures at one eighth of the size, of the register with sent transmittals, for the growth.
double trip_1x_ms = 0;
double memcpy_1x_ms = 0;

// The round trip of a save and an open: both halves stored, then loaded and handed out, and the loaded
// register dropped; beside it, in the same loop, the memcpy of the same bytes. Arguments: the heap, the
// register's source, its kind and its size in eighths of the full register.
void register_round_trip(benchmark::State& state) {
    const auto heap = heap_state(state.range(0));
    const auto source = register_source(state.range(1));
    const auto kind = register_kind(state.range(2));
    const int eighths = int(state.range(3));
    folioset& reg = stored_register(kind, source, eighths);
    pin_heap(heap);
    const Int64 bytes = stored_bytes(reg);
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
        std::unique_ptr<folioset> loaded = load(kind, stored);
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
    std::string label = std::string(heap == warm_heap ? "warm heap" : "cold heap") +
                        (source == built_register ? ", built register" : ", opened register");
    if (kind == older_register) {
        state.counters["x_memcpy_goal_4"] = trip_ms / memcpy_ms;
        state.counters["of_goal_12ms"] = trip_ms / round_trip_goal_ms;
        state.counters["of_goal_4x"] = trip_ms / memcpy_ms / memcpy_ratio_goal;
        state.SetLabel(label + ", older data");
        return;
    }
    state.counters["x_memcpy_goal_3"] = trip_ms / memcpy_ms;
    state.counters["of_goal_3x"] = trip_ms / memcpy_ms / sent_memcpy_ratio_goal;
    label += ", sent transmittals, real open, size " + std::to_string(eighths) +
             "x (in eighths of the full register)";
    // The growth beside the size's: the trip and the memcpy over their figures at one eighth.
    if (heap == warm_heap && source == built_register) {
        if (eighths == 1) {
            trip_1x_ms = trip_ms;
            memcpy_1x_ms = memcpy_ms;
        } else if (trip_1x_ms > 0) {
            state.counters["x_1x"] = trip_ms / trip_1x_ms;
            state.counters["x_1x_memcpy"] = memcpy_ms / memcpy_1x_ms;
            state.counters["x_1x_size"] = double(eighths);
        }
    }
    state.SetLabel(label);
}
BENCHMARK(register_round_trip)
    ->Args({cold_heap, built_register, sent_register, 8})
    ->Args({warm_heap, built_register, sent_register, 8})
    ->Args({cold_heap, opened_register, sent_register, 8})
    ->Args({warm_heap, opened_register, sent_register, 8})
    ->Args({warm_heap, built_register, sent_register, 1})
    ->Args({warm_heap, built_register, sent_register, 4})
    ->Args({warm_heap, built_register, sent_register, 16})
    ->Args({cold_heap, built_register, older_register, 8})
    ->Args({warm_heap, built_register, older_register, 8})
    ->Args({cold_heap, opened_register, older_register, 8})
    ->Args({warm_heap, opened_register, older_register, 8})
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
    const auto kind = register_kind(state.range(1));
    folioset& reg = stored_register(kind, register_source(state.range(0)), 8);
    pin_heap(warm_heap);
    for (auto _ : state) {
        const stored_handles stored(reg);
        benchmark::DoNotOptimize(stored.module_handle);
    }
    state.SetBytesProcessed(state.iterations() * stored_bytes(reg));
    state.SetLabel(std::string(state.range(0) == built_register ? "built register" : "opened register") +
                   (kind == sent_register ? ", sent transmittals" : ", older data"));
}
BENCHMARK(register_store)
    ->Args({built_register, sent_register})
    ->Args({opened_register, sent_register})
    ->Args({built_register, older_register})
    ->Args({opened_register, older_register})
    ->Unit(benchmark::kMillisecond);

void register_load(benchmark::State& state) {
    const auto kind = register_kind(state.range(0));
    folioset& reg = stored_register(kind, built_register, 8);
    pin_heap(warm_heap);
    const stored_handles stored(reg);
    for (auto _ : state) {
        state.PauseTiming();
        stored_handles copy(reg);
        state.ResumeTiming();
        std::unique_ptr<folioset> loaded = load(kind, copy);
        benchmark::DoNotOptimize(loaded.get());
        loaded.reset();
    }
    state.SetBytesProcessed(state.iterations() * stored.size());
    state.SetLabel(kind == sent_register ? "sent transmittals, real open" : "older data");
}
BENCHMARK(register_load)->Arg(sent_register)->Arg(older_register)->Unit(benchmark::kMillisecond);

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

// The same of the register with sent transmittals, opened as an open reads it.
int dump_sent_stored(const char* path) {
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) return 1;
    stored_handles stored(stored_register(sent_register, built_register, 8));
    write_bytes(out, stored.form_handle);
    write_bytes(out, stored.module_handle);
    std::unique_ptr<folioset> loaded = open(stored);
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

// The dumps' registers are dated by a clock held at one time, so that their stored bytes compare byte for
// byte between builds; the timed runs keep the real clock.
int pinned_clock(int (*dump)(const char*), const char* path) {
    static constexpr GSTime dump_time = 1262304000; // 2010-01-01 00:00:00
    TISetTimeOverride(&dump_time);
    const int result = dump(path);
    TISetTimeOverride(nullptr);
    return result;
}

// The registers over the stand-in host dropped while the host is whole.
int finish(int result) {
    sent_registers = {};
    return result;
}

int main(int argc, char** argv) {
    const std::string dump_flag = "--dump_stored=";
    const std::string dump_sent_flag = "--dump_sent_stored=";
    const std::string trips_flag = "--trips=";
    const std::string opened_trips_flag = "--opened_trips=";
    const std::string store_trips_flag = "--store_trips=";
    const std::string opened_store_trips_flag = "--opened_store_trips=";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind(dump_flag, 0) == 0) return pinned_clock(dump_stored, argv[i] + dump_flag.size());
        if (arg.rfind(dump_sent_flag, 0) == 0)
            return finish(pinned_clock(dump_sent_stored, argv[i] + dump_sent_flag.size()));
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
    return finish(0);
}
