// A module-level table from a host type code to the function that wraps records of that type in
// their class. The element and attribute registries are both one of these.
#pragma once

#include "platform/gsroot/gs_types.h"

#include <map>
#include <vector>

namespace Archi_frame {

template <typename Creator>
class creator_registry {
public:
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
        for (const auto& entry : creators) types.push_back(entry.first);
        return types;
    }
    void clear() { creators.clear(); }

private:
    std::map<UInt32, Creator> creators;
};

} // namespace Archi_frame
