// The export of a large register (2,000 layouts, 40,000 revisions) to the general and the Access
// document, each beside writing the same finished bytes to a file in one call. Bytes per second are
// reported for both, and the export's time over that of the plain write made beside it in the same loop,
// beside the goal of twice.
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

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The finished bytes written to the file in one call; answers the seconds it took, or a negative
// number when the file cannot be written.
double write_once(const std::string& document) {
    const auto start = std::chrono::steady_clock::now();
    std::FILE* file = std::fopen(target().c_str(), "wb");
    const bool written =
        file != nullptr && std::fwrite(document.data(), 1, document.size(), file) == document.size();
    if (file) std::fclose(file);
    return written ? seconds_since(start) : -1;
}

// The export as the export task writes it: built into the new file beside the target while it is made.
template <typename Exporter> void export_document(benchmark::State& state) {
    Exporter exporter(&large_register());
    const std::string finished = exporter.build_document();
    std::size_t bytes = 0;
    double exporting = 0, writing = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto result =
            write_whole_file(IO::Location(target().c_str()), [&](export_xml::document_sink& file) {
                counting_sink counted(file);
                exporter.write_document(counted);
                bytes += counted.count;
            });
        exporting += seconds_since(start);
        if (result != export_write_result::written) state.SkipWithError("the export file cannot be written");
        // Beside it in the same loop, so both meet the same load of the machine.
        state.PauseTiming();
        const double plain = write_once(finished);
        state.ResumeTiming();
        if (plain < 0) state.SkipWithError("the file cannot be written");
        writing += plain;
    }
    state.SetBytesProcessed(std::int64_t(bytes));
    if (state.iterations() > 0 && writing > 0) {
        const double ratio = exporting / writing;
        state.counters["write_ms"] = writing * 1e3 / double(state.iterations());
        state.counters["x_write_goal_2"] = ratio;
        state.counters["of_goal_2x"] = ratio / write_ratio_goal;
    }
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
