// A placed library-part object of the host (element type 6): the class through which the module handles
// its own placed parts, and the base of the lamp wrapper. It keeps a working copy of the object part of
// the host's element record; the setters change that copy and mark the element modified, slots 0 and 1
// write it (reading the parameters back from the host and writing once more), slot 3 replaces it.
//
// The object is new while its database index is 0 (made from the tool defaults, not yet in the project)
// and stored otherwise. Host refusals are answered false or null; nothing here throws. A memo that an
// operation fills for itself is released before it returns.
#pragma once

#include <memory>
#include <string>

#include "platform/acapi/records/element_kind_records.h"
#include "platform/acapi/records/element_records.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/gsroot/gs_types.h"

#include "host_calls/element_memo.h"

#include "database/library/archi_lib_part.h"

namespace Archi_frame {

class Archi_attribute;
class Archi_dimension_point;
class Archi_geo_line;
class Archi_layer;
class Archi_point;
class Archi_rect;

class Archi_object : public Archi_lib_part {
public:
    static constexpr UInt32 type = api_object_element;

    // A placed object read from the host: the record's header and library index, its database (may be
    // null) and how it was picked (may be null). Not loaded.
    Archi_object(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    // As above, the parameters taken from the memo's parameter list; loaded when they could be read.
    Archi_object(const API_Element& record, const API_ElementMemo& memo, Archi_drawing* database);
    // A new object of the part, the part's index in the record too.
    explicit Archi_object(const API_LibPart& part);
    // Takes the other's loaded flag with its parameters.
    Archi_object(const Archi_object& other);
    Archi_object& operator=(const Archi_object& other);
    ~Archi_object() override;

    // --- The element creators of type 6 and of the object kind. ---
    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
    // A new object of the part with the object tool's defaults; null when the host refuses them.
    static Archi_lib_part* new_from_library_part(const API_LibPart& part, UInt32 variation);
    // The same, keeping the tool defaults' part and parameters.
    static std::unique_ptr<Archi_object> new_with_defaults(UInt32 variation);

    // --- Element slots. ---
    // 0, 1: written with a parameter refresh.
    bool store(const API_Element* change_record, API_ElementMemo* memo) override;
    bool create(Archi_drawing* database) override;
    // 3: the stored record replaces the working copy and the header.
    bool load() override;
    Archi_attribute* fill(Int32 selector) override;
    Int32 fill_index(Int32 selector) override;
    // 16, 17: x ratio x size A, y ratio x size B.
    bool length(double& out) override;
    bool width(double& out) override;
    // 18: the length parameter "zzyzx"; false without one.
    bool height(double& out) override;
    // 20: the middle of position and far end in x and y; z stays.
    bool centre(Archi_point& out) override;
    std::string record_text() override;
    // The first 15 characters.
    void set_record_text(const std::string& text) override;
    bool uses_pen(const Archi_attribute& attribute) override;
    bool uses_material(const Archi_attribute& attribute) override;
    bool uses_line_type(const Archi_attribute& attribute) override;
    bool uses_fill(const Archi_attribute& attribute) override;
    bool uses_composite(const Archi_attribute& attribute) override;
    // All four pen fields.
    void replace_pen(const Archi_attribute& attribute) override;
    void replace_material(const Archi_attribute& attribute) override;
    void replace_line_type(const Archi_attribute& attribute) override;
    void replace_fill(const Archi_attribute& attribute) override;
    void replace_composite(const Archi_attribute& attribute) override;
    Int32* library_index_field() override { return &object_record.library_index; }

    // --- Own slots 54-61: one field each, then modified. Fill and composite share the section fill. ---
    virtual void set_material(const Archi_attribute& attribute);
    virtual void set_fill(const Archi_attribute& attribute);
    virtual void set_composite(const Archi_attribute& attribute);
    virtual void set_line_type(const Archi_attribute& attribute);
    virtual void set_pen(const Archi_attribute& attribute);
    virtual void set_section_pen(const Archi_attribute& attribute);
    virtual void set_section_background_pen(const Archi_attribute& attribute);
    virtual void set_contour_pen(const Archi_attribute& attribute);

    // --- Record-level operations. Those without a memo of the caller's take the object's own memo, or
    // else the one stored in the host; false at once when neither can be had. The header and `modified`
    // are taken back only from a write the host accepted. ---
    bool create_in(Archi_drawing* database);
    bool store_with(const API_Element* change_record, API_ElementMemo* memo);
    bool change_all(Archi_drawing* database);
    bool set_as_tool_default(Archi_drawing* database);
    // The memo to write with; zeroed when none could be had.
    host_calls::element_memo build_memo();
    // With refresh: written, parameters read back from the host, written again.
    bool store_refreshed(const API_Element* change_record, API_ElementMemo* memo, bool refresh);
    bool create_refreshed(Archi_drawing* database, bool refresh);
    // change_all, then store_refreshed(nullptr, nullptr, true), the first two writes from one memo: the
    // parameters do not change between them. The last write goes over that memo's list.
    bool change_all_then_store_refreshed(Archi_drawing* database);
    void set_record(const API_ObjectRecord& record);
    const API_ObjectRecord& object_part() const { return object_record; }
    void load_parameters_from_handle(GSHandle handle);
    // The object's values become the part's parameter section (and, asked, the object tool's default);
    // false without a definition.
    bool store_as_part_defaults(bool also_tool_default);

    // --- Geometry. ---
    Archi_point get_position() const;
    void set_position(const Archi_point& point);
    double get_angle() const { return object_record.angle; }
    void set_angle(double radians);
    bool is_mirrored() const { return object_record.mirrored != 0; }
    void set_mirrored(bool mirrored);
    double get_width() const { return object_record.x_ratio; }
    // Without a definition, or for a part that is not an object, the ratios are lengths themselves.
    bool size_is_absolute();
    double scaled_length();
    Archi_point& far_end(Archi_point& out);
    Archi_geo_line& axis_line(Archi_geo_line& out);
    double absolute_level(bool with_story);
    // Drags the object in the host; its position follows only when the host took the edit.
    bool move_to(const Archi_point& target);

    // "zzyzx"; false when the object has no such length parameter.
    bool set_height(double value);

    // --- Attributes and layer. ---
    void set_layer(const Archi_attribute* layer);
    // Owned by the attribute cache; null when there is none.
    Archi_attribute* layer_from_record_byte();
    // The layer of that name, made when there is none; the caller's. Null when the host refuses.
    std::unique_ptr<Archi_layer> layer_by_name(const std::string& name);
    // Writes this object's memo over the other's stored memo when both are of one part.
    bool write_memo_if_same_part(Archi_lib_part& other);

    // Null for anything but an object (or a kind derived from it).
    static Archi_object* cast(Archi_element* element);

    // --- Hotspots, numbered from 1, as dimension points; the finders walk them until the host has no
    // more, or up to max_count when it is not 0, and answer whether any was found. ---
    bool hotspot(UInt32 number, Archi_dimension_point& out);
    bool hotspot_left_bottom(Archi_dimension_point& out, UInt32 max_count);
    bool hotspot_left_top(Archi_dimension_point& out, UInt32 max_count);
    bool hotspot_right_bottom(Archi_dimension_point& out, UInt32 max_count);
    bool hotspot_right_top(Archi_dimension_point& out, UInt32 max_count);
    bool hotspot_top_left(Archi_dimension_point& out, UInt32 max_count);
    bool hotspot_top_right(Archi_dimension_point& out, UInt32 max_count);
    bool hotspot_bottom_left(Archi_dimension_point& out, UInt32 max_count);
    bool hotspot_bottom_right(Archi_dimension_point& out, UInt32 max_count);
    // Of two equally near hotspots the earlier stays.
    bool hotspot_nearest(const Archi_point& point, Archi_dimension_point& out, UInt32 max_count);
    // Distances along one axis at 5 decimals, ties broken by the other axis.
    bool hotspot_nearest_x(const Archi_point& point, Archi_dimension_point& out, UInt32 max_count);
    bool hotspot_nearest_y(const Archi_point& point, Archi_dimension_point& out, UInt32 max_count);
    // The box of hotspots 1 to count (up to the first the host does not have); (0,0,0)-(0,0,0) for none.
    Archi_rect& hotspot_box(Archi_rect& out, UInt32 count);
    Archi_point& hotspot_box_centre(Archi_point& out, UInt32 count);

    // --- Interactive placement. ---
    // The user places a new object of the template's part; the layer it lands on is checked when asked
    // (the user may show or unlock it, choose another, or cancel). The template in the slot is replaced
    // by a copy of the new object. Null when nothing was placed; the caller owns what it gets and writes
    // it to the project itself.
    static std::unique_ptr<Archi_object> place_interactively(std::unique_ptr<Archi_object>& template_slot,
                                                             bool use_unique_id, bool keep_tool_defaults,
                                                             UInt32 variation, bool check_layer);
    static bool save_tool_defaults(API_Element& record, API_ElementMemo& memo);
    static void restore_tool_defaults(API_Element& record, API_ElementMemo& memo);
    // The user's answer to a layer the object cannot go to (code 0 missing, 1 hidden, 2 locked, 4 not in
    // the workspace): true to show or unlock it; false to choose another layer, and false with the
    // cancel code in `error` for anything else.
    static bool ask_layer_choice(GSErrCode& error, Int32 code, const std::string& layer_name);

protected:
    // A memo to write with, into a fresh owner: the object's own, or the stored one; false (and nothing
    // left to dispose) when neither can be had.
    bool obtain_memo(host_calls::element_memo& memo);
    // Stores with the memo of the sequence's earlier writes, written over with the values now held (a
    // fresh memo when it cannot be written over).
    bool store_again(host_calls::element_memo& memo);
    // Creates, or changes, the element with a memo obtained into `memo`, which the caller keeps for the
    // writes that follow.
    bool create_with(Archi_drawing* database, host_calls::element_memo& memo);
    bool change_with(Archi_drawing* database, host_calls::element_memo& memo);
    // The working copy in the front of a whole element record.
    API_Element& full_record(API_Element& out) const;
    void take_back(const API_Element& record);
    void set_field(Int16& field, const Archi_attribute& attribute);

    API_ObjectRecord object_record{};
};

// Keeps the object tool's defaults from construction and gives them back at destruction.
struct object_defaults_keeper {
    object_defaults_keeper();
    ~object_defaults_keeper();
    object_defaults_keeper(const object_defaults_keeper&) = delete;
    object_defaults_keeper& operator=(const object_defaults_keeper&) = delete;

    bool saved = false;
    API_Element record{};
    host_calls::element_memo memo;
};

} // namespace Archi_frame
