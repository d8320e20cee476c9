/*
 * Renames the layouts of the host's layout book so that their names carry the current revision
 * code. The menu command leads to annotate_all, which lets the user choose a format and then walks
 * the book recursively; a layout met on the way gets its new name composed from the register and
 * written to the host's database. The walk shares two formats, the one in force before the dialog,
 * needed to strip the old annotation, and the one chosen in it. Its running counts and the
 * unreadable-level flag decide whether a closing alert appears.
 */
#include "dialogs/annotate_layout_name.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/acapi/records/navigator_records.h"
#include "platform/acapi/request_selectors.h"
#include "platform/gsroot/gs_memory.h"

#include "host_calls/host_calls.h"

#include "framework/resource_strings.h"
#include "framework/text.h"

#include "addon/archi_application.h"

#include "dialog_base/notify.h"

#include "database/elements/layout_book.h"

#include "register/records/folioset.h"
#include "register/records/register_texts.h"

#include "dialogs/dialog_texts.h"
#include "dialogs/revision_format_dlg.h"

using namespace Archi_frame;

namespace {
constexpr UInt16 annotate_menu = 32401;
constexpr Int16 annotate_item = 10;
constexpr std::size_t longest_name = 511;
} // namespace

// format_applied is copied from format_to_apply, so format_to_apply must stay declared first in
// the class: members are initialised in declaration order.
annotate_layout_name::annotate_layout_name()
    : format_to_apply(folioset::instance()->name_format()), format_applied(format_to_apply) {}

bool annotate_layout_name::on_menu_command(Archi_frame::menu_event& event) {
    if (event.menu_id() != annotate_menu + language_offset || event.item_index() != annotate_item)
        return false;
    annotate_all();
    return true;
}

void annotate_layout_name::annotate_all() {
    folioset& reg = *folioset::instance();
    // Copied before the dialog opens, because the register's format is read again afterwards as
    // the new choice, while the old one is still needed to strip the present names.
    const layout_name_format before = reg.name_format();
    const std::string heading = dialog_string(dialog_text::annotate_heading);
    API_NavigatorSet set;
    std::memset(&set, 0, sizeof set);
    set.map_id = API_LayoutBookMap;
    Int32 set_index = 1;
    if (host_environment_request(api_environment::navigator_set, &set, &set_index, nullptr) != NoError)
        return;
    {
        revision_format_dlg dialog;
        if (!dialog.run_modal()) return;
    }
    format_to_apply = reg.name_format();
    format_applied = before;
    Int32 met = 0;
    Int32 updated = 0;
    level_unreadable = false;
    if (annotate_items(set.root_item, met, updated)) return;
    std::string text;
    // With 12 layouts met and 10 renamed, the text receives 2 and 12. When the only trouble was an
    // unreadable level the counts agree and this part stays out.
    if (met != updated)
        text = format_text(dialog_string(dialog_text::annotate_failures),
                           {std::to_string(met - updated), std::to_string(met)});
    if (level_unreadable) {
        if (!text.empty()) text += "\r\n\r\n";
        text += dialog_string(dialog_text::annotate_unreadable);
    }
    Archi_frame::Archi_notify notify(Archi_frame::Archi_notify::information_kind, heading);
    notify.ask(Archi_frame::Archi_notify::information_kind, heading, text, dialog_string(dialog_text::ok), "",
               "");
}

bool annotate_layout_name::annotate_items(const API_Guid& item, Int32& met, Int32& updated) {
    API_NavigatorItem wanted;
    std::memset(&wanted, 0, sizeof wanted);
    wanted.guid = item;
    wanted.map_id = API_LayoutBookMap;
    GSHandle children = nullptr;
    if (host_environment_request(api_environment::navigator_children, &wanted, &children, nullptr) !=
            NoError ||
        children == nullptr) {
        level_unreadable = true;
        return false;
    }
    // The byte size of the handle gives the number of items. They are copied out so that the
    // handle can be freed before the recursion below.
    const std::size_t count = std::size_t(BMGetHandleSize(children)) / sizeof(API_NavigatorItem);
    std::vector<API_NavigatorItem> records(count);
    if (count > 0) std::memcpy(records.data(), *children, count * sizeof(API_NavigatorItem));
    BMKillHandle(&children);
    bool complete = true;
    for (const API_NavigatorItem& child : records) {
        if (child.item_type == API_LayoutItem) {
            ++met;
            if (annotate_layout(database_unid(child.database))) ++updated;
        } else if (child.item_type != API_MasterFolderItem) {
            // An unreadable level below is a failure of this one too.
            complete = annotate_items(child.guid, met, updated) && complete;
        }
    }
    // The counts run through the whole walk, so a layout that failed in an earlier folder makes
    // this level report false too.
    return complete && met == updated;
}

std::string annotate_layout_name::annotated_name(layout_record& layout) const {
    std::string name = format_to_apply.compose(format_applied.strip(layout.title()), layout.current_code());
    if (name.size() > longest_name) name.resize(longest_name);
    return name;
}

bool annotate_layout_name::annotate_layout(const API_DatabaseUnId& database) {
    layout_record* layout = folioset::instance()->find_layout_by_database(database);
    if (layout == nullptr) return false;
    API_DatabaseInfo info;
    std::memset(&info, 0, sizeof info);
    set_database_unid(info, database);
    // The present record is read first, so that modify_database gets it back with just the name
    // changed.
    if (host_database_request(api_database::get_database_info, &info, nullptr, nullptr) != NoError)
        return false;
    const wide_string wide = ansi_to_unicode(annotated_name(*layout));
    // Clearing the whole array removes the tail of a longer old name, and copying at most one
    // character less than its size leaves a terminating zero.
    std::fill(std::begin(info.name), std::end(info.name), u'\0');
    std::copy_n(wide.data(), std::min(wide.size(), std::size(info.name) - 1), info.name);
    return host_database_request(api_database::modify_database, &info, nullptr, nullptr) == NoError;
}
