// The composite structure (attribute type 5): a wall's layered build-up. Its fills come from the host's
// attribute memo the first time one is asked for and are kept for the life of the object (copies
// included); the wall wrappers take the core's thickness and offset from them.
#pragma once

#include <vector>

#include "platform/acapi/records/attribute_record.h"
#include "platform/gsroot/gs_types.h"

#include "attributes/archi_attribute_kind.h"

namespace Archi_frame {

// One fill of a composite: the host's 24-byte record, held as it came.
class Archi_comp_wall_fill {
public:
    Archi_comp_wall_fill() = default;
    explicit Archi_comp_wall_fill(const API_CompositeFillRecord& record) : fill_record(record) {}
    Archi_comp_wall_fill(const Archi_comp_wall_fill&) = default;
    Archi_comp_wall_fill& operator=(const Archi_comp_wall_fill&) = default;
    virtual ~Archi_comp_wall_fill() = default;

    bool is_core() const { return (fill_record.flags & api_composite_core_fill) != 0; }
    double thickness() const { return fill_record.thickness; }
    const API_CompositeFillRecord& record() const { return fill_record; }

private:
    API_CompositeFillRecord fill_record{};
};

class Archi_comp_wall final
    : public Archi_attribute_kind<Archi_comp_wall, API_CompositeRecord, api_composite_attribute> {
public:
    using Archi_attribute_kind::Archi_attribute_kind;

    // Element fields hold a composite's index negated.
    Int16 index_sign() const override { return -1; }

    // The count field of the record copy (as read; it is not checked here).
    Int16 fill_count() const { return kind_record.fill_count; }
    // Reads the fills once. Raises Archi_exception when the host cannot deliver the memo; the next call
    // then tries again.
    void load_fills();
    // The i-th fill, read first when needed; raises Archi_except_badindex for an index outside the fills
    // read, and what load_fills raises. The reference lives as long as the composite.
    Archi_comp_wall_fill& fill(int i);
    // The summed thickness of the core fills; 0 without fills. Raises what load_fills raises.
    double core_thickness();
    // The summed thickness of the fills before the first core fill (of all of them when none is core);
    // 0 without fills. Raises what load_fills raises.
    double core_offset();
    // The fills read so far (none before the first read).
    Int32 loaded_fill_count() const { return Int32(fills.size()); }

private:
    std::vector<Archi_comp_wall_fill> fills;
};

} // namespace Archi_frame
