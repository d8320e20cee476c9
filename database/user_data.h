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
// Version, platform sign, both words and the handle value.
element_user_data& copy_user_data(element_user_data& destination, const element_user_data& source);
// The record's handle (resized, or a new one) takes the bytes written to the stream. False when the
// handle cannot be had; the record then keeps the handle it had.
bool set_user_data_handle(element_user_data& record, const memo_stream& stream);
// The same with the first `count` bytes of another handle; false also for a count the source does
// not hold.
bool set_user_data_bytes(element_user_data& record, GSConstHandle source, Int32 count);
void set_user_data_version(element_user_data& record, UInt16 version);
void set_user_data_flags(element_user_data& record, UInt32 flags);
GSHandle user_data_handle(const element_user_data& record);
UInt16 user_data_version(const element_user_data& record);
UInt16 user_data_platform(const element_user_data& record);

} // namespace Archi_frame
