// The dialog operations that show the project's font table and typed values. They live here, beside
// the caches they read, so that the dialog framework stays below the database model.
#include "database/archi_environment.h"
#include "database/archi_spec_cache.h"
#include "database/value_node.h"
#include "framework/text.h"
#include "dialog_base/archi_dialog.h"
#include "platform/dg/dg_tree_view.h"
#include "platform/dg/dg_types.h"

#include <set>

namespace Archi_frame {
namespace {

} // namespace

void Archi_dialog::fill_font_popup(Int16 item, const std::string& selected, bool with_scripts) {
    // Without a cache no family is inserted, but the selection below is still attempted on the
    // entries the popup already has.
    if (Archi_spec_cache* cache = Archi_environment::current_spec_cache()) {
        std::string family;
        for (bool more = cache->first_font_family(family, with_scripts); more;
             more = cache->next_font_family(family, with_scripts))
            popup_insert(item, string_trim(family, false), -1, 0);
    }
    popup_select_text(item, selected, 1);
}

void Archi_dialog::fill_script_popup(Int16 item, const std::string& family) {
    // Read before the entries are deleted, since the choice has to be found again by its text in
    // the new list.
    const std::string remembered = popup_text(item, -1);
    popup_delete(item, 0);
    if (Archi_spec_cache* cache = Archi_environment::current_spec_cache()) {
        // Declared outside the loop so that it outlives it, which keeps the walk valid even if
        // font_scripts returns a reference to this set.
        std::set<std::string> scripts;
        for (const std::string& script : cache->font_scripts(scripts, family)) popup_insert(item, script, -1, 0);
    }
    popup_select_text(item, remembered, 1);
}

void Archi_dialog::fill_value_tree(Int16 item, const value_list* list, bool name_prefix, Int32 parent,
                                   Int16 group_icon, Int16 value_icon) {
    // Only the outermost call clears the tree; nested calls pass a group's entry as parent and
    // must keep what is already there. Clearing comes before the count test, so an empty list
    // leaves an empty tree.
    if (parent == DG_TVI_ROOT) DGTreeViewDeleteItem(Int16(dialog_id()), item, DG_TVI_ROOT);
    if (value_list_count(list) == 0) return;
    for (const Archi_value_node* node : *list) {
        if (node == nullptr) continue;
        const std::string label = name_prefix ? node->name() + " - " : std::string();
        std::string text;
        double number = 0.0;
        const value_list* elements = nullptr;
        // The first reading that succeeds decides the line, and a node that gives no text, number
        // or vector gets none. With the prefix on, a node named Finish holding Oak shows as
        // "Finish - Oak", otherwise as "Oak".
        if (node->type() == value_type::string && node->get_text(text)) {
            tree_insert(item, parent, label + text, value_icon, DG_TVI_BOTTOM);
        } else if (node->get_number(number)) {
            tree_insert(item, parent, label + double_to_string(number), value_icon, DG_TVI_BOTTOM);
        } else if (node->get_vector(elements)) {
            // A group is labelled with its name whether or not the prefix is on, and its new entry
            // becomes the parent of its elements.
            const Int32 entry = tree_insert(item, parent, node->name(), group_icon, DG_TVI_BOTTOM);
            fill_value_tree(item, elements, name_prefix, entry, group_icon, value_icon);
        }
    }
}

} // namespace Archi_frame
