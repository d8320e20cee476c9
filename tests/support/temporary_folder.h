// A folder of one test's own under the system's temporary folder, removed with all it holds when it
// goes, also when the test stopped at a failed assertion. Header only: the tests of every folder use it.
#pragma once

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace test_support {

class temporary_folder {
public:
    // Named `prefix_` and six random characters.
    explicit temporary_folder(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::system_error(errno, std::generic_category(), "no temporary folder " + pattern);
        root_ = pattern;
    }
    ~temporary_folder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    temporary_folder(const temporary_folder&) = delete;
    temporary_folder& operator=(const temporary_folder&) = delete;

    const std::filesystem::path& path() const { return root_; }

    // Writes the bytes into the folder's file `name`; its path.
    std::filesystem::path put(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path file = root_ / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    // The bytes of the folder's file `name`; empty when there is none.
    std::string content(const std::string& name) const {
        std::ifstream in(root_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    std::filesystem::path root_;
};

} // namespace test_support
