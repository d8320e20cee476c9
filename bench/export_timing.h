// What the export benchmarks share: an export timed as the export task writes it (built into the new
// file beside the target), with the plain write of the same finished bytes beside it in the same loop,
// and the plain write alone.
#pragma once

#include "export/export_file.h"
#include "export/xml_lines.h"
#include "platform/io/io_location.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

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
template <typename Exporter> void time_export(benchmark::State& state, Exporter& exporter, const std::string& path) {
    const std::string finished = exporter.build_document();
    std::size_t bytes = 0;
    double exporting = 0, writing = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const auto result = write_whole_file(IO::Location(path.c_str()), [&](export_xml::document_sink& file) {
            counting_sink counted(file);
            exporter.write_document(counted);
            bytes += counted.count;
        });
        exporting += seconds_since(start);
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
        state.counters["write_ms"] = writing * 1e3 / double(state.iterations());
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

} // namespace export_timing
