// The root class as a wrapper of its own: it keeps the element's whole record, so that an element of
// a type whose wrapper class is not registered can still be read, stored, created and re-read. Its
// store and create carry a stored element's memo over.
#pragma once

#include "database/elements/archi_element.h"

namespace Archi_frame {

class Archi_plain_element : public Archi_element {
public:
    // A new element of the type, with the host's tool defaults (a zeroed record when it has none).
    explicit Archi_plain_element(UInt32 type_code);
    // An element read from the host.
    Archi_plain_element(const API_Element& record, Archi_drawing* database, const API_Neig* selection);

    // The registry's creator for every type without a class of its own.
    static Archi_element* creator(const API_Element& record, Archi_drawing* database,
                                  const API_Neig* selection);

    using Archi_element::create;
    using Archi_element::store;
    // False when the host refuses, or the stored memo the element needs cannot be read.
    bool store(const API_Element* change_record, API_ElementMemo* memo) override;
    bool create(Archi_drawing* database) override;
    bool load() override;

    // The record as last read or written; its header is the element's.
    const API_Element& record();

private:
    API_Element record_{};
};

} // namespace Archi_frame
