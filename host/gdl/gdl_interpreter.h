// The stand-in of the host's GDL interpreter: loads a GDL extension, binds it, and runs what a placed
// part's script asks of it (output requests with values, then input requests by name).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/acapi/gdl_interface.h"

namespace host {

struct gdl_value {
    bool is_string = false;
    double number = 0;
    bool integer = true;
    std::string text;

    static gdl_value of_integer(Int32 n) { return {false, double(n), true, {}}; }
    static gdl_value of_real(double d) { return {false, d, false, {}}; }
    static gdl_value of_text(std::string t) { return {true, 0, false, std::move(t)}; }
};

struct gdl_answer {
    Int16 result = 0;
    Int32 count = -1; // -1 when the extension reported no count
    std::vector<gdl_value> values;
};

class gdl_interpreter {
public:
    // Null, with the reason in `error`, when the file cannot be loaded (a truncated or damaged file is
    // refused before it is mapped) or is no GDL extension.
    static std::unique_ptr<gdl_interpreter> load(const std::string& path, std::string& error);
    ~gdl_interpreter();
    gdl_interpreter(const gdl_interpreter&) = delete;
    gdl_interpreter& operator=(const gdl_interpreter&) = delete;

    Int16 locate();
    Int16 output(const std::string& name, const std::vector<gdl_value>& values);
    gdl_answer input(const std::string& name);

private:
    gdl_interpreter(void* handle, const GDL_HandlerTable& handlers);
    void* handle_;
    GDL_HandlerTable handlers_;
    // Emptied before every request; kept so that their storage is not grown afresh each time.
    GDL_ValueArray values_;
    GDL_TextArray texts_;
};

// The rows of an answer packed as R, C and R x C cells (or a single cell alone); empty when the
// answer delivered no values.
std::vector<std::vector<std::string>> answer_rows(const gdl_answer& answer);
// The same rows, taking the answer's texts over instead of copying them.
std::vector<std::vector<std::string>> answer_rows(gdl_answer&& answer);

} // namespace host
