// The register a record belongs to. A record gets it when it is made for a register, added to one of
// the register's lists, loaded into them or copied into another register, and reaches the register's
// other records through it alone, so that two registers (a merge's copies, a snapshot) live side by
// side. A record outside any register has none.
//
// The owner is not part of a record's value: records compare equal whichever registers hold them, a
// copy belongs where its original did, and assigning a record keeps the register it is in.
#pragma once

#include <type_traits>
#include <utility>

#include "framework/exceptions.h"

class folioset;

class register_owner {
public:
    register_owner() = default;
    explicit register_owner(folioset* owner) : owner_(owner) {}
    register_owner(const register_owner&) = default;
    register_owner& operator=(const register_owner&) { return *this; }

    folioset* get() const { return owner_; }
    void set(folioset* owner) { owner_ = owner; }
    // The register, for reaching one of its records: a record outside any register names none, and
    // raises Archi_except_badindex naming the register's accessor as for a bad index.
    folioset& reach(const char* accessor) const {
        if (owner_ == nullptr) throw Archi_frame::Archi_except_badindex(accessor);
        return *owner_;
    }

    friend bool operator==(const register_owner&, const register_owner&) { return true; }

private:
    folioset* owner_ = nullptr;
};

// Gives the record (or a map entry's record) and everything it holds to the register.
template <typename Record> void bind_record(Record& record, folioset* owner) {
    if constexpr (requires { record.second.set_owner(owner); })
        record.second.set_owner(owner);
    else if constexpr (requires { record.set_owner(owner); })
        record.set_owner(owner);
}

// A standard container of records that belong to the register of the record holding it. Whatever
// an assignment brings in joins that register; an insertion is bound by whoever inserts (`bound`).
template <typename Container> class bound_records : public Container {
public:
    bound_records() = default;
    bound_records(const bound_records&) = default;
    bound_records(bound_records&&) = default;
    bound_records& operator=(const bound_records& other) {
        Container::operator=(other);
        bind_all();
        return *this;
    }
    bound_records& operator=(bound_records&& other) noexcept(std::is_nothrow_move_assignable_v<Container>) {
        Container::operator=(std::move(other));
        bind_all();
        return *this;
    }

    folioset* owner() const { return owner_; }
    void set_owner(folioset* owner) {
        owner_ = owner;
        bind_all();
    }
    // The inserted record (or map entry), given to the container's register.
    template <typename Record> Record& bound(Record& record) {
        bind_record(record, owner_);
        return record;
    }

    friend bool operator==(const bound_records& a, const bound_records& b) {
        return static_cast<const Container&>(a) == static_cast<const Container&>(b);
    }

private:
    void bind_all() {
        // A container that tracks what its records may hold is told that binding changes none of it.
        if constexpr (requires { this->bind_each([](auto&) {}); })
            this->bind_each([owner = owner_](auto& record) { bind_record(record, owner); });
        else
            for (auto& record : *this)
                bind_record(record, owner_);
    }

    folioset* owner_ = nullptr;
};
