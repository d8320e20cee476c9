// The stand-in host's layout book as plain values: the navigator tree of the book (its subsets, its
// layouts and, in the master folder, its master layouts). A layout or master layout item names its
// drawing database among the project's databases, which hold its name and its master; the item holds
// the layout's number and paper size. The navigator operations turn these into host records.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/acapi/records/navigator_records.h"
#include "platform/gsroot/gs_guid.h"
#include "platform/gsroot/gs_types.h"

#include "host/project/position_index.h"

namespace host {

struct project_model;

struct layout_book_item {
    // Item types as the navigator reports them.
    static constexpr Int32 layout = API_LayoutItem;
    static constexpr Int32 master_layout = API_MasterLayoutItem;
    static constexpr Int32 book = API_LayoutBookItem;
    static constexpr Int32 master_folder = API_MasterFolderItem;
    static constexpr Int32 subset = API_SubsetItem;

    GS::Guid guid;
    GS::Guid parent; // the enclosing item; null for the book itself
    Int32 item_type = subset;
    std::string name;    // host code page; layouts and master layouts take their database's name
    std::string id_text; // a layout's number
    // Layouts and master layouts: their database's key, and the sheet.
    UInt16 window_index = 0;
    Int32 database_id = 0;
    double paper_width = 0.0; // millimetres
    double paper_height = 0.0;
    // Faults a test sets up: the host refuses to rename the layout ('MDAT'), or to list the item's
    // children ('GNCI').
    bool refuses_rename = false;
    bool children_unreadable = false;

    bool has_database() const { return item_type == layout || item_type == master_layout; }
};

// Items in creation order, parents before their children; the book and its master folder come first.
// GUIDs are handed out in sequence, so a script and a test know them in advance.
struct layout_book {
    std::vector<layout_book_item> items;

    layout_book();

    const GS::Guid& root() const { return items[0].guid; }
    const GS::Guid& master_folder() const { return items[1].guid; }

    // A new item of that type in `parent` (null: the book); answers it.
    layout_book_item& add_item(Int32 item_type, const std::string& name, const GS::Guid& parent);
    // A subset in `parent` (null: directly in the book); answers its GUID.
    GS::Guid add_subset(const std::string& name, const GS::Guid& parent = {});

    // The item, or null.
    layout_book_item* find(const GS::Guid& guid);
    // The layout or master layout item of that database, or null.
    layout_book_item* find_database(UInt16 window_index, Int32 database_id);

    // A fault a test sets up: items that the book's search ('SNVI') still lists for a database, before
    // its own item, though they have left the book, so 'GNIT' no longer finds them.
    struct stale_search_item {
        UInt16 window_index = 0;
        Int32 database_id = 0;
        GS::Guid guid;
    };
    std::vector<stale_search_item> stale_search_items;

private:
    struct guid_hash {
        std::size_t operator()(const GS::Guid& g) const noexcept;
    };
    // Look-up indexes into `items`, which callers may change freely: every hit is checked against the
    // item, and a miss walks the items (rebuilding the index when the walk finds what it lacked), so an
    // out-of-date index never gives a wrong answer.
    void rebuild_indexes();
    std::unordered_map<GS::Guid, std::size_t, guid_hash> by_guid_;
    position_index by_database_;
    UInt32 next_serial = 1;
};

// A layout database in the project and its item in `parent` (null: directly in the book); answers the
// item's GUID. `master_id` names a master layout database (0: none).
GS::Guid add_layout(project_model& project, const std::string& name, const std::string& id_text,
                    double paper_width, double paper_height, const GS::Guid& parent = {},
                    Int32 master_id = 0);
// A master layout database in the project and its item in the master folder; answers its database id.
Int32 add_master_layout(project_model& project, const std::string& name, double paper_width,
                        double paper_height);
// Deletes the item with everything inside it and their databases, as the user deleting it in the
// navigator; false when there is no such item. The book and its master folder stay.
bool remove_layout_book_item(project_model& project, const GS::Guid& guid);

} // namespace host
