// The layer table and the rules it sets for includes and links.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace layer_check {

struct layer_row {
    std::string name;
    bool beside = false;   // outside the order
    std::size_t order = 0; // position among the ordered rows
    std::vector<std::string> folders;
    std::vector<std::string> libraries;
    std::string reaches;             // beside rows: the highest ordered layer they may use
    std::vector<std::string> offers; // beside rows: the headers the other rows may include
};

class layer_table {
public:
    // Throws std::runtime_error naming the line of a malformed row or an unknown layer.
    static layer_table parse(std::istream& text);
    static layer_table load(const std::filesystem::path& file);

    const layer_row* layer_of_folder(const std::string& folder) const;
    const layer_row* layer_of_library(const std::string& library) const;
    const std::vector<layer_row>& rows() const { return rows_; }

    // True when code of `from` may include `header`, a header of layer `to`.
    bool may_include(const layer_row& from, const layer_row& to, const std::string& header) const;
    // True when a library of `from` may link a library of `to`.
    bool may_link(const layer_row& from, const layer_row& to) const;

private:
    std::size_t reach_of(const layer_row& row) const;

    std::vector<layer_row> rows_;
    std::map<std::string, std::size_t> by_folder_;
    std::map<std::string, std::size_t> by_library_;
};

struct violation {
    std::string file; // relative to the tree's root
    int line = 0;     // 0 for a link
    std::string message;
};

// Every quoted include under the table's folders and tests/ that climbs the table. Tests of a code
// folder (tests/<folder>/) reach that folder's layer, the stand-in host and the test support library;
// tests of the rows beside the order are not held to it.
std::vector<violation> check_includes(const layer_table& table, const std::filesystem::path& root);

// Every link of the links file ("target: link link ...", one target a line) that climbs the table.
std::vector<violation> check_links(const layer_table& table, const std::filesystem::path& links_file);

} // namespace layer_check
