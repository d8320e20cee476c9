// A command run through the shell, as the integration tests run the stand-in host: everything it
// printed, and its exit status (-1 when it did not exit, or could not be started).
#pragma once

#include <array>
#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace test_support {

inline std::string command_output(const std::string& command, int& exit_status) {
    exit_status = -1;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string out;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), int(buffer.size()), pipe))
        out += buffer.data();
    const int status = ::pclose(pipe);
    if (WIFEXITED(status)) exit_status = WEXITSTATUS(status);
    return out;
}

// The same, with "exit N" after the output, for tests that read both at once.
inline std::string command_output_and_exit(const std::string& command) {
    int status = -1;
    std::string out = command_output(command, status);
    return out + "exit " + std::to_string(status);
}

} // namespace test_support
