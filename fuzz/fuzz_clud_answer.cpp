// Arbitrary bytes as another project's answer to the cloud command, read into a request of two
// drawings. An answer that reads whole replaces the drawings it holds; one that is damaged leaves both
// drawings exactly as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gsroot/gs_memory.h"

#include "register/storage/module_data_stream.h"

#include "clouds/cloud_drawing.h"
#include "clouds/cloud_manager.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

std::string stored(const cloud_drawing& drawing) {
    module_data_stream out(module_data_stream::writing, cloud_manager::clud_version);
    cloud_drawing copy(drawing);
    copy.serialize(out);
    return std::string(out.data(), std::size_t(out.size()));
}

cloud_drawing asked(const char* view) {
    module_data_stream none(module_data_stream::reading, 0);
    cloud_drawing drawing(none);
    drawing.source_view_guid = view;
    drawing.external = true;
    drawing.source_path_text = "\\other\\project.json";
    return drawing;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cloud_drawing first = asked("view 1"), second = asked("view 2");
    const std::string first_before = stored(first), second_before = stored(second);
    GSHandle answer = BMAllocateHandle(GSSize(size), 0, 0);
    if (answer == nullptr) return 0;
    if (size > 0) std::memcpy(*answer, data, size);
    const bool read = cloud_manager::read_clud_answer({&first, &second}, answer);
    BMKillHandle(&answer);
    if (!read) {
        check(stored(first) == first_before);
        check(stored(second) == second_before);
    }
    return 0;
}
