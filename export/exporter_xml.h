// The general-schema export: the whole register as one nested XML document (issues with their
// revisions and releases, layouts with their revision links and release entries, the lookup lists),
// and the line builders that every XML export assembles its document from. Identifiers are positions
// in the register's lists plus one; deleted records are written too, flagged.
#pragma once

#include <string>

#include "platform/gsroot/gs_types.h"
#include "platform/gsroot/ti.h"

#include "export/exporter_base.h"
#include "export/xml_lines.h"

class folioset;
class issue_record;
class layout_record;
class layout_release;
class layout_revision;
class package_record;
class recipient_record;
class release_record;
class revision_record;

// The text fitted to `width`: a shorter one gets the fill in front, a longer one is cut to its first
// characters. No failure.
std::string pad_left(const std::string& text, UInt32 width, char fill);

class exporter_xml : public exporter_base {
public:
    // The register exported; null: the module's own.
    explicit exporter_xml(folioset* source = nullptr) : source_(source) {}

    std::string build_document() override;
    void write_document(export_xml::document_sink& sink) override;

    // --- Line builders: each answers its line as a new text (indented three blanks a level, ended by
    // CR LF). No failure but running out of memory. ---

    static std::string element(const std::string& name, const std::string& value, UInt32 level);
    static std::string open_tag(const std::string& name, UInt32 level);
    static std::string close_tag(const std::string& name, UInt32 level);
    static std::string int_element(const std::string& name, Int32 value, UInt32 level);
    static std::string bool_element(const std::string& name, UInt8 flag, UInt32 level);
    static std::string char_element(const std::string& name, UInt8 key, UInt32 level);
    static std::string text_element(const std::string& name, const char* text, UInt32 level);
    static std::string date_element(const std::string& name, const GSTimeRecord& record, UInt32 level);
    // "&" always; the quotes, "<" and ">" with `markup`; the code page's characters from 128 up as
    // references of their Unicode code points.
    static std::string escape(const std::string& text, bool markup);
    static GSTimeRecord time_record(UInt32 stored);
    static std::string date_text(const GSTimeRecord& record);
    static std::string date_time_text(const GSTimeRecord& record);
    // The current time as date_time_text (UTC).
    static std::string now_text();
    // The add-on's own resource of that type and id, byte for byte; empty when there is none. The
    // four-character code is not used.
    static std::string load_text_resource(const std::string& type, UInt32 type_code, Int16 id);

protected:
    using lines = export_xml::xml_lines;
    using style = export_xml::value_style;

    // The document appended to `text`, which is handed on to `sink` in chunks where there is one.
    virtual void compose(std::string& text, export_xml::document_sink* sink);

    folioset& source() const;

    using column = export_xml::column;
    using row = export_xml::row_tags;

    // --- The columns of the field blocks at their level, made once for a block of rows. ---
    struct issue_columns {
        explicit issue_columns(UInt32 level);
        column issue_id, code, description, creator, date, deleted;
    };
    struct revision_columns {
        explicit revision_columns(UInt32 level);
        column issue_id, revision_id, description, notes, drawn, approved, date, guid, locked, deleted;
    };
    struct release_columns {
        explicit release_columns(UInt32 level);
        column issue_id, release_id, date, deleted;
    };
    struct layout_columns {
        explicit layout_columns(UInt32 level);
        column layout_id, guid, layout_type_id, reference, title, base_code, deleted;
    };
    struct layout_revision_columns {
        explicit layout_revision_columns(UInt32 level);
        column layout_id, issue_id, revision_id, release_id, revision_code, deleted;
    };
    struct layout_release_columns {
        explicit layout_release_columns(UInt32 level);
        column layout_id, issue_id, release_id, release_code, deleted;
    };
    // A package's or recipient's: its identifier, name and flag.
    struct named_columns {
        named_columns(const char* id_name, UInt32 level);
        column id, name, deleted;
    };

    // --- Block writers of the general document, each from its outermost line at `level`. ---
    void issues(lines& out, UInt32 level) const;
    void revisions(lines& out, const issue_record& issue, Int32 issue_id, const row& revision_row,
                   const revision_columns& columns, UInt32 level) const;
    void releases(lines& out, const issue_record& issue, Int32 issue_id, const row& release_row,
                  const release_columns& columns, UInt32 level) const;
    void release_reasons(lines& out, const release_record& release, UInt32 level) const;
    void release_formats(lines& out, const release_record& release, UInt32 level) const;
    void release_copies(lines& out, const release_record& release, UInt32 level) const;
    void layouts(lines& out, UInt32 level) const;
    void layout_revisions(lines& out, const layout_record& layout, const row& link_row,
                          const layout_revision_columns& columns, UInt32 level) const;
    void layout_releases(lines& out, layout_record& layout, const row& entry_row,
                         const layout_release_columns& columns, UInt32 level) const;
    void lookups(lines& out, UInt32 level) const;
    void packages(lines& out, UInt32 level) const;
    void package_layouts(lines& out, const package_record& package, UInt32 level) const;
    void recipients(lines& out, UInt32 level) const;

    // --- Field blocks: the fields of one record, each on its own line at the columns' level. The
    // Access tables write them in the column style. ---
    void issue_fields(lines& out, const issue_columns& c, const issue_record& issue, Int32 issue_id,
                      style how) const;
    void revision_fields(lines& out, const revision_columns& c, const revision_record& revision,
                         Int32 issue_id, Int32 revision_id, style how) const;
    void release_fields(lines& out, const release_columns& c, const release_record& release, Int32 issue_id,
                        Int32 release_id, style how) const;
    void layout_fields(lines& out, const layout_columns& c, const layout_record& layout, Int32 layout_id,
                       style how) const;
    void layout_revision_fields(lines& out, const layout_revision_columns& c, const layout_revision& link,
                                style how) const;
    void layout_release_fields(lines& out, const layout_release_columns& c, const layout_release& entry,
                               style how) const;
    void package_fields(lines& out, const named_columns& c, const package_record& package, Int32 package_id,
                        style how) const;
    void recipient_fields(lines& out, const named_columns& c, const recipient_record& recipient,
                          Int32 recipient_id, style how) const;

    // --- Lookup rows: each row an element at `level`, its fields one deeper. ---
    void format_rows(lines& out, UInt32 level, style how) const;
    void reason_rows(lines& out, UInt32 level, style how) const;
    void layout_type_rows(lines& out, UInt32 level, style how) const;

private:
    void form_part_rows(lines& out, const char* array_name, const char* row_name, const char* key_name,
                        UInt32 level, style how) const;

    folioset* source_;
};
