// The export of a large register (2,000 layouts, 40,000 revisions) to the general and the Access
// document, each beside writing the same finished bytes to a file in one call. Bytes per second are
// reported for both, and the export's time over the plain write's beside the goal of twice.
#include "export/export_file.h"
#include "export/exporter_xml_access.h"
#include "export/xml_lines.h"
#include "platform/io/io_location.h"
#include "register/folioset.h"
#include "tests/support/register_seed.h"

#include <benchmark/benchmark.h>

#include <chrono>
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
        (std::filesystem::temp_directory_path() / ("export_bench_" + std::to_string(::getpid()) + ".xml"))
            .string();
    return path;
}

// Counts the bytes on their way to the file.
class counting_sink final : public export_xml::document_sink {
public:
    explicit counting_sink(export_xml::document_sink& file) : file_(file) {}
    void take(std::string_view bytes) override {
        count += bytes.size();
        file_.take(bytes);
    }
    std::size_t count = 0;

private:
    export_xml::document_sink& file_;
};

constexpr double write_ratio_goal = 2;

// Seconds per plain write of each document, from its write-only run, which goes first.
template <typename Exporter> double& write_seconds() {
    static double seconds = 0;
    return seconds;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The export as the export task writes it: built into the new file beside the target while it is made.
template <typename Exporter> void export_document(benchmark::State& state) {
    Exporter exporter(&large_register());
    std::size_t bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto result =
            write_whole_file(IO::Location(target().c_str()), [&](export_xml::document_sink& file) {
                counting_sink counted(file);
                exporter.write_document(counted);
                bytes += counted.count;
            });
        if (result != export_write_result::written) state.SkipWithError("the export file cannot be written");
    }
    const double seconds = seconds_since(start);
    state.SetBytesProcessed(std::int64_t(bytes));
    if (state.iterations() > 0 && write_seconds<Exporter>() > 0) {
        const double ratio = seconds / double(state.iterations()) / write_seconds<Exporter>();
        state.counters["x_write_goal_2"] = ratio;
        state.counters["of_goal_2x"] = ratio / write_ratio_goal;
    }
}

// The same finished bytes written to a file in one call.
template <typename Exporter> void write_finished_bytes(benchmark::State& state) {
    const std::string document = Exporter(&large_register()).build_document();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::FILE* file = std::fopen(target().c_str(), "wb");
        if (file == nullptr || std::fwrite(document.data(), 1, document.size(), file) != document.size())
            state.SkipWithError("the file cannot be written");
        if (file) std::fclose(file);
    }
    if (state.iterations() > 0) write_seconds<Exporter>() = seconds_since(start) / double(state.iterations());
    state.SetBytesProcessed(std::int64_t(state.iterations() * document.size()));
}

BENCHMARK(write_finished_bytes<exporter_xml>)->Name("general_write_only")->Unit(benchmark::kMillisecond);
BENCHMARK(export_document<exporter_xml>)->Name("general_export")->Unit(benchmark::kMillisecond);
BENCHMARK(write_finished_bytes<exporter_xml_access>)
    ->Name("access_write_only")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(export_document<exporter_xml_access>)->Name("access_export")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(target().c_str());
    return 0;
}
