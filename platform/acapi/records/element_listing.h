// The host's element listing: the entries it lists for an element (its components and descriptors)
// and the record one entry is read into.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/gsroot/gs_types.h"

struct API_ListingEntry {
    Int32 key;          // +0: names a descriptor for kind 2
    Int32 code;         // +4
    Int32 number;       // +8
    Int32 kind;         // +12: 0 component, 1 skipped, 2 descriptor
    double value;       // +16
    UInt8 padding0[32]; // +24
};
static_assert(std::is_standard_layout_v<API_ListingEntry> && std::is_trivially_copyable_v<API_ListingEntry>);
static_assert(offsetof(API_ListingEntry, kind) == 12);
static_assert(offsetof(API_ListingEntry, value) == 16);
static_assert(sizeof(API_ListingEntry) == 56);

struct API_ListingRecord {
    Int32 kind;        // +0: 3 asks for the entry's texts
    Int32 code;        // +4
    Int32 number;      // +8
    char texts[5][60]; // +12: zero-terminated, host code page
};
static_assert(std::is_standard_layout_v<API_ListingRecord> &&
              std::is_trivially_copyable_v<API_ListingRecord>);
static_assert(offsetof(API_ListingRecord, texts) == 12);
static_assert(sizeof(API_ListingRecord) == 312);
