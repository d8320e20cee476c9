// The stream's own share of a round trip, the yardstick of the register benchmarks: `bytes` written
// as stored primitives into a handle and read back in place, no records.
#pragma once

#include <benchmark/benchmark.h>

#include "platform/gsroot/gs_memory.h"

#include "register/storage/module_data_stream.h"

namespace bench_support {

inline void stream_round_trip(Int64 bytes) {
    const Int64 values = bytes / 4;
    module_data_stream out(module_data_stream::writing, 4);
    out.write_to_handle(Int32(bytes));
    for (Int64 i = 0; i < values; ++i)
        out.write_int(Int32(i));
    GSHandle handle = out.release_handle();
    module_data_stream in(module_data_stream::reading, 4);
    in.attach_handle_in_place(handle, false);
    Int32 sum = 0, value = 0;
    for (Int64 i = 0; i < values; ++i) {
        in.read_int(value);
        sum += value;
    }
    benchmark::DoNotOptimize(sum);
    BMKillHandle(&handle);
}

} // namespace bench_support
