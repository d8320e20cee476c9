// The export of a large register (2,000 layouts, 40,000 revisions) to the general and the Access
// document, each beside writing the same finished bytes to a file in one call. Bytes per second are
// reported for both; the goal is an export within twice the time of the plain write.
#include "export/export_file.h"
#include "export/exporter_xml_access.h"
#include "platform/io/io_location.h"
#include "register/folioset.h"
#include "tests/support/register_seed.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

folioset& large_register() {
    static folioset* reg = [] {
        folioset* made = folioset::instance();
        test_support::seed_register(*made, {.recipients = 100,
                                            .issues = 50,
                                            .revisions_per_issue = 800,
                                            .releases_per_issue = 4,
                                            .layouts = 2000,
                                            .links_per_layout = 20,
                                            .copies_per_release = 10,
                                            .packages = 20});
        return made;
    }();
    return *reg;
}

const std::string& target() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("export_bench_" + std::to_string(::getpid()) + ".xml")).string();
    return path;
}

template <typename Exporter> void export_document(benchmark::State& state) {
    Exporter exporter(&large_register());
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string document = exporter.build_document();
        if (write_whole_file(IO::Location(target().c_str()), document) != export_write_result::written)
            state.SkipWithError("the export file cannot be written");
        bytes += document.size();
    }
    state.SetBytesProcessed(std::int64_t(bytes));
}

// The same finished bytes written to a file in one call.
template <typename Exporter> void write_finished_bytes(benchmark::State& state) {
    const std::string document = Exporter(&large_register()).build_document();
    for (auto _ : state) {
        std::FILE* file = std::fopen(target().c_str(), "wb");
        if (file == nullptr || std::fwrite(document.data(), 1, document.size(), file) != document.size())
            state.SkipWithError("the file cannot be written");
        if (file) std::fclose(file);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * document.size()));
}

BENCHMARK(export_document<exporter_xml>)->Name("general_export")->Unit(benchmark::kMillisecond);
BENCHMARK(write_finished_bytes<exporter_xml>)->Name("general_write_only")->Unit(benchmark::kMillisecond);
BENCHMARK(export_document<exporter_xml_access>)->Name("access_export")->Unit(benchmark::kMillisecond);
BENCHMARK(write_finished_bytes<exporter_xml_access>)->Name("access_write_only")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(target().c_str());
    return 0;
}
