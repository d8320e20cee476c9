// What the export benchmarks share: an export timed as the export task writes it (built into the new
// file beside the target), with the plain write of the same finished bytes beside it in the same loop,
// the plain write alone, and the finished bytes put in place as the export puts them (a new file beside
// the target renamed over it), which is the least an export can cost. The export's user and system
// times show how much of it is the export's own work and how much the kernel's work on the file.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "platform/io/io_location.h"

#include "export/export_file.h"
#include "export/xml_lines.h"

namespace export_timing {

constexpr double write_ratio_goal = 2;

// Counts the bytes on their way to the file.
class counting_sink final : public export_xml::document_sink {
public:
    explicit counting_sink(export_xml::document_sink& file) : file_(file) {}
    void take(std::string_view bytes) override {
        count += bytes.size();
        file_.take(bytes);
    }
    void take_all(std::string& text) override {
        count += text.size();
        file_.take_all(text);
    }
    std::size_t count = 0;

private:
    export_xml::document_sink& file_;
};

// User and system seconds of this process so far.
struct cpu_seconds {
    double user = 0, system = 0;
    static cpu_seconds now() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
        return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
    }
};

inline double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The finished bytes written to the file in one call; false when the file cannot be written.
inline bool write_once(const std::string& path, const std::string& document) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written =
        file != nullptr && std::fwrite(document.data(), 1, document.size(), file) == document.size();
    if (file) std::fclose(file);
    return written;
}

// The export into `path`, timed with its ratio to the plain write of the same bytes (the write is made
// beside it in the same loop, so both meet the same load of the machine).
template <typename Exporter>
void time_export(benchmark::State& state, Exporter& exporter, const std::string& path) {
    const std::string finished = exporter.build_document();
    std::size_t bytes = 0;
    double exporting = 0, writing = 0, user = 0, system = 0;
    for (auto _ : state) {
        const cpu_seconds before = cpu_seconds::now();
        auto start = std::chrono::steady_clock::now();
        const auto result =
            write_whole_file(IO::Location(path.c_str()), [&](export_xml::document_sink& file) {
                counting_sink counted(file);
                exporter.write_document(counted);
                bytes += counted.count;
            });
        exporting += seconds_since(start);
        const cpu_seconds after = cpu_seconds::now();
        user += after.user - before.user;
        system += after.system - before.system;
        if (result != export_write_result::written) state.SkipWithError("the export file cannot be written");
        state.PauseTiming();
        start = std::chrono::steady_clock::now();
        const bool written = write_once(path, finished);
        writing += seconds_since(start);
        state.ResumeTiming();
        if (!written) state.SkipWithError("the file cannot be written");
    }
    state.SetBytesProcessed(std::int64_t(bytes));
    if (state.iterations() > 0 && writing > 0) {
        const double ratio = exporting / writing;
        const double per_iteration_ms = 1e3 / double(state.iterations());
        state.counters["write_ms"] = writing * per_iteration_ms;
        state.counters["user_ms"] = user * per_iteration_ms;
        state.counters["system_ms"] = system * per_iteration_ms;
        state.counters["x_write_goal_2"] = ratio;
        state.counters["of_goal_2x"] = ratio / write_ratio_goal;
    }
}

// The same finished bytes written to `path` in one call.
inline void time_plain_write(benchmark::State& state, const std::string& document, const std::string& path) {
    for (auto _ : state)
        if (!write_once(path, document)) state.SkipWithError("the file cannot be written");
    state.SetBytesProcessed(std::int64_t(state.iterations() * document.size()));
}

// The same finished bytes put in place as the export puts them (a new file beside the target, renamed
// over it once written), with its ratio to the plain write made beside it in the same loop: the share of
// the export's ratio that is the kernel's work on replacing a file rather than writing over it.
inline void time_replacement(benchmark::State& state, const std::string& document, const std::string& path) {
    double replacing = 0, writing = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (write_whole_file(IO::Location(path.c_str()), document) != export_write_result::written)
            state.SkipWithError("the file cannot be replaced");
        replacing += seconds_since(start);
        state.PauseTiming();
        start = std::chrono::steady_clock::now();
        const bool written = write_once(path, document);
        writing += seconds_since(start);
        state.ResumeTiming();
        if (!written) state.SkipWithError("the file cannot be written");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * document.size()));
    if (state.iterations() > 0 && writing > 0) state.counters["x_write"] = replacing / writing;
}

} // namespace export_timing
