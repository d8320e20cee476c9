/*
 * Owns the open dialogs and turns dialog resources into live state. create() guards against
 * recursion and calls build(), which converts each resource item, registers the dialog under a
 * free id and then creates the pages of its tab controls through create() again. Messages and
 * closing requests climb from a page to its top dialog, whose callback is the one called.
 * destroy() takes a dialog's pages down with it. The value setters at the end apply each item
 * type's own limits and send no message.
 */
#include "platform/dg/dg_manager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/gsroot/rs.h"

namespace DG {

// Items are found by position: number 1 is items[0]. The stored number field is not consulted.
const item_state* dialog_state::item(Int16 number) const {
    if (number < 1 || std::size_t(number) > items.size()) return nullptr;
    return &items[std::size_t(number) - 1];
}

const dialog_state* find_dialog(Int16 dialog_id) {
    return detail::dg().dialog(dialog_id);
}
std::vector<Int16> open_dialogs() {
    return detail::dg().ids();
}
// This is the live log, not a copy: later messages extend it and clear_message_log() empties it.
const std::vector<message_record>& message_log() {
    return detail::dg().log;
}
void clear_message_log() {
    detail::dg().log.clear();
}
void reset() {
    detail::dg().reset();
}

} // namespace DG

namespace DG::detail {
namespace {

// The size of the empty dialog that build() makes for a modal request with resource id 0.
constexpr Int16 empty_dialog_width = 500;
constexpr Int16 empty_dialog_height = 70;

struct kind_word {
    const char* word;
    Int16 type;
};

constexpr kind_word kind_words[] = {
    {"button", DG_ITM_BUTTON},     {"iconbutton", DG_ITM_ICONBUTTON}, {"checkbox", DG_ITM_CHECKBOX},
    {"listbox", DG_ITM_LISTBOX},   {"radio", DG_ITM_RADIOBUTTON},     {"popup", DG_ITM_POPUP},
    {"pushmenu", DG_ITM_PUSHMENU}, {"intedit", DG_ITM_INTEDIT},       {"realedit", DG_ITM_REALEDIT},
    {"date", DG_ITM_DATE},         {"listview", DG_ITM_LISTVIEW},     {"edit", DG_ITM_EDITTEXT},
    {"text", DG_ITM_STATICTEXT},   {"group", DG_ITM_GROUPBOX},        {"separator", DG_ITM_SEPARATOR},
    {"icon", DG_ITM_ICON},         {"user", DG_ITM_USERITEM},         {"tab", DG_ITM_TABCONTROL},
    {"tree", DG_ITM_TREEVIEW},
};

// 0 stands for an unknown word, which makes build_item() refuse the item.
Int16 type_of_word(const std::string& word) {
    for (const kind_word& k : kind_words)
        if (word == k.word) return k.type;
    return 0;
}

// Accepts a whole decimal number within Int32 and leaves `out` alone otherwise. "12a" fails
// because parsing stops at the "a", and a number too long even for long long fails the range test,
// since strtoll then returns its own limit.
bool parse_long(const std::string& text, Int32& out) {
    // An empty text would otherwise pass the end test and count as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    out = Int32(v);
    return true;
}

bool parse_real(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (*end != '\0') return false;
    out = v;
    return true;
}

// Empty parts in the middle are kept, but a separator at the end adds none: "a,,b" gives three
// parts and "a," gives one.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// False for a malformed flag value, so that a broken resource opens no dialog rather than a wrong one.
bool build_item(const RS_dialog_item& source, item_state& item) {
    item.number = source.number;
    item.type = type_of_word(source.kind);
    if (item.type == 0) return false;
    item.left = Int16(source.left);
    item.top = Int16(source.top);
    item.right = Int16(source.right);
    item.bottom = Int16(source.bottom);
    item.visible = !source.has_flag("hidden");
    item.enabled = !source.has_flag("disabled");
    Int32 number = 0;
    // An empty flag value counts as an absent flag and leaves the item's default in place.
    if (auto font = source.flag_value("font"); !font.empty()) {
        if (!parse_long(font, number)) return false;
        item.font = Int16(number);
    }
    if (auto icon = source.flag_value("icon"); !icon.empty()) {
        if (!parse_long(icon, number)) return false;
        item.image_id = Int16(number);
    }
    bool multi = source.has_flag("multi");
    switch (item.type) {
    case DG_ITM_POPUP:
    case DG_ITM_PUSHMENU: {
        if (!source.text.empty())
            for (const std::string& entry : split(source.text, '\n'))
                item.entries.push_back(popup_entry{entry, 0, 0});
        // Entries count from 1, so the first one is selected at the start; 0 is kept for a menu
        // without entries.
        item.long_value = item.entries.empty() ? 0 : 1;
        if (auto selected = source.flag_value("selected"); !selected.empty()) {
            // With three entries, "selected" may be 1 to 3; a 4 fails the item and with it the
            // whole dialog.
            if (!parse_long(selected, number) || number < 1 || std::size_t(number) > item.entries.size())
                return false;
            item.long_value = number;
        }
        return true;
    }
    case DG_ITM_CHECKBOX:
        item.text = source.text;
        item.long_value = source.has_flag("checked") ? 1 : 0;
        return true;
    case DG_ITM_RADIOBUTTON:
        item.text = source.text;
        item.long_value = source.has_flag("checked") ? 1 : 0;
        if (auto group = source.flag_value("group"); !group.empty()) {
            if (!parse_long(group, number)) return false;
            item.radio_group = Int16(number);
        }
        return true;
    case DG_ITM_EDITTEXT:
        item.text = source.text;
        item.read_only = source.has_flag("readonly");
        item.multi_line = source.has_flag("multiline");
        item.subtype = Int16((item.multi_line ? DG_ET_MULTILINE : 0) | (item.read_only ? DG_ET_READONLY : 0));
        if (auto limit = source.flag_value("maxlen"); !limit.empty()) {
            if (!parse_long(limit, item.max_length) || item.max_length < 0) return false;
            // A limit of 0 means no limit. With a limit of 5, "abcdefg" is cut to "abcde", so the
            // text starts out within the limit later enforced by set_text_value().
            if (Int32(item.text.size()) > item.max_length && item.max_length > 0)
                item.text.resize(std::size_t(item.max_length));
        }
        return true;
    case DG_ITM_INTEDIT:
    case DG_ITM_DATE:
        if (auto v = source.flag_value("min"); !v.empty() && !parse_long(v, item.long_min)) return false;
        if (auto v = source.flag_value("max"); !v.empty() && !parse_long(v, item.long_max)) return false;
        if (auto v = source.flag_value("value"); !v.empty() && !parse_long(v, item.long_value)) return false;
        // std::clamp needs a lower bound no greater than the upper one, so the upper is raised
        // when necessary: min 10 with max 5 clamps to 10 and 10, and the value becomes 10.
        item.long_value = std::clamp(item.long_value, item.long_min, std::max(item.long_min, item.long_max));
        return true;
    case DG_ITM_REALEDIT:
        if (auto v = source.flag_value("min"); !v.empty() && !parse_real(v, item.real_min)) return false;
        if (auto v = source.flag_value("max"); !v.empty() && !parse_real(v, item.real_max)) return false;
        if (auto v = source.flag_value("value"); !v.empty() && !parse_real(v, item.real_value)) return false;
        item.real_value = std::clamp(item.real_value, item.real_min, std::max(item.real_min, item.real_max));
        return true;
    case DG_ITM_LISTBOX:
        item.multi_selection = multi;
        item.subtype = multi ? DG_LIST_MULTISELECT : 0;
        if (auto tabs = source.flag_value("tabs"); !tabs.empty()) {
            for (const std::string& field : split(tabs, ',')) {
                // The search starts at the second character so that a leading minus stays with the
                // first number: "-5-20" gives -5 and 20, and "0-100" gives 0 and 100.
                auto dash = field.find('-', 1);
                Int32 begin = 0, end = 0;
                if (dash == std::string::npos || !parse_long(field.substr(0, dash), begin) ||
                    !parse_long(field.substr(dash + 1), end))
                    return false;
                DGListTabData data;
                data.begin = Int16(begin);
                data.end = Int16(end);
                item.tab_fields.push_back(data);
            }
        } else {
            DGListTabData whole;
            // Without a "tabs" flag the list still gets one field, ending at the item's width.
            whole.end = item.width();
            item.tab_fields.push_back(whole);
        }
        return true;
    case DG_ITM_LISTVIEW:
    case DG_ITM_TREEVIEW:
        item.multi_selection = multi;
        item.subtype = multi ? DG_LIST_MULTISELECT : 0;
        // The root node is present from the start, even in an empty tree.
        if (item.type == DG_ITM_TREEVIEW) item.nodes[DG_TVI_ROOT] = tree_node{};
        return true;
    case DG_ITM_TABCONTROL:
        // The page dialogs are made by the manager once the items exist.
        item.long_value = 1;
        return true;
    default:
        item.text = source.text;
        return true;
    }
}

} // namespace

manager& manager::instance() {
    static manager the_manager;
    return the_manager;
}

// place_on_screen() reads the first monitor without a test, so the list must never be empty;
// reset() also puts one back.
manager::manager() {
    monitors.push_back(default_monitor);
}

// The manager keeps ownership. The pointer stays good while other dialogs open, but not once this
// one is destroyed.
dialog_state* manager::dialog(Int16 id) {
    auto it = dialogs_.find(id);
    return it == dialogs_.end() ? nullptr : it->second.get();
}

// Type 0 accepts an item of any type.
item_state* manager::item(Int16 dialog_id, Int16 number, Int16 type) {
    dialog_state* d = dialog(dialog_id);
    if (d == nullptr || number < 1 || std::size_t(number) > d->items.size()) return nullptr;
    item_state& it = d->items[std::size_t(number) - 1];
    if (type != 0 && it.type != type) return nullptr;
    return &it;
}

// In order of opening, so a dialog comes before its own tab pages.
std::vector<Int16> manager::ids() const {
    return order_;
}

// Searches onward from the id given last, so that the id of a dialog just closed is not handed out
// again at once. Ids run from 1 to 32766: after 5 comes 6, and after 32766 the remainder is 0 and
// the search goes on at 1. The answer is 0 when all are taken.
Int16 manager::free_id() const {
    for (Int32 step = 1; step < 32767; ++step) {
        Int16 candidate = Int16((Int32(last_id_) + step - 1) % 32766 + 1);
        if (dialogs_.count(candidate) == 0) return candidate;
    }
    return 0;
}

void manager::place_on_screen(dialog_state& d) {
    const DGRect& screen = monitors.front();
    // Centres the dialog on the first monitor: a width of 500 on a screen from 0 to 1920 gives 0 +
    // 1420 / 2 = 710.
    d.x = Int16(screen.left + (screen.right - screen.left - d.width) / 2);
    d.y = Int16(screen.top + (screen.bottom - screen.top - d.height) / 2);
}

Int16 manager::create(Int16 resource_id, dialog_kind kind, DGDialCallBack callback, DGUserData user_data) {
    // A resource that names itself (or an outer dialog) as a page gets no page there.
    if (std::find(building_.begin(), building_.end(), resource_id) != building_.end()) return 0;
    // The resource stays on this stack while its pages are built, which is what stops a cycle of
    // pages. Popping here, outside build(), covers its early returns too.
    building_.push_back(resource_id);
    Int16 id = build(resource_id, kind, callback, user_data);
    building_.pop_back();
    return id;
}

Int16 manager::build(Int16 resource_id, dialog_kind kind, DGDialCallBack callback, DGUserData user_data) {
    const RS_dialog* resource = RSGetDialog(CurrentResModule, resource_id);
    RS_dialog empty;
    if (resource == nullptr) {
        // Only a modal request with resource id 0 may do without a resource; anything else fails.
        if (resource_id != 0 || kind != dialog_kind::modal) return 0;
        empty.width = empty_dialog_width;
        empty.height = empty_dialog_height;
        resource = &empty;
    }
    auto d = std::make_unique<dialog_state>();
    d->resource_id = resource_id;
    d->kind = kind;
    d->title = resource->title;
    d->width = Int16(resource->width);
    d->height = Int16(resource->height);
    d->callback = callback;
    d->user_data = user_data;
    for (const RS_dialog_item& source : resource->items) {
        item_state it;
        // Nothing is registered yet, so a bad item just releases the half-built dialog and uses up
        // no id.
        if (!build_item(source, it)) return 0;
        d->items.push_back(std::move(it));
    }
    Int16 id = free_id();
    if (id == 0) return 0;
    d->id = id;
    last_id_ = id;
    place_on_screen(*d);
    // The dialog must be registered before its pages are made, because free_id() looks in this map
    // and could otherwise give a page the same id. From here `d` is empty, so the code below looks
    // the dialog up by id.
    dialogs_[id] = std::move(d);
    order_.push_back(id);

    // Tab pages: one dialog per page resource, placed over its tab control.
    for (const RS_dialog_item& source : resource->items) {
        if (type_of_word(source.kind) != DG_ITM_TABCONTROL) continue;
        std::string pages = source.flag_value("pages");
        if (pages.empty()) continue;
        std::vector<Int16> page_ids;
        for (const std::string& word : split(pages, ',')) {
            Int32 page_resource = 0;
            Int16 page_id = 0;
            if (parse_long(word, page_resource))
                page_id = create(Int16(page_resource), dialog_kind::tab_page, nullptr, 0);
            // A page that could not be made is kept as 0, so the others keep their numbers: in
            // "101,x,103" resource 103 is still page 3.
            page_ids.push_back(page_id);
        }
        dialog_state* parent = dialog(id);
        if (parent == nullptr) return 0;
        // The item's number serves as its position here, so a resource has to number its items 1,
        // 2, 3 in order.
        item_state& tab = parent->items[std::size_t(source.number) - 1];
        tab.pages = page_ids;
        for (std::size_t n = 0; n < page_ids.size(); ++n) {
            dialog_state* page = dialog(page_ids[n]);
            if (page == nullptr) continue;
            page->parent = id;
            page->tab_item = source.number;
            page->page_number = Int16(n + 1);
            // The tab control's rectangle replaces the page's own size and its centred place. With
            // the parent at x 100 and the tab at left 20, the page gets x 120.
            page->width = tab.width();
            page->height = tab.height();
            page->x = Int16(parent->x + tab.left);
            page->y = Int16(parent->y + tab.top);
            page->visible = Int32(n + 1) == tab.long_value;
        }
    }
    return id;
}

void manager::destroy(Int16 id) {
    dialog_state* d = dialog(id);
    if (d == nullptr) return;
    // The page ids are copied out first, because erasing the dialog frees the items that hold
    // them.
    std::vector<Int16> pages;
    for (const item_state& it : d->items)
        for (Int16 page : it.pages)
            if (page != 0) pages.push_back(page);
    // Remembers where a palette with a GUID stood, as left, top, right and bottom. This has to
    // precede the erase, after which `d` is gone.
    if (d->kind == dialog_kind::palette && !d->palette_guid.IsNull())
        palette_places[d->palette_guid] = DGRect{d->x, d->y, d->x + d->width, d->y + d->height};
    dialogs_.erase(id);
    std::erase(order_, id);
    for (Int16 page : pages)
        destroy(page);
    std::erase(modal_stack, id);
}

dialog_state* manager::root(Int16 dialog_id) {
    dialog_state* d = dialog(dialog_id);
    // Pages may hold tab controls of their own; the top dialog has the callback.
    for (int depth = 0; d != nullptr && d->kind == dialog_kind::tab_page && depth < 16; ++depth)
        d = dialog(d->parent);
    // Null when a parent is missing or when 16 steps up still end on a page.
    return d != nullptr && d->kind == dialog_kind::tab_page ? nullptr : d;
}

// The callback gets the id of the dialog the message is about, which may be a page, together with
// the top dialog's user data. Without a callback the answer is 0 and nothing is logged.
Int16 manager::send(Int16 dialog_id, Int16 message, Int16 item, DGMessageData data) {
    dialog_state* top = root(dialog_id);
    if (top == nullptr || top->callback == nullptr) return 0;
    DGDialCallBack callback = top->callback;
    DGUserData user_data = top->user_data;
    // A position is kept and not a reference, because the callback may send messages itself and
    // make the log reallocate. Logging before the call also puts the outer message ahead of the
    // nested ones.
    std::size_t entry = log.size();
    log.push_back(message_record{dialog_id, message, item, data, 0});
    Int16 answer = callback(message, dialog_id, item, user_data, data);
    // The callback may have cleared the log, so the position is tested again. It may also have
    // closed the dialog, so `top` must not be used after the call.
    if (entry < log.size()) log[entry].answer = answer;
    return answer;
}

void manager::end(Int16 dialog_id, Int16 result) {
    dialog_state* top = root(dialog_id);
    if (top == nullptr) return;
    // A modal dialog is only marked here and keeps its state, so its result can still be read.
    if (top->kind == dialog_kind::modal) {
        top->ended = true;
        top->result = result;
        return;
    }
    // The id is copied because the callback may destroy the dialog while handling the close
    // message; destroy() then finds nothing and returns. The result travels as the message's item
    // number.
    Int16 id = top->id;
    send(id, DG_MSG_CLOSE, result, 0);
    destroy(id);
}

// Drops the dialogs without close messages and without saving palette places. Ids start at 1
// again.
void manager::reset() {
    dialogs_.clear();
    order_.clear();
    log.clear();
    monitors.assign(1, default_monitor);
    pointer = DGMousePosData{};
    palette_places.clear();
    modal_stack.clear();
    last_id_ = 0;
}

Int32 copy_text(const std::string& text, char* buffer, Int32 size) {
    if (buffer == nullptr || size <= 0) return Int32(text.size());
    // One character is reserved for the terminator: "Hello" with size 4 copies "Hel" and answers
    // 3, and size 1 writes only the terminator.
    Int32 n = std::min(Int32(text.size()), size - 1);
    std::memcpy(buffer, text.data(), std::size_t(n));
    buffer[n] = '\0';
    return n;
}

// Turns a number counted from 1 into a position counted from 0, with -1 as the answer for no such
// element. For a count of 3, both 3 and -1 give 2, while 0 and 4 give -1; for a count of 0 every
// index gives -1.
Int32 index_of(Int32 index, std::size_t count) {
    if (index == -1) return count == 0 ? -1 : Int32(count) - 1;
    if (index < 1 || std::size_t(index) > count) return -1;
    return index - 1;
}

} // namespace DG::detail

namespace DG::detail {

// Numbers and dates are pulled into their range, while a menu entry or tab page that does not
// exist is refused and leaves the old value.
bool set_long_value(dialog_state& dialog, item_state& item, Int32 value) {
    switch (item.type) {
    case DG_ITM_INTEDIT:
    case DG_ITM_DATE:
        item.long_value = std::clamp(value, item.long_min, std::max(item.long_min, item.long_max));
        return true;
    case DG_ITM_CHECKBOX:
        item.long_value = value != 0 ? 1 : 0;
        return true;
    case DG_ITM_RADIOBUTTON:
        // Clearing a radio button touches no other, so a group may end up with none chosen.
        if (value == 0) {
            item.long_value = 0;
            return true;
        }
        // The loop clears the whole group, this button included, so the 1 must be stored after it.
        for (item_state& other : dialog.items)
            if (other.type == DG_ITM_RADIOBUTTON && other.radio_group == item.radio_group)
                other.long_value = 0;
        item.long_value = 1;
        return true;
    case DG_ITM_POPUP:
    case DG_ITM_PUSHMENU:
        if (value < 1 || std::size_t(value) > item.entries.size()) return false;
        item.long_value = value;
        return true;
    case DG_ITM_TABCONTROL:
        // A tab control without pages still accepts 1, the value it starts with.
        if (value < 1 || std::size_t(value) > std::max<std::size_t>(item.pages.size(), 1)) return false;
        item.long_value = value;
        // Keeps just the chosen page visible. A page id of 0 finds no dialog and is skipped,
        // though its tab can still be chosen.
        for (std::size_t n = 0; n < item.pages.size(); ++n)
            if (dialog_state* page = dg().dialog(item.pages[n])) page->visible = Int32(n + 1) == value;
        return true;
    default:
        return false;
    }
}

bool set_real_value(item_state& item, double value) {
    if (item.type != DG_ITM_REALEDIT) return false;
    // As in set_long_value(), the upper bound is raised to the lower one when the limits are
    // reversed.
    item.real_value = std::clamp(value, item.real_min, std::max(item.real_min, item.real_max));
    return true;
}

// Only an edit text with a limit above 0 is cut; other items keep the full text.
void set_text_value(item_state& item, const std::string& text) {
    item.text = text;
    if (item.type == DG_ITM_EDITTEXT && item.max_length > 0 && Int32(item.text.size()) > item.max_length)
        item.text.resize(std::size_t(item.max_length));
}

} // namespace DG::detail
