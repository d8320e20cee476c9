#include "database/element_creators.h"

#include "database/archi_plain_element.h"

#include <map>

namespace Archi_frame::element_creators {
namespace {

std::map<UInt32, element_creator>& registry() {
    static std::map<UInt32, element_creator> creators;
    return creators;
}

} // namespace

void register_creator(UInt32 type_code, element_creator creator) {
    if (creator == nullptr)
        registry().erase(type_code);
    else
        registry()[type_code] = creator;
}

void fill() {
    for (UInt32 type = 1; type <= 35; ++type)
        if (is_handled_type(type)) registry().emplace(type, &Archi_plain_element::creator);
}

element_creator find(UInt32 type_code) {
    auto it = registry().find(type_code);
    return it == registry().end() ? nullptr : it->second;
}

bool empty() {
    return registry().empty();
}

std::vector<UInt32> registered_types() {
    std::vector<UInt32> types;
    for (const auto& entry : registry())
        types.push_back(entry.first);
    return types;
}

void clear() {
    registry().clear();
}

bool is_handled_type(UInt32 type_code) {
    return type_code >= 1 && type_code <= 35 && type_code != 27 && type_code != 31 && type_code != 34;
}

} // namespace Archi_frame::element_creators
