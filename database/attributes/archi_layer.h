// The two attribute classes the database model needs itself: the layer (type 2), which is found,
// created, shown, hidden, locked and unlocked, and the layer combination (type 8), which reads the
// state of each of its layers from the host's attribute memo the first time one is asked for.
#pragma once

#include <vector>

#include "platform/acapi/records/attribute_record.h"
#include "platform/gsroot/gs_types.h"

#include "database/attributes/archi_attribute.h"

namespace Archi_frame {

class Archi_layer : public Archi_attribute {
public:
    // A new layer: no index, no database, the own part zeroed but for its value at +296 (1).
    Archi_layer();
    // The header and the first 304 bytes of the record; `database` may be null.
    Archi_layer(const API_Attribute& record, Archi_specification* database);
    Archi_layer(const Archi_layer&) = default;
    Archi_layer& operator=(const Archi_layer&) = default;

    // The registry's creator for type 2; null when no memory can be had.
    static Archi_attribute* creator(const API_Attribute& record, Archi_specification* database);
    // Creates the record's layer (type 2 and a name in its header) in the host; null when the host
    // refuses. The new layer's own part is what the host left in the record.
    static Archi_layer* create(API_Attribute& record, Archi_specification& database);

    bool store(Archi_specification& database) override;
    // Null when no memory can be had.
    Archi_attribute* clone() const override;
    // Nothing is re-read: answers false and changes nothing.
    bool refresh() override { return false; }

    // Each changes one flag bit and stores the layer. False, storing nothing, when the bit already has
    // that value; false also when the store fails (the layer then keeps the new flags).
    bool show(Archi_specification& database);
    bool hide(Archi_specification& database);
    bool lock(Archi_specification& database);
    bool unlock(Archi_specification& database);

    bool is_hidden() const { return (flags() & api_layer_hidden) != 0; }
    bool is_locked() const { return (flags() & api_layer_locked) != 0; }
    const API_LayerRecord& record() const { return layer_record; }

private:
    bool change_flag(Archi_specification& database, Int16 bit, bool set);

    // Its header part is replaced by the base's header when the layer is stored.
    API_LayerRecord layer_record{};
};

// One layer's state inside a layer combination: the host's 8-byte entry, held as it came.
class Archi_layer_state {
public:
    Archi_layer_state() = default;
    explicit Archi_layer_state(const API_LayerStateEntry& entry) : state(entry) {}
    Archi_layer_state(const Archi_layer_state&) = default;
    Archi_layer_state& operator=(const Archi_layer_state&) = default;
    virtual ~Archi_layer_state() = default;

    UInt16 layer_index() const { return state.layer_index; }
    UInt16 flags() const { return state.flags; }
    bool is_hidden() const { return (state.flags & UInt16(api_layer_hidden)) != 0; }
    const API_LayerStateEntry& entry() const { return state; }

private:
    API_LayerStateEntry state{};
};

class Archi_layer_combo : public Archi_attribute {
public:
    Archi_layer_combo();
    // The header and the first 304 bytes of the record, no states read yet; `database` may be null.
    Archi_layer_combo(const API_Attribute& record, Archi_specification* database);
    // Copies the states too, so a copy of a read combination does not read the host again.
    Archi_layer_combo(const Archi_layer_combo&) = default;
    Archi_layer_combo& operator=(const Archi_layer_combo&) = default;
    ~Archi_layer_combo() override;

    // The registry's creator for type 8; null when no memory can be had.
    static Archi_attribute* creator(const API_Attribute& record, Archi_specification* database);

    bool store(Archi_specification& database) override;
    // Null when no memory can be had.
    Archi_attribute* clone() const override;
    // Nothing is re-read: answers false and changes nothing.
    bool refresh() override { return false; }

    // The count field of the record: the layers the combination holds states for.
    Int16 layer_count() const { return combo_record.layer_count; }
    // Reads the states once. Raises Archi_exception when the host cannot deliver the memo; the next
    // call then tries again.
    bool load_states();
    // The i-th state, read first when needed; raises Archi_except_badindex for an index outside the
    // states, and what load_states raises. The reference lives as long as the combination.
    Archi_layer_state& layer(Int32 i);
    // The states read so far (none before the first read).
    Int32 state_count() const { return Int32(layer_states.size()); }
    const API_LayerCombRecord& record() const { return combo_record; }

private:
    API_LayerCombRecord combo_record{};
    std::vector<Archi_layer_state> layer_states;
};

} // namespace Archi_frame
