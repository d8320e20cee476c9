/*
 * Stores a package as its index, name, deleted flag and a counted list of layout indexes, read
 * back in the same order.
 */
#include "register/records/package_record.h"

#include "register/storage/module_data_stream.h"

package_record::package_record(module_data_stream& stream) {
    if (!stream.is_writing()) serialize(stream);
}

void package_record::serialize(module_data_stream& stream) {
    if (stream.is_writing()) {
        stream.write_int(index_).write_string(name_).write_bool(deleted_);
        stream.write_uint(UInt32(layout_indexes_.size()));
        for (Int32 layout : layout_indexes_)
            stream.write_int(layout);
        return;
    }
    if (stream.version() < 1) return;
    UInt32 count = 0;
    stream.read_int(index_).read_string(name_).read_bool(deleted_).read_count(count, 4);
    for (UInt32 i = 0; i < count; ++i) {
        Int32 layout = 0;
        stream.read_int(layout);
        // Indexes are appended without clearing the list, so a read expects a record that has none
        // yet.
        layout_indexes_.push_back(layout);
    }
}
