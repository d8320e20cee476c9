// Operations on the host's element user-data record (platform/acapi/records/element_user_data.h): the
// block of the add-on's own bytes attached to an element. The record does not own its handle: whoever
// allocated it, or received it from Archi_element::get_user_data, frees it (BMKillHandle).
#pragma once

#include "platform/acapi/records/element_user_data.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/gsroot/gs_types.h"

class memo_stream;

namespace Archi_frame {

// Zeroes the whole record (the handle value too; nothing is freed), then sets the version and the
// platform sign 0x5757.
element_user_data& init_user_data(element_user_data& record, UInt16 version);
// The same as init_user_data: the version and the platform sign, all else zero and no handle.
element_user_data& reset_user_data(element_user_data& record, UInt16 version);
// Version, sign and both words; the target gets its own copy of the source's bytes in a new handle when
// there are any, else no handle. The target's old handle is not freed (the record does not own it).
element_user_data& duplicate_user_data(element_user_data& target, const element_user_data& source);
// Version, platform sign, both words and the handle value.
element_user_data& copy_user_data(element_user_data& destination, const element_user_data& source);
// The record's handle (resized, or a new one) takes the bytes written to the stream. False when the
// handle cannot be had; the record then keeps the handle it had.
bool set_user_data_handle(element_user_data& record, const memo_stream& stream);
// The same with the first `count` bytes of another handle; false also for a count the source does
// not hold.
bool set_user_data_bytes(element_user_data& record, GSConstHandle source, Int32 count);
// The record's handle becomes a new handle holding a copy of the source's bytes; nothing changes for a
// source of no bytes (or none), or when no handle can be had.
void set_user_data_bytes(element_user_data& record, GSConstHandle source);
void set_user_data_version(element_user_data& record, UInt16 version);
void set_user_data_flags(element_user_data& record, UInt32 flags);
GSHandle user_data_handle(const element_user_data& record);
UInt16 user_data_version(const element_user_data& record);
UInt16 user_data_platform(const element_user_data& record);

} // namespace Archi_frame
