// A stand-in add-on module for the extension's tests: answers a few request names from fixed tables.
#include <cstring>
#include <stdexcept>
#include <string>

#include "gdl_extension/gdx_records.h"

namespace {

// Cells go to the row opened last, so the row has to be added before them.
void add_row(gdx_table* t, std::initializer_list<const char*> cells) {
    t->add_row();
    for (const char* c : cells)
        t->add_cell(c);
}

} // namespace

// C linkage and default visibility keep the name unmangled and exported, so it can be looked up in
// the loaded library. NONE succeeds with the table untouched.
extern "C" __attribute__((visibility("default"))) short
GDXEntryPoint(const char* request, const gdx_parameters* p, gdx_table* result) {
    const std::string name = request;
    if (name == "ONE") {
        add_row(result, {"only"});
    } else if (name == "NONE") {
    } else if (name == "GRID") {
        add_row(result, {"a", "b", "c"});
        add_row(result, {"d", "e", "f"});
    } else if (name == "RAGGED") {
        add_row(result, {"a"});
        add_row(result, {"b", "c"});
    } else if (name == "ECHO") {
        // The temporary string lives until the call ends, long enough for its pointer.
        add_row(result, {std::to_string(p->number).c_str()});
        for (std::size_t r = 0; r < p->rows.size(); ++r) {
            result->add_row();
            for (std::size_t c = 0; c < p->rows.row_size(r); ++c)
                result->add_cell(p->rows.cell(r, c));
        }
    } else if (name == "THROW") {
        // Leaves a row behind before throwing, so a test can tell if it leaks out.
        add_row(result, {"partial"});
        throw std::runtime_error("broken");
    } else {
        add_row(result, {"ignored"});
        return -7003;
    }
    return 0;
}
