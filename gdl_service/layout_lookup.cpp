#include "gdl_service/layout_lookup.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/gsroot/ch.h"

#include "framework/text.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"
#include "database/elements/layout_book.h"

#include "register/records/folioset.h"

using Archi_frame::Archi_layout_book;

namespace {

// The code page's lower case of ASCII is ASCII's own, so a text of it alone is lowered here, without the
// conversion's call; true when every byte was below 0x80.
bool lower_ascii(char* text, std::size_t n) {
    unsigned char high = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        high |= c;
        if (c >= 'A' && c <= 'Z') text[i] = char(c + ('a' - 'A'));
    }
    return high < 0x80;
}

// The database's name in the code page and lower case, as name() and lower_case_into give it; a name of
// ASCII units alone is narrowed here, so that reading it costs no conversion's copies.
void lower_case_name_into(const API_DatabaseInfo& info, lowered_text& out) {
    const char16_t* const units = info.name;
    const std::size_t n = std::size_t(std::find(units, units + std::size(info.name), u'\0') - units);
    char16_t high = 0;
    for (std::size_t i = 0; i < n; ++i)
        high |= units[i];
    if (high >= 0x80) {
        lower_case_into(Archi_layout_book::name(info), out);
        return;
    }
    char* const to = out.make_room(n);
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = units[i];
        to[i] = char(c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c);
    }
}

} // namespace

void lower_case_into(std::string_view text, lowered_text& out) {
    const std::string_view kept = text.substr(0, text.find('\0'));
    char* const to = out.make_room(kept.size());
    if (kept.empty()) return;
    std::memcpy(to, kept.data(), kept.size());
    if (!lower_ascii(to, kept.size())) CHtoLower(to, Int32(kept.size()), CC_Default);
}

bool read_layout_database(const API_DatabaseUnId& id, layout_database& out) {
    API_DatabaseInfo info;
    if (!Archi_layout_book::database_info(id, info)) return false;
    out.id = database_unid(info);
    lower_case_name_into(info, out.name);
    out.reference.clear();
    out.has_item = false;
    out.item = API_Guid{};
    return true;
}

void read_layout_item(layout_database& database) {
    API_NavigatorItem item;
    database.has_item = Archi_layout_book::layout_item_of(database.id, item);
    database.item = database.has_item ? item.guid : API_Guid{};
    if (database.has_item)
        lower_case_into(Archi_layout_book::id_text(item), database.reference);
    else
        database.reference.clear();
}

bool list_layout_databases(std::vector<API_DatabaseUnId>& ids) {
    Archi_frame::Archi_plan* plan =
        Archi_frame::Archi_environment::current_plan(Archi_frame::plan_scan::none);
    return plan != nullptr && plan->get_layout_databases(ids);
}

layout_record* layout_of_database(folioset& reg, const layout_database& database) {
    if (!database.has_item) return nullptr;
    return reg.find_or_add_internal_layout(database.item);
}
