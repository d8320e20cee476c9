// The export of a large register (2,000 layouts, 40,000 revisions) to the general and the Access
// document, each beside writing the same finished bytes to a file in one call. Bytes per second are
// reported for both, and the export's time over that of the plain write made beside it in the same loop,
// beside the goal of twice; the finished bytes put in place as the export puts them show how much of
// that ratio the file's replacement alone takes.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "platform/gsroot/ti.h"
#include "platform/io/io_location.h"

#include "register/records/folioset.h"

#include "export/export_file.h"
#include "export/exporter_xml_access.h"
#include "export/xml_lines.h"

#include "bench/export_timing.h"
#include "tests/support/register_seed.h"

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

// The export as the export task writes it: built into the new file beside the target while it is made.
template <typename Exporter> void export_document(benchmark::State& state) {
    Exporter exporter(&large_register());
    export_timing::time_export(state, exporter, target());
}

// The same finished bytes written to a file in one call.
template <typename Exporter> void write_finished_bytes(benchmark::State& state) {
    export_timing::time_plain_write(state, Exporter(&large_register()).build_document(), target());
}

// The same finished bytes put in place as the export puts them.
template <typename Exporter> void replace_with_finished_bytes(benchmark::State& state) {
    export_timing::time_replacement(state, Exporter(&large_register()).build_document(), target());
}

BENCHMARK(write_finished_bytes<exporter_xml>)->Name("general_write_only")->Unit(benchmark::kMillisecond);
BENCHMARK(replace_with_finished_bytes<exporter_xml>)
    ->Name("general_replace_only")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(export_document<exporter_xml>)->Name("general_export")->Unit(benchmark::kMillisecond);
BENCHMARK(write_finished_bytes<exporter_xml_access>)
    ->Name("access_write_only")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(replace_with_finished_bytes<exporter_xml_access>)
    ->Name("access_replace_only")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(export_document<exporter_xml_access>)->Name("access_export")->Unit(benchmark::kMillisecond);

// --dump=PATH writes both exports of the large register to PATH.general.xml and PATH.access.xml, at a
// fixed time, so that two builds' documents can be compared byte for byte. They are written as the
// export task writes them.
bool dump_document(exporter_base&& exporter, const std::string& path) {
    return write_whole_file(IO::Location(path.c_str()), [&](export_xml::document_sink& file) {
               exporter.write_document(file);
           }) == export_write_result::written;
}

bool dump_documents(const std::string& path) {
    const GSTime fixed = 1262304000;
    TISetTimeOverride(&fixed);
    const bool written = dump_document(exporter_xml(&large_register()), path + ".general.xml") &&
                         dump_document(exporter_xml_access(&large_register()), path + ".access.xml");
    TISetTimeOverride(nullptr);
    return written;
}

} // namespace

int main(int argc, char** argv) {
    constexpr std::string_view dump_flag = "--dump=";
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).starts_with(dump_flag))
            return dump_documents(std::string(argv[i] + dump_flag.size())) ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(target().c_str());
    return 0;
}
