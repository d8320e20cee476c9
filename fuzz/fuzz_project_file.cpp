// Arbitrary bytes as a project file. A read either refuses the text, leaving the project as it was, or
// gives a project whose written form reads back to the same written form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/project/project_file.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    host::project_model project;
    const std::string untouched = host::write_project(project);
    std::string error;
    if (!host::read_project(text, project, error)) {
        check(!error.empty());
        check(host::write_project(project) == untouched);
        return 0;
    }
    const std::string written = host::write_project(project);
    host::project_model again;
    check(host::read_project(written, again, error));
    check(host::write_project(again) == written);
    host::project_summary(again);
    return 0;
}
