// A snapshot of the project's stories as the host reports them: index, level and name of every story
// in the host's order, and the position of the story active in the host. It turns a story index into
// the story's level. Lookups that find nothing answer an empty story (level 0) and never fail.
#pragma once

#include <string>
#include <vector>

#include "platform/gsroot/gs_types.h"

namespace Archi_frame {

class story_list;

class story_record {
public:
    // The empty story: not valid, index 0, level 0, no name, no owner.
    story_record() = default;
    story_record(Int16 index, double level, std::string name);
    // An entry of `owner` (not owned).
    story_record(Int16 index, double level, std::string name, story_list* owner);
    // With `detach` the copy has no owner.
    story_record(const story_record& other, bool detach = false);
    // Only a record without owner takes the other's index, level and name (and becomes valid); an
    // entry of a list is left unchanged.
    story_record& operator=(const story_record& other);

    bool is_empty() const { return !valid; }
    Int16 index() const { return index_; }
    double level() const { return level_; }
    std::string name() const { return name_; }
    story_list* owner() const { return owner_; }

    // The host's story changes; each false when refused (guard or host), and then nothing changes. After a
    // change that worked the owner reloads.
    bool apply_action_0();
    bool apply_action_1(); // refused for the empty story
    bool apply_action_2(
        const story_record& model); // a story with the model's level and name; refused for the empty story
    bool apply_action_3(const story_record& model); // refused for the empty story
    bool set_level(double value);                   // refused for a negative story index

    // Back to the empty story, owner included.
    void reset();

private:
    bool send(Int32 action, double value, const std::string& name);

    bool valid = false;
    Int16 index_ = 0;
    double level_ = 0.0;
    std::string name_;
    story_list* owner_ = nullptr;
};

class story_list {
public:
    // Reads the host's stories; a refusal leaves the list empty.
    story_list();
    story_list(const story_list&) = delete;
    story_list& operator=(const story_list&) = delete;

    // Replaces the entries with the host's stories; false (and no entries) when the host refuses.
    bool load();
    Int32 count() const { return Int32(entries.size()); }
    // The empty story for a position outside the list.
    story_record& at(Int32 position);
    // The active story; the empty story while no entry was the host's active story.
    story_record& current();
    // The first entry of that index; the empty story when there is none.
    story_record& find_by_index(Int32 index);
    // The first entry whose name equals `name` upper-cased on both sides; the empty story when none.
    story_record& find_by_name(const std::string& name);
    Int32 current_position() const { return current_position_; }
    // The position of an entry of this list; -1 for any other record.
    Int32 position_of(const story_record* record) const;

private:
    friend class story_record;
    // No entry has been the active one before the first load that finds it.
    Int32 current_position_ = -1;
    std::vector<story_record> entries;
};

} // namespace Archi_frame
