// A snapshot of the layers' shown, hidden, locked and unlocked states, or of the layer combination in
// use, that can be put back: work that must show or unlock layers makes one around itself with restoring
// on, and the destructor puts back whatever the work changed. A combination in use is all that is
// remembered then; otherwise every layer's flags word (bit 0 hidden, bit 1 locked, bit 2 not in the
// current workspace) in the order the attribute database walks them.
//
// The layers are reached through the application's environment. Nothing here raises.
#pragma once

#include <memory>
#include <vector>

#include "platform/gsroot/gs_types.h"

namespace Archi_frame {

class Archi_attribute;

struct saved_layer_state {
    UInt16 layer_index = 0;
    UInt16 flags = 0;
};

class layer_state_saver {
public:
    // Captures at once; the destructor restores only when `restore` is set.
    layer_state_saver();
    explicit layer_state_saver(bool restore);
    ~layer_state_saver();
    layer_state_saver(const layer_state_saver&) = delete;
    layer_state_saver& operator=(const layer_state_saver&) = delete;

    // Remembers the combination in use, or else every layer's flags (a refused 'GCLC' counts as no
    // combination). Always true; without layers the snapshot stays as it was.
    bool capture();
    // Makes the remembered combination current again (false when the host refuses), or else stores
    // every saved layer whose flags differ now, skipping layers that are gone. A refused store does not
    // stop the others: false at the end when any was refused.
    bool restore();
    // The attribute database's attribute of that index and type; null when there is none (or no
    // environment).
    std::unique_ptr<Archi_attribute> layer_at(UInt16 index, UInt32 type_code);
    // Shows and unlocks every layer, storing each that changes. Nothing without layers.
    void show_and_unlock_all();

    const std::vector<saved_layer_state>& saved_layers() const { return saved; }
    // 0 when no combination was in use at the capture.
    Int16 layer_combination() const { return combination; }
    bool restores_on_destruction() const { return restore_on_destruction; }

private:
    std::vector<saved_layer_state> saved;
    bool restore_on_destruction = false;
    Int16 combination = 0;
};

} // namespace Archi_frame
