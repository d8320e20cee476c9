/*
 * Makes a scratch installation on disk and points the host's home into it until the object is
 * destroyed.
 */
#include "tests/support/installed_module.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "platform/io/io_file_system.h"

namespace fs = std::filesystem;

namespace test_support {

installed_module::installed_module(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "_XXXXXX")).string();
    // mkdtemp fills in the X's in place, so root_ is taken from pattern afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
    root_ = pattern;
    IO::set_host_home((root_ / "home").string());
    fs::create_directories(tools());
}

installed_module::~installed_module() {
    IO::reset_host_home();
    std::error_code ignored;
    // With an error_code, a failed removal doesn't throw out of the destructor.
    fs::remove_all(root_, ignored);
}

void installed_module::write_language(const char* current) const {
    // The temporary stream closes as this statement ends, which flushes the file.
    std::ofstream(tools() / "Velmoran_Language.xml")
        << "<Language_File><Current_Language>" << current << "</Current_Language></Language_File>";
}

} // namespace test_support
