// The Revisions Per Layout sheet: every layout the layout book still holds, by reference, with the
// revisions it carries under each issue of the register.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "byte_scan/byte_scan.h"

#include "database/elements/layout_book.h"

#include "register/records/folioset.h"
#include "register/records/issue_record.h"
#include "register/records/layout_record.h"
#include "register/records/layout_revision.h"
#include "register/records/revision_record.h"

#include "export/excel_texts.h"
#include "export/exporter_xml_excel.h"

namespace {

// "Issue: A, Tender Set".
std::string heading_of(const std::string& label, const issue_record& issue) {
    std::string heading = label;
    heading.append(": ");
    heading.append(issue.code());
    heading.append(", ");
    heading.append(issue.description());
    return heading;
}

// A layout as the layout book shows it now, as lookup_reference, lookup_title and is_deleted answer.
struct shown_layout {
    std::string reference;
    std::string title;
    std::size_t position = 0;
    bool deleted = false;
};

shown_layout shown_layout_of(const layout_record& layout, std::size_t position) {
    shown_layout shown{layout.stored_reference(), layout.stored_title(), position, layout.deleted()};
    if (layout.type() != layout_record::internal_layout) return shown;
    API_NavigatorItem item;
    shown.deleted = !Archi_frame::Archi_layout_book::item(layout.guid(), item);
    if (!shown.deleted) {
        shown.reference = Archi_frame::Archi_layout_book::id_text(item);
        shown.title = Archi_frame::Archi_layout_book::name(item);
    }
    return shown;
}

// A large register's revisions lie far apart and a layout's rows read them one after the other: they
// are asked for all at once, so that they arrive together, and kept for the rows. The first link that
// names no record and those after it are left to the rows, which raise where they read it.
void prefetch_revisions(const std::vector<const layout_revision*>& links,
                        std::vector<const revision_record*>& revisions) {
    revisions.assign(links.size(), nullptr);
    for (std::size_t i = 0; i < links.size(); ++i) {
        revisions[i] = links[i]->find_revision();
        if (revisions[i] == nullptr) break;
        byte_scan::prefetch_lines(revisions[i], sizeof(revision_record));
    }
    // Their texts lie apart from them: asked for once the records are on their way.
    for (const revision_record* revision : revisions) {
        if (revision == nullptr) break;
        byte_scan::prefetch(revision->description().data());
        byte_scan::prefetch(revision->notes().data());
        byte_scan::prefetch(revision->drawn().data());
        byte_scan::prefetch(revision->approved().data());
    }
}

} // namespace

bool reference_less(std::string_view first, std::string_view second) {
    const std::size_t common = std::min(first.size(), second.size());
    const int order = common == 0 ? 0 : std::memcmp(first.data(), second.data(), common);
    return order != 0 ? order < 0 : first.size() < second.size();
}

bool layout_reference_less::operator()(const layout_record& first, const layout_record& second) const {
    return reference_less(first.lookup_reference(), second.lookup_reference());
}

std::string exporter_xml_excel::revisions_per_layout_sheet(UInt32 level) const {
    std::string text;
    sheet out(text);
    write_revisions_per_layout_sheet(out, level);
    return text;
}

std::string exporter_xml_excel::layout_block(const layout_record& layout, UInt32 level) const {
    std::string text;
    sheet out(text);
    block_scratch scratch;
    write_layout_block(out, layout, level, issue_dividers(level), layout.lookup_reference(),
                       layout.lookup_title(), scratch);
    return text;
}

std::string exporter_xml_excel::revision_row(const layout_revision& link, UInt32 level) const {
    std::string text;
    sheet out(text);
    write_revision_row(out, link, link.revision(), revision_row_forms(level));
    return text;
}

void exporter_xml_excel::write_revisions_per_layout_sheet(sheet& out, UInt32 level) const {
    using namespace excel_texts;
    const auto& layouts = source().layout_list();
    const std::string title = text(revisions_title);
    static constexpr struct {
        double width;
        const char* style;
    } columns[8] = {{60, string_column},  {100, string_column}, {35, string_column}, {185, string_column},
                    {185, string_column}, {55, string_column},  {55, string_column}, {65, date_column}};

    out.begin_worksheet(level, title);
    out.begin_table(level + 1);
    for (const auto& c : columns)
        out.column(level + 2, c.width, c.style);
    out.title_row(level + 2, title, 7);
    out.empty_row(level + 2);
    out.begin_row(level + 2, 26);
    for (Int32 i = 0; i < 8; ++i)
        out.cell(level + 3, text(revisions_first_heading + i), string_type, table_header);
    out.end_row(level + 2);

    // Each layout's item is read from the layout book once, for its reference, its title and whether
    // the book still holds it, not at every comparison or cell.
    std::vector<shown_layout> order;
    order.reserve(layouts.size());
    std::size_t links = 0;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        order.push_back(shown_layout_of(layouts[i], i));
        links += layouts[i].link_map().size();
    }
    std::sort(order.begin(), order.end(), [](const shown_layout& a, const shown_layout& b) {
        return reference_less(a.reference, b.reference);
    });

    // Every layout repeats the issues' divider rows, so they are made once; the text grows once.
    const dividers issues = issue_dividers(level + 2);
    std::size_t block = 0;
    for (const std::string& row : issues.further)
        block += row.size();
    if (out.sink() == nullptr)
        out.text().reserve(out.text().size() + layouts.size() * (block + issues.first.size() + 400) +
                           links * 700);
    block_scratch scratch;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const shown_layout& shown = order[i];
        // The layouts are written by reference, not in the order they lie in: the next one's links are
        // asked for while this one is written.
        if (i + 1 < order.size()) prefetch_layout_links(layouts[order[i + 1].position]);
        if (shown.deleted) continue;
        write_layout_block(out, layouts[shown.position], level + 2, issues, shown.reference, shown.title,
                           scratch);
    }
    out.end_table(level + 1);
    out.end_worksheet(level);
}

exporter_xml_excel::dividers exporter_xml_excel::issue_dividers(UInt32 level) const {
    using namespace excel_texts;
    dividers made;
    const auto& issues = source().issue_list();
    if (issues.empty()) return made;
    const std::string label = text(issue_heading);
    bool first = true;
    for (const issue_record& issue : issues) {
        std::string row;
        sheet out(row);
        // The first issue's heading goes into the layout's own row.
        if (!first) {
            out.begin_row(level, 0);
            out.empty_cells(level + 1, string_column, 2);
        }
        out.cell(level + 1, heading_of(label, issue), string_type, table_divider);
        out.empty_cells(level + 1, table_divider, 5);
        out.end_row(level);
        if (first)
            made.first = std::move(row);
        else
            made.further.push_back(std::move(row));
        made.issue_indexes.push_back(issue.index());
        first = false;
    }
    for (std::size_t position = 0; position < made.issue_indexes.size(); ++position) {
        const Int32 index = made.issue_indexes[position];
        if (index < 0) continue;
        if (made.position_of.size() <= std::size_t(index))
            made.position_of.resize(std::size_t(index) + 1, -1);
        if (made.position_of[std::size_t(index)] < 0) made.position_of[std::size_t(index)] = Int32(position);
    }
    return made;
}

void exporter_xml_excel::write_layout_block(sheet& out, const layout_record& layout, UInt32 level,
                                            const dividers& issues, std::string_view reference,
                                            std::string_view title, block_scratch& scratch) const {
    using namespace excel_texts;
    const auto& links = layout.link_map();
    const std::size_t issue_count = issues.issue_indexes.size();
    // The links grouped under the issue they belong to, each group in the links' order: a link naming
    // no issue raises here, one whose issue has no divider is left out. The lists are kept from one
    // layout to the next.
    std::vector<UInt32>& group_end = scratch.group_end;
    std::vector<Int32>& group_of = scratch.group_of;
    std::vector<const layout_revision*>& grouped = scratch.grouped;
    std::vector<UInt32>& next = scratch.next;
    group_end.assign(issue_count + 1, 0);
    group_of.clear();
    group_of.reserve(links.size());
    for (const layout_revision& link : links) {
        const Int32 index = link.issue().index();
        const auto found = index >= 0 && std::size_t(index) < issues.position_of.size()
                               ? issues.position_of[std::size_t(index)]
                               : -1;
        group_of.push_back(found);
        if (found >= 0) ++group_end[std::size_t(found) + 1];
    }
    for (std::size_t i = 1; i <= issue_count; ++i)
        group_end[i] += group_end[i - 1];
    grouped.assign(group_end[issue_count], nullptr);
    next.assign(group_end.begin(), group_end.end() - 1);
    std::size_t k = 0;
    for (const layout_revision& link : links) {
        const Int32 group = group_of[k++];
        if (group >= 0) grouped[next[std::size_t(group)]++] = &link;
    }

    prefetch_revisions(grouped, scratch.revisions);
    if (!scratch.rows || scratch.rows->level != level) scratch.rows.emplace(level);
    out.begin_row(level, 0);
    out.cell(level + 1, reference, string_type, table_divider);
    out.cell(level + 1, title, string_type, table_divider);
    if (issue_count == 0) out.end_row(level);
    for (std::size_t i = 0; i < issue_count; ++i) {
        out.append(i == 0 ? issues.first : issues.further[i - 1]);
        for (UInt32 g = group_end[i]; g < group_end[i + 1]; ++g)
            write_revision_row(out, *grouped[g],
                               scratch.revisions[g] != nullptr ? *scratch.revisions[g]
                                                               : grouped[g]->revision(),
                               *scratch.rows);
    }
    out.empty_row(level);
}

exporter_xml_excel::revision_row_forms::revision_row_forms(UInt32 row_level)
    : level(row_level), text(row_level + 1, excel_texts::string_type, ""),
      date(row_level + 1, excel_texts::date_type, "") {
    sheet out(start);
    out.begin_row(level, 0);
    out.empty_cells(level + 1, excel_texts::string_column, 2);
}

void exporter_xml_excel::write_revision_row(sheet& out, const layout_revision& link,
                                            const revision_record& revision,
                                            const revision_row_forms& forms) const {
    out.append(forms.start);
    out.cell(forms.text, link.code());
    out.cell(forms.text, revision.description());
    out.cell(forms.text, revision.notes());
    out.cell(forms.text, revision.drawn());
    out.cell(forms.text, revision.approved());
    out.cell(forms.date, out.date_text(revision.date()));
    out.end_row(forms.level);
}
