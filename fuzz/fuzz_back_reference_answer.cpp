// Arbitrary bytes as a 'BAKR' request or answer in a memory handle. A reading refused must give out
// nothing; one read whole must write again to bytes that read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gsroot/bm_owned.h"
#include "platform/gsroot/gs_memory.h"

#include "register/drawing/back_reference.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

std::string bytes_of(GSConstHandle handle) {
    return std::string(*handle, std::size_t(BMGetHandleSize(handle)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    BM::owned_handle handle(BMAllocateHandle(GSSize(size), 0, 0));
    if (handle.get() == nullptr) return 0;
    if (size > 0) std::memcpy(*handle.get(), data, size);
    std::unique_ptr<referenced_item_external> item;
    std::vector<drawing_item_external> items(1);
    if (!reference_manager::read_back_reference_request(handle.get(), item, items)) {
        check(item == nullptr);
        check(items.size() == 1);
        return 0;
    }
    check(item != nullptr);
    GSHandle first = nullptr;
    check(reference_manager::write_back_reference_answer(*item, items, first));
    BM::owned_handle first_held(first);
    std::unique_ptr<referenced_item_external> again;
    std::vector<drawing_item_external> again_items;
    check(reference_manager::read_back_reference_request(first, again, again_items));
    check(again_items.size() == items.size());
    GSHandle second = nullptr;
    check(reference_manager::write_back_reference_answer(*again, again_items, second));
    BM::owned_handle second_held(second);
    check(bytes_of(first) == bytes_of(second));
    return 0;
}
