/*
 * Stores and reads one recipient as index, name and deleted flag, in the same order both ways.
 */
#include "register/records/recipient_record.h"

#include "register/storage/module_data_stream.h"

recipient_record::recipient_record(module_data_stream& stream) {
    if (!stream.is_writing()) serialize(stream);
}

void recipient_record::serialize(module_data_stream& stream) {
    if (stream.is_writing()) {
        stream.write_int(index_).write_string(name_).write_bool(deleted_);
        return;
    }
    // Returning here leaves the fields as they were.
    if (stream.version() < 1) return;
    stream.read_int(index_).read_string(name_).read_bool(deleted_);
}
