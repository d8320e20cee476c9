// The layouts of a teamwork copy merged into the receiving register: texts and flags of modified
// layouts, release entries and revision links, under edit rules that protect what a team leader has
// released. The copy's records name the copy's lists, so everything taken over is re-pointed to the
// receiving register by GUIDs first.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "byte_scan/byte_scan.h"

#include "framework/text.h"

#include "register/host/register_services.h"
#include "register/merge/merge_texts.h"
#include "register/records/folioset.h"
#include "register/records/issue_record.h"
#include "register/records/layout_record.h"
#include "register/records/register_texts.h"
#include "register/records/revision_guid_index.h"
#include "register/records/revision_record.h"

namespace {

// The register's texts of a refused link and a refused removal.
constexpr Int32 link_refused = 38;
constexpr Int32 unlink_refused = 39;
// A conflict names at most this many characters of a revision's description.
constexpr std::size_t described_characters = 250;

// The receiving register's user leads the merge when they hold the form object or, with nobody
// holding it, made its last change; asked afresh each time, as the host's answer may change.
bool user_leads(const folioset& reg) {
    const register_host_questions& services = folioset::host();
    return reg.form_view().is_reserved_by_user(services) || reg.form_view().is_modified_by_user(services);
}

std::string described(std::string_view description) {
    if (description.size() <= described_characters) return std::string(description);
    return std::string(description.substr(0, described_characters)) + "...";
}

void append_link_conflict(const layout_revision& link, Int32 entry, conflict_list& conflicts) {
    folioset& reg = *link.owner();
    const std::string title = reg.layouts(link.layout_index()).title();
    conflicts.emplace_back(
        format_text(register_string(entry), {described(link.revision().description()), title}), 0);
}

const revision_record& source_revision(const folioset& source, const layout_revision& link) {
    return source.revisions(source.phases(link.issue_index()), link.revision_index());
}

} // namespace

namespace {

constexpr std::uint64_t every_byte(unsigned char c) {
    return 0x0101010101010101ULL * c;
}

// Eight hexadecimal digits of either case, the first in the lowest byte, as four bytes of two digits
// each, the first digits' byte lowest; false for any other character. A word at a time: the index
// reads every revision's GUID, and a digit at a time was most of its cost.
bool hex_word(std::uint64_t chars, std::uint32_t& bytes) noexcept {
    constexpr std::uint64_t high = every_byte(0x80);
    // A byte at 0x80 or above would carry into its neighbour below.
    if (chars & high) return false;
    // The high bit of each byte, set where the byte lies in [low, top] (every byte below 0x80).
    const auto within = [](std::uint64_t x, unsigned char low, unsigned char top) {
        return (x + every_byte(UInt8(0x80 - low))) & ~(x + every_byte(UInt8(0x7F - top))) & every_byte(0x80);
    };
    const std::uint64_t digits = within(chars, '0', '9');
    // Letters of either case fold to lower case; the digits are told apart before folding, as folding
    // would turn control characters into digits.
    const std::uint64_t letters = within(chars | every_byte(0x20), 'a', 'f');
    if ((digits | letters) != high) return false;
    const std::uint64_t values = (chars & every_byte(0x0F)) + (letters >> 7) * 9;
    // Each pair of digits into the pair's first byte, then the four bytes side by side.
    std::uint64_t pairs = ((values << 4) | (values >> 8)) & 0x00FF00FF00FF00FFULL;
    pairs = (pairs | (pairs >> 8)) & 0x0000FFFF0000FFFFULL;
    bytes = std::uint32_t(pairs | (pairs >> 16));
    return true;
}

// A bare GUID text's 16 bytes as they lie in a GS::Guid (data1 to data3 in the machine's order, then
// data4), as two words: kept out of memory until stored, as a GUID written in parts and read whole
// stalls the read.
bool guid_halves(std::string_view text, std::uint64_t& low, std::uint64_t& high) noexcept {
    constexpr std::size_t length = 36;
    // The search compares texts as C strings: what follows a zero byte is not part of them.
    if (text.size() < length || (text.size() > length && text[length] != '\0')) return false;
    const char* at = text.data();
    if (at[8] != '-' || at[13] != '-' || at[18] != '-' || at[23] != '-') return false;
    static_assert(std::endian::native == std::endian::little);
    const auto word = [at](std::size_t from) {
        std::uint64_t chars;
        std::memcpy(&chars, at + from, sizeof chars);
        return chars;
    };
    const auto half_word = [at](std::size_t from) {
        std::uint32_t chars;
        std::memcpy(&chars, at + from, sizeof chars);
        return std::uint64_t(chars);
    };
    // The 32 digits without their dashes, eight at a time.
    std::uint32_t bytes[4];
    if (!hex_word(word(0), bytes[0]) || !hex_word(half_word(9) | half_word(14) << 32, bytes[1]) ||
        !hex_word(half_word(19) | half_word(24) << 32, bytes[2]) || !hex_word(word(28), bytes[3]))
        return false;
    // data1 is the first four bytes read as a number, data2 and data3 the next two pairs.
    const std::uint32_t pairs_swapped = (bytes[1] & 0x00FF00FFU) << 8 | (bytes[1] >> 8 & 0x00FF00FFU);
    low = std::uint64_t(__builtin_bswap32(bytes[0])) | std::uint64_t(pairs_swapped) << 32;
    high = std::uint64_t(bytes[2]) | std::uint64_t(bytes[3]) << 32;
    return true;
}

void put_halves(GS::Guid& guid, std::uint64_t low, std::uint64_t high) noexcept {
    static_assert(sizeof guid == 2 * sizeof low);
    std::memcpy(reinterpret_cast<char*>(&guid), &low, sizeof low);
    std::memcpy(reinterpret_cast<char*>(&guid) + sizeof low, &high, sizeof high);
}

} // namespace

bool revision_guid_index::bare_guid(std::string_view text, GS::Guid& guid) noexcept {
    std::uint64_t low, high;
    if (!guid_halves(text, low, high)) return false;
    put_halves(guid, low, high);
    return true;
}

std::size_t revision_guid_index::hash(const GS::Guid& guid) noexcept {
    std::uint64_t halves[2];
    static_assert(sizeof halves == sizeof guid);
    std::memcpy(halves, &guid, sizeof halves);
    // Numbered GUIDs differ only in their last bytes: every bit of both halves reaches every bit.
    const auto mix = [](std::uint64_t h) {
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDULL;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ULL;
        h ^= h >> 33;
        return h;
    };
    const std::uint64_t h = mix(halves[0] ^ mix(halves[1]));
    return std::size_t(h);
}

void revision_guid_index::put_bare(const GS::Guid& guid, place where, bool replace) {
    if (2 * (entries_.size() + 1) > slots_.size()) grow(std::max<std::size_t>(64, 2 * slots_.size()));
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash(guid) & mask;; at = (at + 1) & mask) {
        UInt32& slot = slots_[at];
        if (slot == 0) {
            entries_.push_back(entry{guid, where});
            slot = UInt32(entries_.size());
            return;
        }
        entry& held = entries_[slot - 1];
        if (held.guid == guid) {
            if (replace) held.where = where;
            return;
        }
    }
}

void revision_guid_index::grow(std::size_t size) {
    slots_.assign(size, 0);
    const std::size_t mask = size - 1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        std::size_t at = hash(entries_[i].guid) & mask;
        while (slots_[at] != 0)
            at = (at + 1) & mask;
        slots_[at] = UInt32(i + 1);
    }
}

void revision_guid_index::put(std::string_view guid, place where, bool replace) {
    GS::Guid bytes;
    if (bare_guid(guid, bytes)) {
        put_bare(bytes, where, replace);
        return;
    }
    std::string lowered = Archi_frame::to_lower(std::string(guid));
    if (replace)
        other_places_.insert_or_assign(std::move(lowered), where);
    else
        other_places_.try_emplace(std::move(lowered), where);
}

revision_guid_index::revision_guid_index(folioset& reg) : reg_(reg) {
    std::size_t total = 0;
    for (const issue_record& issue : reg.issue_list())
        total += issue.revisions().size();
    start(total);
    // The newest issue first, and in an issue the first revision: the first one found keeps its place.
    // The GUID texts lie among the other texts of the stored bytes, too far apart for the hardware to
    // fetch them ahead: asked for some revisions ahead.
    constexpr std::size_t texts_ahead = 8;
    std::size_t at = 0;
    for (std::size_t i = reg.issue_list().size(); i-- > 0;) {
        const auto& revisions = reg.issue_list()[i].revisions();
        for (std::size_t r = 0; r < revisions.size(); ++r) {
            if (r + texts_ahead < revisions.size())
                byte_scan::prefetch(revisions[r + texts_ahead].guid().data());
            read(at++, revisions[r]);
        }
    }
    settle();
}

void revision_guid_index::start(std::size_t total) {
    // Room for all at once, and for some appended by the merge.
    std::size_t size = 64;
    while (size < 2 * total + total / 8)
        size *= 2;
    grow(size);
    entries_.resize(total);
}

void revision_guid_index::read(std::size_t at, const revision_record& revision) {
    const place where(revision.issue_index(), revision.revision_index());
    entry& read = entries_[at];
    std::uint64_t low, high;
    if (guid_halves(revision.guid(), low, high)) {
        put_halves(read.guid, low, high);
        read.where = where;
    } else {
        read.where.first = -1;
        others_read_.emplace_back(at, where);
    }
}

void revision_guid_index::settle() {
    // The bare GUIDs were read first and are given their slots now, each slot asked for some entries
    // ahead: a large register's table lies beyond the cache, and waiting for each slot in turn would
    // make the index grow faster than the register.
    constexpr std::size_t ahead = 16;
    const std::size_t read = entries_.size();
    const std::size_t mask = slots_.size() - 1;
    // Entries are kept in place, a GUID found again dropped: the kept ones never pass the one read.
    std::size_t kept = 0;
    // Each hash is worked out once, when its slot is asked for, and kept until its entry's turn.
    std::size_t hashes[ahead];
    for (std::size_t i = 0; i < ahead && i < read; ++i)
        hashes[i] = hash(entries_[i].guid);
    for (std::size_t i = 0; i < read; ++i) {
        const std::size_t own = hashes[i % ahead];
        if (i + ahead < read) {
            const std::size_t later = hash(entries_[i + ahead].guid);
            hashes[i % ahead] = later;
            byte_scan::prefetch(&slots_[later & mask]);
        }
        const entry next = entries_[i];
        if (next.where.first < 0) continue;
        for (std::size_t at = own & mask;; at = (at + 1) & mask) {
            UInt32& slot = slots_[at];
            if (slot == 0) {
                entries_[kept] = next;
                slot = UInt32(++kept);
                break;
            }
            if (entries_[slot - 1].guid == next.guid) break;
        }
    }
    entries_.erase(entries_.begin() + std::ptrdiff_t(kept), entries_.end());
    // Every other text in the search's order too, the first one found kept.
    std::sort(others_read_.begin(), others_read_.end());
    for (const auto& [at, where] : others_read_)
        put(reg_.revisions(reg_.phases(where.first), where.second).guid(), where, false);
    others_read_.clear();
    others_read_.shrink_to_fit();
}

revision_record* revision_guid_index::find(std::string_view guid) const {
    GS::Guid bytes;
    if (bare_guid(guid, bytes)) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash(bytes) & mask;; at = (at + 1) & mask) {
            const UInt32 slot = slots_[at];
            if (slot == 0) return nullptr;
            const entry& held = entries_[slot - 1];
            if (held.guid == bytes) return &reg_.revisions(reg_.phases(held.where.first), held.where.second);
        }
    }
    if (other_places_.empty()) return nullptr;
    const auto it = other_places_.find(Archi_frame::to_lower(std::string(guid)));
    if (it == other_places_.end()) return nullptr;
    return &reg_.revisions(reg_.phases(it->second.first), it->second.second);
}

void revision_guid_index::note(const revision_record& revision) {
    put(revision.guid(), place(revision.issue_index(), revision.revision_index()), true);
}

// --- Links ---

void layout_revision::link_conflict(conflict_list& conflicts) const {
    append_link_conflict(*this, link_refused, conflicts);
}

void layout_revision::unlink_conflict(conflict_list& conflicts) const {
    append_link_conflict(*this, unlink_refused, conflicts);
}

void layout_revision::report_removal_change(conflict_list& conflicts) const {
    if (removed_ == baseline_removed_) return;
    if (removed_)
        unlink_conflict(conflicts);
    else
        link_conflict(conflicts);
}

void layout_revision::merge_removal(const layout_revision& source_link, conflict_list& conflicts) {
    if (source_link.removed_ == source_link.baseline_removed_) return;
    if (!source_link.removed_) {
        if (revision().locked()) {
            link_conflict(conflicts);
            return;
        }
        removed_ = false;
        modified_ = true;
        return;
    }
    if (release_index_ < 0) {
        removed_ = true;
        modified_ = true;
    } else {
        unlink_conflict(conflicts);
    }
}

void layout_revision::merge(const layout_revision& source_link, conflict_list& conflicts) {
    const folioset& reg = owner_.reach("folioset::phases");
    if (user_leads(reg)) {
        if (source_link.removed_ != source_link.baseline_removed_) {
            removed_ = source_link.removed_;
            modified_ = true;
        }
    } else if (issue_index_ + 1 != reg.issue_count()) {
        source_link.report_removal_change(conflicts);
    } else {
        merge_removal(source_link, conflicts);
    }
    if (user_leads(reg) && release_index_ != source_link.release_index_) {
        code_ = source_link.code_;
        release_index_ = source_link.release_index_;
        modified_ = true;
        removed_ = source_link.removed_;
    }
}

bool layout_revision::translate_indexes(const folioset& source, Int32 layout_index,
                                        const revision_guid_index& revisions) {
    const revision_record* found = revisions.find(source_revision(source, *this).guid());
    if (found == nullptr) return false;
    layout_index_ = layout_index;
    issue_index_ = found->issue_index();
    revision_index_ = found->revision_index();
    return true;
}

void layout_revision::drop_refused_change(const folioset& source) {
    if (modified_ && source_revision(source, *this).deletion_refused()) modified_ = false;
}

// --- Layouts ---

std::vector<layout_revision> layout_record::translate_links(std::vector<layout_revision> links,
                                                            const folioset& source,
                                                            const revision_guid_index& revisions,
                                                            conflict_list& conflicts) {
    std::vector<layout_revision> kept;
    kept.reserve(links.size());
    for (layout_revision& link : links) {
        if (link.translate_indexes(source, index_, revisions)) {
            kept.push_back(std::move(link));
            continue;
        }
        // The receiving register no longer holds the revision: the link goes, and the user is told.
        const std::string title = this->title();
        conflicts.emplace_back(format_text(merge_string(merge_text::link_dropped),
                                           {described(source_revision(source, link).description()), title}),
                               0);
    }
    // The keys changed: back in key order.
    std::sort(kept.begin(), kept.end(),
              [](const layout_revision& a, const layout_revision& b) { return a.key() < b.key(); });
    return kept;
}

void layout_record::translate_indexes(const folioset& source, const revision_guid_index& revisions,
                                      conflict_list& conflicts) {
    // A release entry names its issue's release, which both copies number alike; only the layout
    // index is the copy's own.
    for (layout_release& entry : releases_)
        entry.set_layout_index(index_);
    std::vector<layout_revision> links(links_.begin(), links_.end());
    links_.clear();
    std::vector<layout_revision> kept = translate_links(std::move(links), source, revisions, conflicts);
    links_.reserve(kept.size());
    for (layout_revision& link : kept)
        add_link(std::move(link));
}

void layout_record::drop_refused_link_changes(const folioset& source) {
    for (layout_revision& link : links_)
        link.drop_refused_change(source);
}

void layout_record::drop_locked_links() {
    links_.erase_if(
        [](const layout_revision& link) { return !link.is_deleted() && link.revision().locked(); });
}

void layout_record::merge(const folioset& source, const layout_record& incoming,
                          const revision_guid_index& revisions, conflict_list& conflicts) {
    folioset& reg = owner_.reach("folioset::layouts");
    const bool leads = user_leads(reg);
    if (incoming.modified_) {
        title_ = incoming.title_;
        reference_ = incoming.reference_;
        deleted_ = incoming.deleted_;
        modified_ = incoming.modified_;
        if (leads) base_code_ = incoming.base_code_;
    }
    // Only changed links take part, and not those of a revision whose deletion the rules refused.
    std::vector<layout_revision> changed;
    for (const layout_revision& link : incoming.links_) {
        if (!link.is_modified()) continue;
        layout_revision copy = link;
        copy.drop_refused_change(source);
        if (!copy.is_modified()) continue;
        // It joins the receiving register before it is re-pointed.
        copy.set_owner(&reg);
        changed.push_back(std::move(copy));
    }
    if (leads && incoming.releases_ != releases_) {
        releases_ = incoming.releases_;
        for (layout_release& entry : releases_)
            entry.set_layout_index(index_);
    }
    if (changed.empty()) return;
    for (const layout_revision& link : translate_links(std::move(changed), source, revisions, conflicts)) {
        if (layout_revision* target = links_.find(link.key())) {
            target->merge(link, conflicts);
        } else if (!link.revision().locked() || user_leads(reg)) {
            add_link(link);
        } else if (!link.is_deleted()) {
            link.link_conflict(conflicts);
        }
    }
}

namespace {

// The first layout of each GUID text, as find_layout_by_guid finds it, by position in the list: an
// open-addressed table at most half full, each slot with its text's hash beside the position (one more
// than it, 0 for none), so that a text is compared only where the hashes agree and nothing is
// allocated per layout.
class layout_guid_table {
public:
    layout_guid_table(const add_only_vector<layout_record>& layouts, std::size_t room) : layouts_(layouts) {
        std::size_t size = 64;
        while (size < 2 * room)
            size *= 2;
        slots_.assign(size, slot{});
    }
    // The position of the first layout of that GUID; npos for none.
    std::size_t find(std::string_view guid) const {
        const std::uint32_t h = hash(guid);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = h & mask;; at = (at + 1) & mask) {
            const slot& held = slots_[at];
            if (held.position == 0) return npos;
            if (held.hash == h && std::string_view(layouts_[held.position - 1].guid()) == guid)
                return held.position - 1;
        }
    }
    // The layout at `position` for its GUID, unless one before it holds that GUID.
    void add(std::size_t position) {
        const std::string_view guid = layouts_[position].guid();
        const std::uint32_t h = hash(guid);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = h & mask;; at = (at + 1) & mask) {
            slot& held = slots_[at];
            if (held.position == 0) {
                held = slot{UInt32(position + 1), h};
                return;
            }
            if (held.hash == h && std::string_view(layouts_[held.position - 1].guid()) == guid) return;
        }
    }
    static constexpr std::size_t npos = std::size_t(-1);

private:
    struct slot {
        UInt32 position = 0;
        std::uint32_t hash = 0;
    };
    // GUID texts differ mostly in their last digits: the first, middle and last eight bytes mixed,
    // with the length; shorter texts byte by byte.
    static std::uint32_t hash(std::string_view text) noexcept {
        std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ text.size();
        const auto mix = [](std::uint64_t x) {
            x ^= x >> 33;
            x *= 0xFF51AFD7ED558CCDULL;
            x ^= x >> 33;
            return x;
        };
        if (text.size() >= 8) {
            const auto word = [&text](std::size_t from) {
                std::uint64_t chars;
                std::memcpy(&chars, text.data() + from, sizeof chars);
                return chars;
            };
            h = mix(h ^ word(0));
            h = mix(h ^ word(text.size() / 2 - 4));
            h = mix(h ^ word(text.size() - 8));
        } else {
            for (const char c : text)
                h = mix(h ^ UInt8(c));
        }
        return std::uint32_t(h ^ (h >> 32));
    }

    const add_only_vector<layout_record>& layouts_;
    std::vector<slot> slots_;
};

} // namespace

void merge_layout_lists(add_only_vector<layout_record>& layouts, const folioset& source,
                        const revision_guid_index& revisions, conflict_list& conflicts) {
    // The list has room for every layout the copy may add.
    layouts.reserve(layouts.size() + source.layout_list().size());
    layout_guid_table by_guid(layouts, layouts.size() + source.layout_list().size());
    for (std::size_t i = 0; i < layouts.size(); ++i)
        by_guid.add(i);
    for (const layout_record& incoming : source.layout_list()) {
        const std::size_t found = by_guid.find(incoming.guid());
        if (found != layout_guid_table::npos) {
            layouts[found].merge(source, incoming, revisions, conflicts);
            continue;
        }
        layouts.push_back(incoming);
        const std::size_t position = layouts.size() - 1;
        layout_record& added = layouts[position];
        added.set_index(Int32(position));
        by_guid.add(position);
        added.translate_indexes(source, revisions, conflicts);
        added.drop_locked_links();
    }
}
