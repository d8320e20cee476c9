// How a GDL request's layout database becomes the register's layout: the host's record of the database,
// the layout book's item of it, and the register's internal layout of that item, added when the book
// has the item and the register does not know it yet.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/acapi/records/api_guid.h"
#include "platform/acapi/records/project_info.h"

class folioset;
class layout_record;

// A lower-cased text in its own room when it fits, as a layout's name and reference do: a look-up then
// allocates nothing for them. Only a request's local, never kept from one request to the next.
class lowered_text {
public:
    static constexpr std::size_t room = 64;

    std::string_view view() const {
        return spilled_ ? std::string_view(spill_) : std::string_view(fixed_, size_);
    }
    // Room for n bytes, which the caller fills; what was there is gone.
    char* make_room(std::size_t n) {
        spilled_ = n > room;
        if (!spilled_) {
            size_ = n;
            return fixed_;
        }
        spill_.resize(n);
        return spill_.data();
    }
    void clear() { make_room(0); }
    friend bool operator==(const lowered_text& a, const lowered_text& b) { return a.view() == b.view(); }

private:
    char fixed_[room];
    std::size_t size_ = 0;
    bool spilled_ = false;
    std::string spill_;
};

// What the host tells of one database. The texts are lower case, for comparing without regard to
// letter case; the reference is the layout number of the database's layout-book item.
struct layout_database {
    API_DatabaseUnId id{};
    lowered_text name;
    lowered_text reference; // empty when the book holds no layout item of the database
    bool has_item = false;
    API_Guid item{};
};

// `text` up to its first zero byte in lower case, as the framework's to_lower gives it, into `out`
// (whose memory serves again). No failure but out of memory.
void lower_case_into(std::string_view text, lowered_text& out);

// The host's record of the database with that id ('GDBI'): its id and name, without the item; false
// when the host refuses the record.
bool read_layout_database(const API_DatabaseUnId& id, layout_database& out);
// Adds the database's layout item and its reference ('SNVI'); no item when the host finds none.
void read_layout_item(layout_database& database);

// Appends the ids of the project's layout databases in the host's order ('GLDI' on the project's plan);
// false, the list unchanged, when the host refuses or the project has no plan.
bool list_layout_databases(std::vector<API_DatabaseUnId>& ids);

// The register's layout of the database's layout item, added to the register's layout list (not first
// synchronised) when the book knows the item and the register lacks it; null when there is no item.
layout_record* layout_of_database(folioset& reg, const layout_database& database);
