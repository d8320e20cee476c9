// The root of every element wrapper. An element wrapper holds a copy of its host element's header and
// knows the drawing database it was read from or is to be stored through; it offers what every element
// kind shares: identity, reading and writing the element record through that database, deletion,
// teamwork reservation, the host's notification list and selection, user data, replaying the host's
// edits, locking, and attribute queries and replacements dispatched by attribute type.
//
// Host operations answer false (0, null) on any host refusal. The record-level store, create, change
// and create-with-marker take the host's header back and clear `modified` only when the host took the
// write, so a refused write leaves the wrapper as it was.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/acapi/records/element_records.h"
#include "platform/acapi/records/element_user_data.h"
#include "platform/gsroot/gs_types.h"

#include "database/elements/archi_environment.h"

namespace Archi_frame {

class Archi_attribute;
class Archi_drawing;
class Archi_elem_cutter;
class element_3d_model;
struct element_component;
class Archi_point;
class Archi_poly_collection;
class Archi_rect;
struct element_event;

class Archi_element {
public:
    // Type 0, zeroed header, no database, no selection record; modified.
    Archi_element();
    // A new element of the type (zeroed header holding the type); modified.
    explicit Archi_element(UInt32 type_code);
    // An element read from the host: its header, the database it came through (not owned, may be
    // null) and how it was picked (copied; may be null). Not modified.
    Archi_element(const API_Elem_Head& header, Archi_drawing* database, const API_Neig* selection);
    Archi_element(const Archi_element& other);
    Archi_element& operator=(const Archi_element& other);

    // --- Virtual operations, in slot order. ---
    // 0: each kind builds its full record and stores it through the record-level store.
    virtual bool store(const API_Element* change_record, API_ElementMemo* memo) = 0;
    // 1: each kind builds its record and creates it through the record-level create.
    virtual bool create(Archi_drawing* database) = 0;
    // 2
    virtual ~Archi_element();
    // 3: each kind re-reads its record (get_record) and takes its type record over.
    virtual bool load() = 0;
    // 4: takes over the index the host now reports for the GUID.
    virtual bool refresh_index();
    // 5: deletes the stored element; true at once for one that is not stored, false without a database.
    virtual bool remove();
    // 6, 7: teamwork release and reservation; `conflicts` gets the elements other members hold.
    virtual bool release();
    virtual bool reserve(guid_member_table& conflicts);
    // 8, 9: dispatch by attribute type to slots 26-35 and 36-45; false / nothing for null or another type.
    virtual bool uses_attribute(const Archi_attribute* attribute);
    virtual void replace_attribute(const Archi_attribute* attribute);
    // 10
    virtual void mark_modified();
    // 11-24: the kinds' own sizes, fills and texts; the root has none (null, 0, false, "").
    virtual Archi_attribute* fill(Int32 selector);
    virtual Int32 fill_index(Int32 selector);
    virtual Int32 line_type_index();
    virtual bool collect_polygons(Archi_poly_collection& collection);
    virtual bool extra_measure(double& out);
    virtual bool length(double& out);
    virtual bool width(double& out);
    virtual bool height(double& out);
    virtual bool box(Archi_rect& out);
    virtual bool centre(Archi_point& out);
    virtual std::string record_text();
    virtual void set_record_text(const std::string& text);
    virtual void* placeholder_23();
    virtual Archi_elem_cutter* new_cutter();
    // 25: layer index := the attribute's signed index; marks modified.
    virtual void set_layer_attribute(const Archi_attribute& attribute);
    // 26-35: whether a field of the kind holds the attribute's signed index.
    virtual bool uses_zone_category(const Archi_attribute& attribute);
    virtual bool uses_pen(const Archi_attribute& attribute);
    virtual bool uses_material(const Archi_attribute& attribute);
    virtual bool uses_line_type(const Archi_attribute& attribute);
    virtual bool uses_layer_combination(const Archi_attribute& attribute);
    virtual bool uses_font(const Archi_attribute& attribute);
    virtual bool uses_fill(const Archi_attribute& attribute);
    virtual bool uses_composite(const Archi_attribute& attribute);
    virtual bool uses_city(const Archi_attribute& attribute);
    virtual bool uses_layer(const Archi_attribute& attribute);
    // 36-45: store the attribute's signed index into the kind's fields and mark modified.
    virtual void replace_zone_category(const Archi_attribute& attribute);
    virtual void replace_pen(const Archi_attribute& attribute);
    virtual void replace_material(const Archi_attribute& attribute);
    virtual void replace_line_type(const Archi_attribute& attribute);
    virtual void replace_layer_combination(const Archi_attribute& attribute);
    virtual void replace_font(const Archi_attribute& attribute);
    virtual void replace_fill(const Archi_attribute& attribute);
    virtual void replace_composite(const Archi_attribute& attribute);
    virtual void replace_city(const Archi_attribute& attribute);
    virtual void replace_layer(const Archi_attribute& attribute);

    // --- Identity and header. ---
    UInt32 get_type() const { return header.type_code; }
    bool is_type(UInt32 code) const { return header.type_code == code; }
    Int32 get_index() const { return header.index; }
    API_Guid get_guid() const { return header.guid; }
    UInt32 get_variation() const { return header.variation; }
    Int16 get_story_index() const { return header.story_index; }
    const API_Elem_Head& get_header(API_Elem_Head& out) const;
    void set_header(const API_Elem_Head& new_header) { header = new_header; }
    // Null when the element has none.
    Archi_drawing* get_database() const { return database; }
    // Writes the layer index as it is (no attribute sign), then marks modified through slot 10.
    void put_layer_index(Int16 layer_index);
    // Index 0 and the null GUID: the next store creates a new element.
    void clear_identity();
    bool is_modified() const { return modified; }
    // "" when the type has no name.
    std::string type_name() const;
    bool is_type_named(const std::string& name) const;
    // How host calls that select, deselect or edit the element name it.
    API_Neig get_pick_record() const;

    // --- The record-level operations the kinds' slots 0, 1 and 3 build on. ---
    // The tool defaults of `type_code` (a zeroed record but for the type when the host has none); on
    // success the record's header becomes the element's.
    API_Element& get_default_record(API_Element& out_record, UInt32 type_code);
    // The stored record; false when the element no longer exists. The element's header stays.
    bool get_record(API_Element& out_record);
    // The stored memo (an empty one for an element without memo); false when it cannot be read. The
    // caller disposes it.
    bool get_memo(API_ElementMemo& memo);
    // Modifies a stored element in place, or creates a new one (and so replaces a stored arc or circle):
    // false without a database, or when the header says there is a memo and none is given.
    bool store(API_Element& record, const API_Element* change_record, API_ElementMemo* memo);
    // Through `given`, or the element's own when null (an element without one adopts `given`);
    // false with neither.
    bool create(API_Element& record, API_ElementMemo* memo, Archi_drawing* given);
    bool change(API_Element& record, API_ElementMemo* memo, Archi_drawing* given);
    bool create_with_marker(API_Element& record, API_ElementMemo* memo, Archi_drawing* given,
                            API_Element* sub_record, API_ElementMemo* sub_memo,
                            API_Element* second_sub_record, API_ElementMemo* second_sub_memo);
    // Makes the record (and memo) the tool defaults of the element's type.
    bool set_default_record(API_Element& record, API_ElementMemo* memo, Archi_drawing* given);

    // --- Host services on the element. ---
    // The answers of the lock commands are not reported.
    void lock();
    void unlock();
    bool watch(bool skip_if_watched);
    bool unwatch();
    // False when the host list cannot be read.
    bool is_watched();
    bool is_selected();
    // Replays the host's current edit operation of an edit notification (code 4) on this element;
    // false for other events, without a handle, or when the host refuses (reported in the report
    // window).
    bool apply_edit(const element_event& event);
    // Sends a ready edit command for this element.
    bool edit(const API_EditPars& edit_command);
    // The element user data (see user_data.h for the record).
    bool set_user_data(const element_user_data& record);
    bool get_user_data(element_user_data& record);
    bool delete_user_data();
    bool is_grouped() const;
    // Appends the element's listed components (the host's listing entries, descriptors included); the
    // first host error ends the listing with false.
    bool list_components(std::vector<element_component>& out);
    // The element's 3D model, read from the host by index and type when it is not loaded yet; a read
    // that fails leaves it not loaded, so the next call reads again.
    element_3d_model& get_3d_description();
    // Whether the layer the element would be placed on can take it: 3 when it can (or can now, the user
    // having unlocked or shown it), else the button the user pressed (1 choose another layer, 2 cancel);
    // 2 also when the layer the user agreed to change cannot be written back.
    UInt16 check_tool_layer();

protected:
    // Asked by check_tool_layer; each answers the button pressed.
    virtual UInt16 ask_layer_cleared();
    virtual UInt16 ask_layer_not_in_workspace(const std::string& layer_name);
    virtual UInt16 ask_layer_locked(const std::string& layer_name);
    virtual UInt16 ask_layer_hidden(const std::string& layer_name);

    // The database create and its kin use; null (and nothing sent) when there is none.
    Archi_drawing* resolve_database(Archi_drawing* given);
    // The database the element came or went through; the current plan, made with `scan`, for an
    // element that has had none yet.
    Archi_drawing* working_database(plan_scan scan) const;

    std::unique_ptr<API_Neig> selection_record;
    API_Elem_Head header{};
    Archi_drawing* database = nullptr;
    // Made on first use; a copy starts without one, and assignment keeps the element's own.
    std::unique_ptr<element_3d_model> model_3d;
    bool modified = true;
};

// The host's selection kind of an element type; 0 for types without one (3 and those above 26).
UInt32 element_type_to_pick_kind(UInt32 type_code);
// The element type of a selection kind ('NTOE'); 0 when the host refuses.
UInt32 pick_kind_to_element_type(UInt32 kind);

} // namespace Archi_frame
