// Helpers for the register's stream tests: reading streams over given bytes (tests/support), the bytes a
// writer made, and both stored halves read in place.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "platform/gsroot/gs_memory.h"

#include "register/records/folioset.h"
#include "register/storage/module_data_stream.h"

#include "tests/support/byte_stream.h"

using test_support::bytes;
using test_support::reader;
using test_support::written;

// Writes `record` with a stream of the version and answers the bytes.
template <typename Record> bytes write_record(Record& record, UInt32 version) {
    module_data_stream stream(module_data_stream::writing, version);
    record.serialize(stream);
    return written(stream);
}

// Reads both stored halves into `into` where their handles hold them, as an open does: the form half's
// handle is freed, the module half's kept by the register, whose texts are views of it. Answers the
// module bytes left unread, or -1 when either half failed.
inline Int32 load_in_place(folioset& into, GSHandle form, GSHandle module) {
    module_data_stream form_in(module_data_stream::reading, 4);
    form_in.attach_handle_in_place(form, false);
    into.store().read_form_data(form_in);
    module_data_stream module_in(module_data_stream::reading, 4);
    module_in.attach_handle_in_place(module, true);
    into.store().read_module_data(module_in);
    const bool failed = form_in.failed() || module_in.failed();
    const Int32 left = module_in.remaining();
    BMKillHandle(&form);
    into.store().keep_loaded_bytes(module);
    return failed ? -1 : left;
}
