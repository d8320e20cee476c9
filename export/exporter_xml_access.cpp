#include "export/exporter_xml_access.h"

#include "register/folioset.h"

namespace {

constexpr const char* declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr const char* root_open =
    "<root xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:od=\"urn:schemas-microsoft-com:officedata\">";
constexpr Int16 schema_resource_id = 1;

} // namespace

void exporter_xml_access::compose(std::string& text, export_xml::document_sink* sink) {
    lines out(text, sink);
    out.line(declaration, 0);
    out.line(root_open, 0);
    out.append(load_text_resource("XSDR", four_char_code("XSDR"), schema_resource_id));
    out.line("<Folioset xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" generated=\"" + now_text() + "\">",
             1);
    format_rows(out, 2, style::columns);
    issue_rows(out, 2);
    layout_rows(out, 2);
    layout_release_rows(out, 2);
    layout_revision_rows(out, 2);
    layout_type_rows(out, 2, style::columns);
    package_rows(out, 2);
    package_layout_rows(out, 2);
    reason_rows(out, 2, style::columns);
    recipient_rows(out, 2);
    release_rows(out, 2);
    release_copies_rows(out, 2);
    release_key_rows(out, "ReleaseFormat", "FormatID", &release_record::format_keys, 2);
    release_key_rows(out, "ReleaseReason", "ReasonID", &release_record::reason_keys, 2);
    revision_rows(out, 2);
    out.close_tag("Folioset", 1);
    out.close_tag("root", 0);
    out.finish();
}

void exporter_xml_access::issue_rows(lines& out, UInt32 level) const {
    Int32 id = 0;
    for (const issue_record& issue : source().issue_list()) {
        out.open_tag("Issue", level);
        issue_fields(out, issue, ++id, level + 1, style::columns);
        out.close_tag("Issue", level);
    }
}

void exporter_xml_access::layout_rows(lines& out, UInt32 level) const {
    Int32 id = 0;
    for (const layout_record& layout : source().layout_list(false)) {
        out.open_tag("Layout", level);
        layout_fields(out, layout, ++id, level + 1, style::columns);
        out.close_tag("Layout", level);
    }
}

void exporter_xml_access::package_rows(lines& out, UInt32 level) const {
    Int32 id = 0;
    for (const package_record& package : source().package_list()) {
        out.open_tag("Package", level);
        package_fields(out, package, ++id, level + 1, style::columns);
        out.close_tag("Package", level);
    }
}

void exporter_xml_access::recipient_rows(lines& out, UInt32 level) const {
    Int32 id = 0;
    for (const recipient_record& recipient : source().recipient_list()) {
        out.open_tag("Recipient", level);
        recipient_fields(out, recipient, ++id, level + 1, style::columns);
        out.close_tag("Recipient", level);
    }
}

void exporter_xml_access::layout_release_rows(lines& out, UInt32 level) const {
    for (layout_record& layout : source().layout_list(false)) {
        for (const layout_release* entry : layout.layout_releases()) {
            out.open_tag("LayoutRelease", level);
            layout_release_fields(out, *entry, level + 1, style::columns);
            out.close_tag("LayoutRelease", level);
        }
    }
}

void exporter_xml_access::layout_revision_rows(lines& out, UInt32 level) const {
    for (const layout_record& layout : source().layout_list(false)) {
        for (const layout_revision& link : layout.link_map()) {
            out.open_tag("LayoutRevision", level);
            layout_revision_fields(out, link, level + 1, style::columns);
            out.close_tag("LayoutRevision", level);
        }
    }
}

void exporter_xml_access::package_layout_rows(lines& out, UInt32 level) const {
    Int32 id = 0;
    for (const package_record& package : source().package_list()) {
        ++id;
        for (Int32 layout_index : package.layout_indexes()) {
            out.open_tag("PackageLayout", level);
            out.int_element("PackageID", id, level + 1);
            out.int_element("LayoutID", layout_index + 1, level + 1);
            out.close_tag("PackageLayout", level);
        }
    }
}

void exporter_xml_access::release_rows(lines& out, UInt32 level) const {
    Int32 issue_id = 0;
    for (const issue_record& issue : source().issue_list()) {
        ++issue_id;
        Int32 release_id = 0;
        for (const release_record& release : issue.releases()) {
            out.open_tag("Release", level);
            release_fields(out, release, issue_id, ++release_id, level + 1, style::columns);
            out.close_tag("Release", level);
        }
    }
}

void exporter_xml_access::release_copies_rows(lines& out, UInt32 level) const {
    Int32 issue_id = 0;
    for (const issue_record& issue : source().issue_list()) {
        ++issue_id;
        Int32 release_id = 0;
        for (const release_record& release : issue.releases()) {
            ++release_id;
            for (const recipient_copies& entry : release.copies()) {
                out.open_tag("ReleaseCopies", level);
                out.int_element("IssueID", issue_id, level + 1);
                out.int_element("ReleaseID", release_id, level + 1);
                out.int_element("RecipientID", entry.recipient_index() + 1, level + 1);
                out.int_element("Copies", Int32(entry.copies()), level + 1);
                out.close_tag("ReleaseCopies", level);
            }
        }
    }
}

void exporter_xml_access::key_row(lines& out, const char* row_name, const char* key_name, Int32 issue_id,
                                  Int32 release_id, UInt8 key, UInt32 level) const {
    out.open_tag(row_name, level);
    out.int_element("IssueID", issue_id, level + 1);
    out.int_element("ReleaseID", release_id, level + 1);
    out.char_element(key_name, key, level + 1);
    out.close_tag(row_name, level);
}

void exporter_xml_access::release_key_rows(lines& out, const char* row_name, const char* key_name,
                                           const std::vector<UInt8>& (release_record::*keys)() const,
                                           UInt32 level) const {
    Int32 issue_id = 0;
    for (const issue_record& issue : source().issue_list()) {
        ++issue_id;
        Int32 release_id = 0;
        for (const release_record& release : issue.releases()) {
            ++release_id;
            for (UInt8 key : (release.*keys)()) key_row(out, row_name, key_name, issue_id, release_id, key, level);
        }
    }
}

void exporter_xml_access::revision_rows(lines& out, UInt32 level) const {
    Int32 issue_id = 0;
    for (const issue_record& issue : source().issue_list()) {
        ++issue_id;
        Int32 revision_id = 0;
        for (const revision_record& revision : issue.revisions()) {
            out.open_tag("Revision", level);
            revision_fields(out, revision, issue_id, ++revision_id, level + 1, style::columns);
            out.close_tag("Revision", level);
        }
    }
}
