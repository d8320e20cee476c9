// Records kept in one contiguous array sorted by their key(), at most one per key: what a layout keeps
// of its revision links. Walks touch consecutive memory and a loaded list is appended in order, so it
// costs no allocation per record. Inserting or erasing moves the records after the place, so pointers
// to records hold only until the next change of the list.
//
// A record may hold heap memory (holds_heap()): the list knows when none can, so that dropping it frees
// its array without visiting each record, as a large register's drop would otherwise read every one of
// its tens of thousands of links and entries only to find nothing to free. It knows it from the records
// made through its own hands (a load's, each looked at where it is made) as long as no record was
// handed out for changing; one that is (a mutable walk, find or insert) may hold some from then on.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

template <typename Record> class sorted_records {
public:
    using value_type = Record;
    using key_type = decltype(std::declval<const Record&>().key());
    using iterator = Record*;
    using const_iterator = const Record*;

    sorted_records() noexcept = default;
    sorted_records(const sorted_records& other) : may_hold_heap_(other.may_hold_heap_) {
        if (other.size_ == 0) return;
        records_ = allocate(other.size_);
        capacity_ = other.size_;
        std::uninitialized_copy(other.records_, other.records_ + other.size_, records_);
        size_ = other.size_;
    }
    sorted_records(sorted_records&& other) noexcept { steal(other); }
    sorted_records& operator=(const sorted_records& other) {
        if (this != &other) {
            sorted_records copy(other);
            swap(copy);
        }
        return *this;
    }
    sorted_records& operator=(sorted_records&& other) noexcept {
        if (this != &other) {
            release();
            steal(other);
        }
        return *this;
    }
    ~sorted_records() { release(); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    iterator begin() {
        may_hold_heap_ = true;
        return records_;
    }
    iterator end() {
        may_hold_heap_ = true;
        return records_ + size_;
    }
    const_iterator begin() const { return records_; }
    const_iterator end() const { return records_ + size_; }
    void reserve(std::size_t n) {
        if (n > capacity_) move_to(allocate(n), n);
    }
    void clear() {
        destroy_from(0);
        may_hold_heap_ = false;
    }
    // Empty, its room given back.
    void clear_and_free() { sorted_records().swap(*this); }
    void swap(sorted_records& other) noexcept {
        std::swap(records_, other.records_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        std::swap(may_hold_heap_, other.may_hold_heap_);
    }

    // Hands every record to `bind`, which gives it to a register and changes nothing it holds.
    template <typename Bind> void bind_each(Bind bind) {
        for (std::size_t i = 0; i < size_; ++i)
            bind(records_[i]);
    }

    // The record with that key; null when there is none.
    Record* find(const key_type& key) {
        may_hold_heap_ = true;
        return const_cast<Record*>(std::as_const(*this).find(key));
    }
    const Record* find(const key_type& key) const {
        const Record* it = lower_bound(key);
        return it != end() && it->key() == key ? it : nullptr;
    }

    // Inserts the record unless its key is there; answers the record with the key and whether it was
    // inserted. Records mostly come in key order, so the end is tried first.
    template <typename R> std::pair<Record*, bool> insert(R&& record) {
        may_hold_heap_ = true;
        const key_type key = record.key();
        if (size_ == 0 || records_[size_ - 1].key() < key) {
            return {&emplace_at_end(std::forward<R>(record)), true};
        }
        const std::size_t at = std::size_t(lower_bound(key) - records_);
        if (records_[at].key() == key) return {records_ + at, false};
        emplace_at_end(std::forward<R>(record));
        std::rotate(records_ + at, records_ + size_ - 1, records_ + size_);
        return {records_ + at, true};
    }

    // Makes the record in place at the end, hands it to `prepare`, and moves it to its place; one whose
    // key is there already is dropped again. Answers whether it was kept.
    template <typename Prepare, typename... Args> bool emplace(Prepare prepare, Args&&... args) {
        Record& made = emplace_at_end(std::forward<Args>(args)...);
        prepare(made);
        const bool on_heap = made.holds_heap();
        if (!place_last()) return false;
        may_hold_heap_ = may_hold_heap_ || on_heap;
        return true;
    }

    // The same with a record that `fill` fills where it is made, at the end: one it refuses (false) is
    // taken back, and the answer is then false. A load so makes each record without a copy of it.
    template <typename Fill, typename... Args> bool emplace_filled(Fill fill, Args&&... args) {
        Record& made = emplace_at_end(std::forward<Args>(args)...);
        if (!fill(made)) {
            destroy_from(size_ - 1);
            return false;
        }
        const bool on_heap = made.holds_heap();
        if (place_last()) may_hold_heap_ = may_hold_heap_ || on_heap;
        return true;
    }

    // The same for a record whose key is higher than every key held: it is made at the end.
    template <typename Prepare, typename... Args> void emplace_last(Prepare prepare, Args&&... args) {
        Record& made = emplace_at_end(std::forward<Args>(args)...);
        prepare(made);
        may_hold_heap_ = may_hold_heap_ || made.holds_heap();
    }
    // The record of the highest key; null when there is none.
    const Record* last() const { return size_ == 0 ? nullptr : records_ + size_ - 1; }
    // Only the first n records kept: a read that cannot finish takes back what it appended.
    void drop_from(std::size_t n) noexcept {
        if (n < size_) destroy_from(n);
    }

    template <typename Predicate> void erase_if(Predicate predicate) {
        destroy_from(std::size_t(std::remove_if(records_, records_ + size_, predicate) - records_));
    }

    friend bool operator==(const sorted_records& a, const sorted_records& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    static Record* allocate(std::size_t n) { return std::allocator<Record>().allocate(n); }

    // The records moved into `room` of `capacity` records, the old array given back.
    void move_to(Record* room, std::size_t capacity) noexcept {
        static_assert(std::is_nothrow_move_constructible_v<Record>);
        std::uninitialized_move(records_, records_ + size_, room);
        std::destroy(records_, records_ + size_);
        if (records_ != nullptr) std::allocator<Record>().deallocate(records_, capacity_);
        records_ = room;
        capacity_ = capacity;
    }
    // A new record at the end; the arguments may be a record of the list.
    template <typename... Args> Record& emplace_at_end(Args&&... args) {
        if (size_ < capacity_) {
            ::new (static_cast<void*>(records_ + size_)) Record(std::forward<Args>(args)...);
        } else {
            const std::size_t capacity = capacity_ == 0 ? 1 : 2 * capacity_;
            Record* room = allocate(capacity);
            try {
                ::new (static_cast<void*>(room + size_)) Record(std::forward<Args>(args)...);
            } catch (...) {
                std::allocator<Record>().deallocate(room, capacity);
                throw;
            }
            move_to(room, capacity);
        }
        return records_[size_++];
    }
    void destroy_from(std::size_t first) noexcept {
        std::destroy(records_ + first, records_ + size_);
        size_ = first;
    }
    // The records destroyed, visited only when one may hold heap memory, and the array given back.
    void release() noexcept {
        if (may_hold_heap_) std::destroy(records_, records_ + size_);
        if (records_ != nullptr) std::allocator<Record>().deallocate(records_, capacity_);
        records_ = nullptr;
        size_ = capacity_ = 0;
        may_hold_heap_ = false;
    }
    void steal(sorted_records& other) noexcept {
        records_ = std::exchange(other.records_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        may_hold_heap_ = std::exchange(other.may_hold_heap_, false);
    }

    // The record made last moved to its place; dropped when its key is there already. Inline where
    // it is already in place, as a loaded record is.
    [[gnu::always_inline]] bool place_last() {
        if (size_ == 1 || records_[size_ - 2].key() < records_[size_ - 1].key()) return true;
        return move_last_to_place();
    }
    bool move_last_to_place() {
        const key_type key = records_[size_ - 1].key();
        const std::size_t at = std::size_t(lower_bound(key) - records_);
        if (at != size_ - 1 && records_[at].key() == key) {
            destroy_from(size_ - 1);
            return false;
        }
        std::rotate(records_ + at, records_ + size_ - 1, records_ + size_);
        return true;
    }

    const Record* lower_bound(const key_type& key) const {
        return std::lower_bound(begin(), end(), key,
                                [](const Record& record, const key_type& k) { return record.key() < k; });
    }

    Record* records_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    // False only while no record held can hold heap memory.
    bool may_hold_heap_ = false;
};
