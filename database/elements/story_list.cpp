/*
 * Copies the host's stories into records that point back to their list, and sends story changes
 * through those records. A change goes from a record's method through send to the host, after
 * which the owning list loads again. That reload replaces the entries, so a reference obtained
 * from a lookup must be fetched again after a successful change. Lookups that miss return shared
 * static empty stories instead of null.
 */
#include "database/elements/story_list.h"

#include <cstring>
#include <functional>

#include "platform/acapi/records/database_records.h"
#include "platform/acapi/request_selectors.h"
#include "platform/gsroot/bm_owned.h"
#include "platform/gsroot/ch.h"
#include "platform/gsroot/gs_memory.h"

#include "host_calls/host_calls.h"

#include "framework/text.h"

namespace Archi_frame {

story_record::story_record(Int16 index, double level, std::string name)
    : valid(true), index_(index), level_(level), name_(std::move(name)) {}

story_record::story_record(Int16 index, double level, std::string name, story_list* owner)
    : valid(true), index_(index), level_(level), name_(std::move(name)), owner_(owner) {}

// The default keeps the owner, which the list relies on: when its vector grows, entries are copied
// through here and must still point to their list.
story_record::story_record(const story_record& other, bool detach)
    : valid(other.valid), index_(other.index_), level_(other.level_), name_(other.name_),
      owner_(detach ? nullptr : other.owner_) {}

story_record& story_record::operator=(const story_record& other) {
    if (this == &other || owner_ != nullptr) return *this;
    name_ = other.name_;
    index_ = other.index_;
    level_ = other.level_;
    valid = true;
    return *this;
}

void story_record::reset() {
    valid = false;
    index_ = 0;
    level_ = 0.0;
    name_.clear();
    owner_ = nullptr;
}

bool story_record::send(Int32 action, double value, const std::string& name) {
    API_StoryCommand command{};
    command.action = action;
    command.index = index_;
    command.value = value;
    // Cut to 31 characters, which with the terminator take 32 bytes. The copy is complete before
    // the reload, so name may belong to an entry that the reload replaces.
    const std::string cut = string_mid(name, 0, 31);
    CHCopyC(cut.c_str(), command.name);
    if (host_environment_request(api_environment::change_story, &command, nullptr, nullptr) != NoError)
        return false;
    // The reload may move the owner's entries, this one among them: touch nothing of this record after
    // it unless it is not one of them.
    story_list* owner = owner_;
    // Worked out while this record's address still lies in the list. The result is -1 for a record
    // without owner and for a copy that kept its owner but stands outside the list.
    const Int32 position = owner ? owner->position_of(this) : -1;
    if (owner != nullptr) owner->load();
    if (action == api_story_set_level) {
        if (position < 0)
            level_ = value;
        else if (position < owner->count())
            owner->entries[std::size_t(position)].level_ = value;
    }
    return true;
}

bool story_record::apply_action_0() {
    return send(api_story_activate, 0.0, "");
}

bool story_record::apply_action_1() {
    if (is_empty()) return false;
    return send(api_story_delete, 0.0, "");
}

bool story_record::apply_action_2(const story_record& model) {
    if (is_empty()) return false;
    // The place comes from this record's index; the model gives only level and name.
    return send(api_story_insert_above, model.level_, model.name_);
}

bool story_record::apply_action_3(const story_record& model) {
    if (is_empty()) return false;
    return send(api_story_insert_below, model.level_, model.name_);
}

bool story_record::set_level(double value) {
    if (index_ < 0) return false;
    return send(api_story_set_level, value, "");
}

story_list::story_list() {
    load();
}

bool story_list::load() {
    entries.clear();
    API_StoryInfo info{};
    if (host_environment_request(api_environment::get_stories, &info, nullptr, nullptr) != NoError)
        return false;
    // Ours now: freed also when a story cannot be kept.
    const BM::owned_handle entries_handle(info.entries);
    GSHandle handle = entries_handle.get();
    BMModifyHandleState(handle, BM_HANDLE_LOCK, nullptr);
    // Both ends count, so stories -2 to 3 give 6. The 64-bit sum cannot overflow on extreme story
    // numbers.
    const Int64 wanted = Int64(info.last_story) - Int64(info.first_story) + 1;
    // Never past the host's block, whatever its story numbers say.
    const Int64 there = BMGetHandleSize(handle) / GSSize(sizeof(API_StoryEntry));
    for (Int64 p = 0; p < wanted && p < there; ++p) {
        API_StoryEntry entry;
        std::memcpy(&entry, *handle + p * Int64(sizeof entry), sizeof entry);
        // Ends a name that fills its field, since the string below is built up to the first zero.
        entry.name[sizeof entry.name - 1] = 0;
        // p is also the entry's place in the vector, because each round adds exactly one entry.
        if (entry.index == info.active_story) current_position_ = Int32(p);
        entries.emplace_back(entry.index, entry.level, std::string(entry.name), this);
    }
    BMModifyHandleState(handle, BM_HANDLE_UNLOCK, nullptr);
    return true;
}

namespace {

// One static for each kind of lookup, so a miss by position does not reset the story that a miss
// by name handed out. Two misses of the same kind return the same object.
story_record& empty_story_of_position() {
    static story_record empty;
    return empty;
}

story_record& empty_story_of_index() {
    static story_record empty;
    return empty;
}

story_record& empty_story_of_name() {
    static story_record empty;
    return empty;
}

// Each lookup has its empty story; it is handed out as new, whatever a caller did to it before.
story_record& fresh(story_record& empty) {
    empty.reset();
    return empty;
}

} // namespace

story_record& story_list::at(Int32 position) {
    if (position < 0 || position >= count()) return fresh(empty_story_of_position());
    return entries[std::size_t(position)];
}

story_record& story_list::current() {
    return at(current_position_);
}

// Compared as Int32, so an index too large for a story, such as 70000, finds nothing; narrowed to
// 16 bits it would become 4464 and could match.
story_record& story_list::find_by_index(Int32 index) {
    for (story_record& entry : entries)
        if (Int32(entry.index()) == index) return entry;
    return fresh(empty_story_of_index());
}

story_record& story_list::find_by_name(const std::string& name) {
    const std::string wanted = to_upper(name);
    for (story_record& entry : entries)
        if (to_upper(entry.name()) == wanted) return entry;
    return fresh(empty_story_of_name());
}

Int32 story_list::position_of(const story_record* record) const {
    // std::less orders unrelated pointers too, which the plain operator does not promise. With
    // three entries, the address of the third gives 2 and the one just past it gives -1.
    const std::less<const story_record*> before;
    if (entries.empty() || before(record, entries.data()) || !before(record, entries.data() + entries.size()))
        return -1;
    return Int32(record - entries.data());
}

} // namespace Archi_frame
