// The one reader of the host's layout book: its items by GUID, the layout item of a layout database,
// the subsets that hold an item, and the host's records of a layout's database and sheet. Nothing is
// kept; every answer is read afresh from the host. No operation raises.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/acapi/records/api_guid.h"
#include "platform/acapi/records/navigator_records.h"
#include "platform/acapi/records/project_info.h"

namespace Archi_frame {

class Archi_layout_book {
public:
    // The navigator item with that GUID ('GNIT'); false when the host does not know it.
    static bool item(const API_Guid& guid, API_NavigatorItem& item);
    // The same for a GUID text; false too when the text is no GUID.
    static bool item(const std::string& guid_text, API_NavigatorItem& item);
    // The first layout item of the book for the database ('SNVI'); false when the host finds none.
    static bool layout_item_of(const API_DatabaseUnId& database, API_NavigatorItem& item);
    // Every layout item the book's search lists for the database, in the host's order; none when the
    // search fails.
    static std::vector<API_NavigatorItem> layout_items_of(const API_DatabaseUnId& database);
    // The subset that holds the item directly (`whole_path` false), or every enclosing subset outermost
    // first ('GNPI'), each name after a backslash in the whole path; empty outside any subset or when a
    // look-up fails.
    static std::string enclosing_subsets(const API_Guid& item, bool whole_path);

    // The host's record of the database ('GDBI'); false when the host refuses it.
    static bool database_info(const API_DatabaseUnId& id, API_DatabaseInfo& info);
    // The sheet of the layout database ('GLAY'); false when the host gives no layout info.
    static bool layout_info(const API_DatabaseUnId& id, API_LayoutInfo& info);

    // The item's name and ID text (a layout's number); a field the host filled to its end stops there.
    static std::string name(const API_NavigatorItem& item);
    static std::string id_text(const API_NavigatorItem& item);
    // The database's name in the host code page.
    static std::string name(const API_DatabaseInfo& database);
};

// The layout items of the whole book read in one walk of its tree ('GNSE', then 'GNCI' for the book
// and each subset), for callers that would otherwise search the book once per layout database. Made
// afresh for each use and dropped after it: it is no copy the module keeps. Only within one host
// notification, while a `shared_walk` stands, do the callers of `within_notification` share the first
// walk made: the register's look at the book on an open and the master layouts' read the same book, and
// nothing they or the tasks between them do changes it.
class Archi_layout_items {
public:
    Archi_layout_items();

    class shared_walk {
    public:
        shared_walk();
        ~shared_walk();
        shared_walk(const shared_walk&) = delete;
        shared_walk& operator=(const shared_walk&) = delete;

    private:
        friend class Archi_layout_items;
        shared_walk* outer_;
        std::shared_ptr<const Archi_layout_items> walk_;
    };
    // The walk of the innermost standing `shared_walk`, made when first asked; a fresh walk when none
    // stands.
    static std::shared_ptr<const Archi_layout_items> within_notification();

    // The GUID of the first layout item of the database, as `layout_item_of` answers it; a database the
    // walk did not meet (a part of the book the host would not list) is searched for as there.
    bool layout_item_guid(const API_DatabaseUnId& database, API_Guid& guid) const;
    // The same, with the master layout that the item's database record names.
    bool layout_item_guid(const API_DatabaseUnId& database, API_Guid& guid, API_DatabaseUnId& master) const;

private:
    struct layout_item {
        API_Guid guid;
        API_DatabaseUnId master;
    };
    static UInt64 key(const API_DatabaseUnId& database);
    void add_children(const API_Guid& parent);

    std::unordered_map<UInt64, layout_item> by_database_;
};

} // namespace Archi_frame
