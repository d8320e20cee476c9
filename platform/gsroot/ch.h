// Character-set functions of the host's base library. The host code page is Windows-1252.
#pragma once

#include "platform/gsroot/gs_types.h"

enum GSCharCode : Int32 {
    CC_Default = 0, // the host code page
    CC_WestEuropean = 1252,
};

class CHCache; // conversion cache; accepted and ignored

// Converts `srcLen` bytes of code-page text into UTF-16 in `dst` (room for `dstLen` units), terminated
// when there is room. Answers the number of units written without the terminator, or -1 on an unknown
// character code, a null buffer or a destination that is too small.
// Every byte maps to one unit (the five bytes that Windows-1252 leaves undefined map to the C1 controls
// of the same value, as Windows does); `srcLen` -1 reads to the terminating zero.
Int32 CHANSI2Unicode(const char* src, Int32 srcLen, GS::UniChar* dst, Int32 dstLen,
                     GSCharCode charCode = CC_Default, CHCache* cache = nullptr);

// Converts UTF-16 (`srcLen` units, -1 to read to the terminating zero) into code-page text in `dst`
// (room for `dstSize` bytes, terminator included). Answers the number of bytes written without the
// terminator, or -1 when a unit is a lone surrogate, the code page lacks a character, the destination
// is too small or a buffer is null; on -1 `dst` holds an empty text when dstSize > 0.
Int32 CHUnicode2ANSI(const GS::UniChar* src, Int32 srcLen, char* dst, Int32 dstSize,
                     GSCharCode charCode = CC_Default, bool zeroTerminate = true, CHCache* cache = nullptr);

// Case conversion in place of `len` bytes (-1: to the terminating zero), code-page aware: letters whose
// other case the code page lacks (ß, µ, ƒ) stay as they are. A null text is left alone.
void CHtoUpper(char* s, Int32 len = -1, GSCharCode charCode = CC_Default);
void CHtoLower(char* s, Int32 len = -1, GSCharCode charCode = CC_Default);

// Copies the zero-terminated `src` with its terminator into `dst`; nothing when either is null.
void CHCopyC(const char* src, char* dst);

enum class CHCompareMode { CaseSensitive, CaseInsensitive };
// strcmp-like answer (<0, 0, >0) on zero-terminated code-page texts, bytes compared unsigned; null
// counts as the empty text.
Int32 CHCompareTexts(const char* a, const char* b, CHCompareMode mode = CHCompareMode::CaseSensitive,
                     GSCharCode charCode = CC_Default);
