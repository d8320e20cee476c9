// The host's 16-byte GUID.
#pragma once

#include <string>

#include "platform/gsroot/gs_types.h"

namespace GS {

class Guid {
public:
    Guid() = default;
    Guid(UInt32 d1, UInt16 d2, UInt16 d3, const UInt8 (&d4)[8]);

    bool IsNull() const;
    void Clear();
    // A fresh random (version 4) GUID.
    void Generate();
    // Writes "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" (upper case, no braces) and its terminator into
    // `buffer`; ErrParam when `buffer` is null or `size` is below 37.
    GSErrCode ConvertToString(char* buffer, USize size) const;
    std::string ToString() const;
    // Reads the 8-4-4-4-12 form, with or without braces, either case; an error code (and the GUID
    // unchanged) for anything else, a null text included; a "{" needs its "}". Nothing may follow.
    GSErrCode ConvertFromString(const char* text);

    friend bool operator==(const Guid&, const Guid&) = default;
    // Orders by data1, data2, data3, then the bytes of data4.
    friend bool operator<(const Guid& a, const Guid& b);

    UInt32 data1 = 0;
    UInt16 data2 = 0;
    UInt16 data3 = 0;
    UInt8 data4[8] = {};
};

static_assert(sizeof(Guid) == 16);

} // namespace GS
