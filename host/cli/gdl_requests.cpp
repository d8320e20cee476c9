#include "host/cli/gdl_requests.h"

#include "gdl_extension/gdx_requests.h"

#include <array>
#include <cctype>
#include <string>

namespace host {
namespace {

constexpr const char* values_written(gdx_values values) {
    switch (values) {
    case gdx_values::none: return "";
    case gdx_values::layout: return "NUMBER REFERENCE NAME";
    case gdx_values::layout_label: return "NUMBER REFERENCE NAME REVISION";
    case gdx_values::reference_rows: return "VALUE... (in rows of 7)";
    }
    return "";
}

// The extension's table, in its order, as a user writes each request.
constexpr std::array<gdl_request_form, gdx_request_count> forms = [] {
    std::array<gdl_request_form, gdx_request_count> written{};
    for (std::size_t i = 0; i < gdx_request_count; ++i)
        written[i] = {gdx_requests[i].name, values_written(gdx_requests[i].values),
                      gdx_requests[i].values == gdx_values::reference_rows};
    return written;
}();

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != static_cast<unsigned char>(b[i])) return false;
    return true;
}

std::string written(const gdl_request_form& form) {
    return "gdl " + std::string(form.name) + (*form.values != '\0' ? std::string(" ") + form.values : "");
}

} // namespace

const gdl_request_form* find_gdl_request(std::string_view name) {
    for (const gdl_request_form& form : forms)
        if (same_name(name, form.name)) return &form;
    return nullptr;
}

std::string gdl_request_names() {
    std::string names;
    for (const gdl_request_form& form : forms) names += (names.empty() ? "" : ", ") + std::string(form.name);
    return names;
}

std::string gdl_request_table(const std::string& indent) {
    std::string lines;
    for (const gdl_request_form& form : forms) {
        lines += indent + written(form);
        if (form.output_only) lines += "; answers nothing";
        lines += "\n";
    }
    lines += indent + "NUMBER REFERENCE NAME: a layout's database number, its layout number and its name\n";
    return lines;
}

std::string gdl_request_mistake(std::string_view name, std::size_t value_count) {
    const gdl_request_form* form = find_gdl_request(name);
    if (form == nullptr)
        return "'" + std::string(name) + "' is no data request of the module; the requests are " +
               gdl_request_names();
    if (*form->values == '\0' && value_count != 0)
        return std::string(form->name) + " takes no values: " + written(*form);
    if (!form->output_only && *form->values != '\0' && value_count == 0)
        return std::string(form->name) + " needs a layout: " + written(*form) +
               " (the layout's database number, its layout number and its name)";
    return {};
}

std::string gdl_result_text(Int16 code) {
    std::string text = std::to_string(code);
    if (code == GDL_UnknownRequest)
        return text + ": the extension does not take the request with these values";
    if (code == 0) return text + ": done";
    return text + ": an error of the extension";
}

std::string gdl_refused_output(std::string_view name, Int16 code) {
    std::string text =
        "the extension refused the output request " + std::string(name) + " (" + gdl_result_text(code) + ")";
    if (const gdl_request_form* form = find_gdl_request(name); form != nullptr && *form->values != '\0')
        text += "; it is written " + written(*form);
    return text;
}

std::string gdl_unanswered(std::string_view name, std::size_t value_count) {
    const gdl_request_form* form = find_gdl_request(name);
    if (form != nullptr && form->output_only)
        return std::string(form->name) +
               " only hands values over (in rows of 7) and answers nothing; ask another request after it";
    if (form != nullptr && value_count != 0)
        return std::string(name) + ": the add-on module gave no answer for these values (the layout or "
                                   "revision they name is not in the register)";
    return std::string(name) + ": no answer from the add-on module";
}

} // namespace host
