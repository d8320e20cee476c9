// A host text (type 15): a block of text placed at a point, with a pen, a font, an anchor, an angle and
// a block size on paper; the text itself is in the memo (Archi_text_memo).
#pragma once

#include <string>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

#include "elements/archi_kind_element.h"
#include "elements/lines/archi_text_memo.h"

namespace Archi_frame {

class Archi_font;
class Archi_pen;

class Archi_text : public Archi_kind_element<API_TextType>, public Archi_text_memo {
public:
    static constexpr UInt32 type = api_text_element;

    // A new text with the tool defaults; no text.
    Archi_text();
    // A stored text; its text is read from the host on first use.
    Archi_text(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    // A new text with the tool defaults, then the style's font, anchor, position, sizes and angle, and
    // `content` as its text.
    Archi_text(const API_TextStyle& style, const std::string& content);
    // The record and the text; not loaded, so a stored copy reads its text again.
    Archi_text(const Archi_text& other);
    ~Archi_text() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);

    // --- Record slots. ---
    // Without a memo from the caller, the text's own (memo_pattern::store_memo); false when none can
    // be had, without a database, or when the host refuses.
    bool store(const API_Element* change_record, API_ElementMemo* memo) override;
    // Always with the text's own memo; false when none can be had.
    bool create(Archi_drawing* database) override;
    // The text is read again on next use.
    bool load() override;

    // The rectangle around the block turned by its angle; always true.
    bool box(Archi_rect& out) override;

    bool uses_pen(const Archi_attribute& attribute) override;
    bool uses_font(const Archi_attribute& attribute) override;
    void replace_pen(const Archi_attribute& attribute) override;
    void replace_font(const Archi_attribute& attribute) override;

    // --- Single fields (46, 47); each marks the text modified. ---
    virtual void set_font(const Archi_font& font);
    virtual void set_pen(const Archi_pen& pen);

    // The block's sizes in model units: millimetres on paper times the plan's drawing scale / 1000; 0
    // when there is no plan.
    double block_width();
    double block_height();

    // --- Memo operations. ---
    bool load_memo() override;
    bool init_memo() override;
    bool reload_memo() override;
    bool write_memo(API_ElementMemo& memo) override;
};

} // namespace Archi_frame
