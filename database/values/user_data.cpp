/*
 * Prepares element user-data records and moves bytes into their handles. There are two ways to
 * copy a record: copy_user_data shares the source's handle, while duplicate_user_data gives the
 * target a handle of its own. Likewise, bytes given with a count or from a stream reuse the
 * record's handle, while the overload without a count puts them in a new one.
 */
#include "database/values/user_data.h"

#include <cstring>
#include <string>

#include "database/memo/memo_stream.h"

namespace Archi_frame {
namespace {

// The record's handle holds exactly `count` bytes copied from `bytes`.
bool put_bytes(element_user_data& record, const char* bytes, Int32 count) {
    GSHandle handle = record.data_handle != nullptr ? BMReallocHandle(record.data_handle, count, 0, 0)
                                                    : BMAllocateHandle(count, 0, 0);
    // Leaving before the assignment below is what lets the record keep its earlier handle on
    // failure.
    if (handle == nullptr) return false;
    // With a count of 0 the pointer may be null, so nothing is copied.
    if (count > 0) std::memcpy(*handle, bytes, std::size_t(count));
    record.data_handle = handle;
    return true;
}

} // namespace

element_user_data& init_user_data(element_user_data& record, UInt16 version) {
    // Must come before the two assignments, which it would wipe. A caller that still has to free
    // the old handle needs its own copy of it first.
    std::memset(&record, 0, sizeof record);
    record.version = version;
    record.platform_sign = UInt16(GS::Win_Platform_Sign);
    return record;
}

element_user_data& reset_user_data(element_user_data& record, UInt16 version) {
    return init_user_data(record, version);
}

element_user_data& duplicate_user_data(element_user_data& target, const element_user_data& source) {
    target.version = source.version;
    target.platform_sign = source.platform_sign;
    target.flags = source.flags;
    target.second_word = source.second_word;
    // set_user_data_bytes leaves the record alone when there are no bytes or no memory; without
    // this line the target would then keep its old handle. Target and source must be different
    // records, or the source's handle would be lost here.
    target.data_handle = nullptr;
    set_user_data_bytes(target, source.data_handle);
    return target;
}

element_user_data& copy_user_data(element_user_data& destination, const element_user_data& source) {
    destination.version = source.version;
    destination.platform_sign = source.platform_sign;
    destination.flags = source.flags;
    destination.second_word = source.second_word;
    // Both records now hold one handle, so it must be freed through only one of them.
    destination.data_handle = source.data_handle;
    return destination;
}

bool set_user_data_handle(element_user_data& record, const memo_stream& stream) {
    return put_bytes(record, stream.data(), stream.size());
}

bool set_user_data_bytes(element_user_data& record, GSConstHandle source, Int32 count) {
    if (count < 0 || count > BMGetHandleSize(source)) return false;
    // The source is not read for a count of 0; the record ends with a handle of no bytes, not
    // without one.
    if (count == 0) return put_bytes(record, nullptr, 0);
    // The record's own handle may be the source: copy first.
    const std::string bytes(*source, std::size_t(count));
    return put_bytes(record, bytes.data(), count);
}

// Unlike the overload with a count, this one does not resize the record's handle but replaces its
// value, so the caller stays responsible for the old one.
void set_user_data_bytes(element_user_data& record, GSConstHandle source) {
    const GSSize size = source != nullptr ? BMGetHandleSize(source) : 0;
    if (size < 1) return;
    GSHandle copy = BMAllocateHandle(size, 0, 0);
    if (copy == nullptr) return;
    std::memcpy(*copy, *source, std::size_t(size));
    record.data_handle = copy;
}

void set_user_data_version(element_user_data& record, UInt16 version) {
    record.version = version;
}
void set_user_data_flags(element_user_data& record, UInt32 flags) {
    record.flags = flags;
}
GSHandle user_data_handle(const element_user_data& record) {
    return record.data_handle;
}
UInt16 user_data_version(const element_user_data& record) {
    return record.version;
}
UInt16 user_data_platform(const element_user_data& record) {
    return record.platform_sign;
}

} // namespace Archi_frame
