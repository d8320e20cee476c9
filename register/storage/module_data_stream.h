// The stream of the add-on's stored data: a memo_stream with a direction and a format version. Every
// record's serialize writes in the writing direction and reads otherwise, reading only what the version
// holds. The stream also stores itself as, and reads itself from, the project's unnamed module data.
#pragma once

#include <string>

#include "platform/acapi/records/module_data_block.h"
#include "platform/gsroot/bm_owned.h"
#include "platform/gsroot/gs_types.h"

#include "database/memo/memo_stream.h"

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
    // stream's is refused: false with the newer-version text in `message`, and nothing is loaded. With
    // `keep_texts` the bytes are copied once into a handle the stream holds and read there, their texts
    // kept as views (see take_held_bytes).
    bool attach_module_data_block(const module_data_block& block, std::string& message,
                                  bool keep_texts = false);
    // Loads the handle's bytes as 'WW' data; the version stays. Always true.
    bool attach_handle(GSConstHandle handle);
    // The same, reading the bytes where they lie; the handle must outlive the reading. With
    // `keep_texts` the texts read by read_text are views of them, so the handle must then live as long
    // as the records read (the register that loads keeps it).
    bool attach_handle_in_place(GSConstHandle handle, bool keep_texts);
    bool keeps_texts() const { return keep_texts_; }
    // Zeroes `block` and fills it with the version, the sign 'WW' and a new handle holding the written
    // bytes (the caller owns it). False, `block` zeroed, when no handle can be had.
    bool to_module_data_block(module_data_block& block) const;
    // The same, giving `block` the stream's own handle where it writes to one (no copy); the stream is
    // then empty.
    bool release_to_module_data_block(module_data_block& block);

    // Stores the written bytes as the project's unnamed module data. A host error: false with the save
    // error text (the code as a signed number) in `message`.
    bool store_module_data(std::string& message) const;
    // The same handing the host the stream's own bytes, not a copy (see release_to_module_data_block):
    // they are then the caller's in `stored` whether or not the host took them.
    bool store_module_data(std::string& message, BM::owned_handle& stored);
    // Reads the project's unnamed module data into the stream; true with version 0 when none is stored.
    // A host error, or data of a version above the stream's: false with the read-error or newer-version
    // text in `message`; the stream then holds no data and keeps its version.
    // With `keep_texts` the fetched bytes are read where the host handed them over and their texts kept
    // as views (see take_held_bytes), so that loading a register allocates nothing per text.
    bool read_module_data(std::string& message, bool keep_texts = false);
    // The handle a keeping read holds, now the caller's (the register whose texts are views of it keeps
    // it); null when the stream holds none. The stream must not read after it.
    GSHandle take_held_bytes() { return held_.release(); }

    // After reading: false with the damaged-data text in `message` when a read ran past the data.
    bool check_intact(std::string& message) const;

private:
    void keep(BM::owned_handle bytes, GS::PlatformSign sign);

    UInt32 direction_;
    UInt32 version_;
    bool keep_texts_ = false;
    // The bytes read in place by a keeping read.
    BM::owned_handle held_;
};
