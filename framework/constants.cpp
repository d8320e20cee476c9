#include "framework/constants.h"

namespace Archi_frame {
namespace {

// Every search stops at the end entry, so a table without one would be walked past its end.
template <typename Table> constexpr bool ends_with_end_entry(const Table& table) {
    return table.back().code == 0 && table.back().name.empty();
}

// Only the last entry may carry code 0, or a search would stop early.
template <typename Table> constexpr bool has_single_end_entry(const Table& table) {
    for (std::size_t i = 0; i + 1 < table.size(); ++i)
        if (table[i].code == 0) return false;
    return true;
}

static_assert(ends_with_end_entry(element_type_names) && has_single_end_entry(element_type_names));
static_assert(ends_with_end_entry(attribute_type_names) && has_single_end_entry(attribute_type_names));

} // namespace
} // namespace Archi_frame
