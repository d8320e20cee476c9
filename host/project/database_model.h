// The stand-in host's drawing databases as plain values: the databases of a project (floor plan,
// sections, elevations, details, worksheets, layouts, master layouts), the elements they hold, the
// project's stories and its attributes. The operations turn these into host records and back.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gsroot/gs_guid.h"
#include "platform/gsroot/gs_types.h"

#include "host/project/parameter_model.h"

namespace host {

struct user_data_model {
    UInt16 version = 0;
    UInt16 platform_sign = 0x5757;
    UInt32 flags = 0;
    UInt32 second_word = 0;
    std::vector<UInt8> bytes;
};

// One entry of an element's listing ('components' in a project file).
struct component_model {
    Int32 key = 0;
    Int32 code = 0;
    Int32 number = 0;
    Int32 kind = 0; // 0 component, 1 skipped, 2 descriptor
    double value = 0.0;
    std::array<std::string, 5> texts; // host code page
};

// An element group: its members, and the groups it lies in (the null GUID for the top level).
struct group_model {
    GS::Guid guid;
    GS::Guid parent;
    std::vector<GS::Guid> members;
    std::optional<user_data_model> user_data;
};

// What a placed drawing shows, as 'GDLN' answers it.
struct drawing_link_model {
    Int32 kind = 1;        // 1 a view of this project, 2 a view of another project file
    GS::Guid item;         // the navigator item of the view shown
    std::string file_path; // the other project file (module path form); empty for none
    std::string title_1;   // host code page
    std::string title_2;
    Int32 value = 0;
    bool flag = false;
};

// Element index within its type: its position in the type's table, from 1. A deleted element keeps its
// place, so the indexes of the others stay; new elements go to the end.
struct element_model {
    UInt32 type_code = 0;
    UInt32 variation = 0;
    Int32 index = 0;
    GS::Guid guid;
    GS::Guid group_guid;
    GS::Guid owner_guid;
    Int16 story_index = 0;
    Int16 layer_index = 1;
    UInt8 drawing_order = 0;
    Int16 teamwork_owner = 0; // member id of the user who reserved it; 0 free
    bool locked = false;
    bool watched = false;
    bool deleted = false;
    // The bytes of the record after the header (at most 2664; missing bytes are zero).
    std::vector<UInt8> kind_record;
    // Memo parts by memo slot (0 to 42, slot 24 excepted).
    std::map<Int32, std::vector<UInt8>> memo;
    // A placed library part's parameters: its memo's parameter list (slot 4), in place of raw bytes
    // there. The memo hands them out as parameter records with value handles.
    std::optional<std::vector<parameter_model>> parameters;
    // The unique id of the library part an object or lamp was placed from ("" for none): the record's
    // library index is that part's place in the library as it is when the record is read.
    std::string library_part_id;
    std::optional<user_data_model> user_data;
    std::vector<component_model> components;
    // A placed drawing's link; none for a drawing that shows nothing.
    std::optional<drawing_link_model> drawing_link;
    // The coordinates 'NTOC' gives for the element's points (hotspots, ends), numbered from 1.
    std::vector<std::array<double, 2>> points;
    // The elements linked to this one (element_link), in the order they joined.
    std::vector<GS::Guid> links;

    bool has_memo() const { return !memo.empty() || parameters.has_value(); }
};

struct guid_hash {
    std::size_t operator()(const GS::Guid& guid) const noexcept;
};

// An element's GUID is fixed once it is added: the GUID index below relies on it.
struct database_model {
    Int32 type_code =
        1; // 1 floor plan, 2 section, 3 detail, 5 layout, 9 master layout, 10 elevation, 12 worksheet
    UInt16 id_head = 0;
    UInt16 window_index = 0;
    Int32 id = 1;
    std::u16string name;
    // A layout's master layout (0: none).
    UInt16 master_window_index = 0;
    Int32 master_id = 0;
    double drawing_scale = 100.0;
    // The visible part of the drawing: x min, y min, x max, y max.
    std::array<double, 4> zoom_box{0.0, 0.0, 0.0, 0.0};
    Int32 rebuilds = 0;
    // Per element type, the type's table (position = index - 1).
    std::map<UInt32, std::vector<element_model>> elements;
    // Selected elements in selection order.
    std::vector<GS::Guid> selection;
    std::vector<group_model> groups;

    // The live element of that GUID, or of that type and index; null when there is none.
    element_model* find(const GS::Guid& guid);
    const element_model* find(const GS::Guid& guid) const;
    element_model* find(UInt32 type_code, Int32 index);
    // Number of table places of the type, deleted ones included.
    Int32 count(UInt32 type_code) const;
    // Appends the element to its type's table, giving it the next index and a fresh GUID when it has
    // none (or one already used); answers the stored element.
    element_model& add(element_model element);
    Int32 live_count() const;
    // Whether any element of the database, deleted ones included, has the GUID.
    bool guid_in_use(const GS::Guid& guid) const;

private:
    // Type and table position of every element by GUID, so that a look-up does not walk the tables.
    // Kept by add; made anew when the tables hold another number of elements than it does (a table
    // changed without add).
    const std::pair<UInt32, std::size_t>* indexed(const GS::Guid& guid) const;
    void reindex() const;
    mutable std::unordered_map<GS::Guid, std::pair<UInt32, std::size_t>, guid_hash> guid_index_;
    mutable std::size_t indexed_count_ = 0;
};

struct story_model {
    Int16 index = 0;
    double level = 0.0;
    std::string name; // host code page
};

// An attribute of the project (layers are type 2); indexes from 1.
struct attribute_model {
    Int16 index = 0;
    Int16 flags = 0;
    std::string name; // host code page
    GS::Guid guid;
    std::vector<UInt8> type_part;
};

// What the element edit was asked to do, for scripts and tests to inspect.
struct element_edit_request {
    std::array<UInt8, 160> command{};
    std::vector<GS::Guid> elements;
};

// True for the element type codes the host has element kinds for (1 to 42).
bool is_element_type(UInt32 type_code);

} // namespace host
