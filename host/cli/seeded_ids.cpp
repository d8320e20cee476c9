#include "host/cli/seeded_ids.h"

#include <cstring>

#include <dlfcn.h>

#include "platform/gsroot/ti.h"

namespace {

bool seeded = false;
std::uint64_t state = 0;

// splitmix64: every seed gives its own sequence, and nearby seeds are not alike.
std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

using generate_fn = void (*)(unsigned char*);

} // namespace

namespace host {

void seed_ids(std::uint64_t seed) {
    seeded = true;
    state = seed;
    const GSTime morning = 1798362000; // 2026-12-27 09:00:00 UTC
    TISetTimeOverride(&morning);
}

} // namespace host

// Every GUID of the file library and of the add-on's RPC calls comes from libuuid's random generator;
// the program answers that call first, from the seed while there is one, and from libuuid otherwise.
extern "C" __attribute__((visibility("default"))) void uuid_generate_random(unsigned char* out) {
    if (!seeded) {
        static const auto system = reinterpret_cast<generate_fn>(dlsym(RTLD_NEXT, "uuid_generate_random"));
        if (system != nullptr) return system(out);
    }
    const std::uint64_t high = next(), low = next();
    std::memcpy(out, &high, 8);
    std::memcpy(out + 8, &low, 8);
    // A random (version 4, variant 1) GUID, as libuuid makes them.
    out[6] = static_cast<unsigned char>((out[6] & 0x0F) | 0x40);
    out[8] = static_cast<unsigned char>((out[8] & 0x3F) | 0x80);
}
