// The exporters of the register: each makes the text of one kind of export file, as 8-bit text, either
// whole in memory or in pieces that the export task writes into the file as they come. They keep no
// state between calls.
#pragma once

#include <string>

namespace export_xml {
class document_sink;
}

class exporter_base {
public:
    virtual ~exporter_base() = default;
    // The complete file content. Register and out-of-memory exceptions leave it.
    virtual std::string build_document() = 0;
    // The same bytes handed to `sink` in pieces while they are made, the last one included; by default
    // the whole content at once. The same exceptions leave it, after some pieces were handed on.
    virtual void write_document(export_xml::document_sink& sink);
};

// The comma-separated export, not offered by the file dialog: its document is empty.
class exporter_csv : public exporter_base {
public:
    std::string build_document() override { return {}; }
};
