// The Access-table export: the register as 15 flat tables in the XML form a desktop database imports,
// with the schema of the tables (the add-on's resource "XSDR" 1) embedded before the rows. Every row
// carries the identifiers of the records it refers to; texts are cut to their column's length and
// dates carry their time of day, so that the rows validate against that schema.
#pragma once

#include <vector>

#include "export/exporter_xml.h"

class exporter_xml_access : public exporter_xml {
public:
    explicit exporter_xml_access(folioset* source = nullptr) : exporter_xml(source) {}

protected:
    void compose(std::string& text, export_xml::document_sink* sink) override;

private:
    // The rows of one table of whole records, each record's field block one level deeper.
    void issue_rows(lines& out, UInt32 level) const;
    void layout_rows(lines& out, UInt32 level) const;
    void package_rows(lines& out, UInt32 level) const;
    void recipient_rows(lines& out, UInt32 level) const;
    // The flattened lists.
    void layout_release_rows(lines& out, UInt32 level) const;
    void layout_revision_rows(lines& out, UInt32 level) const;
    void package_layout_rows(lines& out, UInt32 level) const;
    void release_rows(lines& out, UInt32 level) const;
    void release_copies_rows(lines& out, UInt32 level) const;
    // One key row per format or reason key of every release: IssueID, ReleaseID and the one-character
    // key.
    void release_key_rows(lines& out, const char* row_name, const char* key_name,
                          const std::vector<UInt8>& (release_record::*keys)() const, UInt32 level) const;
    void revision_rows(lines& out, UInt32 level) const;
};
