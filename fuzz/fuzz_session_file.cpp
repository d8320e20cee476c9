// Arbitrary bytes as a whole session script, played by the stand-in host as `velmoran-host run` plays
// one: the script file is read, the sample project opened, the real add-on module (and, for `gdl`
// steps, the GDL extension) loaded and started, and every line read and played in turn. Nothing may
// crash, and no step may write outside a scratch folder: the paths of `save`, `reopen`, `merge` and
// `file` steps are turned into names inside it before the script is written, and the host's home
// (the add-on's user settings) is there too. Dialogs, alerts, file dialogs and point inputs the script
// does not answer are cancelled or answered with their first button, so no step waits for a user.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/io/io_file_system.h"

#include "host/cli/session.h"
#include "host/cli/session_script.h"
#include "host/host_state.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

std::filesystem::path scratch_folder;

void remove_scratch() {
    std::error_code ignored;
    if (!scratch_folder.empty()) std::filesystem::remove_all(scratch_folder, ignored);
}

// Everything a session wrote is gone before the next one starts.
void empty_scratch() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_folder, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

// A file name inside the scratch folder for the path a step names: only letters, digits and "_-."
// are kept, never leading dots, so that no name climbs out or names a folder.
std::string scratch_path(const std::string& path) {
    std::string name;
    for (char c : path) {
        if (name.size() == 40) break;
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '_' || c == '-' || (c == '.' && !name.empty());
        name += kept ? c : '_';
    }
    if (name.empty()) name = "f";
    return (scratch_folder / "work" / name).string();
}

// The line as it is played: a step naming a file names one inside the scratch folder instead.
std::string confined(std::string_view text) {
    const host::script_line line = host::read_script_line(text);
    if (line.blank || !line.error.empty()) return std::string(text);
    const host::script_step& step = line.step;
    switch (step.what) {
    case host::script_step::kind::save:
        return "save " + scratch_path(step.text) + (step.button != 0 ? " older" : "");
    case host::script_step::kind::reopen:
        return "reopen " + scratch_path(step.text);
    case host::script_step::kind::merge:
        return "merge " + scratch_path(step.text);
    case host::script_step::kind::file:
        return "file " + scratch_path(step.text) + " " + std::to_string(step.filter);
    default:
        return std::string(text);
    }
}

} // namespace

// The add-on keeps its language settings for as long as the process lives, as it would in the host,
// which loads it once; each session here unloads it, and that data with it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:session::load_module\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmoran-fuzz-XXXXXX").string();
    check(::mkdtemp(pattern.data()) != nullptr);
    scratch_folder = pattern;
    // The scratch paths are single words of a script line.
    check(scratch_folder.string().find_first_of(" \t\"#") == std::string::npos);
    std::atexit(remove_scratch);
    IO::set_host_home((scratch_folder / "home").string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    empty_scratch();
    std::filesystem::create_directory(scratch_folder / "work");
    std::filesystem::create_directory(scratch_folder / "home");

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string script;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        script += confined(text.substr(start, end - start));
        script += '\n';
        start = end + 1;
    }
    const std::filesystem::path script_path = scratch_folder / "session.txt";
    {
        std::ofstream out(script_path, std::ios::binary);
        out << script;
        check(bool(out));
    }

    host::state().reset();
    host::session_options options;
    options.project_path = VELMORAN_FUZZ_PROJECT;
    options.script_path = script_path.string();
    options.module_path = VELMORAN_FUZZ_MODULE;
    host::run_session(options);
    host::state().reset();
    return 0;
}
