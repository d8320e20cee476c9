// The element root's component listing, beside the root: it reads the host's listing entries and the
// record of each entry.
#include "platform/acapi/records/element_listing.h"

#include <cstring>

#include "platform/gsroot/bm_owned.h"

#include "host_calls/host_calls.h"

#include "database/elements/archi_element.h"
#include "database/elements/element_component.h"

namespace Archi_frame {
namespace {

// A text that fills all 60 characters has no terminator, so the length is bounded by the field's
// size.
std::string text_of(const char (&field)[60]) {
    return std::string(field, strnlen(field, sizeof field));
}

} // namespace

// Builds one component from two host reads: the listing entry gives the numbers and the value, the
// record looked up for it gives the texts. Components are appended to out, and those added before
// a failed look-up stay there when the answer is false.
bool Archi_element::list_components(std::vector<element_component>& out) {
    char** entries = nullptr;
    Int32 count = 0;
    const GSErrCode listed = host_listing_get_entries(header.type_code, header.index, &entries, &count);
    // Taken over before the result is checked, so the block is freed on every return below.
    const BM::owned_handle held(entries);
    if (listed != NoError) return false;
    // The count the host gives is trusted only as far as the handle reaches.
    const Int32 fits = Int32(BMGetHandleSize(entries) / GSSize(sizeof(API_ListingEntry)));
    if (count > fits) count = fits;
    for (Int32 i = 0; i < count; ++i) {
        API_ListingEntry entry;
        std::memcpy(&entry, *entries + std::size_t(i) * sizeof entry, sizeof entry);
        // Entries of kind 1 are passed over without a look-up; kind 0 is asked for as a component
        // and the rest as descriptors by key.
        if (entry.kind == 1) continue;
        API_ListingRecord record{};
        record.kind = 3;
        record.code = entry.code;
        record.number = entry.number;
        const GSErrCode answer =
            entry.kind == 0 ? host_listing_get_component(&record)
                            : host_listing_get_descriptor(entry.key, header.type_code, header.index, &record);
        if (answer != NoError) return false;
        element_component component;
        component.kind = Int32(header.type_code);
        component.guid = header.guid;
        component.first_number = entry.number;
        component.second_number = entry.code;
        for (std::size_t t = 0; t < component.texts.size(); ++t)
            component.texts[t] = text_of(record.texts[t]);
        component.value = entry.value;
        out.push_back(std::move(component));
    }
    return true;
}

} // namespace Archi_frame
