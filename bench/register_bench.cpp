// A large register written and read back through the data stream, beside a memcpy of the same bytes:
// 2,000 layouts, 50 issues, 40,000 revisions, 200 releases and 100 recipients, both stored halves (the
// form object's data and the module data) in format version 4.
#include "database/memo_stream.h"
#include "platform/gsroot/gs_memory.h"
#include "register/folioset.h"
#include "register/module_data_stream.h"
#include "register/register_lists.h"
#include "tests/support/register_halves.h"
#include "tests/support/register_seed.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fills the register once; the benchmarks only store and load it.
void build_register() {
    static bool built = false;
    if (built) return;
    built = true;
    folioset& reg = *folioset::instance();
    test_support::seed_register(reg, {.recipients = 100,
                                      .issues = 50,
                                      .revisions_per_issue = 800,
                                      .releases_per_issue = 4,
                                      .layouts = 2000,
                                      .links_per_layout = 20,
                                      .copies_per_release = 10,
                                      .packages = 20});
    reg.form_view().set_window(7, 2, 1234);
}

// The two halves, as the register's store writes them.
void write_form_data(folioset& reg, module_data_stream& stream) {
    stream.write_string(reg.base_code());
    serialize_issue_list(reg.issue_list(), stream);
    serialize_layout_list(reg.layout_list(false), stream);
    serialize_package_list(reg.package_list(), stream);
    serialize_recipient_list(reg.recipient_list(), stream);
    reg.name_format().serialize(stream);
}

void write_module_data(folioset& reg, module_data_stream& stream) {
    reg.form_view().serialize(stream);
    reg.collect_revisions();
    reg.collect_layout_links();
    serialize_revision_list(reg.stored_revisions(), stream);
    serialize_link_list(reg.stored_links(), stream);
}

using loaded_register = test_support::register_halves;

void read_back(const module_data_stream& written_form, const module_data_stream& written_module,
               loaded_register& target) {
    GSHandle handle = nullptr;
    written_form.copy_to_handle(handle);
    module_data_stream form(module_data_stream::reading, 4);
    form.attach_handle(handle);
    test_support::serialize_form_half(target, form);

    written_module.copy_to_handle(handle);
    module_data_stream module(module_data_stream::reading, 4);
    module.attach_handle(handle);
    test_support::serialize_module_half(target, module);
    BMKillHandle(&handle);
}

// Both stored halves of the register.
struct stored_halves {
    explicit stored_halves(folioset& reg) {
        write_form_data(reg, form);
        write_module_data(reg, module);
    }
    module_data_stream form{module_data_stream::writing, 4};
    module_data_stream module{module_data_stream::writing, 4};
};

Int64 stored_bytes() {
    folioset& reg = *folioset::instance();
    const stored_halves stored(reg);
    const module_data_stream& form = stored.form;
    const module_data_stream& module = stored.module;
    return Int64(form.size()) + module.size();
}

void register_round_trip(benchmark::State& state) {
    build_register();
    folioset& reg = *folioset::instance();
    const Int64 bytes = stored_bytes();
    for (auto _ : state) {
        const stored_halves stored(reg);
        const module_data_stream& form = stored.form;
        const module_data_stream& module = stored.module;
        loaded_register loaded;
        read_back(form, module, loaded);
        benchmark::DoNotOptimize(loaded.revisions.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["stored_bytes"] = double(bytes);
}
BENCHMARK(register_round_trip)->Unit(benchmark::kMillisecond);

// The stream's own share: the same bytes written as the stored primitives and read back, no records.
void stream_round_trip(benchmark::State& state) {
    build_register();
    const Int64 bytes = stored_bytes();
    const Int64 values = bytes / 4;
    for (auto _ : state) {
        module_data_stream out(module_data_stream::writing, 4);
        for (Int64 i = 0; i < values; ++i)
            out.write_int(Int32(i));
        GSHandle handle = nullptr;
        out.copy_to_handle(handle);
        module_data_stream in(module_data_stream::reading, 4);
        in.attach_handle(handle);
        Int32 sum = 0, value = 0;
        for (Int64 i = 0; i < values; ++i) {
            in.read_int(value);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
        BMKillHandle(&handle);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(stream_round_trip)->Unit(benchmark::kMillisecond);

// The yardstick: copying the stored byte count out and back in.
void memcpy_round_trip(benchmark::State& state) {
    build_register();
    const Int64 bytes = stored_bytes();
    const auto size = static_cast<std::size_t>(bytes);
    std::vector<char> source(size, 'x');
    std::vector<char> middle(size);
    std::vector<char> back(size);
    for (auto _ : state) {
        std::memcpy(middle.data(), source.data(), size);
        benchmark::ClobberMemory();
        std::memcpy(back.data(), middle.data(), size);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(memcpy_round_trip)->Unit(benchmark::kMillisecond);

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

// The parts of the round trip: the store alone (both halves, the flat lists rebuilt), the rebuilding of
// the flat lists alone, and the load alone (from the stored bytes into a new register).
void register_store(benchmark::State& state) {
    build_register();
    folioset& reg = *folioset::instance();
    for (auto _ : state) {
        const stored_halves stored(reg);
        benchmark::DoNotOptimize(stored.module.data());
    }
    state.SetBytesProcessed(state.iterations() * stored_bytes());
}
BENCHMARK(register_store)->Unit(benchmark::kMillisecond);

void register_collect(benchmark::State& state) {
    build_register();
    folioset& reg = *folioset::instance();
    for (auto _ : state) {
        reg.collect_revisions();
        reg.collect_layout_links();
        benchmark::DoNotOptimize(reg.stored_revisions().data());
    }
}
BENCHMARK(register_collect)->Unit(benchmark::kMillisecond);

void register_load(benchmark::State& state) {
    build_register();
    folioset& reg = *folioset::instance();
    const stored_halves stored(reg);
    const module_data_stream& form = stored.form;
    const module_data_stream& module = stored.module;
    for (auto _ : state) {
        loaded_register loaded;
        read_back(form, module, loaded);
        benchmark::DoNotOptimize(loaded.revisions.data());
    }
    state.SetBytesProcessed(state.iterations() * (Int64(form.size()) + module.size()));
}
BENCHMARK(register_load)->Unit(benchmark::kMillisecond);

// The hand-out after a load: the flat lists' revisions to their issues and links to their layouts, the
// issues and layouts being those of the form object's half (without revisions and links).
void register_distribute(benchmark::State& state) {
    build_register();
    folioset& reg = *folioset::instance();
    const stored_halves stored(reg);
    const module_data_stream& form = stored.form;
    const module_data_stream& module = stored.module;
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<loaded_register>();
        read_back(form, module, *target);
        auto loaded = std::make_unique<folioset>();
        loaded->issue_list().swap(target->issues);
        loaded->layout_list(false).swap(target->layouts);
        loaded->stored_revisions().swap(target->revisions);
        loaded->stored_links().swap(target->links);
        state.ResumeTiming();
        loaded->distribute_revisions();
        loaded->distribute_layout_links();
        state.PauseTiming();
        loaded.reset();
        target.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(register_distribute)->Unit(benchmark::kMillisecond);

} // namespace
