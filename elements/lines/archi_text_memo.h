// The memo mixin of texts and text labels: the text's bytes as the host keeps them in the memo's text
// content (host code page, a NUL after them), without any conversion.
#pragma once

#include <string>

#include "platform/acapi/records/element_records.h"

#include "database/elements/archi_memo.h"

namespace Archi_frame {

class Archi_text_memo : public virtual Archi_memo {
public:
    Archi_text_memo() = default;
    // The text; the loaded flag goes with the virtual base, which the element class builds.
    Archi_text_memo(const Archi_text_memo& other) = default;
    Archi_text_memo& operator=(const Archi_text_memo& other) = default;
    ~Archi_text_memo() override = default;

    bool has_text() const { return !text.empty(); }
    // The text once the wrapper's memo loads; null when it cannot. The memo keeps it.
    const std::string* get_text();
    // A text that is not empty replaces the held one, after load_memo so that a stored text read later
    // cannot overwrite it; an empty one changes nothing. The loaded flag is not touched.
    void set_text(const std::string& new_text);

    // The bytes of the memo's text content up to their first NUL, never past the handle's end; no
    // handle, no text. Always true; the memo stays the caller's.
    bool read_text(const API_ElementMemo& memo);
    // Zeroes the memo and puts a new text-content handle of the text and a NUL into it, which the memo
    // then owns. False, the memo zeroed, when no memory can be had.
    bool write_text(API_ElementMemo& memo) const;

protected:
    std::string text;
};

} // namespace Archi_frame
