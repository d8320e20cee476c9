/*
 * Keeps the texts in a vector and checks or clamps each caller's index before it reaches that
 * vector.
 */
#include "framework/string_list.h"

#include <algorithm>
#include <cstddef>

namespace Archi_frame {

bool Archi_string_list::holds(std::int32_t index) const {
    return index >= 0 && index < count();
}

void Archi_string_list::add(const std::string& text, bool unique) {
    // The duplicate check is a linear search, so filling a long list with unique texts takes
    // quadratic time.
    if (unique && find(text) >= 0) return;
    items_.push_back(text);
}

void Archi_string_list::set_item(const std::string& text, std::int32_t index) {
    if (holds(index)) items_[static_cast<std::size_t>(index)] = text;
}

std::int32_t Archi_string_list::count() const {
    return static_cast<std::int32_t>(items_.size());
}

std::int32_t Archi_string_list::find(const std::string& text) const {
    const auto at = std::find(items_.begin(), items_.end(), text);
    return at == items_.end() ? -1 : static_cast<std::int32_t>(at - items_.begin());
}

void Archi_string_list::insert(const std::string& text, std::int32_t index) {
    // With three items, index -5 becomes 0 and index 9 becomes 3, the end position, where insert
    // appends.
    const std::int32_t at = std::clamp(index, std::int32_t{0}, count());
    items_.insert(items_.begin() + at, text);
}

std::string Archi_string_list::item(std::int32_t index) const {
    if (!holds(index)) return {};
    return items_[static_cast<std::size_t>(index)];
}

std::string Archi_string_list::join() const {
    std::string result;
    // The last item gets its line break too, so joined texts can be appended to one another.
    for (const std::string& text : items_)
        result += text + "\r\n";
    return result;
}

} // namespace Archi_frame
