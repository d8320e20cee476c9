// What the tests that play sessions through velmoran-host share: a scratch folder laid out as a
// checkout (home/ for the host's settings, build/ for what a session saves, examples/ linked to the
// bundled ones), a file's bytes, a project file's base64, and the pieces of a session's output.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/temporary_folder.h"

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

// The bytes a project file holds in base64, and back.
inline const std::string& base64_alphabet() {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    return alphabet;
}

inline std::string base64_decoded(const std::string& text) {
    std::string bytes;
    unsigned bits = 0;
    int count = 0;
    for (const char c : text) {
        const std::size_t at = base64_alphabet().find(c);
        if (at == std::string::npos) continue;
        bits = (bits << 6) | unsigned(at);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes += char((bits >> count) & 0xFF);
        }
    }
    return bytes;
}

inline std::string base64_encoded(const std::string& bytes) {
    const std::string& alphabet = base64_alphabet();
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        unsigned block = unsigned(static_cast<unsigned char>(bytes[i])) << 16;
        if (i + 1 < bytes.size()) block |= unsigned(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) block |= unsigned(static_cast<unsigned char>(bytes[i + 2]));
        text += alphabet[(block >> 18) & 63];
        text += alphabet[(block >> 12) & 63];
        text += i + 1 < bytes.size() ? alphabet[(block >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? alphabet[block & 63] : '=';
    }
    return text;
}

// A fresh scratch folder for each test, removed after it.
class session_folder_test : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.emplace("velmoran_session");
        folder = scratch->path();
        std::filesystem::create_directories(folder / "home");
        std::filesystem::create_directories(folder / "build");
        // Sessions of the examples name their files relative to a checkout.
        std::filesystem::create_directory_symlink(VELMORAN_EXAMPLES, folder / "examples");
    }
    void TearDown() override { scratch.reset(); }

    // Writes the file into the folder; its path.
    std::string write(const std::string& name, const std::string& text) const {
        const std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::optional<test_support::temporary_folder> scratch;
    std::filesystem::path folder;
};

} // namespace test_support
