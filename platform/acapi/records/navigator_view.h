// The view settings of a navigator view item ('GNVI'), 968 bytes, and the layer states it hands out.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/acapi/records/attribute_record.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/gsroot/gs_types.h"

struct API_NavigatorView {
    UInt8 padding0[172];
    char layer_combination[256]; // +172: the combination the view shows, zero-terminated; "" for none
    UInt8 padding1[4];           // +428
    // +432: the view's own layer states (API_LayerStateEntry each), owned by the caller; null for none.
    GSHandle layer_stats;
    UInt8 padding2[146]; // +440
    UInt8 save_layers;   // +586: the view keeps layer settings (not 0)
    UInt8 padding3[381]; // +587
};
static_assert(std::is_standard_layout_v<API_NavigatorView> &&
              std::is_trivially_copyable_v<API_NavigatorView>);
static_assert(offsetof(API_NavigatorView, layer_combination) == 172);
static_assert(offsetof(API_NavigatorView, padding1) == 428);
static_assert(offsetof(API_NavigatorView, layer_stats) == 432);
static_assert(offsetof(API_NavigatorView, padding2) == 440);
static_assert(offsetof(API_NavigatorView, save_layers) == 586);
static_assert(offsetof(API_NavigatorView, padding3) == 587);
static_assert(sizeof(API_NavigatorView) == 968);
static_assert(sizeof(API_LayerStateEntry) == 8);
