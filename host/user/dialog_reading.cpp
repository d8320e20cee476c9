/*
 * Turns the current state of an open dialog into plain text lines: a title line, then the visible
 * items in number order. Simple items build one line in the switch and share the tail of the loop,
 * which adds their place on a list and the disabled mark. Lists and trees need several lines, so
 * they push their own and skip that tail. Tree items come from a recursive walk over the item's
 * node map.
 */
#include "host/user/dialog_reading.h"

#include "platform/dg/dg_model.h"
#include "platform/dg/dg_types.h"
#include "platform/dg/dg_user.h"
#include "platform/gsroot/ti.h"

namespace host {
namespace {

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Adds one line per descendant of `node`, each parent before its children. `node` itself gets no
// line, so a walk from the root starts with the top-level items. An id missing from the map is
// skipped together with what hangs below it. The recursion relies on the child links forming a
// tree.
void tree_lines(const DG::item_state& item, Int32 node, int depth, std::vector<std::string>& lines) {
    const auto found = item.nodes.find(node);
    if (found == item.nodes.end()) return;
    for (Int32 child : found->second.children) {
        const auto c = item.nodes.find(child);
        if (c == item.nodes.end()) continue;
        // An icon outside the four tested below gives no box at all, so items without a check box
        // show only number and text.
        const Int16 state = c->second.icons[1];
        // The check-box icons of the register's trees: checked ones are 32422 and 32423.
        const char* box = state == 32422 || state == 32423   ? "[x] "
                          : state == 32424 || state == 32425 ? "[ ] "
                                                             : "";
        // Depth 0 is indented by six spaces, in line with list rows, and each level adds two: an
        // item at depth 2 starts after ten.
        lines.push_back(std::string(std::size_t(6 + 2 * depth), ' ') + std::to_string(child) + " " + box +
                        c->second.text + (c->second.selected ? "  (selected)" : ""));
        tree_lines(item, child, depth + 1, lines);
    }
}

} // namespace

std::vector<std::string> read_dialog_items(Int16 dialog_id) {
    std::vector<std::string> lines;
    const DG::dialog_state* dialog = DG::find_dialog(dialog_id);
    if (dialog == nullptr) return lines;
    lines.push_back("dialog " + std::to_string(dialog->resource_id) + " " + quoted(dialog->title));
    // Item numbers start at 1 and the first number without an item ends the loop. A hidden item is
    // passed over but still uses up its number, so the printed numbers are the dialog's own.
    for (Int16 n = 1;; ++n) {
        const DG::item_state* item = dialog->item(n);
        if (item == nullptr) break;
        if (!item->visible) continue;
        std::string line = "  " + std::to_string(n) + " ";
        // Worked out before the switch because the list and tree cases append it to their own
        // first line.
        const std::string off = item->enabled ? "" : " (disabled)";
        switch (item->type) {
        case DG_ITM_BUTTON:
            line += "button " + quoted(item->text);
            break;
        case DG_ITM_CHECKBOX:
        case DG_ITM_RADIOBUTTON:
            line += std::string(item->long_value != 0 ? "[x] " : "[ ] ") + quoted(item->text);
            break;
        case DG_ITM_EDITTEXT:
            line += "edit " + quoted(item->text);
            break;
        case DG_ITM_STATICTEXT:
            line += quoted(item->text);
            break;
        case DG_ITM_POPUP: {
            // The choice counts from 1: with three entries, 2 reads entries[1]. A choice of 0 or
            // one past the end gives an empty text instead of an access outside the vector.
            const Int32 chosen = item->long_value;
            const std::string entry = chosen >= 1 && std::size_t(chosen) <= item->entries.size()
                                          ? item->entries[std::size_t(chosen - 1)].text
                                          : std::string();
            line += "pop-up " + std::to_string(chosen) + " " + quoted(entry);
            break;
        }
        case DG_ITM_INTEDIT:
            line += "value " + std::to_string(item->long_value);
            break;
        case DG_ITM_DATE: {
            // A date item holds a host time; the user reads the day it shows.
            char day[32] = {};
            TIGetTimeString(GSTime(item->long_value), day, 0);
            line += std::string("date ") + day;
            break;
        }
        case DG_ITM_LISTBOX: {
            line += "list of " + std::to_string(item->rows.size()) + " rows";
            // The columns' edges, where there are columns to tell apart.
            if (item->tab_fields.size() > 1) {
                line += ", fields";
                for (const DGListTabData& field : item->tab_fields)
                    line += " " + std::to_string(field.begin) + "-" + std::to_string(field.end);
            }
            // The heading goes out before its rows, and the disabled mark belongs to the list as a
            // whole.
            lines.push_back(line + off);
            for (std::size_t r = 0; r < item->rows.size(); ++r) {
                const DG::list_row& shown = item->rows[r];
                std::string row = "      " + std::to_string(r + 1);
                for (const DG::list_cell& cell : shown.cells)
                    row += " | " + cell.text;
                row += shown.selected ? "  (selected)" : "";
                // The help a user reads with the pointer on the row, where rows have their own.
                std::string help;
                // The row goes out counted from 1, the same number as printed on its line. Help
                // that is refused or empty adds nothing.
                if (item->help_style == 1 && DGUserHelp(dialog_id, n, help, Int16(r + 1)) && !help.empty())
                    row += "  help " + quoted(help);
                lines.push_back(row);
            }
            // Continues the item loop, not the switch; a break here would reach the common push
            // and print the list's heading a second time, after its rows.
            continue;
        }
        case DG_ITM_TREEVIEW:
            lines.push_back(line + "tree" + off);
            tree_lines(*item, DG_TVI_ROOT, 0, lines);
            continue;
        default:
            // Separators, icons, painted items: nothing to read.
            continue;
        }
        if (item->on_list != 0)
            line += "  (on field " + std::to_string(item->on_field) + " of row " +
                    std::to_string(item->on_row) + " of item " + std::to_string(item->on_list) + ")";
        lines.push_back(line + off);
    }
    return lines;
}

} // namespace host
