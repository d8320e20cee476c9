// The register's index of its internal layouts: GUID text -> position of the first internal layout
// with it, so that look-ups on a large register do not walk the layout list. It describes the list
// whose storage and size it saw last: another list, or the same list grown or shrunk, is taken in
// again when next asked. Every position it gives is checked against the list and every miss is
// confirmed by a walk, so a layout changed in place costs time but never a wrong answer.
#pragma once

#include "register/add_only_vector.h"

#include <cstddef>
#include <string>
#include <unordered_map>

class layout_record;

class layout_index {
public:
    layout_index() = default;
    // An index describes one list: a copy starts empty and learns its own list when asked.
    layout_index(const layout_index&) {}
    layout_index& operator=(const layout_index&) {
        forget();
        return *this;
    }

    // The first internal layout of the list whose GUID text equals `guid` byte for byte; null when
    // there is none. No failure.
    layout_record* find(add_only_vector<layout_record>& layouts, const std::string& guid);
    // Drops what the index knows; the next look-up takes the list in afresh.
    void forget();

private:
    void take_in(add_only_vector<layout_record>& layouts);
    layout_record* checked(add_only_vector<layout_record>& layouts, const std::string& guid) const;

    std::unordered_map<std::string, std::size_t> positions_;
    const layout_record* storage_ = nullptr;
    std::size_t size_ = 0;
};
