// A repeatable run: with a seed, the GUIDs the host and the add-on make and the host's clock come out
// the same from run to run, so that two runs of a session print the same bytes.
#pragma once

#include <cstdint>

namespace host {

// From now on new GUIDs are drawn from `seed` and the clock stands at 2026-12-27 09:00:00 UTC.
void seed_ids(std::uint64_t seed);

} // namespace host
