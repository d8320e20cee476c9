// Records kept in one contiguous array sorted by their key(), at most one per key: what a layout keeps
// of its revision links. Walks touch consecutive memory and a loaded list is appended in order, so it
// costs no allocation per record. Inserting or erasing moves the records after the place, so pointers
// to records hold only until the next change of the list.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

template <typename Record> class sorted_records {
public:
    using value_type = Record;
    using key_type = decltype(std::declval<const Record&>().key());
    using iterator = typename std::vector<Record>::iterator;
    using const_iterator = typename std::vector<Record>::const_iterator;

    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    iterator begin() { return records_.begin(); }
    iterator end() { return records_.end(); }
    const_iterator begin() const { return records_.begin(); }
    const_iterator end() const { return records_.end(); }
    void reserve(std::size_t n) { records_.reserve(n); }
    void clear() { records_.clear(); }
    // Empty, its room given back.
    void clear_and_free() { std::vector<Record>().swap(records_); }

    // The record with that key; null when there is none.
    Record* find(const key_type& key) { return const_cast<Record*>(std::as_const(*this).find(key)); }
    const Record* find(const key_type& key) const {
        const auto it = lower_bound(key);
        return it != records_.end() && it->key() == key ? &*it : nullptr;
    }

    // Inserts the record unless its key is there; answers the record with the key and whether it was
    // inserted. Records mostly come in key order, so the end is tried first.
    template <typename R> std::pair<Record*, bool> insert(R&& record) {
        const key_type key = record.key();
        if (records_.empty() || records_.back().key() < key) {
            records_.push_back(std::forward<R>(record));
            return {&records_.back(), true};
        }
        const auto it = records_.begin() + (lower_bound(key) - records_.cbegin());
        if (it->key() == key) return {&*it, false};
        return {&*records_.insert(it, std::forward<R>(record)), true};
    }

    // Makes the record in place at the end, hands it to `prepare`, and moves it to its place; one whose
    // key is there already is dropped again. Answers as insert.
    template <typename Prepare, typename... Args>
    std::pair<Record*, bool> emplace(Prepare prepare, Args&&... args) {
        prepare(records_.emplace_back(std::forward<Args>(args)...));
        return place_last();
    }

    // The same with a record that `fill` fills where it is made, at the end: one it refuses (false) is
    // taken back, and the answer is then null. A load so makes each record without a copy of it.
    template <typename Fill, typename... Args>
    std::pair<Record*, bool> emplace_filled(Fill fill, Args&&... args) {
        if (!fill(records_.emplace_back(std::forward<Args>(args)...))) {
            records_.pop_back();
            return {nullptr, false};
        }
        return place_last();
    }

    // The same for a record whose key is higher than every key held: it is made at the end.
    template <typename Prepare, typename... Args> Record& emplace_last(Prepare prepare, Args&&... args) {
        Record& made = records_.emplace_back(std::forward<Args>(args)...);
        prepare(made);
        return made;
    }
    // The record of the highest key; null when there is none.
    const Record* last() const { return records_.empty() ? nullptr : &records_.back(); }

    template <typename Predicate> void erase_if(Predicate predicate) { std::erase_if(records_, predicate); }

    friend bool operator==(const sorted_records&, const sorted_records&) = default;

private:
    // The record made last moved to its place; dropped when its key is there already. Inline where
    // it is already in place, as a loaded record is.
    [[gnu::always_inline]] std::pair<Record*, bool> place_last() {
        Record& made = records_.back();
        if (records_.size() == 1 || records_[records_.size() - 2].key() < made.key()) return {&made, true};
        return move_last_to_place();
    }
    std::pair<Record*, bool> move_last_to_place() {
        Record& made = records_.back();
        const key_type key = made.key();
        const auto it = records_.begin() + (lower_bound(key) - records_.cbegin());
        if (it->key() == key && &*it != &made) {
            records_.pop_back();
            return {&*it, false};
        }
        std::rotate(it, records_.end() - 1, records_.end());
        return {&*it, true};
    }

    const_iterator lower_bound(const key_type& key) const {
        return std::lower_bound(records_.begin(), records_.end(), key,
                                [](const Record& record, const key_type& k) { return record.key() < k; });
    }

    std::vector<Record> records_;
};
