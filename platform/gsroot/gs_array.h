// GS::Array and GS::HashTable of the host's base library, over the standard containers.
#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gsroot/gs_exception.h"
#include "platform/gsroot/gs_types.h"

namespace GS {

template <typename T> class Array {
public:
    Array() = default;
    Array(std::initializer_list<T> items) : items_(items) {}

    USize GetSize() const { return items_.size(); }
    bool IsEmpty() const { return items_.empty(); }
    void Push(const T& item) { items_.push_back(item); }
    void Push(T&& item) { items_.push_back(std::move(item)); }
    // Makes the new last item in the array's own room, without a made item to copy or move in.
    template <typename... Args> T& PushNew(Args&&... args) {
        return items_.emplace_back(std::forward<Args>(args)...);
    }
    void Insert(USize index, const T& item) { items_.insert(items_.begin() + check(index, true), item); }
    void Delete(USize index) { items_.erase(items_.begin() + check(index, false)); }
    void Clear() { items_.clear(); }
    // Throws GS::IllegalArgumentException for an index out of range.
    T& operator[](USize index) { return items_[check(index, false)]; }
    const T& operator[](USize index) const { return items_[check(index, false)]; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    friend bool operator==(const Array&, const Array&) = default;

private:
    USize check(USize index, bool allowEnd) const {
        if (index > items_.size() || (!allowEnd && index == items_.size()))
            throw IllegalArgumentException("GS::Array index out of range");
        return index;
    }
    std::vector<T> items_;
};

template <typename K, typename V, typename Hash = std::hash<K>> class HashTable {
public:
    USize GetSize() const { return items_.size(); }
    bool IsEmpty() const { return items_.empty(); }
    // False (and nothing changed) when the key is already there.
    bool Add(const K& key, const V& value) { return items_.emplace(key, value).second; }
    void Put(const K& key, const V& value) { items_[key] = value; }
    bool ContainsKey(const K& key) const { return items_.count(key) != 0; }
    // Throws GS::IllegalArgumentException for a missing key.
    const V& Get(const K& key) const {
        auto it = items_.find(key);
        if (it == items_.end()) throw IllegalArgumentException("GS::HashTable key not found");
        return it->second;
    }
    // Null for a missing key.
    V* GetPtr(const K& key) {
        auto it = items_.find(key);
        return it == items_.end() ? nullptr : &it->second;
    }
    bool Delete(const K& key) { return items_.erase(key) != 0; }
    void Clear() { items_.clear(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::unordered_map<K, V, Hash> items_;
};

} // namespace GS
