// A temporary host home and tools folder with a place for the add-on module's file, as an installation
// leaves them, for tests of what the module reads beside itself (its language settings).
#pragma once

#include <filesystem>
#include <string>

namespace test_support {

// Removed, and the host's home given back, when the object goes.
class installed_module {
public:
    // A new folder in the system's temporary folder, its name after `prefix`; throws std::runtime_error
    // when none can be made.
    explicit installed_module(const std::string& prefix);
    ~installed_module();
    installed_module(const installed_module&) = delete;
    installed_module& operator=(const installed_module&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path tools() const { return root_ / "VelmoranTools"; }
    std::filesystem::path module_file() const { return tools() / "Velmoran Revisions.apx"; }
    // Writes the language settings beside the module, naming `current`.
    void write_language(const char* current) const;

private:
    std::filesystem::path root_;
};

} // namespace test_support
