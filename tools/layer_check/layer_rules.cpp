/*
 * Reads a table of layers and reports the includes and links that climb it. Parsing fills the rows
 * and two maps from folder and library names to row indexes. Both checks turn names into rows
 * through these maps, then ask the table whether one row may use the other. Names the table does
 * not list are passed over. A malformed table throws, while climbs are collected and returned.
 */
#include "tools/layer_check/layer_rules.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace layer_check {
namespace {

// Empty parts are dropped, so "a,,b" gives a and b.
std::vector<std::string> split_commas(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, ',');)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// "mid_a/a.h" gives "mid_a". A path without a slash gives an empty string, which matches no folder
// because split_commas never yields an empty name.
std::string first_component(const std::string& path) {
    const auto slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool is_source(const std::filesystem::path& path) {
    const auto extension = path.extension();
    return extension == ".h" || extension == ".cpp" || extension == ".def" || extension == ".inc";
}

} // namespace

layer_table layer_table::parse(std::istream& text) {
    layer_table table;
    std::size_t order = 0;
    int line_number = 0;
    for (std::string line; std::getline(text, line);) {
        ++line_number;
        // A line holding only a comment becomes blank and is skipped below, but it has already
        // been counted, so later errors still name the right line.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::stringstream words(line);
        std::string kind;
        if (!(words >> kind)) continue;
        layer_row row;
        std::string folders, libraries;
        // Each column is one word, so a list may not have blanks after its commas: "mid_a, mid_b"
        // would put mid_b in the libraries column.
        if ((kind != "layer" && kind != "beside") || !(words >> row.name >> folders >> libraries))
            throw std::runtime_error("line " + std::to_string(line_number) +
                                     ": expected 'layer|beside NAME FOLDERS LIBRARIES'");
        row.beside = kind == "beside";
        row.folders = split_commas(folders);
        row.libraries = split_commas(libraries);
        for (std::string option; words >> option;) {
            if (option.rfind("reaches=", 0) == 0)
                row.reaches = option.substr(8);
            else if (option.rfind("offers=", 0) == 0)
                row.offers = split_commas(option.substr(7));
            else
                throw std::runtime_error("line " + std::to_string(line_number) + ": unknown option '" +
                                         option + "'");
        }
        // Only layer rows advance the count. A layer, a beside and another layer row get 0, the
        // default 0 and 1.
        if (!row.beside) row.order = order++;
        // The index the row will have once pushed. The maps keep indexes because pointers would
        // dangle when rows_ grows.
        const std::size_t index = table.rows_.size();
        for (const auto& folder : row.folders)
            if (!table.by_folder_.emplace(folder, index).second)
                throw std::runtime_error("line " + std::to_string(line_number) + ": folder '" + folder +
                                         "' twice");
        for (const auto& library : row.libraries)
            if (!table.by_library_.emplace(library, index).second)
                throw std::runtime_error("line " + std::to_string(line_number) + ": library '" + library +
                                         "' twice");
        table.rows_.push_back(std::move(row));
    }
    // Runs after all rows are read, so a beside row may name a layer listed further down. A beside
    // row without reaches= is refused here too, since no layer has an empty name.
    for (const auto& row : table.rows_) {
        if (!row.beside) continue;
        const bool known = std::any_of(table.rows_.begin(), table.rows_.end(), [&](const layer_row& other) {
            return !other.beside && other.name == row.reaches;
        });
        if (!known)
            throw std::runtime_error("beside row '" + row.name + "' reaches unknown layer '" + row.reaches +
                                     "'");
    }
    return table;
}

layer_table layer_table::load(const std::filesystem::path& file) {
    std::ifstream stream(file);
    if (!stream) throw std::runtime_error("cannot read " + file.string());
    try {
        return parse(stream);
    } catch (const std::runtime_error& error) {
        // Parsing knows only line numbers, so the file name is put in front here.
        throw std::runtime_error(file.string() + ": " + error.what());
    }
}

// The pointer refers into rows_ and is valid only while the table lives. Null means the folder is
// not listed.
const layer_row* layer_table::layer_of_folder(const std::string& folder) const {
    const auto found = by_folder_.find(folder);
    return found == by_folder_.end() ? nullptr : &rows_[found->second];
}

const layer_row* layer_table::layer_of_library(const std::string& library) const {
    const auto found = by_library_.find(library);
    return found == by_library_.end() ? nullptr : &rows_[found->second];
}

// For a beside row this is the order of the layer it names. Parsing has checked that the layer
// exists, so the final return is not reached for a parsed table.
std::size_t layer_table::reach_of(const layer_row& row) const {
    if (!row.beside) return row.order;
    for (const auto& other : rows_)
        if (!other.beside && other.name == row.reaches) return other.order;
    return 0;
}

// Rows are compared by address, so both must come from the same table. Beside targets are settled
// before the order test: their order is 0, which would let every row in. The header must equal an
// offered name in full.
bool layer_table::may_include(const layer_row& from, const layer_row& to, const std::string& header) const {
    if (&from == &to) return true;
    if (to.beside) return std::find(to.offers.begin(), to.offers.end(), header) != to.offers.end();
    return to.order <= reach_of(from);
}

bool layer_table::may_link(const layer_row& from, const layer_row& to) const {
    if (&from == &to) return true;
    // Offers cover headers only, so no other row may link a beside library.
    if (to.beside) return false;
    return to.order <= reach_of(from);
}

std::vector<violation> check_includes(const layer_table& table, const std::filesystem::path& root) {
    // Captures the path between the quotes; includes in angle brackets do not match.
    static const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<violation> found;
    std::vector<std::filesystem::path> files;
    auto collect = [&](const std::filesystem::path& folder) {
        // A listed folder may be absent from the tree; iterating over it would throw.
        if (!std::filesystem::is_directory(root / folder)) return;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder))
            if (entry.is_regular_file() && is_source(entry.path())) files.push_back(entry.path());
    };
    for (const auto& row : table.rows())
        for (const auto& folder : row.folders)
            collect(folder);
    collect("tests");
    // Directory iteration has no fixed order, so sorting keeps the report the same between runs.
    std::sort(files.begin(), files.end());

    for (const auto& file : files) {
        const std::string relative = std::filesystem::relative(file, root).generic_string();
        std::string own_folder = first_component(relative);
        const bool is_test = own_folder == "tests";
        // Drops the six characters of "tests/": "tests/low/low_test.cpp" is judged as low. A file
        // directly in tests has no folder left and is skipped.
        if (is_test) own_folder = first_component(relative.substr(6));
        const layer_row* from = table.layer_of_folder(own_folder);
        // Tests of the host, the platform and the extension meet both sides of the boundary; support and
        // integration tests reach everything.
        if (from == nullptr || (is_test && from->beside)) continue;

        std::ifstream stream(file);
        int line_number = 0;
        for (std::string line; std::getline(stream, line);) {
            ++line_number;
            // A cheap search that spares most lines the slower regex.
            if (line.find("include") == std::string::npos) continue;
            std::smatch match;
            if (!std::regex_search(line, match, include_line)) continue;
            const std::string header = match[1];
            const std::string folder = first_component(header);
            if (is_test && (folder == "tests" || folder == "host")) continue;
            const layer_row* to = table.layer_of_folder(folder);
            if (to == nullptr || table.may_include(*from, *to, header)) continue;
            found.push_back(
                {relative, line_number,
                 "includes \"" + header + "\": layer " + from->name + " may not reach layer " + to->name});
        }
    }
    return found;
}

std::vector<violation> check_links(const layer_table& table, const std::filesystem::path& links_file) {
    std::vector<violation> found;
    std::ifstream stream(links_file);
    if (!stream) {
        // An unreadable file becomes a finding, so it cannot pass for a file without climbs.
        found.push_back({links_file.string(), 0, "cannot read the links file"});
        return found;
    }
    for (std::string line; std::getline(stream, line);) {
        std::stringstream words(line);
        std::string target;
        if (!(words >> target)) continue;
        if (!target.empty() && target.back() == ':') target.pop_back();
        const layer_row* from = table.layer_of_library(target);
        if (from == nullptr) continue;
        for (std::string link; words >> link;) {
            const layer_row* to = table.layer_of_library(link);
            if (to == nullptr || table.may_link(*from, *to)) continue;
            found.push_back(
                {target, 0, "links " + link + ": layer " + from->name + " may not reach layer " + to->name});
        }
    }
    return found;
}

} // namespace layer_check
