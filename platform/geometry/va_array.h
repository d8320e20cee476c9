// GS::VAArray of the host's base library: a growable array indexed from 1, in which the geometry library
// hands back its result polygons. It sits with the geometry library, its only user so far.
#pragma once

#include <utility>
#include <vector>

#include "platform/gsroot/gs_exception.h"
#include "platform/gsroot/gs_types.h"

namespace GS {

template <typename T> class VAArray {
public:
    VAArray() = default;
    // Room for `capacity` items before the array grows.
    explicit VAArray(USize capacity) { items_.reserve(capacity); }

    USize GetSize() const { return items_.size(); }
    bool IsEmpty() const { return items_.empty(); }
    USize GetCapacity() const { return items_.capacity(); }
    void Push(const T& item) { items_.push_back(item); }
    void Push(T&& item) { items_.push_back(std::move(item)); }
    // Nothing happens to an empty array.
    void DeleteLast() {
        if (!items_.empty()) items_.pop_back();
    }
    void Clear() { items_.clear(); }
    // 1-based; throws GS::IllegalArgumentException for an index outside 1..size.
    T& operator[](USize index) { return items_[check(index)]; }
    const T& operator[](USize index) const { return items_[check(index)]; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    USize check(USize index) const {
        if (index < 1 || index > items_.size())
            throw IllegalArgumentException("GS::VAArray index out of range");
        return index - 1;
    }

    std::vector<T> items_;
};

} // namespace GS
