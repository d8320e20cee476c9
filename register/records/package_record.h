// A package: a named set of layouts that the user saved to send the same layouts again later.
#pragma once

#include <string>
#include <vector>

#include "platform/gsroot/gs_types.h"

class module_data_stream;

class package_record {
public:
    // Smallest stored form: index, an empty name, the deleted byte, the layout count.
    static constexpr Int32 min_stored_bytes = 10;

    // Index -1 until appended, not deleted.
    package_record(std::string name, std::vector<Int32> layout_indexes)
        : name_(std::move(name)), layout_indexes_(std::move(layout_indexes)) {}
    // Index -1, empty name, no layouts; then read when the stream reads.
    explicit package_record(module_data_stream& stream);

    // int32 index, text name, bool deleted, uint32 n, n int32 layout indexes; read from version 1 on.
    void serialize(module_data_stream& stream);

    Int32 index() const { return index_; }
    void set_index(Int32 index) { index_ = index; }
    const std::string& name() const { return name_; }
    const std::vector<Int32>& layout_indexes() const { return layout_indexes_; }
    bool deleted() const { return deleted_; }
    void mark_deleted() { deleted_ = true; }

    friend bool operator==(const package_record&, const package_record&) = default;

private:
    Int32 index_ = -1;
    std::string name_;
    std::vector<Int32> layout_indexes_;
    bool deleted_ = false;
};
