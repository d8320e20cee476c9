// The base of every dialog, palette and tab page: it opens one dialog of the dialog manager from a
// dialog resource (modal, modeless or as a dockable palette), turns each of the dialog's messages into
// a call of one virtual handler, routes the messages of its tab pages to the page objects, and gives
// handlers the operations on the dialog's items. A dialog is also a task: one run through `invoke` is
// registered with the application object while it runs.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/dg/dg_types.h"
#include "platform/gsroot/gs_guid.h"

#include "geometry/rect.h"

#include "addon/archi_task.h"

#include "dialog_base/archi_pane.h"

namespace Archi_frame {

class Archi_control;
class Archi_image;

class Archi_dialog : public Archi_task, public Archi_pane {
public:
    // `id` starts as the resource id for a page, else 0.
    Archi_dialog(UInt16 resource_id, bool page);
    // Closes the dialog when it is still open; neither the pages nor the controls are deleted.
    ~Archi_dialog() override;
    Archi_dialog(const Archi_dialog&) = delete;
    Archi_dialog& operator=(const Archi_dialog&) = delete;

    // --- Message handlers: the message code each one serves is in dispatch_message. ---
    virtual void message_14(bool flag);
    virtual void item_changed(UInt16 item, DGMessageData data);
    // A non-zero answer ends the dialog; the default answers 2 for the close box (65535), else 0.
    virtual Int16 item_clicked(UInt16 item, DGMessageData data);
    virtual void dialog_closed(UInt16 item);
    virtual void item_double_clicked(UInt16 item, DGMessageData data);
    virtual Int16 message_17(UInt16 item, DGMessageData data);
    // A non-zero answer refuses the character.
    virtual Int16 filter_character(UInt16 item, DGMessageData data);
    virtual void focus_changed(UInt16 item, bool gained);
    virtual void dialog_grown(UInt16 width_change, UInt16 height_change);
    virtual bool message_11(DGMessageData data);
    virtual void initialise(DGMessageData data);
    virtual Int16 item_help(UInt16 item, DGMessageData data);
    virtual void create_controls(DGMessageData data);
    virtual Int16 message_8(UInt16 item, DGMessageData data);
    virtual Int16 idle();
    virtual void message_27(UInt16 item, DGMessageData data);
    virtual void message_15(DGMessageData data);
    virtual void message_7(UInt16 item);
    virtual void draw_user_item(UInt16 item, DGMessageData data);
    virtual Int16 message_16383(UInt16 item, DGMessageData data);

    // --- Pages and controls. ---
    // Only a dialog that is no page takes pages, and only pages; nothing otherwise.
    void add_page(Archi_dialog* page);
    void delete_pages();
    // Null when this is a page, or no page has the id.
    Archi_dialog* find_page(UInt16 dialog_id) const;
    // Keeps the control under its item (replacing an earlier one); `create` also makes its item.
    void add_control(Archi_control* control, bool create);
    // Null when no control is kept for the item (an empty entry is then kept).
    Archi_control* control(UInt16 item);

    // --- Running the dialog, with the add-on's own resources active. ---
    // The item that ended the modal run; 0, showing nothing, while the dialog is open.
    Int16 run_modal();
    // False when no dialog could be opened.
    bool open_modeless(bool show);
    // With a GUID a dockable palette, shown whatever `show` says; without one a modeless dialog.
    // False when no dialog could be opened.
    bool open_palette(bool show, const GS::Guid* guid = nullptr);
    // Registered as a task while it runs (exclusive when modal), also when an exception leaves.
    // Modal: the item that ended the run. Modeless: 0, also when it could not be opened.
    Int16 invoke(DGUserData user_data, bool modal);
    static Int16 application_callback(Int16 message, Int16 dialog_id, Int16 item, DGUserData user_data,
                                      DGMessageData message_data);
    static Int16 dg_callback(Int16 message, Int16 dialog_id, Int16 item, DGUserData user_data,
                             DGMessageData message_data);
    // The callback of modeless dialogs and palettes, whose messages come outside any guarded host
    // callback: an exception of a handler is shown in the internal-error dialog and answered with 0.
    static Int16 guarded_callback(Int16 message, Int16 dialog_id, Int16 item, DGUserData user_data,
                                  DGMessageData message_data);
    // The answer for the dialog manager; 0 for messages no handler serves.
    Int16 dispatch_message(dialog_event& event);

    // --- Showing, hiding and closing; each acts only while the dialog is open. ---
    void show_modeless();
    void hide_modeless();
    void close_modeless();
    bool activate_modeless();
    bool set_modeless_status(Int16 item, Int32 status);
    Int32 modeless_status(Int16 item) const;
    bool abort_modal();
    bool is_open() const;
    bool has_id() const { return id != 0; }
    bool is_modeless_visible() const;
    UInt16 dialog_id() const { return id; }
    UInt16 resource() const { return resource_id; }
    bool page() const { return is_page; }

    // --- Item operations. Each addresses the dialog by its id (0 while it is closed, 65535 for a page
    // not yet placed) and passes the dialog manager's answer back; for a dialog that is not open that
    // answer is the neutral one (false, 0, -1 or the empty text). ---

    // Item state, focus and drawing.
    bool enable_item(Int16 item);
    bool disable_item(Int16 item);
    Int16 is_item_enabled(Int16 item) const;
    bool enable_message(Int16 item, Int16 message);
    void set_focus(Int16 item);
    bool redraw_item(Int16 item);
    bool show_item(Int16 item);
    void hide_item(Int16 item);
    bool is_item_visible(Int16 item) const;

    // --- Item geometry: relative changes, and absolute ones computed from the item's rectangle. ---
    void move_item(Int16 item, Int16 dx, Int16 dy);
    void grow_item(Int16 item, Int16 dw, Int16 dh);
    void move_grow_item(Int16 item, Int16 dx, Int16 dy, Int16 dw, Int16 dh);
    void begin_move_grow();
    bool end_move_grow();
    void move_grow_bracket(bool end);
    bool get_item_rect(Int16 item, UInt16& left, UInt16& top, UInt16& right, UInt16& bottom) const;
    // Corner 1 (left, top), corner 2 (right, bottom); zeros for an item the dialog does not have.
    Archi_rect item_rect(Int16 item) const;
    void item_size(Int16 item, UInt16& width, UInt16& height) const;
    void move_item_to(Int16 item, Int16 x, Int16 y);
    void size_item_to(Int16 item, Int16 width, Int16 height);
    void set_item_rect(Int16 item, Int16 x, Int16 y, Int16 width, Int16 height);

    // --- Dialog geometry and placement. ---
    void get_size(Int16& width, Int16& height, Int16 size_kind) const;
    void set_size(Int16 width, Int16 height, Int16 size_kind);
    bool set_min_size(Int16 width, Int16 height, Int16 size_kind);
    // The user can no longer resize the dialog.
    void disable_grow_box();
    void get_position(Int16& x, Int16& y, Int16 position_kind, Int16 second_kind) const;
    void set_position(Int16 x, Int16 y, Int16 position_kind, Int16 second_kind);
    bool move_dialog(Int16 dx, Int16 dy);
    // The size of the screen the dialog stands on.
    void screen_size(Int16& width, Int16& height) const;
    // Moves the dialog up (when allowed) so that its frame and 70 more pixels stay above the screen's
    // bottom; false when that cannot be done.
    bool keep_on_screen(bool may_move);
    // Corner 1 the position, corner 2 the position plus the size less one.
    Archi_rect dialog_rect(Int16 kind, bool position, bool size) const;
    Int16 tab_page_height() const;
    Int16 tab_page_width() const;
    DGUnitData dialog_unit() const;

    // --- Texts and fonts. ---
    bool set_item_text(Int16 item, const std::string& text);
    // Empty when the item has no text.
    std::string item_text(Int16 item) const;
    bool set_item_font(Int16 item, Int16 font);
    void set_title(const std::string& text);
    // Empty when the dialog gives none.
    std::string title() const;

    // --- Numbers. ---
    Int32 item_long(Int16 item) const;
    void set_item_long(Int16 item, Int32 value);
    bool set_item_min_long(Int16 item, Int32 value);
    bool set_item_max_long(Int16 item, Int32 value);
    bool set_item_long_range(Int16 item, Int32 min, Int32 max);
    double item_double(Int16 item) const;
    bool set_item_double(Int16 item, double value);
    bool set_item_min_double(Int16 item, double value);
    bool set_item_max_double(Int16 item, double value);

    // --- Radio groups: -1 when no radio of the group is checked. ---
    Int32 checked_radio(Int16 group) const;
    bool select_radio(Int16 item);

    // --- Pictures, appended items, the pointer. ---
    void set_item_image_id(Int16 item, Int16 image_id);
    bool set_item_image(Int16 item, Int32 value);
    // Nothing (false) for a null image; an image without a picture clears the item's picture.
    bool set_item_picture(Int16 item, const Archi_image* image);
    DGImageValue item_image(Int16 item) const;
    // The new item's id; 0 when it could not be appended.
    Int16 append_item(Int16 type, Int16 subtype, Int16 value, Int16 left, Int16 top, Int16 width,
                      Int16 height);
    Int16 mouse_position(DGMousePosData& position) const;

    // --- Pop-ups (entries from 1; -1 reads the selected entry). ---
    Int32 popup_item_count(Int16 item) const;
    Int16 popup_selected(Int16 item) const;
    bool popup_select(Int16 item, Int16 index);
    Int32 popup_user_data(Int16 item, Int16 index) const;
    DGUserData popup_user_data_wide(Int16 item, Int16 index) const;
    std::string popup_text(Int16 item, Int16 index) const;
    // The first entry the text sorts before or equals; -1 when it sorts after all of them.
    Int32 popup_sorted_position(Int16 item, const std::string& text) const;
    // The first entry of that text, ignoring case; -1 when none.
    Int32 popup_find_text(Int16 item, const std::string& text) const;
    // Index -2 inserts at the sorted position, -1 at the end.
    void popup_insert(Int16 item, const std::string& text, Int16 index, DGUserData user_data);
    bool popup_set_icon(Int16 item, Int16 index, Int16 icon);
    // Index 0 deletes every entry.
    void popup_delete(Int16 item, Int16 index);
    // Selects the first entry whose trimmed text equals the trimmed text, else the fallback entry.
    void popup_select_text(Int16 item, const std::string& text, Int16 fallback);

    // --- Push menus. ---
    // Nothing (0) below 1; above the count, the count, selecting nothing.
    Int16 push_menu_select(Int16 item, Int16 index);
    Int16 push_menu_selected(Int16 item) const;

    // --- List views (entries from 1; -1 reads the first selected entry). An entry's user data is 0
    // or an image the entry owns. ---
    bool list_disable_draw(Int16 item);
    bool list_enable_draw(Int16 item);
    Int32 list_item_count(Int16 item) const;
    Int16 list_selected(Int16 item, Int16 from) const;
    bool list_select(Int16 item, Int16 index);
    bool list_deselect(Int16 item, Int16 index);
    std::string list_item_text(Int16 item, Int16 index) const;
    Int32 list_sorted_position(Int16 item, const std::string& text) const;
    Int32 list_find_text(Int16 item, const std::string& text) const;
    void list_select_text(Int16 item, const std::string& text, Int16 fallback);
    // Takes the image; an empty text becomes the image's name up to its first ".". Index -2 inserts
    // at the sorted position, -1 at the end.
    void list_insert(Int16 item, const std::string& text, Archi_image* image, Int16 index);
    // The entry takes the image, deleting its old one; nothing (the image stays the caller's) for an
    // entry the list does not have.
    void list_set_item_data(Int16 item, Archi_image* image, Int16 index);
    DGUserData list_user_data(Int16 item, Int16 index) const;
    // Index 0 deletes every entry; the entries' images are deleted with them.
    void list_delete(Int16 item, Int16 index);
    Int32 list_image_id(Int16 item, Int16 index) const;
    DGImageValue list_item_image(Int16 item, Int16 index) const;
    bool list_set_style(Int16 item, Int16 index, Int16 style);
    bool list_set_colour(Int16 item, Int16 index, UInt16 first, UInt16 second, UInt16 third);
    // "black", "red", "blue" and "green"; any other name changes nothing.
    void list_set_colour_name(Int16 item, Int16 index, const std::string& name);
    bool list_set_item_size(Int16 item, Int16 width, Int16 height);
    bool list_item_size(Int16 item, Int16& width, Int16& height) const;
    bool list_set_image(Int16 item, const Archi_image& image, Int16 first, Int16 second);

    // --- Tree views (0 the root, -1 none). ---
    std::string tree_item_text(Int16 item, Int32 entry) const;
    Int32 tree_item_relation_3(Int16 item, Int32 entry) const;
    bool tree_has_children(Int16 item, Int32 entry) const;
    // Appends the entry's children in order; answers the vector's size, 0 for an entry without any.
    Int32 tree_children(Int16 item, Int32 entry, std::vector<Int32>& children) const;
    // Appends the selected entries; answers how many there are.
    Int32 tree_selected(Int16 item, std::vector<Int32>& selected) const;
    // After the last child whose text is not greater (byte-wise): that child, -65535 (first) or
    // -65534 (last).
    Int32 tree_insert_position(Int16 item, Int32 parent, const std::string& text) const;
    // Position 0 inserts at the sorted position; answers the new entry (-1 when none was made).
    Int32 tree_insert(Int16 item, Int32 parent, const std::string& text, Int16 icon, Int32 position);

    // --- Section headers, painted on the user-item drawing message with the record it brings;
    // nothing is painted for a null record. ---
    static void paint_twirl_header(const DGUserUpdateData* drawing, bool open, bool highlighted,
                                   bool disabled, const std::string& title, Int16 icon, bool no_triangle);
    static void paint_palette_header(const DGUserUpdateData* drawing, bool open, bool highlighted,
                                     bool disabled, const std::string& title);
    // Closes the section of header item `header` (its `count` - 1 items just before it) when it is
    // open, else opens it, moving the items above by `height`; answers the change of the dialog's height.
    Int16 toggle_section(Int16 header, Int16 height, Int16 count, bool keep_size);

    // --- The host's attribute user controls on an item; nothing is answered. ---
    void user_control_0_1(Int16 item, bool flag);
    void user_control_10_11(Int16 item, bool flag);
    void user_control_12(Int16 item);
    void user_control_13(Int16 item);
    void user_control_14_15(Int16 item, bool flag);
    // Attribute kinds 0 to 7; any other kind sets up control kind 0.
    void attribute_user_control(Int16 item, Int16 attribute_kind);
    // Makes the item a material picker of these material indexes (none: every material of the
    // project); answers the picker's answer to installing the data callback, ErrMemoryFull when the
    // index array cannot be made.
    GSErrCode attach_material_picker(Int16 item, const std::vector<Int32>& indexes);
    void detach_material_picker(Int16 item);

protected:
    // For a dialog run through `invoke` that overrides `on_dialog_message`: takes the event when its
    // user data is this dialog's address, notes the dialog id on initialisation, routes it to the
    // page it belongs to and stores the answer in the event. False for another dialog's event.
    bool handle_own_event(dialog_event& event);

    // Not owned: the subclass that made the controls deletes them.
    std::map<UInt16, Archi_control*> controls;
    UInt16 id = 0;
    UInt16 resource_id = 0;
    // Not owned through the vector: delete_pages deletes them.
    std::vector<Archi_dialog*> pages;
    bool is_page = false;
    UInt16 tab_item = 65535;
    UInt16 page_number = 65535;

private:
    // The page the message's dialog id belongs to, this dialog for its own id; null for neither.
    Archi_dialog* target_of(UInt16 dialog_id);
    Int16 route(dialog_event& event);
};

class Archi_tabpage : public Archi_dialog {
public:
    // A page of the parent's tab control `tab_item`, page `page_number` there; its id comes from the
    // parent's initialisation.
    Archi_tabpage(UInt16 resource_id, UInt16 tab_item, UInt16 page_number);
};

} // namespace Archi_frame
