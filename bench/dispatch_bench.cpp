// Event dispatch through the application object with the module's twenty tasks registered.
#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "addon/archi_application.h"

using namespace Archi_frame;

namespace {

// Realistic display names (longer than the small-string buffer), answering false like most tasks do.
class idle_task : public Archi_task {
public:
    explicit idle_task(int n) : name_("Velmoran Revisions Task Number " + std::to_string(n)) {}
    std::string name() const override { return name_; }
    bool on_project_event(project_event& e) override { return e.parameter == 0xFFFFFFFF; }

private:
    std::string name_;
};

void fill(Archi_application& app) {
    for (int i = 0; i < 20; ++i)
        app.add_task(new idle_task(i), false);
}

// The goal: one event offered to twenty tasks in under 200 ns. The counter is the share of it used.
void report_goal(benchmark::State& state, std::chrono::steady_clock::time_point start) {
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    state.SetItemsProcessed(state.iterations());
    if (state.iterations() > 0)
        state.counters["of_goal_200ns"] = spent.count() / double(state.iterations()) / 200;
}

// Every task is offered the event and none takes it: the worst case of one dispatch.
void BM_menu_command_through_20_tasks(benchmark::State& state) {
    Archi_application app;
    fill(app);
    API_MenuParams params{};
    params.menu_res_id = 32401;
    params.item_index = 3;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(app.menu_command(&params));
    report_goal(state, start);
}
BENCHMARK(BM_menu_command_through_20_tasks)->Unit(benchmark::kNanosecond);

void BM_broadcast_through_20_tasks(benchmark::State& state) {
    Archi_application app;
    fill(app);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        broadcast_event record(broadcast_register_changed, 0);
        app.broadcast(&record);
        benchmark::DoNotOptimize(record.answer);
    }
    report_goal(state, start);
}
BENCHMARK(BM_broadcast_through_20_tasks)->Unit(benchmark::kNanosecond);

} // namespace
