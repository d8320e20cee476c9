// The list type of the register: records are appended and flagged deleted rather than erased, so that an
// index once handed out stays valid; every element access tests its index.
//
// A list of a register gives every record that enters it (appended, assigned or swapped in) to that
// register; a list outside any register leaves its records' registers as they are. A copy of a list
// belongs where the original did; assigning to a list keeps its register.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "framework/exceptions.h"

#include "register/host/register_owner.h"

template <typename T> class add_only_vector {
public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    add_only_vector() = default;
    add_only_vector(const add_only_vector&) = default;
    add_only_vector(add_only_vector&&) = default;
    add_only_vector& operator=(const add_only_vector& other) {
        items = other.items;
        bind_all();
        return *this;
    }
    add_only_vector& operator=(add_only_vector&& other) noexcept {
        items = std::move(other.items);
        bind_all();
        return *this;
    }

    // An index outside the list raises Archi_except_badindex naming "add_only_vector<T>::operator[]".
    T& operator[](std::size_t i) {
        if (i >= items.size()) throw Archi_frame::Archi_except_badindex("add_only_vector<T>::operator[]");
        return items[i];
    }
    // An index outside the list raises Archi_except_badindex naming "add_only_vector<T>::operator[] const".
    const T& operator[](std::size_t i) const {
        if (i >= items.size())
            throw Archi_frame::Archi_except_badindex("add_only_vector<T>::operator[] const");
        return items[i];
    }

    // The register whose list this is; null outside any register.
    folioset* owner() const { return owner_; }
    // Gives the list and every record in it to the register; null takes them out of any.
    void set_owner(folioset* owner) {
        owner_ = owner;
        for (T& item : items)
            bind_record(item, owner_);
    }

    void push_back(const T& item) {
        items.push_back(item);
        bind(items.back());
    }
    void push_back(T&& item) {
        items.push_back(std::move(item));
        bind(items.back());
    }
    template <typename... Args> T& emplace_back(Args&&... args) {
        return bind(items.emplace_back(std::forward<Args>(args)...));
    }
    // Takes back the record appended last, before anything has seen it: for an append that cannot be
    // completed.
    void pop_back() { items.pop_back(); }
    T& back() { return items.back(); }
    const T& back() const { return items.back(); }
    std::size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    void clear() { items.clear(); }
    void reserve(std::size_t n) { items.reserve(n); }

    iterator begin() { return items.begin(); }
    iterator end() { return items.end(); }
    const_iterator begin() const { return items.begin(); }
    const_iterator end() const { return items.end(); }

    // The position of an element of this list; size() for an object that is not one.
    std::size_t position_of(const T& item) const {
        const std::less<const T*> before;
        const T* p = &item;
        if (items.empty() || before(p, items.data()) || !before(p, items.data() + items.size()))
            return size();
        return std::size_t(p - items.data());
    }

    // Whole-list replacement, for loading, the dialog snapshot and the teamwork merge. Each list keeps
    // its register and gives it the records it receives.
    void swap(add_only_vector& other) noexcept {
        items.swap(other.items);
        bind_all();
        other.bind_all();
    }
    // The same with a list of this list's register, whose records are the register's already: none is
    // walked again, as a large register's records are seldom still in the cache once all are read.
    void swap_with_bound(add_only_vector& other) noexcept {
        if (other.owner_ != owner_) {
            swap(other);
            return;
        }
        items.swap(other.items);
    }
    // The same leaving every record the register it names: for a list set aside while its register
    // works on others, and put back or freed with nothing reaching its records meanwhile.
    void swap_unbound(add_only_vector& other) noexcept { items.swap(other.items); }

    friend bool operator==(const add_only_vector& a, const add_only_vector& b) { return a.items == b.items; }

private:
    T& bind(T& item) {
        if (owner_ != nullptr) bind_record(item, owner_);
        return item;
    }
    void bind_all() {
        if (owner_ == nullptr) return;
        for (T& item : items)
            bind_record(item, owner_);
    }

    std::vector<T> items;
    folioset* owner_ = nullptr;
};
