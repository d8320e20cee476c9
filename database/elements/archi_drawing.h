// The cursor over the elements of the host's current drawing database (floor plan, section, elevation,
// detail, worksheet, layout ...): it walks them type by type, reads element records by index or GUID,
// wraps each in the wrapper class of its kind through the element-creator registry, writes elements
// back, keeps a copy of the host selection, and offers the database-level host requests (current
// database and window, switching databases, lists of layouts, drawing scale, rebuild, zoom).
//
// Every host refusal becomes false, 0 or null; nothing is reported to the user.
#pragma once

#include <memory>
#include <vector>

#include "platform/acapi/records/element_records.h"
#include "platform/acapi/records/parameter_records.h"
#include "platform/acapi/records/project_info.h"
#include "platform/gsroot/gs_types.h"

#include "database/elements/archi_database.h"
#include "database/elements/screen_elem.h"

namespace Archi_frame {

class Archi_element;
class Archi_element_group;
class Archi_path;
class Archi_rect;
class Archi_select;

// An owning holder of an element wrapper.
using auto_element_hold = std::unique_ptr<Archi_element>;

// What Archi_drawing::for_each offers each element to.
class Archi_element_functor {
public:
    virtual ~Archi_element_functor() = default;
    // True when the functor keeps (and so owns) the element; false lets the walk delete it.
    virtual bool take(Archi_element* element, Int32 flag) = 0;
};

// Element types of a walk run 1 to 42; 0 ends a walk: after 42 forwards, before 1 backwards.
UInt32 next_element_type(UInt32 type_code);
UInt32 previous_element_type(UInt32 type_code);

class Archi_drawing : public Archi_database {
public:
    // Without `no_scan`, walks to the first element of the current database.
    Archi_drawing(Archi_environment* environment, bool no_scan);
    virtual ~Archi_drawing();
    Archi_drawing(const Archi_drawing&) = delete;
    Archi_drawing& operator=(const Archi_drawing&) = delete;

    // --- Virtual operations, in slot order. ---
    // 0-3: the walk; false when there is no such element (the current one then stays).
    bool first() override;
    bool last() override;
    bool next() override;
    bool previous() override;
    // 4: makes the element current and keeps the walk to its type; a type of 0 means the type filter,
    // then the current type.
    virtual bool go_to_index(Int32 index, UInt32 type_code);
    // 5: reads the record's element and makes it current, keeping the walk to its type.
    virtual bool go_to_record(API_Element& record);
    // 6: the current record's type becomes the current type.
    virtual void set_current_index(Int32 index);
    // 7: from `index`, the next (or previous) element the walk keeps.
    virtual bool step(Int32 index, bool forward);
    // 8: whether the filter object takes the record's element (true without one).
    virtual bool accept(const API_Element& record);
    // 9, 10: reads an element record. `no_check` skips the type filter and element filter tests; with
    // `from_selection` and a cached selection, index n is the n-th selected element. False when the
    // element is not there or a test refuses it.
    virtual bool read_record_by_guid(API_Element& out, const API_Guid& guid, UInt32 type_code, bool no_check,
                                     bool from_selection);
    virtual bool read_record_by_index(API_Element& out, Int32 index, UInt32 type_code, bool no_check,
                                      bool from_selection);
    // 11: elements of the current type (or of the cached selection).
    virtual Int32 count();
    // 12-16: new wrappers owned by the caller; null when the element is not there or its type has no
    // creator.
    virtual Archi_element* element_by_guid(const API_Guid& guid, UInt32 type_code);
    virtual Archi_element* element_by_index(Int32 index, UInt32 type_code);
    virtual Archi_element* current_element();
    virtual auto_element_hold hold_element_by_guid(const API_Guid& guid, UInt32 type_code);
    virtual auto_element_hold hold_element_by_index(Int32 index, UInt32 type_code);
    // 17-21: writing. A create on a stored record replaces the stored element: the new one is created
    // first and the old one deleted only then, so a refused create loses nothing. With the record's
    // has-memo flag set and no memo, a stored element's memo is carried over (false for a new one).
    virtual bool create_element_with_subelements(API_Element& record, API_ElementMemo* memo,
                                                 API_Element* sub_record, API_ElementMemo* sub_memo,
                                                 API_Element* second_sub_record,
                                                 API_ElementMemo* second_sub_memo);
    virtual bool create_element(API_Element& record, API_ElementMemo* memo);
    // Changes the stored element in place (its GUID stays); no values record means the record itself,
    // no mask means every field.
    virtual bool modify_element(API_Element& record, const API_Element* values, API_ElementMemo* memo,
                                const API_Element* mask);
    virtual bool change_element(API_Element& record, API_ElementMemo* memo);
    // Fills the record again from the host by its own index and type.
    virtual bool reread_record(API_Element& record);
    // 22: a new walk restricted to a type (0: all) through a filter object (taken over; may be null);
    // false when the type has no element, or there is none to walk to.
    virtual bool set_scan(UInt32 filter_bits1, UInt32 type_code, Screen_elem* filter, UInt32 filter_bits2);
    // 23, 24: while on, count asks the host only when the type changes.
    virtual Int32 begin_count_cache();
    virtual void end_count_cache();
    // While it lives, the drawing's walks ask the host for a type's count once, without asking it
    // first: for walks that make and delete nothing on the way. The cache is as it was afterwards.
    class counted_walk {
    public:
        explicit counted_walk(Archi_drawing& drawing)
            : drawing_(drawing), count_(drawing.count_cache), type_(drawing.cached_type) {
            if (count_ != 0) return;
            drawing_.count_cache = 1;
            drawing_.cached_type = 0;
        }
        ~counted_walk() {
            drawing_.count_cache = count_;
            drawing_.cached_type = type_;
        }
        counted_walk(const counted_walk&) = delete;
        counted_walk& operator=(const counted_walk&) = delete;

    private:
        Archi_drawing& drawing_;
        Int32 count_;
        UInt32 type_;
    };
    // 25-31: the cached host selection. cache_selection is false for an empty host selection.
    virtual bool cache_selection();
    virtual void clear_selection_cache();
    virtual bool select_set(Archi_select* set);
    virtual void clear_selection_list();
    virtual bool add_to_selection(Archi_element& element);
    virtual bool selection_noop(void* argument);
    virtual Int32 selection_count();
    // 32: offers every element of the walk to the functor; false when there is none.
    virtual bool for_each(Archi_element_functor& functor);
    // 33
    virtual void clear_host_selection();
    // 34: as go_to_index, by GUID.
    virtual bool go_to_guid(const API_Guid& guid, UInt32 type_code);
    // 35: 0 when the host refuses.
    virtual double drawing_scale();
    // 36
    virtual bool set_drawing_scale(double scale);

    // --- Records, memos and deletion. ---
    // The element's memo (mask of parts); an empty memo and true for an element without one. The
    // caller disposes it.
    static bool get_memo(const API_Elem_Head& header, API_ElementMemo& memo, UInt32 part_mask);
    // The parameter list of a placed library part; the caller owns the list's handle.
    bool get_element_parameters(const API_Elem_Head& header, API_GetParams& out);
    bool delete_element(const API_Elem_Head& header);
    // All in one host call; false when the handle cannot be had.
    bool delete_elements(const std::vector<API_Elem_Head>& headers);
    // Teamwork for the elements of a set; false for a set without elements.
    bool release_elements(const Archi_select& set);
    bool reserve_elements(const Archi_select& set, guid_member_table& conflicts);
    bool change_defaults(API_Element& record, API_ElementMemo* memo);
    // The path of the section or elevation marker of the current section or elevation window, owned by
    // the caller; null for another window or when no marker stands for it. The current database is
    // the one before afterwards.
    Archi_path* find_view_cut_plane();
    // Appends a holder for each group directly under the element's GUID (the top-level groups for no
    // element); the list's size, 0 when the host refuses.
    Int32 list_groups(std::vector<std::unique_ptr<Archi_element_group>>& out, const Archi_element* element);

    // --- Databases and windows. ---
    bool get_current_database(API_DatabaseInfo& out);
    bool get_current_window(API_DatabaseInfo& out);
    bool change_database(const API_DatabaseInfo& record);
    bool change_database_to(Int32 type_code, const API_DatabaseUnId& id);
    // As change_database, also bringing the database's window to the front.
    bool switch_to_database(const API_DatabaseInfo& record);
    bool switch_to_database_of(Int32 type_code, const API_DatabaseUnId& id);
    // Append the ids in the host's order; false (list unchanged) when the host refuses.
    bool get_layout_databases(std::vector<API_DatabaseUnId>& ids);
    bool get_master_databases(std::vector<API_DatabaseUnId>& ids);
    // Answers not reported.
    void rebuild();
    void rebuild_database();
    // Stores the first line type back unchanged, so that the host counts the project as changed after
    // the add-on stored its own data. Nothing without an environment or a line type.
    void touch_project();
    // An empty rectangle when the host refuses.
    Archi_rect zoom_box();
    bool set_zoom_box(const Archi_rect& rect);
    bool reset_zoom();
    bool request_doom();

    // --- The walk's state. ---
    Int32 current_index() const { return current_index_; }
    UInt32 current_type() const { return current_type_; }
    UInt32 type_filter() const { return type_filter_; }
    const API_Element& current_record() const { return current_record_; }
    bool is_selection_cached() const { return selection_cached; }

protected:
    // The selection record at the current position of a cached selection; null otherwise.
    const API_Neig* current_selection_record() const;
    // The given type, else the type filter, else the current type.
    UInt32 resolve_type(UInt32 type_code) const;
    Archi_element* make_element(const API_Element& record, const API_Neig* selection);

    API_Element current_record_{};
    Int32 current_index_ = 0;
    Int32 count_cache = 0;
    UInt32 current_type_ = 1;
    UInt32 cached_type = 0;
    UInt32 type_filter_ = 0;
    UInt32 filter_bits1 = 0;
    UInt32 filter_bits2 = 0;
    std::unique_ptr<Screen_elem> filter;
    bool selection_cached = false;
    std::vector<API_Neig> selection_list;
};

// The project's drawing database, as the environment hands it out.
class Archi_plan : public Archi_drawing {
public:
    Archi_plan(Archi_environment* environment, bool no_scan) : Archi_drawing(environment, no_scan) {}
};

} // namespace Archi_frame
