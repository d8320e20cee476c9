#include "addon/module_entry_count.h"

namespace Archi_frame {
namespace {

// The module runs on the host's one thread.
UInt64 entries = 0;

} // namespace

void count_module_entry() noexcept {
    ++entries;
}

UInt64 module_entry_count() noexcept {
    return entries;
}

} // namespace Archi_frame
