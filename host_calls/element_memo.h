// The owner of an element memo the host filled: its handles go back to the host on every way out of
// the owner's scope, an exception's included, unless release() hands them on.
#pragma once

#include <utility>

#include "platform/acapi/records/element_records.h"

#include "host_calls/host_calls.h"

namespace host_calls {

class element_memo {
public:
    // A zeroed memo for the host to fill; disposed at the end whether or not the host filled it.
    element_memo() noexcept = default;
    // Takes over a memo the host already filled.
    explicit element_memo(const API_ElementMemo& filled) noexcept : memo_(filled) {}
    ~element_memo() { dispose(); }

    element_memo(element_memo&& other) noexcept
        : memo_(other.memo_), owned_(std::exchange(other.owned_, false)) {
        other.memo_ = API_ElementMemo{};
    }
    element_memo& operator=(element_memo&& other) noexcept {
        if (this != &other) {
            dispose();
            memo_ = std::exchange(other.memo_, API_ElementMemo{});
            owned_ = std::exchange(other.owned_, false);
        }
        return *this;
    }
    element_memo(const element_memo&) = delete;
    element_memo& operator=(const element_memo&) = delete;

    API_ElementMemo& operator*() noexcept { return memo_; }
    const API_ElementMemo& operator*() const noexcept { return memo_; }
    API_ElementMemo* operator->() noexcept { return &memo_; }
    const API_ElementMemo* operator->() const noexcept { return &memo_; }
    API_ElementMemo* get() noexcept { return &memo_; }

    // Hands the memo on: its new holder disposes it, this owner nothing.
    API_ElementMemo release() noexcept {
        owned_ = false;
        return std::exchange(memo_, API_ElementMemo{});
    }

    // Disposes now; a zeroed memo is left, which this owner does not dispose again.
    void dispose() noexcept {
        if (!owned_) return;
        host_dispose_element_memo(&memo_);
        memo_ = API_ElementMemo{};
        owned_ = false;
    }

    // Disposes now and holds a zeroed memo again, for the host to fill anew.
    void reset() noexcept {
        dispose();
        owned_ = true;
    }

private:
    API_ElementMemo memo_{};
    bool owned_ = true;
};

} // namespace host_calls
