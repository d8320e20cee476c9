// What the tests that play sessions through velmoran-host share: a scratch folder laid out as a
// checkout (home/ for the host's settings, build/ for what a session saves, examples/ linked to the
// bundled ones), a file's bytes, and the pieces of a session's output they look at.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <unistd.h>

namespace test_support {

inline std::string file_content(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The text from `from` to the next `to` after it (to the end without one); empty without `from`.
inline std::string between(const std::string& text, const std::string& from, const std::string& to) {
    const std::size_t start = text.find(from);
    if (start == std::string::npos) return {};
    const std::size_t end = text.find(to, start + from.size());
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// How often `what` stands in `text`, not overlapping.
inline std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// A fresh scratch folder for each test, removed after it.
class session_folder_test : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmoran_session_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        std::filesystem::create_directories(folder / "home");
        std::filesystem::create_directories(folder / "build");
        // Sessions of the examples name their files relative to a checkout.
        std::filesystem::create_directory_symlink(VELMORAN_EXAMPLES, folder / "examples");
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Writes the file into the folder; its path.
    std::string write(const std::string& name, const std::string& text) const {
        const std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::filesystem::path folder;
};

} // namespace test_support
