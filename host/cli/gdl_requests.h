// The data requests the add-on module answers for its placed parts, as velmoran-host tells a user
// about them: their names, the values each is handed first, and what the extension's result codes mean.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/acapi/gdl_interface.h"

#include "host/gdl/gdl_interpreter.h"

namespace host {

struct project_model;

struct gdl_request_form {
    std::string_view name;
    // The values an output request hands over before the request is asked; empty when it takes none.
    const char* values;
    // A request that only hands rows over and answers nothing.
    bool output_only = false;
    // What the answer's columns hold, in order, comma-separated; the columns after these are the
    // transmittals, one each, where `per_transmittal` is set.
    const char* columns = "";
    bool per_transmittal = false;
    // The rows of a table whose columns are all transmittals; empty where each row is one item.
    const char* rows = "";
};

// The request of that name, in any case as the module reads it; null for a name it does not know.
const gdl_request_form* find_gdl_request(std::string_view name);
// "ISSUE_NAME, ISSUE_CODE, ...": every request, in the module's order.
std::string gdl_request_names();
// The lines `gdl --help` and `run --help` show: each request with the values it takes.
std::string gdl_request_table(const std::string& indent);
// Why a request cannot be asked as written (an unknown name, a layout's values missing, values given to
// a request that takes none); empty when it can.
std::string gdl_request_mistake(std::string_view name, std::size_t value_count);
// A result code of the extension with its meaning: "-7003: the extension does not take the request
// with these values".
std::string gdl_result_text(Int16 code);
// An output request the extension refused, with its code's meaning and how the request is written.
std::string gdl_refused_output(std::string_view name, Int16 code);
// Why a known request got no answer at all.
std::string gdl_unanswered(std::string_view name, std::size_t value_count);

// What an answer is, as a table's caption: the request, the layout it answered for (a layout request's
// first three values, looked up in the project's layout book), its size and its column names:
// `LAYOUT_REVISIONS for the layout A-101 "Ground Floor Plan": 2 rows, 11 columns (revision, ...)`.
// The texts are the host's code page.
std::string gdl_table_caption(const project_model& project, std::string_view name,
                              const std::vector<gdl_value>& values, std::size_t rows, std::size_t columns,
                              bool single_value);

} // namespace host
