/*
 * Copies a text between a std::string and the memo's NUL-terminated handle, loading the memo
 * before the string is read or replaced from outside.
 */
#include "elements/lines/archi_text_memo.h"

#include <cstring>

#include "platform/gsroot/ch.h"
#include "platform/gsroot/gs_memory.h"

#include "elements/memo_handles.h"

namespace Archi_frame {

const std::string* Archi_text_memo::get_text() {
    return load_memo() ? &text : nullptr;
}

void Archi_text_memo::set_text(const std::string& new_text) {
    if (new_text.empty()) return;
    load_memo();
    text = new_text;
}

bool Archi_text_memo::read_text(const API_ElementMemo& memo) {
    // Clearing first makes a missing handle give an empty text, not the previous one.
    text.clear();
    const memo_entries<char> bytes(memo.text_content);
    if (bytes.count() == 0) return true;
    const handle_lock lock(memo.text_content);
    const char* begin = *memo.text_content;
    text.assign(begin, strnlen(begin, std::size_t(bytes.count())));
    return true;
}

bool Archi_text_memo::write_text(API_ElementMemo& memo) const {
    memo = API_ElementMemo{};
    // The extra byte holds the NUL. Copying goes by C string, so a NUL inside the text ends what
    // is written.
    GSHandle handle = BMAllocateHandle(GSSize(text.size() + 1), ALLOCATE_CLEAR, 0);
    if (handle == nullptr) return false;
    {
        const handle_lock lock(handle);
        CHCopyC(text.c_str(), *handle);
    }
    memo.text_content = handle;
    return true;
}

} // namespace Archi_frame
