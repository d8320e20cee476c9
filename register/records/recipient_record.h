// A transmittal recipient: a named addressee in the register's recipient list.
#pragma once

#include <string>

#include "platform/gsroot/gs_types.h"

class module_data_stream;

class recipient_record {
public:
    // Smallest stored form: index, an empty name, the deleted byte.
    static constexpr Int32 min_stored_bytes = 6;

    // Index -1 until the register appends it; not deleted.
    explicit recipient_record(std::string name) : name_(std::move(name)) {}
    // Index -1, an empty name, not deleted; then read when the stream reads.
    explicit recipient_record(module_data_stream& stream);

    // int32 index, text name, bool deleted; read only from version 1 on.
    void serialize(module_data_stream& stream);

    Int32 index() const { return index_; }
    void set_index(Int32 index) { index_ = index; }
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    bool deleted() const { return deleted_; }
    void mark_deleted() { deleted_ = true; }

    friend bool operator==(const recipient_record&, const recipient_record&) = default;

private:
    Int32 index_ = -1;
    std::string name_;
    bool deleted_ = false;
};
