/*
 * Fills popups and a tree in a dialog from the current spec cache and from value lists. With no
 * current cache a popup gets no new entries, but its selection step still runs. The tree is built
 * by recursion, one call for each Vector's elements.
 */
#include "database/selection/dialog_fills.h"

#include <set>

#include "platform/dg/dg_tree_view.h"
#include "platform/dg/dg_types.h"

#include "framework/text.h"

#include "dialog_base/archi_dialog.h"

#include "database/elements/archi_environment.h"
#include "database/library/archi_spec_cache.h"
#include "database/values/value_node.h"

namespace Archi_frame {

void fill_font_popup(Archi_dialog& dialog, Int16 item, const std::string& selected, bool with_scripts) {
    if (Archi_spec_cache* cache = Archi_environment::current_spec_cache()) {
        std::string family;
        for (bool more = cache->first_font_family(family, with_scripts); more;
             more = cache->next_font_family(family, with_scripts))
            dialog.popup_insert(item, string_trim(family, false), -1, 0);
    }
    dialog.popup_select_text(item, selected, 1);
}

void fill_script_popup(Archi_dialog& dialog, Int16 item, const std::string& family) {
    // Read before the entries are deleted, since the selection is restored from this text at the
    // end.
    const std::string remembered = dialog.popup_text(item, -1);
    dialog.popup_delete(item, 0);
    if (Archi_spec_cache* cache = Archi_environment::current_spec_cache()) {
        std::set<std::string> scripts;
        for (const std::string& script : cache->font_scripts(scripts, family))
            dialog.popup_insert(item, script, -1, 0);
    }
    dialog.popup_select_text(item, remembered, 1);
}

void fill_value_tree(Archi_dialog& dialog, Int16 item, const value_list* list, bool name_prefix, Int32 parent,
                     Int16 group_icon, Int16 value_icon) {
    // Only the outermost call passes the root, so nested calls do not wipe the rows already
    // inserted. Emptying comes before the count test, so a null or empty list leaves an empty
    // tree.
    if (parent == DG_TVI_ROOT) DGTreeViewDeleteItem(Int16(dialog.dialog_id()), item, DG_TVI_ROOT);
    if (value_list_count(list) == 0) return;
    for (const Archi_value_node* node : *list) {
        if (node == nullptr) continue;
        // A text "Red" named "Color" shows as "Color - Red" with the prefix and as "Red" without
        // it.
        const std::string label = name_prefix ? node->name() + " - " : std::string();
        std::string text;
        double number = 0.0;
        const value_list* elements = nullptr;
        if (node->type() == value_type::string && node->get_text(text)) {
            dialog.tree_insert(item, parent, label + text, value_icon, DG_TVI_BOTTOM);
        } else if (node->get_number(number)) {
            dialog.tree_insert(item, parent, label + double_to_string(number), value_icon, DG_TVI_BOTTOM);
        } else if (node->get_vector(elements)) {
            // The new row becomes the parent of the recursive call. A Vector's row shows its name
            // whatever name_prefix says, as it has no value text of its own.
            const Int32 entry = dialog.tree_insert(item, parent, node->name(), group_icon, DG_TVI_BOTTOM);
            fill_value_tree(dialog, item, elements, name_prefix, entry, group_icon, value_icon);
        }
    }
}

} // namespace Archi_frame
