// Texts (type 15) and labels (type 16): the frames. Until the text memo is written, their store and
// create hand on the caller's memo or else the stored one.
#pragma once

#include "elements/archi_frame_kind.h"
#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

namespace Archi_frame {

class Archi_text final : public Archi_frame_kind<API_TextType, memo_on_store::stored> {
public:
    static constexpr UInt32 type = api_text_element;

    // A new element with the tool defaults.
    Archi_text();
    Archi_text(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_text(const Archi_text& other);
    ~Archi_text() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
};

class Archi_label final : public Archi_frame_kind<API_LabelType, memo_on_store::stored> {
public:
    static constexpr UInt32 type = api_label_element;

    // A new element with the tool defaults.
    Archi_label();
    Archi_label(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_label(const Archi_label& other);
    ~Archi_label() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
};

} // namespace Archi_frame
