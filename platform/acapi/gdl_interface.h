// The host GDL interpreter's extension interface: the value records of a request and the handler table.
#pragma once

#include <cstddef>

#include "platform/gsroot/gs_array.h"
#include "platform/gsroot/gs_string.h"
#include "platform/gsroot/gs_types.h"

// One GDL value, 24 bytes.
struct GDL_Value {
    UInt8 value[8];     // an int32 in the low half, a double, or a string's index in the text array
    Int32 kind;         // 1 number, 2 string
    Int32 numeric_kind; // numbers: 1 integer, 2 real; 0 for strings
    UInt8 flag;
    UInt8 padding[7];
};
static_assert(offsetof(GDL_Value, kind) == 8);
static_assert(offsetof(GDL_Value, numeric_kind) == 12);
static_assert(offsetof(GDL_Value, flag) == 16);
static_assert(sizeof(GDL_Value) == 24);

constexpr Int32 GDL_NumberKind = 1;
constexpr Int32 GDL_StringKind = 2;
constexpr Int32 GDL_IntegerNumber = 1;
constexpr Int32 GDL_RealNumber = 2;

using GDL_ValueArray = GS::Array<GDL_Value>;
using GDL_TextArray = GS::Array<GS::UniString>;

// The six handlers an extension gives the interpreter, in slot order.
using gdl_plain_handler = Int16 (*)();
using gdl_input_handler_fn = Int16 (*)(Int32 channel, const GS::UniString& name, Int32 a, Int32 b,
                                       Int32* count, GDL_ValueArray* values, GDL_TextArray* texts);
using gdl_output_handler_fn = Int16 (*)(Int32 channel, const GS::UniString& name, Int32 a,
                                        const GDL_ValueArray* values, const GDL_TextArray* texts);

struct GDL_HandlerTable {
    gdl_plain_handler slot0;
    gdl_plain_handler locate;
    gdl_input_handler_fn input;
    gdl_output_handler_fn output;
    gdl_plain_handler slot4;
    gdl_plain_handler slot5;
};

// The environment table the interpreter hands over with SetACEnvAddrs.
struct GDL_EnvironmentTable {
    UInt8 bytes[120];
};

// The extension's exports.
extern "C" {
using gdl_get_exported_fn = Int32 (*)(GDL_HandlerTable* table);
using gdl_set_imported_fn = Int32 (*)(Int16 value);
using gdl_set_environment_fn = Int32 (*)(const GDL_EnvironmentTable* table);
}

constexpr Int16 GDL_UnknownRequest = -7003;
