// The teamwork merge of two copies of a large register (at full size, 8 eighths, 2,000 layouts, 50
// issues and 40,000 revisions), each member with about 1% of the revisions and links changed, beside the
// register's own round trip (both halves stored, then loaded from the module-data block) in the same
// run. The argument is the size in eighths: 1 (1x), 4 (4x), 8 (the large register) and 16 (16x). Goals:
// the merge at most 2.5x the round trip, and at 16x the size at most 18x the 1x figure, so that it
// grows no faster than the register.
//
// `--dump=PATH` writes, for each size, the merged module data and the merging register's form half
// after one merge to PATH.<eighths>, instead of timing: two builds' dumps must be byte-identical.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/acapi/records/module_data_block.h"
#include "platform/gsroot/gs_memory.h"

#include "register/host/register_services.h"
#include "register/records/folioset.h"
#include "register/storage/module_data_stream.h"

#include "tests/support/owned_block.h"
#include "tests/support/register_double.h"
#include "tests/support/register_seed.h"

namespace {

constexpr double merge_goal_x_round_trip = 2.5;
constexpr double growth_goal_16x = 18;
constexpr int sizes[] = {1, 4, 8, 16};

// The placed form object, as the host hands its user data to a load.
class bench_services : public test_support::register_double {
public:
    form_user_data read_form_user_data(const transmittal_form_view&) const override { return form; }
    form_user_data form;
};

using test_support::owned_block;

test_support::register_seed seed_of_size(int eighths) {
    test_support::register_seed seed;
    seed.recipients = 100;
    seed.issues = 50;
    seed.revisions_per_issue = 100 * eighths;
    seed.releases_per_issue = 4;
    seed.layouts = 250 * eighths;
    seed.links_per_layout = 20;
    seed.copies_per_release = 10;
    seed.packages = 20;
    seed.sent_issues = 10;
    return seed;
}

std::vector<unsigned char> form_half(folioset& reg) {
    module_data_stream stream(module_data_stream::writing, current_format_version);
    reg.store().write_form_data(stream);
    const auto* start = reinterpret_cast<const unsigned char*>(stream.data());
    return std::vector<unsigned char>(start, start + stream.size());
}

// Every hundredth revision and every hundredth layout's links changed, from `offset` on.
void change_one_percent(folioset& copy, int offset, bool commit) {
    int n = 0;
    for (issue_record& issue : copy.issue_list())
        for (revision_record& revision : issue.revisions())
            if (n++ % 100 == offset) revision.set_drawn(offset == 0 ? "BO" : "AQ");
    auto& layouts = copy.layout_list(false);
    for (std::size_t l = std::size_t(offset); l < layouts.size(); l += 5) {
        for (const layout_revision* link : layouts[l].revision_links()) {
            if (link->is_released()) continue;
            layouts[l].unlink_revision(link->revision());
            break;
        }
    }
    if (commit) copy.commit_baseline();
}

// The two members' stored copies and the register that merges them, with the host's double installed
// while it lives.
class merge_setup {
public:
    explicit merge_setup(int eighths) {
        test_support::put_register_double(services_);
        test_support::seed_register(shared_, seed_of_size(eighths));
        shared_.form_view().set_window(7, 2, 1234);
        // As the register leaves its older issues once a newer one is added.
        shared_.lock_older_revisions();
        shared_.commit_baseline();
        services_.form = {form_user_data::outcome::read, 4, 0x5757, form_half(shared_)};

        folioset mine = shared_;
        change_one_percent(mine, 0, false);
        folioset theirs = shared_;
        change_one_percent(theirs, 50, true);
        if (!mine.write_module_data_block(first.block, 4) || !theirs.write_module_data_block(second.block, 4))
            throw std::runtime_error("no module data written");
        live = std::make_unique<folioset>(shared_);
    }
    ~merge_setup() {
        live.reset();
        test_support::take_register_double();
    }
    merge_setup(const merge_setup&) = delete;
    merge_setup& operator=(const merge_setup&) = delete;

    void merge(owned_block& result) {
        if (!live->merge_module_data(11, first.block, second.block, result.block))
            throw std::runtime_error("the merge wrote no result");
    }

    owned_block first, second;
    std::unique_ptr<folioset> live;

private:
    bench_services services_;
    folioset shared_;
};

// The 1x figures of this run, for the growth of the larger sizes.
double merge_ms_1x = 0;
double round_trip_ms_1x = 0;

void teamwork_merge(benchmark::State& state) {
    const int eighths = int(state.range(0));
    merge_setup setup(eighths);
    folioset& live = *setup.live;

    using clock = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> trips{0}, merges{0};
    for (auto _ : state) {
        const auto start = clock::now();
        {
            owned_block stored;
            live.write_to_form_object();
            live.write_module_data_block(stored.block, 4);
            folioset loaded;
            loaded.load_from_module_data_block(stored.block);
            benchmark::DoNotOptimize(loaded.issue_count());
        }
        const auto tripped = clock::now();
        owned_block result;
        setup.merge(result);
        const auto merged = clock::now();
        trips += tripped - start;
        merges += merged - tripped;
        state.SetIterationTime(std::chrono::duration<double>(merged - tripped).count());
    }
    const double n = double(state.iterations());
    const double merge_ms = merges.count() / n;
    const double round_trip_ms = trips.count() / n;
    if (eighths == sizes[0]) {
        merge_ms_1x = merge_ms;
        round_trip_ms_1x = round_trip_ms;
    }
    state.counters["round_trip_ms"] = round_trip_ms;
    state.counters["merge_ms"] = merge_ms;
    state.counters["x_round_trip_goal_2.5"] = merge_ms / round_trip_ms;
    state.counters["of_goal_2.5x"] = merge_ms / round_trip_ms / merge_goal_x_round_trip;
    // The growth from 1x beside the round trip's. The goal, at most 18x at 16x the size, is held at
    // every size as at most 18/16 of the size's own growth: of_growth_goal at 16x is the 18x goal's.
    if (merge_ms_1x > 0) {
        const double grown = double(eighths) / sizes[0];
        state.counters["merge_x_1x_goal_18_at_16x"] = merge_ms / merge_ms_1x;
        state.counters["round_trip_x_1x"] = round_trip_ms / round_trip_ms_1x;
        state.counters["of_growth_goal"] = merge_ms / merge_ms_1x / (grown * growth_goal_16x / 16);
    }
    state.SetComplexityN(eighths);
}
BENCHMARK(teamwork_merge)
    ->Arg(sizes[0])
    ->Arg(sizes[1])
    ->Arg(sizes[2])
    ->Arg(sizes[3])
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void write_bytes(std::FILE* out, const void* bytes, std::size_t n) {
    const UInt32 size = UInt32(n);
    std::fwrite(&size, sizeof size, 1, out);
    if (n > 0) std::fwrite(bytes, 1, n, out);
}

// One merge of each size as the benchmark makes it: the block handed back, then the merging
// register's form half.
int dump_merged(const std::string& path) {
    for (const int eighths : sizes) {
        merge_setup setup(eighths);
        owned_block result;
        setup.merge(result);
        const std::string name = path + "." + std::to_string(eighths);
        std::FILE* out = std::fopen(name.c_str(), "wb");
        if (out == nullptr) return 1;
        const GSConstHandle handle = result.block.data_handle;
        write_bytes(out, &result.block.data_version, sizeof result.block.data_version);
        write_bytes(out, handle != nullptr ? *handle : nullptr,
                    handle != nullptr ? std::size_t(BMGetHandleSize(handle)) : 0);
        const std::vector<unsigned char> form = form_half(*setup.live);
        write_bytes(out, form.data(), form.size());
        std::fclose(out);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string dump_flag = "--dump=";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind(dump_flag, 0) == 0) return dump_merged(arg.substr(dump_flag.size()));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
