// The host's picture conversion ('CPIC') and the GIF decoding it needs.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/gsroot/gs_types.h"

namespace host {

// The first image of GIF data as a 24-bit bottom-up BMP file; false for data that is no GIF the host
// reads (a cut or malformed file, a picture or frame of more than 2^22 pixels).
bool gif_to_bmp(const UInt8* data, std::size_t size, std::vector<UInt8>& bmp);

// 'CPIC': p1 is the picture record to convert, p2 the record that gets a new handle (the caller's) of
// the picture in its format. Only BMP is made; APIERR_GENERAL for another target, no data, or data the
// host cannot read.
GSErrCode convert_picture(void* source, void* target, void*);

} // namespace host
