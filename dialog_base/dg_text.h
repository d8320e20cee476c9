// Reading a text from the dialog manager: the length first, then a buffer one longer than the text,
// and the result built from the number of characters copied.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gsroot/gs_types.h"

namespace Archi_frame {

// `read(buffer, size)` is one text query: with no buffer it answers the length, else the characters
// it copied. Empty when the text is empty or the query fails.
template <typename Read> std::string read_dg_text(Read read) {
    const Int32 length = read(nullptr, 0);
    if (length <= 0) return {};
    std::vector<char> buffer(std::size_t(length) + 1, '\0');
    const Int32 copied = read(buffer.data(), length + 1);
    if (copied <= 0) return {};
    return std::string(buffer.data(), std::size_t(std::min(copied, length)));
}

} // namespace Archi_frame
