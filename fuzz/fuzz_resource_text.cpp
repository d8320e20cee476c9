// Arbitrary bytes as a module's resource text. Parsing either refuses the text with its line and
// reason or gives resources that a registered module hands out whole: every string of every table,
// every dialog and every text block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/gsroot/rs.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// Asks the registered module for each string by table id and position, counted from 1, in the kind
// of table that type names.
void check_strings(GSResModule module, const std::map<Int16, std::vector<std::string>>& tables, Int32 type) {
    for (const auto& [id, strings] : tables)
        for (std::size_t i = 0; i < strings.size(); ++i) {
            // The buffer has room for the string and its terminator and no more, 4 bytes for a
            // string of 3. The 'x' fill shows that the terminator was written by the call.
            std::vector<char> buffer(strings[i].size() + 1, 'x');
            check(RSGetIndString(buffer.data(), USize(buffer.size()), id, Int32(i + 1), module, type));
            check(std::string(buffer.data(), strings[i].size()) == strings[i] && buffer.back() == '\0');
            // One byte holds just the terminator, so a longer string must be refused and leave an
            // empty one. An empty string would fit and is skipped.
            if (!strings[i].empty()) {
                char small[1] = {'x'};
                check(!RSGetIndString(small, 1, id, Int32(i + 1), module, type) && small[0] == '\0');
            }
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    RS_resources parsed;
    std::string error;
    const bool sound = RSParseResources(text, USize(size), parsed, error);
    check(sound == error.empty());

    std::string reason;
    const GSResModule module = RSRegisterModule(text, USize(size), &reason);
    // Registering is given the same text and must come to the same verdict as the parse, and when
    // it refuses, to the same reason.
    check((module != InvalidResModule) == sound);
    if (module == InvalidResModule) {
        check(reason == error);
        return 0;
    }
    check_strings(module, parsed.localised_strings, RS_LocalizedString);
    check_strings(module, parsed.fixed_strings, RS_FixedString);
    for (const auto& [id, dialog] : parsed.dialogs) {
        const RS_dialog* held = RSGetDialog(module, id);
        check(held != nullptr && held->items.size() == dialog.items.size() && held->title == dialog.title);
    }
    for (const auto& [key, blob] : parsed.blobs) {
        const RS_blob* held = RSGetBlob(module, key.first, key.second);
        check(held != nullptr && held->text == blob.text);
    }
    // Each run takes its module out again, and the first dialog found above must then be gone;
    // with no dialogs, id 0 is asked for.
    RSUnregisterModule(module);
    check(RSGetDialog(module, parsed.dialogs.empty() ? 0 : parsed.dialogs.begin()->first) == nullptr);
    return 0;
}
