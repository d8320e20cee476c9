#include "register/layout_index.h"

#include "register/layout_record.h"

namespace {

layout_record* first_internal(add_only_vector<layout_record>& layouts, const std::string& guid) {
    for (layout_record& layout : layouts)
        if (layout.type() == layout_record::internal_layout && layout.guid() == guid) return &layout;
    return nullptr;
}

} // namespace

layout_record* layout_index::find(add_only_vector<layout_record>& layouts, const std::string& guid) {
    if (layouts.empty()) {
        forget();
        return nullptr;
    }
    take_in(layouts);
    if (layout_record* found = checked(layouts, guid)) return found;
    layout_record* walked = first_internal(layouts, guid);
    if (walked != nullptr || positions_.count(guid) != 0) {
        // The list changed in place since it was taken in.
        forget();
        take_in(layouts);
    }
    return walked;
}

void layout_index::forget() {
    positions_.clear();
    storage_ = nullptr;
    size_ = 0;
}

void layout_index::take_in(add_only_vector<layout_record>& layouts) {
    if (&layouts[0] != storage_ || layouts.size() < size_) forget();
    for (std::size_t i = size_; i < layouts.size(); ++i) {
        const layout_record& layout = layouts[i];
        if (layout.type() == layout_record::internal_layout) positions_.emplace(layout.guid(), i);
    }
    storage_ = &layouts[0];
    size_ = layouts.size();
}

layout_record* layout_index::checked(add_only_vector<layout_record>& layouts, const std::string& guid) const {
    auto it = positions_.find(guid);
    if (it == positions_.end() || it->second >= layouts.size()) return nullptr;
    layout_record& layout = layouts[it->second];
    if (layout.type() != layout_record::internal_layout || layout.guid() != guid) return nullptr;
    return &layout;
}
