#include "gdl_service/gdl_data_service.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

#include "platform/gsroot/gs_guid.h"
#include "platform/gsroot/ti.h"

#include "framework/text.h"

#include "database/elements/layout_book.h"

#include "register/host/register_services.h"
#include "register/records/folioset.h"
#include "register/records/issue_record.h"
#include "register/records/layout_record.h"
#include "register/records/layout_revision.h"
#include "register/records/paper_size.h"
#include "register/records/recipient_record.h"
#include "register/records/release_record.h"
#include "register/records/revision_record.h"

#include "gdl_service/layout_lookup.h"
#include "gdl_service/record_order.h"

#include "gdl_extension/gdx_requests.h"

namespace {

// The host's date text: the date alone, in the host's short form.
constexpr UInt32 date_text_flags = 0x810;

// The decimal text "%lu" gives, without going through printf: a request writes dozens of them.
void add_number_cell(gdx_table& table, UInt32 value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    table.add_cell(std::string_view(digits, std::size_t(end - digits)));
}

void add_signed_cell(gdx_table& table, Int32 value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    table.add_cell(std::string_view(digits, std::size_t(end - digits)));
}

// The first cell of parameter row k (from 1). A row without cells reads as an empty text.
std::string_view parameter_text(const gdx_parameters& parameters, std::size_t k) {
    const gdx_row row = parameters.rows.row(k - 1);
    return row.empty() ? std::string_view() : row[0];
}

GSTimeRecord time_record(UInt32 date) {
    GSTimeRecord record{};
    TIGetTimeRecord(GSTime(date), &record, 0);
    return record;
}

void single_cell_row(gdx_table& table, std::string_view text) {
    table.add_row({text});
}

// The first three keys of a reason or format list, one row each, one column per release.
template <typename Keys>
void append_key_rows(const gdl_data_service::release_list& releases, Keys keys, gdx_table& table) {
    if (releases.empty()) return;
    for (std::size_t k = 0; k < 3; ++k) {
        table.add_row();
        for (const release_record* release : releases) {
            const std::vector<UInt8>& list = keys(*release);
            const char key = k < list.size() ? char(list[k]) : '\0';
            table.add_cell(std::string_view(&key, k < list.size() ? 1 : 0));
        }
    }
}

// The identifier of the release a link was sent in, worked out once for the links of one release.
class release_identifiers {
public:
    std::string_view of(const release_record& release) {
        if (&release != last_) {
            text_ = release.identifier();
            last_ = &release;
        }
        return text_;
    }

private:
    const release_record* last_ = nullptr;
    std::string text_;
};

// The decimal text "%lu" gives, without going through printf.
std::string_view decimal(UInt32 value, char (&digits)[16]) {
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string_view(digits, std::size_t(end - digits));
}

// The date cells of the register dates asked last, a few places per date's hash: from request to request
// a register's rows show the same few hundred revisions' dates, and asking the host for a date's text
// and record cost more than all the row's other cells. Keyed by the date itself, so a revision given
// another date finds other cells. Plain bytes without a destructor, so nothing of it holds the module
// once the host unloads it. A caller that finds it busy (another thread's request) makes its own cells.
class date_cell_cache {
public:
    static constexpr std::size_t room = 23;
    struct cells {
        std::string_view text, day, month, year;
    };

    // The cells of `date`, copied into `bytes`; false when the cache is busy or they do not fit a place.
    bool find(UInt32 date, char (&bytes)[room], cells& out) {
        if (busy_.test_and_set(std::memory_order_acquire)) return false;
        const bool found = find_place(date, bytes, out);
        busy_.clear(std::memory_order_release);
        return found;
    }

private:
    bool find_place(UInt32 date, char (&bytes)[room], cells& out) {
        place* const set =
            places_ + ways * std::size_t((UInt64(date) * 0x9E3779B97F4A7C15u) >> (64 - set_bits));
        const place* p = set;
        while (p != set + ways && !(p->used && p->date == date))
            ++p;
        if (p == set + ways) {
            // The set's oldest date gives way.
            std::memmove(set + 1, set, (ways - 1) * sizeof *set);
            if (!fill(date, *set)) return false;
            p = set;
        }
        std::memcpy(bytes, p->bytes, room);
        const char* at = bytes;
        out.text = std::string_view(at, p->sizes[0]);
        out.day = std::string_view(at += p->sizes[0], p->sizes[1]);
        out.month = std::string_view(at += p->sizes[1], p->sizes[2]);
        out.year = std::string_view(at + p->sizes[2], p->sizes[3]);
        return true;
    }

    static constexpr unsigned set_bits = 8;
    static constexpr std::size_t ways = 4;
    struct place {
        UInt32 date;
        bool used;
        UInt8 sizes[4];
        char bytes[room];
    };

    static bool fill(UInt32 date, place& p) {
        char text[64] = {};
        TIGetTimeString(GSTime(date), text, date_text_flags);
        text[sizeof text - 1] = '\0';
        const GSTimeRecord record = time_record(date);
        char digits[3][16];
        const std::string_view parts[4] = {text, decimal(record.day, digits[0]),
                                           decimal(record.month, digits[1]), decimal(record.year, digits[2])};
        std::size_t total = 0;
        for (std::string_view part : parts)
            total += part.size();
        p.used = false;
        if (total > sizeof p.bytes) return false;
        char* to = p.bytes;
        for (std::size_t i = 0; i < 4; ++i) {
            std::memcpy(to, parts[i].data(), parts[i].size());
            to += parts[i].size();
            p.sizes[i] = UInt8(parts[i].size());
        }
        p.date = date;
        p.used = true;
        return true;
    }

    place places_[ways << set_bits] = {};
    std::atomic_flag busy_;
};

date_cell_cache date_cache;

// The host's date text and the decimal day, month and year of a register date: the cache's, or made on
// the stack for one row when they do not fit it.
struct date_cells {
    explicit date_cells(UInt32 date) {
        date_cell_cache::cells cached;
        if (date_cache.find(date, cached_, cached)) {
            text = cached.text;
            day = cached.day;
            month = cached.month;
            year = cached.year;
            return;
        }
        const GSTimeRecord record = time_record(date);
        TIGetTimeString(GSTime(date), text_, date_text_flags);
        text_[sizeof text_ - 1] = '\0';
        text = text_;
        day = decimal(record.day, day_);
        month = decimal(record.month, month_);
        year = decimal(record.year, year_);
    }
    date_cells(const date_cells&) = delete;
    date_cells& operator=(const date_cells&) = delete;

    std::string_view text, day, month, year;

private:
    char text_[64] = {};
    char day_[16], month_[16], year_[16];
    char cached_[date_cell_cache::room];
};

// The eleven cells every revision row starts with; the twelfth is the label's. What may raise is read
// before the row is begun, so a failed row leaves nothing behind.
void add_revision_row(const layout_revision& link, const revision_record& revision,
                      std::string_view unreleased_mark, release_identifiers& identifiers, gdx_table& table) {
    const std::string& issue_code = revision.issue().code();
    const release_record* release = link.release();
    const std::string_view release_cell = release != nullptr ? identifiers.of(*release) : unreleased_mark;
    const date_cells date(revision.date());
    table.add_row({link.code(), revision.description(), revision.notes(), revision.drawn(),
                   revision.approved(), date.text, date.day, date.month, date.year, issue_code,
                   release_cell});
}

// The names of the master layouts, each asked of the layout book once per answer: a book's layouts
// share a few masters. The same questions as layout_record::master_layout_name, for the database id
// the layout's item gives.
class master_names {
public:
    std::string of(UInt64 database_id) {
        API_DatabaseInfo info;
        if (!Archi_frame::Archi_layout_book::database_info(database_unid_of(database_id), info)) return {};
        const UInt64 master = database_id_value(info.master_id);
        for (const auto& [id, name] : known_)
            if (id == master) return name;
        API_DatabaseInfo master_info;
        std::string name = Archi_frame::Archi_layout_book::database_info(info.master_id, master_info)
                               ? Archi_frame::Archi_layout_book::name(master_info)
                               : std::string();
        known_.emplace_back(master, name);
        return name;
    }

private:
    std::vector<std::pair<UInt64, std::string>> known_;
};

// The sheet size names of one answer, as paper_size_name gives them: a book's layouts share a few
// sizes.
class paper_names {
public:
    const std::string& of(double width, double height) {
        for (const known& size : known_)
            if (size.width == width && size.height == height) return size.name;
        known_.push_back({width, height, paper_size_name(width, height)});
        return known_.back().name;
    }

private:
    struct known {
        double width, height;
        std::string name;
    };
    std::vector<known> known_;
};

// A layout as the layout book shows it while one answer is made: its item is read once, for the
// title, the reference, whether the book still holds it and its database, where layout_record's
// look-ups would each read it again.
struct book_layout {
    std::string title;
    std::size_t position = 0;
    bool deleted = false;
    std::string reference;
    UInt64 database_id = 0;
    API_Guid guid{};
};

book_layout book_layout_of(const layout_record& layout, std::size_t position) {
    book_layout shown{layout.stored_title(), position, layout.deleted(), layout.stored_reference()};
    if (layout.type() != layout_record::internal_layout) return shown;
    GS::Guid guid;
    API_NavigatorItem item;
    shown.deleted = guid.ConvertFromString(layout.guid().c_str()) != NoError ||
                    !Archi_frame::Archi_layout_book::item(to_api_guid(guid), item);
    if (shown.deleted) return shown;
    shown.title = Archi_frame::Archi_layout_book::name(item);
    shown.reference = Archi_frame::Archi_layout_book::id_text(item);
    shown.database_id = database_id_value(database_unid(item.database));
    shown.guid = to_api_guid(guid);
    return shown;
}

// The column of each release of an answer by its key, for the register's own release lists, which rise
// by issue and release as a layout's entries do: each entry then finds its column at once, and a
// layout's entries are walked in their order alone. Not usable for other lists (nor for keys too far
// apart to be tabled); those look up each release's entry.
class release_columns {
public:
    static constexpr std::size_t lanes = 8;
    using entry_map = sorted_records<layout_release>;

    explicit release_columns(const gdl_data_service::release_list& releases) : columns_(releases.size()) {
        Int32 issues = 0, per_issue = 0;
        layout_key previous{};
        for (std::size_t c = 0; c < releases.size(); ++c) {
            const layout_key key{releases[c]->issue_index(), releases[c]->index()};
            if (key.first < 0 || key.second < 0 || (c > 0 && !(previous < key))) return;
            issues = std::max(issues, key.first + 1);
            per_issue = std::max(per_issue, key.second + 1);
            previous = key;
        }
        if (std::size_t(issues) * std::size_t(per_issue) > 4 * releases.size() + 4096) return;
        per_issue_ = per_issue;
        column_of_.assign(std::size_t(issues) * std::size_t(per_issue), -1);
        for (std::size_t c = 0; c < releases.size(); ++c)
            column_of_[place(layout_key{releases[c]->issue_index(), releases[c]->index()})] = Int32(c);
        usable_ = true;
    }

    bool usable() const { return usable_; }
    // The lane of order[k] in the last walk.
    std::size_t lane_of(std::size_t k) const { return lane_[k - first_]; }

    // The codes of the layouts not deleted from order[k] on, `lanes` of them at most, each in its lane
    // of `codes` (empty where the layout has no entry); answers the place after them. `codes` is all
    // empty when called: each layout's row takes its lane's codes and clears them.
    template <typename Layouts, typename Order>
    std::size_t walk(const Layouts& layouts, const Order& order, std::size_t k,
                     std::vector<std::string_view>& codes) {
        entry_map::const_iterator at[lanes], end[lanes];
        first_ = k;
        lane_.clear();
        std::size_t used = 0;
        for (; k < order.size() && used < lanes; ++k) {
            lane_.push_back(used);
            if (order[k].deleted) continue;
            const entry_map& entries = layouts[order[k].position].release_map();
            at[used] = entries.begin();
            end[used] = entries.end();
            ++used;
        }
        for (bool any = true; any;) {
            any = false;
            for (std::size_t lane = 0; lane < used; ++lane) {
                if (at[lane] == end[lane]) continue;
                const layout_key key = at[lane]->key();
                if (key.first >= 0 && key.second >= 0 && key.second < per_issue_) {
                    const std::size_t p = place(key);
                    if (p < column_of_.size() && column_of_[p] >= 0)
                        codes[lane * columns_ + std::size_t(column_of_[p])] = at[lane]->code();
                }
                ++at[lane];
                any = true;
            }
        }
        return k;
    }

private:
    std::size_t place(const layout_key& key) const {
        return std::size_t(key.first) * std::size_t(per_issue_) + std::size_t(key.second);
    }

    std::size_t columns_;
    Int32 per_issue_ = 0;
    std::vector<Int32> column_of_;
    bool usable_ = false;
    std::size_t first_ = 0;
    std::vector<std::size_t> lane_;
};

// A link's place in revision_link_less's order, worked out once rather than at every comparison, and
// its revision, read once for the order and the row.
struct link_order {
    Int32 issue;
    bool unreleased;
    Int32 release;
    Int32 date;
    Int32 revision;
    const layout_revision* link;
    const revision_record* record;
    friend bool operator<(const link_order& a, const link_order& b) {
        if (a.issue != b.issue) return a.issue < b.issue;
        if (a.unreleased != b.unreleased) return b.unreleased;
        if (a.release != b.release) return a.release < b.release;
        if (a.date != b.date) return a.date < b.date;
        return a.revision < b.revision;
    }
};

// True when recipient_copies::recipient reads the entry's recipient rather than raising.
bool names_a_recipient(const recipient_copies& entry) {
    folioset* const the_register = entry.owner();
    const Int32 index = entry.recipient_index();
    return the_register != nullptr && index >= 0 &&
           std::size_t(index) < the_register->recipient_list().size();
}

// A layout's links in their order, on the stack when they fit, as all but the rarest layouts' do: an
// answer then allocates nothing for its order.
class link_orders {
public:
    static constexpr std::size_t room = 64;

    explicit link_orders(std::size_t count) {
        if (count > room) {
            spill_.resize(count);
            data_ = spill_.data();
        }
    }
    link_orders(const link_orders&) = delete;
    link_orders& operator=(const link_orders&) = delete;

    void push_back(const link_order& entry) { data_[size_++] = entry; }
    link_order* begin() { return data_; }
    link_order* end() { return data_ + size_; }

private:
    link_order fixed_[room];
    std::vector<link_order> spill_;
    link_order* data_ = fixed_;
    std::size_t size_ = 0;
};

// The layout's links in revision_link_less's order, with their revisions, into `order` (room for every
// link). A layout links a revision once, so no two links are equal in it and the order is the same
// however it is sorted. False when a link's revision cannot be read: the caller then sorts the links by
// revision_link_less itself, which reads revisions only where it needs them and raises where it meets
// that one.
bool sort_revision_links(const layout_record& layout, link_orders& order) {
    for (const layout_revision& link : layout.link_map()) {
        const revision_record* const revision = link.find_revision();
        if (revision == nullptr) return false;
        const bool released = link.is_released();
        order.push_back({link.issue_index(), !released, released ? link.release_index() : 0,
                         Int32(revision->date()), revision->revision_index(), &link, revision});
    }
    std::sort(order.begin(), order.end());
    return true;
}

// Room for the upper case of a request name: every known name fits, so a longer one is only to be
// refused, which to_upper then tells as it always did.
struct name_buffer {
    char bytes[32];
    std::string long_name;
};

// The name in upper case as to_upper gives it; a short name of ASCII alone without an allocation (the
// code page's upper case of ASCII is ASCII's own).
std::string_view upper_case_name(const char* name, name_buffer& buffer) {
    std::size_t n = 0;
    unsigned char high = 0;
    for (; n < sizeof buffer.bytes && name[n] != '\0'; ++n) {
        const unsigned char c = static_cast<unsigned char>(name[n]);
        high |= c;
        buffer.bytes[n] = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : char(c);
    }
    if (n < sizeof buffer.bytes && high < 0x80) return std::string_view(buffer.bytes, n);
    buffer.long_name = Archi_frame::to_upper(name);
    return buffer.long_name;
}

} // namespace

Int16 gdl_data_service::process_request(const char* name, const gdx_parameters& parameters,
                                        gdx_table& table) {
    name_buffer upper;
    const gdx_request_row* request =
        name != nullptr ? find_gdx_request(upper_case_name(name, upper)) : nullptr;
    if (request == nullptr) return unknown_request;
    switch (request->kind) {
    case gdx_request::issue_name:
        return issue_name(table);
    case gdx_request::issue_code:
        return issue_code(table);
    case gdx_request::issue_list:
        return issue_list(table);
    case gdx_request::layout_revisions:
        return layout_revisions(parameters, false, table);
    case gdx_request::layout_revisions_latest:
        return layout_revisions(parameters, true, table);
    case gdx_request::release_ids:
        return release_ids(latest_releases(), table);
    case gdx_request::release_ids_all:
        return release_ids(all_releases(), table);
    case gdx_request::release_dates:
        return release_dates(latest_releases(), table);
    case gdx_request::release_dates_all:
        return release_dates(all_releases(), table);
    case gdx_request::release_layouts:
        return release_layouts(latest_releases(), table);
    case gdx_request::release_layouts_all:
        return release_layouts(all_releases(), table);
    case gdx_request::release_recipients:
        return release_recipients(latest_releases(), table);
    case gdx_request::release_recipients_all:
        return release_recipients(all_releases(), table);
    case gdx_request::release_reasons:
        return release_reasons(latest_releases(), table);
    case gdx_request::release_reasons_all:
        return release_reasons(all_releases(), table);
    case gdx_request::release_formats:
        return release_formats(latest_releases(), table);
    case gdx_request::release_formats_all:
        return release_formats(all_releases(), table);
    case gdx_request::revision_label:
        return revision_label(parameters, table);
    case gdx_request::first_revision_label:
        return first_revision_label(table);
    case gdx_request::group_revisions:
        return group_revisions(table);
    case gdx_request::group_revisions_all:
        return group_revisions_all(table);
    // Output requests alone: they hand rows over and answer nothing.
    case gdx_request::back_reference_dlg:
    case gdx_request::back_reference_data:
        return unknown_request;
    }
    return unknown_request;
}

void gdl_data_service::append_date_cells(UInt32 date, gdx_table& table) {
    const date_cells cells(date);
    table.add_cell(cells.text);
    table.add_cell(cells.day);
    table.add_cell(cells.month);
    table.add_cell(cells.year);
}

// --- Issue requests ---

Int16 gdl_data_service::issue_name(gdx_table& table) {
    const auto& issues = folioset::instance()->issue_list();
    single_cell_row(table, issues.empty() ? std::string() : issues.back().description());
    return 0;
}

Int16 gdl_data_service::issue_code(gdx_table& table) {
    const auto& issues = folioset::instance()->issue_list();
    single_cell_row(table, issues.empty() ? std::string() : issues.back().code());
    return 0;
}

Int16 gdl_data_service::first_revision_label(gdx_table& table) {
    const auto& issues = folioset::instance()->issue_list();
    single_cell_row(table, issues.empty() ? std::string() : issues.back().number_revisions_from());
    return 0;
}

Int16 gdl_data_service::group_revisions(gdx_table& table) {
    const auto& issues = folioset::instance()->issue_list();
    single_cell_row(table, issues.empty() ? "" : issues.back().group_by_release() ? "1" : "0");
    return 0;
}

Int16 gdl_data_service::group_revisions_all(gdx_table& table) {
    const auto& issues = folioset::instance()->issue_list();
    for (auto it = issues.end(); it != issues.begin();) {
        --it;
        single_cell_row(table, it->group_by_release() ? "1" : "0");
    }
    return 0;
}

Int16 gdl_data_service::issue_list(gdx_table& table) {
    const auto& issues = folioset::instance()->issue_list();
    for (auto it = issues.end(); it != issues.begin();) {
        const issue_record& issue = *--it;
        table.add_row({issue.code(), issue.description(), issue.creator()});
        append_date_cells(issue.date(), table);
    }
    return 0;
}

// --- Revision requests on one layout ---

layout_record* gdl_data_service::find_layout(Int32 number, std::string_view reference,
                                             std::string_view name) {
    // Locals, not room kept from request to request: a thread's own object would hold the module in
    // memory after the host unloads it.
    lowered_text wanted_reference, wanted_name;
    lower_case_into(reference, wanted_reference);
    lower_case_into(name, wanted_name);
    auto matches = [&](layout_database& database) {
        if (database.name != wanted_name) return false;
        read_layout_item(database);
        return database.reference == wanted_reference;
    };

    layout_database database;
    folioset& reg = *folioset::instance();
    if (read_layout_database(API_DatabaseUnId{0, 0, number}, database) && matches(database))
        return layout_of_database(reg, database);

    std::vector<API_DatabaseUnId> ids;
    if (!list_layout_databases(ids)) return nullptr;
    for (const API_DatabaseUnId& id : ids) {
        if (id.number != number || !read_layout_database(id, database)) continue;
        if (matches(database)) return layout_of_database(reg, database);
    }
    return nullptr;
}

Int16 gdl_data_service::layout_revisions(const gdx_parameters& parameters, bool latest, gdx_table& table) {
    if (parameters.rows.size() < 2) return unknown_request;
    layout_record* layout =
        find_layout(parameters.number, parameter_text(parameters, 1), parameter_text(parameters, 2));
    if (layout == nullptr) return 0;
    prefetch_layout_links(*layout);
    const std::size_t count = layout->link_map().size();
    link_orders order(count);
    const bool ordered = sort_revision_links(*layout, order);
    table.reserve(count, count * 12, count * 128);
    release_identifiers identifiers;
    if (ordered) {
        for (const link_order& entry : order) {
            const layout_revision* link = entry.link;
            if (link->is_deleted()) continue;
            if (latest && !is_latest_issue_link(link)) continue;
            if (entry.record->abandoned()) continue;
            add_revision_row(*link, *entry.record, "", identifiers, table);
        }
        return 0;
    }
    std::vector<layout_revision*> links = layout->revision_links();
    std::sort(links.begin(), links.end(),
              [](const layout_revision* a, const layout_revision* b) { return revision_link_less(*a, *b); });
    for (const layout_revision* link : links) {
        if (link->is_deleted()) continue;
        if (latest && !is_latest_issue_link(link)) continue;
        if (link->revision().abandoned()) continue;
        add_revision_row(*link, link->revision(), "", identifiers, table);
    }
    return 0;
}

Int16 gdl_data_service::revision_label(const gdx_parameters& parameters, gdx_table& table) {
    if (parameters.rows.size() < 3) return unknown_request;
    revision_record* revision = nullptr;
    if (!folioset::instance()->find_revision(std::string(parameter_text(parameters, 3)), revision))
        return unknown_request;
    layout_record* layout =
        find_layout(parameters.number, parameter_text(parameters, 1), parameter_text(parameters, 2));
    if (layout == nullptr) return 0;
    const layout_revision* link = layout->link_of_revision(*revision);
    if (link == nullptr) return 0;
    release_identifiers identifiers;
    add_revision_row(*link, link->revision(), "#", identifiers, table);
    table.add_cell(link->revision().abandoned() || link->is_deleted() ? "Yes" : "No");
    return 0;
}

// --- Release list requests ---

gdl_data_service::release_list gdl_data_service::latest_releases() const {
    release_list releases;
    const auto& issues = folioset::instance()->issue_list();
    if (issues.empty()) return releases;
    for (const release_record& release : issues.back().releases())
        if (!release.deleted()) releases.push_back(&release);
    return releases;
}

gdl_data_service::release_list gdl_data_service::all_releases() const {
    release_list releases;
    for (const issue_record& issue : folioset::instance()->issue_list())
        for (const release_record& release : issue.releases())
            if (!release.deleted()) releases.push_back(&release);
    return releases;
}

Int16 gdl_data_service::release_ids(const release_list& releases, gdx_table& table) {
    if (releases.empty()) return 0;
    table.add_row();
    for (const release_record* release : releases)
        table.add_cell(release->identifier());
    return 0;
}

Int16 gdl_data_service::release_dates(const release_list& releases, gdx_table& table) {
    if (releases.empty()) return 0;
    std::vector<GSTimeRecord> records;
    records.reserve(releases.size());
    for (const release_record* release : releases)
        records.push_back(time_record(release->date()));
    table.add_row();
    for (const GSTimeRecord& record : records)
        add_number_cell(table, record.day);
    table.add_row();
    for (const GSTimeRecord& record : records)
        add_number_cell(table, record.month);
    table.add_row();
    for (const GSTimeRecord& record : records)
        add_number_cell(table, record.year);
    table.add_row();
    for (const release_record* release : releases)
        table.add_cell(release->issue().code());
    table.add_row();
    for (const release_record* release : releases)
        table.add_cell(release->identifier());
    return 0;
}

Int16 gdl_data_service::release_layouts(const release_list& releases, gdx_table& table) {
    const auto& layouts = folioset::instance()->layout_list(true);
    // Each item is read from the layout book once; the order is layout_title_less's.
    std::vector<book_layout> order;
    order.reserve(layouts.size());
    for (std::size_t i = 0; i < layouts.size(); ++i)
        order.push_back(book_layout_of(layouts[i], i));
    std::stable_sort(order.begin(), order.end(),
                     [](const book_layout& a, const book_layout& b) { return a.title < b.title; });
    // A row per layout, seven cells and a release code each; most codes are empty.
    table.reserve(order.size(), order.size() * (7 + releases.size()), order.size() * (160 + releases.size()));
    master_names masters;
    paper_names papers;
    release_columns columns(releases);
    // The release entries of a few layouts at a time are walked side by side: a large register's
    // entries lie far apart, and the walks' reads then wait together instead of one after the other.
    std::vector<std::string_view> codes(columns.usable() ? release_columns::lanes * releases.size() : 0);
    std::size_t batch_end = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const book_layout& shown = order[k];
        if (shown.deleted) continue;
        const layout_record& original = layouts[shown.position];
        if (columns.usable() && k >= batch_end) batch_end = columns.walk(layouts, order, k, codes);
        const bool internal = original.type() == layout_record::internal_layout;
        table.add_row();
        table.add_cell(shown.title);
        table.add_cell(shown.reference);
        if (internal) {
            table.add_cell(masters.of(shown.database_id));
            API_LayoutInfo info;
            table.add_cell(
                Archi_frame::Archi_layout_book::layout_info(database_unid_of(shown.database_id), info)
                    ? std::string_view(papers.of(info.paper_width, info.paper_height))
                    : std::string_view());
        } else {
            table.add_cell({});
            table.add_cell({});
        }
        // The scales are not stored with the register: each answer reads them from the layout, into a
        // record of its own so that the register keeps its records as they were. An internal layout's
        // scales depend on its navigator item alone, so only that is copied.
        if (internal) {
            layout_record scales(nullptr, original.guid());
            scales.set_drawing_scales_text(original.drawing_scales_text());
            folioset::host().refresh_drawing_scales(scales);
            table.add_cell(scales.drawing_scales_text());
        } else {
            layout_record scales(original);
            folioset::host().refresh_drawing_scales(scales);
            table.add_cell(scales.drawing_scales_text());
        }
        if (internal) {
            // The whole path is empty exactly when the layout lies in no subset.
            const std::string path = Archi_frame::Archi_layout_book::enclosing_subsets(shown.guid, true);
            table.add_cell(path.empty()
                               ? std::string()
                               : Archi_frame::Archi_layout_book::enclosing_subsets(shown.guid, false));
            table.add_cell(path);
        } else {
            table.add_cell(original.subset_name());
            table.add_cell(original.subset_path());
        }
        if (columns.usable()) {
            std::string_view* of_layout = codes.data() + columns.lane_of(k) * releases.size();
            for (std::size_t c = 0; c < releases.size(); ++c) {
                table.add_cell(of_layout[c]);
                of_layout[c] = std::string_view();
            }
            continue;
        }
        const auto& entries = original.release_map();
        for (const release_record* release : releases) {
            const layout_release* entry = entries.find(layout_key{release->issue_index(), release->index()});
            table.add_cell(entry != nullptr ? entry->code() : std::string_view());
        }
    }
    return 0;
}

Int16 gdl_data_service::release_recipients(const release_list& releases, gdx_table& table) {
    const auto& list = folioset::instance()->recipient_list();
    std::vector<const recipient_record*> recipients;
    recipients.reserve(list.size());
    for (const recipient_record& recipient : list)
        recipients.push_back(&recipient);
    std::stable_sort(
        recipients.begin(), recipients.end(),
        [](const recipient_record* a, const recipient_record* b) { return recipient_name_less(*a, *b); });
    // Each release's entries are read once, as copies_for reads them: the recipient index of every
    // entry, the first one of an index counting. When an entry names no recipient, the answer is made
    // as copies_for makes it, which raises where it meets that entry.
    const bool readable = std::all_of(releases.begin(), releases.end(), [](const release_record* release) {
        return std::all_of(release->copies().begin(), release->copies().end(), names_a_recipient);
    });
    if (!readable) {
        for (const recipient_record* recipient : recipients) {
            if (recipient->deleted()) continue;
            table.add_row({recipient->name()});
            for (const release_record* release : releases)
                add_signed_cell(table, Int32(release->copies_for(*recipient)));
        }
        return 0;
    }
    std::vector<std::vector<std::pair<Int32, UInt32>>> copies(releases.size());
    for (std::size_t r = 0; r < releases.size(); ++r)
        for (const recipient_copies& entry : releases[r]->copies())
            copies[r].emplace_back(entry.recipient().index(), entry.copies());
    for (const recipient_record* recipient : recipients) {
        if (recipient->deleted()) continue;
        table.add_row({recipient->name()});
        const Int32 index = recipient->index();
        for (const auto& entries : copies) {
            UInt32 count = 0;
            for (const auto& [entry_index, entry_copies] : entries)
                if (entry_index == index) {
                    count = entry_copies;
                    break;
                }
            add_signed_cell(table, Int32(count));
        }
    }
    return 0;
}

Int16 gdl_data_service::release_reasons(const release_list& releases, gdx_table& table) {
    append_key_rows(
        releases,
        [](const release_record& release) -> const std::vector<UInt8>& { return release.reason_keys(); },
        table);
    return 0;
}

Int16 gdl_data_service::release_formats(const release_list& releases, gdx_table& table) {
    append_key_rows(
        releases,
        [](const release_record& release) -> const std::vector<UInt8>& { return release.format_keys(); },
        table);
    return 0;
}
