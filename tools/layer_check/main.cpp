// velmoran_layer_check TABLE ROOT [LINKS]: fails, naming file and line, on any include or link that
// climbs the layer table.
#include <exception>
#include <iostream>

#include "tools/layer_check/layer_rules.h"

// Returns 0 when nothing climbs, 1 when there are violations, and 2 for wrong arguments or an
// exception such as a malformed table, so a caller can tell a climb from a check that could not
// run.
int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: velmoran_layer_check TABLE ROOT [LINKS]\n";
        return 2;
    }
    try {
        const auto table = layer_check::layer_table::load(argv[1]);
        auto found = layer_check::check_includes(table, argv[2]);
        if (argc == 4) {
            auto links = layer_check::check_links(table, argv[3]);
            found.insert(found.end(), links.begin(), links.end());
        }
        for (const auto& v : found) {
            std::cerr << v.file;
            if (v.line > 0) std::cerr << ':' << v.line;
            std::cerr << ": " << v.message << '\n';
        }
        if (!found.empty()) {
            std::cerr << found.size() << " layer violation(s)\n";
            return 1;
        }
        std::cout << "layers: " << table.rows().size() << " rows, no violation\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "velmoran_layer_check: " << error.what() << '\n';
        return 2;
    }
}
