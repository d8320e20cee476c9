// The material (attribute type 6): the whole host record, with its own index, name, surface colour
// and texture file read from the record copy.
#pragma once

#include <string>

#include "platform/acapi/records/attribute_record.h"
#include "platform/gsroot/gs_types.h"

#include "attributes/archi_attribute_kind.h"

namespace Archi_frame {

class Archi_material final
    : public Archi_attribute_kind<Archi_material, API_MaterialRecord, api_material_attribute> {
public:
    using Archi_attribute_kind::Archi_attribute_kind;

    // The index and name of the record copy (the base header's may differ after a store).
    Int16 record_index() const { return kind_record.header.index; }
    std::string name() const;
    // The texture file's path; empty without a texture or when the host cannot give the path.
    std::string texture_path() const;
    // Each component as the whole part of component x 255 (1 gives 255, 0.5 gives 127); a component
    // above 1 gives 255, one below 0 (or not a number) 0.
    void colour_bytes(UInt8& red, UInt8& green, UInt8& blue) const;
};

} // namespace Archi_frame
