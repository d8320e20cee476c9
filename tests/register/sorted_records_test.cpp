// A layout's sorted links and entries: a dropped list frees every record that holds heap memory, also
// when it skips the records it knows hold none.
#include "register/records/sorted_records.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "register/records/layout_revision.h"

namespace {

// A record that counts those of its kind alive with memory of their own.
class counted {
public:
    // Changed only in take and drop, which pair each new with one delete. Above zero once all
    // records are gone means a leak.
    static inline int live = 0;

    explicit counted(int key, bool on_heap = false) : key_(key) {
        if (on_heap) take();
    }
    // A copy allocates its own int when the source holds one, so copying such a record raises live
    // by one.
    counted(const counted& other) : key_(other.key_) {
        if (other.held_ != nullptr) take();
    }
    // The pointer changes hands and live stays as it is. The source is left with null, so its
    // destructor frees nothing.
    counted(counted&& other) noexcept : key_(other.key_), held_(std::exchange(other.held_, nullptr)) {}
    // The old memory goes first, or take would overwrite the pointer to it, and key_ is set before
    // take, which stores it in the new int. Without the self check, drop would clear the very
    // pointer tested next.
    counted& operator=(const counted& other) {
        if (this != &other) {
            drop();
            key_ = other.key_;
            if (other.held_ != nullptr) take();
        }
        return *this;
    }
    counted& operator=(counted&& other) noexcept {
        if (this != &other) {
            drop();
            key_ = other.key_;
            held_ = std::exchange(other.held_, nullptr);
        }
        return *this;
    }
    ~counted() { drop(); }

    int key() const { return key_; }
    bool holds_heap() const noexcept { return held_ != nullptr; }
    void put_on_heap() {
        if (held_ == nullptr) take();
    }
    // Compares keys alone. Lists therefore compare equal whether or not their records hold memory,
    // and it is live that tells whether the memory is right.
    friend bool operator==(const counted& a, const counted& b) { return a.key_ == b.key_; }

private:
    void take() {
        held_ = new int(key_);
        ++live;
    }
    void drop() noexcept {
        if (held_ == nullptr) return;
        delete held_;
        held_ = nullptr;
        --live;
    }

    int key_;
    int* held_ = nullptr;
};

using list = sorted_records<counted>;

// A list as a load makes it: records taken in key order (and one out of order, one a duplicate), the
// given keys with memory of their own.
list loaded(std::initializer_list<int> on_heap = {}) {
    // Ends as keys 1, 2, 3, 4, 5, 8. The second 2 and the 9 are made with heap memory but not
    // kept, so theirs must be freed for live to equal the number of keys in on_heap. Key 4 is
    // added without memory whatever on_heap says.
    list records;
    const auto prepare = [](counted&) {};
    for (int key : {1, 2, 3, 5, 8}) {
        const bool heap = std::find(on_heap.begin(), on_heap.end(), key) != on_heap.end();
        // Key 8 is above the keys added so far, so it can go in by emplace_last, which puts that
        // path under test too.
        if (key == 8)
            records.emplace_last(prepare, key, heap);
        else
            records.emplace(prepare, key, heap);
    }
    records.emplace(prepare, 4, false);
    records.emplace(prepare, 2, true);
    records.emplace_filled([](counted&) { return false; }, 9, true);
    return records;
}

TEST(sorted_records, a_dropped_list_frees_each_record_whichever_way_its_memory_came) {
    struct step {
        const char* name;
        void (*change)(list&);
    };
    const step steps[] = {
        {"as loaded", [](list&) {}},
        {"changed through find", [](list& l) { l.find(3)->put_on_heap(); }},
        {"changed through a walk", [](list& l) { l.begin()->put_on_heap(); }},
        {"inserted", [](list& l) { l.insert(counted(7, true)); }},
        {"inserted before the others", [](list& l) { l.insert(counted(0, true)); }},
        {"made by a fill",
         [](list& l) {
             // Returning true keeps the record, where the fill in loaded returns false and has its
             // 9 dropped. The memory comes only inside the fill, after the constructor ran without
             // it.
             l.emplace_filled(
                 [](counted& c) {
                     c.put_on_heap();
                     return true;
                 },
                 10);
         }},
        {"made by a prepare", [](list& l) { l.emplace([](counted& c) { c.put_on_heap(); }, 6); }},
        {"erased", [](list& l) { l.erase_if([](const counted& c) { return c.key() % 2 == 1; }); }},
        {"cleared, then refilled",
         [](list& l) {
             // The refilled list holds one record, with memory, whatever the records before the
             // clear held.
             l.clear();
             l.emplace_last([](counted&) {}, 1, true);
         }},
        {"freed", [](list& l) { l.clear_and_free(); }},
        {"grown", [](list& l) { l.reserve(1000); }},
    };
    for (const auto& on_heap : {std::initializer_list<int>{}, {1}, {5, 8}})
        for (const step& s : steps) {
            SCOPED_TRACE(std::string(s.name) + ", " + std::to_string(on_heap.size()) + " loaded on the heap");
            // Stops at the first imbalance, so a leak in one step is not blamed on the next.
            ASSERT_EQ(counted::live, 0);
            {
                // The inner block destroys all the lists made in it before live is checked for
                // zero.
                list records = loaded(on_heap);
                ASSERT_EQ(records.size(), 6u);
                EXPECT_EQ(counted::live, int(on_heap.size()));
                s.change(records);
                // Copies, moves and assignments each free what they hold.
                list copy = records;
                EXPECT_EQ(copy, records);
                list moved = std::move(copy);
                list assigned = loaded();
                // The target already holds six records, which the assignment has to replace. The
                // move assignment below goes further, as its target's key 2 holds memory that must
                // be let go.
                assigned = moved;
                list move_assigned = loaded({2});
                move_assigned = std::move(assigned);
                EXPECT_EQ(move_assigned, records);
                list swapped = loaded({1});
                // The two lists may differ in which records hold memory, so whatever a list knows
                // about that has to travel with the records.
                swapped.swap(moved);
                // Walks and looks up through a const reference. Each key must lead back to the
                // very record the walk is at, which also shows that the order suits the search.
                const list& seen = records;
                for (const counted& c : seen)
                    EXPECT_EQ(seen.find(c.key()), &c);
            }
            EXPECT_EQ(counted::live, 0);
        }
}

TEST(sorted_records, layout_links_and_entries_with_long_codes_are_freed_when_dropped) {
    // Checked for leaks by the sanitizer build: codes too long for a link hold heap memory.
    const std::string long_code(40, 'L');
    sorted_records<layout_release> entries;
    entries.emplace([](layout_release&) {}, 0, 0, 0, "A");
    entries.emplace([](layout_release&) {}, 0, 0, 1, "B");
    // The long code arrives after the entry was made, through find, so the list must still free
    // it.
    entries.find({0, 1})->set_code(long_code);
    sorted_records<layout_release> copy = entries;
    // Removes A, whose release index is 0, from the copy only. B stays there with its long code,
    // and the original entries keep both.
    copy.erase_if([](const layout_release& e) { return e.release_index() == 0; });
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_EQ(copy.begin()->code(), long_code);
    // A loaded link: four indexes, its code and zero byte, three flags.
    const std::string stored = std::string(16, '\0') + long_code + std::string(4, '\0');
    sorted_records<layout_revision> links;
    // The code's length, 40, is passed beside the pointer. The stored link is 16 + 40 + 4 = 60
    // bytes in all, the last 4 being the zero byte and the flags.
    links.emplace_last([](layout_revision&) {},
                       layout_revision::stored_bytes{stored.data(), long_code.size()});
    EXPECT_EQ(links.last()->code(), long_code);
    EXPECT_TRUE(std::as_const(entries).find({0, 1})->holds_heap());
}

} // namespace
