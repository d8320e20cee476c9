// The memo operations of an element class whose memo data live in one mixin, and the memo a store or
// create of a class that builds its own memo hands to the host. The element classes answer their
// Archi_memo slots with these, giving what is particular to their mixin: whether it holds data, how it
// reads a host memo and how it writes one.
//
// "Stored" means the element has a database index: its memo data then come from the host, while a new
// element's come from the wrapper itself.
#pragma once

#include <optional>

#include "platform/acapi/records/element_records.h"

#include "host_calls/element_memo.h"

#include "database/elements/archi_element.h"
#include "database/elements/archi_memo.h"

namespace Archi_frame::memo_pattern {

// Loaded at once when it is; a new element is loaded when the mixin holds data; a stored one reads
// its memo again (the memo's reload_memo). Answers the loaded flag.
inline bool load(Archi_memo& memo, const Archi_element& element, bool has_data) {
    if (memo.is_loaded()) return true;
    if (element.get_index() == 0) {
        memo.set_loaded(has_data);
        return has_data;
    }
    return memo.reload_memo();
}

// A new element is loaded when the mixin holds data; a stored one reads its memo again.
inline bool init(Archi_memo& memo, const Archi_element& element, bool has_data) {
    if (element.get_index() != 0) return memo.reload_memo();
    memo.set_loaded(has_data);
    return has_data;
}

// A new element loads (load_memo); a stored one clears the flag, reads its host memo and is loaded
// when `read` (const API_ElementMemo&) -> bool took the data. False when the host memo cannot be read.
template <typename Read> bool reload(Archi_memo& memo, Archi_element& element, Read&& read) {
    if (element.get_index() == 0) return memo.load_memo();
    memo.set_loaded(false);
    host_calls::element_memo host_memo;
    if (!element.get_memo(*host_memo)) return false;
    memo.set_loaded(read(static_cast<const API_ElementMemo&>(*host_memo)));
    return memo.is_loaded();
}

// After load_memo, a zeroed host memo filled by `write` (API_ElementMemo&) -> bool; false when the data
// cannot be loaded or written. A failed write leaves no handle behind.
template <typename Write> bool write(Archi_memo& memo, API_ElementMemo& out, Write&& write) {
    if (!memo.load_memo()) return false;
    out = API_ElementMemo{};
    host_calls::element_memo written;
    if (!write(*written)) return false;
    out = written.release();
    return true;
}

// The memo a store or create hands over: the caller's when one is given; else a fresh one the
// wrapper's write_memo fills; else, when the wrapper's memo data were never loaded, the stored
// element's memo. A loaded memo that cannot be written is not replaced by the stored one, which would
// drop the wrapper's changes: then there is none. A memo made here is disposed with the holder.
class store_memo {
public:
    store_memo(Archi_memo& memo, Archi_element& element, API_ElementMemo* callers) {
        if (callers != nullptr) {
            use_ = callers;
            return;
        }
        host_calls::element_memo& made = made_.emplace();
        if (memo.write_memo(*made)) {
            use_ = made.get();
            return;
        }
        if (memo.is_loaded()) return;
        if (element.get_memo(*made)) use_ = made.get();
    }
    store_memo(const store_memo&) = delete;
    store_memo& operator=(const store_memo&) = delete;

    // Null when none could be had.
    API_ElementMemo* get() const { return use_; }
    explicit operator bool() const { return use_ != nullptr; }

private:
    std::optional<host_calls::element_memo> made_;
    API_ElementMemo* use_ = nullptr;
};

} // namespace Archi_frame::memo_pattern
