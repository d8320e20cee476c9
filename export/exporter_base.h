// The exporters of the register: each builds the whole text of one kind of export file in memory, as
// 8-bit text that the export task then writes as the file's content. They keep no state between calls.
#pragma once

#include <string>

class exporter_base {
public:
    virtual ~exporter_base() = default;
    // The complete file content. Register and out-of-memory exceptions leave it.
    virtual std::string build_document() = 0;
};

// The comma-separated export, not offered by the file dialog: its document is empty.
class exporter_csv : public exporter_base {
public:
    std::string build_document() override { return {}; }
};
