// A module-level table from a host type code to the function that wraps records of that type in
// their class. The element, attribute and library-part registries are each one of these: the wrapper
// layers' creators come as one table, which the shell installs and uninstalls like every other seam.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "platform/gsroot/gs_types.h"

#include "framework/seam.h"

namespace Archi_frame {

// The creators a wrapper layer offers, by type code.
template <typename Creator> struct creator_table { std::vector<std::pair<UInt32, Creator>> rows; };

template <typename Creator> class creator_registry {
public:
    // Registers every row of the table, replacing the creators of those types.
    void install(const creator_table<Creator>* table) {
        table_.install(table);
        if (table == nullptr) return;
        for (const auto& [type_code, creator] : table->rows)
            register_creator(type_code, creator);
    }
    // Empties the registry, whatever put the creators there, and lets the next fill_once fill again.
    void uninstall() {
        table_.uninstall();
        clear();
    }
    // The table installed last; null after uninstall.
    const creator_table<Creator>* installed() const { return table_.installed(); }

    // Replaces the creator of a type; a null creator removes it.
    void register_creator(UInt32 type_code, Creator creator) {
        if (creator == nullptr)
            creators.erase(type_code);
        else
            creators[type_code] = creator;
    }
    // Keeps a creator registered before.
    void add_missing(UInt32 type_code, Creator creator) { creators.emplace(type_code, creator); }
    // Null when the type has none.
    Creator find(UInt32 type_code) const {
        auto it = creators.find(type_code);
        return it == creators.end() ? nullptr : it->second;
    }
    bool empty() const { return creators.empty(); }
    // In ascending order.
    std::vector<UInt32> registered_types() const {
        std::vector<UInt32> types;
        for (const auto& entry : creators)
            types.push_back(entry.first);
        return types;
    }
    void clear() {
        creators.clear();
        filled = false;
    }
    // True the first time after start-up or clear.
    bool fill_once() { return !std::exchange(filled, true); }

private:
    std::map<UInt32, Creator> creators;
    seam<const creator_table<Creator>> table_;
    bool filled = false;
};

} // namespace Archi_frame
