// The teamwork merge of two copies of a large register (at full size 2,000 layouts, 50 issues and
// 40,000 revisions), each member with about 1% of the revisions and links changed, beside the
// register's own round trip (both halves stored, then loaded from the module-data block) in the same
// run. Goal: the merge at most 3x the round trip, and linear in the register's size (the argument is
// the size in eighths).
#include "platform/acapi/records/module_data_block.h"
#include "tests/support/owned_block.h"
#include "platform/gsroot/gs_memory.h"
#include "register/folioset.h"
#include "register/module_data_stream.h"
#include "register/register_services.h"
#include "tests/support/register_seed.h"
#include "tests/support/register_double.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

constexpr double merge_goal_x_round_trip = 3;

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

void teamwork_merge(benchmark::State& state) {
    const int eighths = int(state.range(0));
    bench_services services;
    test_support::put_register_double(services);
    folioset shared;
    test_support::seed_register(shared, seed_of_size(eighths));
    shared.form_view().set_window(7, 2, 1234);
    // As the register leaves its older issues once a newer one is added.
    shared.lock_older_revisions();
    shared.commit_baseline();
    services.form = {form_user_data::outcome::read, 4, 0x5757, form_half(shared)};

    folioset mine = shared;
    change_one_percent(mine, 0, false);
    folioset theirs = shared;
    change_one_percent(theirs, 50, true);
    owned_block first, second;
    if (!mine.write_module_data_block(first.block, 4) || !theirs.write_module_data_block(second.block, 4))
        throw std::runtime_error("no module data written");
    folioset live = shared;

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
        if (!live.merge_module_data(11, first.block, second.block, result.block))
            throw std::runtime_error("the merge wrote no result");
        const auto merged = clock::now();
        trips += tripped - start;
        merges += merged - tripped;
        state.SetIterationTime(std::chrono::duration<double>(merged - tripped).count());
    }
    const double n = double(state.iterations());
    state.counters["round_trip_ms"] = trips.count() / n;
    state.counters["merge_ms"] = merges.count() / n;
    state.counters["x_round_trip_goal_3"] = merges.count() / trips.count();
    state.counters["of_goal_3x"] = merges.count() / trips.count() / merge_goal_x_round_trip;
    state.SetComplexityN(eighths);
    test_support::take_register_double();
}
BENCHMARK(teamwork_merge)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
