// A large register written and read back through the data stream, beside a memcpy of the same bytes:
// 2,000 layouts, 50 issues, 40,000 revisions, 200 releases and 100 recipients, both stored halves (the
// form object's data and the module data) in format version 4.
#include "database/memo_stream.h"
#include "platform/gsroot/gs_memory.h"
#include "register/folioset.h"
#include "register/module_data_stream.h"
#include "register/register_lists.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

struct loaded_register {
    std::string base_code;
    add_only_vector<issue_record> issues;
    add_only_vector<layout_record> layouts;
    add_only_vector<package_record> packages;
    add_only_vector<recipient_record> recipients;
    layout_name_format name_format;
    transmittal_form_view form_view;
    std::vector<revision_record> revisions;
    std::vector<layout_revision> links;
};

void read_back(const module_data_stream& written_form, const module_data_stream& written_module,
               loaded_register& target) {
    GSHandle handle = nullptr;
    written_form.copy_to_handle(handle);
    module_data_stream form(module_data_stream::reading, 4);
    form.attach_handle(handle);
    form.read_string(target.base_code);
    serialize_issue_list(target.issues, form);
    serialize_layout_list(target.layouts, form);
    serialize_package_list(target.packages, form);
    serialize_recipient_list(target.recipients, form);
    target.name_format.serialize(form);

    written_module.copy_to_handle(handle);
    module_data_stream module(module_data_stream::reading, 4);
    module.attach_handle(handle);
    target.form_view.serialize(module);
    serialize_revision_list(target.revisions, module);
    serialize_link_list(target.links, module);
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
