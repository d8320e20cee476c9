// Arbitrary bytes as the language file, the user's copy or the one beside the module (chosen by the
// first byte). Reading must never crash, must leave the copy beside the module as it was, and a
// language change must read back as written. Nothing is written outside the settings folder.
// Parse errors are reported on stderr; run with -close_fd_mask=2 to keep the output readable.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/dg/dg_alert_driver.h"
#include "platform/io/io_file_system.h"
#include "platform/io/io_location.h"

#include "framework/language_file.h"

namespace {

using namespace Archi_frame;
namespace fs = std::filesystem;

fs::path root;
fs::path module_file;

fs::path user_copy() {
    return root / "home" / "Settings" / "Graphisoft" / "VelmoranTools" / "ArchiCAD 14" /
           "Velmoran_Language.xml";
}
fs::path local_copy() {
    return module_file.parent_path() / "Velmoran_Language.xml";
}

GSErrCode own_location(IO::Location* location) {
    *location = IO::Location(module_file.string().c_str());
    return NoError;
}

class quiet_user : public DG::alert_driver {
public:
    Int16 answer_alert(const DG::alert_request&) override { return 1; }
};

quiet_user user;

std::string content(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Says which property broke before stopping, so a crash report names it.
[[noreturn]] void fail(const char* property) {
    std::fprintf(stderr, "broken: %s\n", property);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (fs::temp_directory_path() / "fuzz_language_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) fail("a temporary folder");
    root = pattern;
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    });
    fs::create_directories(root / "addons" / "VelmoranTools");
    module_file = root / "addons" / "VelmoranTools" / "Velmoran Revisions.apx";
    std::ofstream(module_file) << "module";
    IO::set_host_home((root / "home").string());
    Archi_language_file::own_location_seam().install(own_location);
    DG::set_alert_driver(&user);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool as_local_copy = data[0] & 1;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::error_code ignored;
    fs::remove(user_copy(), ignored);
    fs::remove(local_copy(), ignored);
    fs::create_directories(user_copy().parent_path());
    std::ofstream(as_local_copy ? local_copy() : user_copy(), std::ios::binary) << bytes;

    {
        Archi_language_file language;
        if (as_local_copy && language.is_loaded() && fs::exists(user_copy()))
            fail("a good local copy writes nothing");
        // A failed first read has written the defaults; this reads them.
        (void)language.current_language();
        if (as_local_copy && content(local_copy()) != bytes) fail("the local copy is only read");
        if (language.is_loaded() && !language.languages().empty()) {
            const wide_string chosen = language.languages().front();
            if (language.change_language(chosen)) {
                Archi_language_file reread;
                if (reread.current_language() != chosen || reread.languages() != language.languages())
                    fail("a changed language reads back");
            }
        }
    }
    if (as_local_copy && content(local_copy()) != bytes) fail("the local copy is only read");
    if (content(module_file) != "module") fail("the module file is untouched");
    for (const auto& entry : fs::directory_iterator(module_file.parent_path()))
        if (entry.path() != module_file && entry.path() != local_copy())
            fail("nothing new beside the module");
    return 0;
}
