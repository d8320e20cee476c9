// The Excel workbook of a large register (2,000 layouts in the layout book, 40,000 revisions, 200
// transmittals) beside writing the same finished bytes to a file in one call. The workbook reads the
// layout book and asks the GDL data service, so a stand-in host with the module's texts and a layout
// book of those layouts is bound. Bytes per second are reported for both, and the export's time over
// the plain write made beside it in the same loop, beside the goal of twice.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "platform/gsroot/rs.h"
#include "platform/io/io_location.h"

#include "host_calls/host_calls.h"

#include "register/records/folioset.h"

#include "export/export_file.h"
#include "export/exporter_xml_excel.h"
#include "export/xml_lines.h"

#include "host/host_state.h"
#include "host/operations/function_table.h"
#include "host/project/layout_book.h"

#include "bench/export_timing.h"
#include "tests/support/register_seed.h"

extern "C" const unsigned char VelmoranResources_data[];
extern "C" const std::size_t VelmoranResources_size;

namespace {

constexpr int layout_count = 2000;

// The stand-in host bound to the module's wrappers, with the module's texts and template.
bool bind_host() {
    host::state().reset();
    const GSResModule resources = RSRegisterModule(reinterpret_cast<const char*>(VelmoranResources_data),
                                                   VelmoranResources_size, nullptr);
    host::state().addon_resource_module = resources;
    auto table = host::function_table();
    return resources != InvalidResModule && host_binding::bind(table.data(), Int32(table.size()));
}

folioset& large_register() {
    static folioset* reg = [] {
        if (!bind_host()) std::fprintf(stderr, "the stand-in host cannot be bound\n");
        test_support::register_seed seed{.recipients = 100,
                                         .issues = 50,
                                         .revisions_per_issue = 800,
                                         .releases_per_issue = 4,
                                         .layouts = layout_count,
                                         .links_per_layout = 20,
                                         .copies_per_release = 10,
                                         .packages = 20,
                                         .sent_issues = 10};
        for (int l = 0; l < layout_count; ++l) {
            char number[16];
            std::snprintf(number, sizeof number, "A-%04d", (l * 7919) % layout_count);
            seed.layout_guids.push_back(
                host::add_layout(host::state().project, "Sheet " + std::to_string(l), number, 841, 594)
                    .ToString());
        }
        folioset* made = folioset::instance();
        test_support::seed_register(*made, seed);
        return made;
    }();
    return *reg;
}

const std::string& target() {
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("export_workbook_bench_" + std::to_string(::getpid()) + ".xml"))
                                        .string();
    return path;
}

// The workbook as the export task writes it: built into the new file beside the target while it is made.
void workbook_export(benchmark::State& state) {
    exporter_xml_excel exporter(&large_register());
    export_timing::time_export(state, exporter, target());
}

// The same finished bytes written to a file in one call.
void workbook_write_only(benchmark::State& state) {
    export_timing::time_plain_write(state, exporter_xml_excel(&large_register()).build_document(), target());
}

// The same finished bytes put in place as the export puts them.
void workbook_replace_only(benchmark::State& state) {
    export_timing::time_replacement(state, exporter_xml_excel(&large_register()).build_document(), target());
}

// The export's own work alone: the workbook handed to a sink that keeps nothing, no file written.
void workbook_compose_only(benchmark::State& state) {
    struct discarding_sink final : export_xml::document_sink {
        void take(std::string_view bytes) override { count += bytes.size(); }
        std::size_t count = 0;
    };
    exporter_xml_excel exporter(&large_register());
    std::size_t bytes = 0;
    for (auto _ : state) {
        discarding_sink sink;
        exporter.write_document(sink);
        bytes += sink.count;
    }
    state.SetBytesProcessed(std::int64_t(bytes));
}

BENCHMARK(workbook_compose_only)->Name("workbook_compose_only")->Unit(benchmark::kMillisecond);
BENCHMARK(workbook_write_only)->Name("workbook_write_only")->Unit(benchmark::kMillisecond);
BENCHMARK(workbook_replace_only)->Name("workbook_replace_only")->Unit(benchmark::kMillisecond);
BENCHMARK(workbook_export)->Name("workbook_export")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // --dump=PATH: the large register's workbook written once to PATH as the export task writes it,
    // to compare its bytes or count its instructions; no benchmark runs.
    constexpr std::string_view dump_flag = "--dump=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.substr(0, dump_flag.size()) != dump_flag) continue;
        exporter_xml_excel exporter(&large_register());
        const std::string path(arg.substr(dump_flag.size()));
        const auto result =
            write_whole_file(IO::Location(path.c_str()),
                             [&](export_xml::document_sink& file) { exporter.write_document(file); });
        if (result == export_write_result::written) return 0;
        std::fprintf(stderr, "%s cannot be written\n", path.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(target().c_str());
    return 0;
}
