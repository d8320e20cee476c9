// The stream of the add-on's stored data: a memo_stream with a direction and a format version. Every
// record's serialize writes in the writing direction and reads otherwise, reading only what the version
// holds. The stream also stores itself as, and reads itself from, the project's unnamed module data.
#pragma once

#include "database/memo_stream.h"
#include "platform/acapi/records/module_data_block.h"
#include "platform/gsroot/gs_types.h"

#include <string>

// The register's data format: stores write it (3 for the older file format), loads start from it.
constexpr UInt32 current_format_version = 4;

class module_data_stream : public memo_stream {
public:
    static constexpr UInt32 reading = 0;
    static constexpr UInt32 writing = 1;

    // Out of memory raises GS::OutOfMemoryException.
    module_data_stream(UInt32 direction, UInt32 version) : direction_(direction), version_(version) {}

    UInt32 direction() const { return direction_; }
    bool is_writing() const { return direction_ == writing; }
    // 0 when nothing was stored.
    UInt32 version() const { return version_; }
    void set_version(UInt32 version) { version_ = version; }

    // Loads the block's bytes with its platform sign and takes its version. A version above the
    // stream's is refused: false with the newer-version text in `message`, and nothing is loaded.
    bool attach_module_data_block(const module_data_block& block, std::string& message);
    // Loads the handle's bytes as 'WW' data; the version stays. Always true.
    bool attach_handle(GSConstHandle handle);
    // Zeroes `block` and fills it with the version, the sign 'WW' and a new handle holding the written
    // bytes (the caller owns it). False, `block` zeroed, when no handle can be had.
    bool to_module_data_block(module_data_block& block) const;

    // Stores the written bytes as the project's unnamed module data. A host error: false with the save
    // error text (the code as a signed number) in `message`.
    bool store_module_data(std::string& message) const;
    // Reads the project's unnamed module data into the stream; true with version 0 when none is stored.
    // A host error, or data of a version above the stream's: false with the read-error or newer-version
    // text in `message`; the stream then holds no data and keeps its version.
    bool read_module_data(std::string& message);

    // After reading: false with the damaged-data text in `message` when a read ran past the data.
    bool check_intact(std::string& message) const;

private:
    UInt32 direction_;
    UInt32 version_;
};
