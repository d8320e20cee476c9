/*
 * Turns the extension's request table into texts for the user: how each request is written, what
 * is wrong with a call, and how to read its answer. The table forms is built at compile time from
 * the extension's names and the column descriptions here, and the public functions reach it
 * through find_gdl_request or by running over it. The functions return text or a pointer into that
 * table and send no request themselves.
 */
#include "host/cli/gdl_requests.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "gdl_extension/gdx_requests.h"

#include "host/project/project.h"

namespace host {
namespace {

// gdl_table_caption recognises a layout request by this text at the start of its values, so the
// form with REVISION has to begin with the same words.
constexpr const char* layout_values = "NUMBER REFERENCE NAME";

constexpr const char* values_written(gdx_values values) {
    switch (values) {
    case gdx_values::none:
        return "";
    case gdx_values::layout:
        return layout_values;
    case gdx_values::layout_label:
        return "NUMBER REFERENCE NAME REVISION";
    case gdx_values::reference_rows:
        return "VALUE... (in rows of 7)";
    }
    // Reached only by a value outside the enumeration, since every case above returns.
    return "";
}

// In the column lists a comma separates names, and gdl_table_caption counts commas to learn how
// many columns a request has of its own. A name must therefore not contain one.
constexpr const char* issue_columns = "code, description, creator, date, day, month, year";
constexpr const char* revision_columns =
    "revision, description, notes, drawn, approved, date, day, month, year, issue, transmittal";
constexpr const char* layout_columns =
    "title, reference, master layout, paper size, drawing revisions, subset, subset path";
constexpr const char* date_rows = "day, month, year, issue, transmittal";
constexpr const char* key_rows = "first, second, third";

// What an answer holds: the extension knows only the names, the host tells the user the columns.
struct answer_shape {
    // The fixed columns, separated by commas; per_transmittal means that one more column follows
    // for each transmittal, and rows names what the rows stand for when the columns cannot tell.
    // The defaults let shape_of give only the leading members.
    const char* columns = "";
    bool per_transmittal = false;
    const char* rows = "";
};

// A request and its _all form share one shape. Empty columns with per_transmittal set mean that
// every column is a transmittal.
constexpr answer_shape shape_of(gdx_request kind) {
    switch (kind) {
    case gdx_request::issue_name:
        return {"description"};
    case gdx_request::issue_code:
        return {"code"};
    case gdx_request::issue_list:
        return {issue_columns};
    case gdx_request::layout_revisions:
    case gdx_request::layout_revisions_latest:
        return {revision_columns};
    case gdx_request::release_ids:
    case gdx_request::release_ids_all:
        return {"", true, "transmittal"};
    case gdx_request::release_dates:
    case gdx_request::release_dates_all:
        return {"", true, date_rows};
    case gdx_request::release_layouts:
    case gdx_request::release_layouts_all:
        return {layout_columns, true};
    case gdx_request::release_recipients:
    case gdx_request::release_recipients_all:
        return {"recipient", true};
    case gdx_request::release_reasons:
    case gdx_request::release_reasons_all:
    case gdx_request::release_formats:
    case gdx_request::release_formats_all:
        return {"", true, key_rows};
    // Nothing is described for these, so a caption gives only their size.
    case gdx_request::back_reference_dlg:
    case gdx_request::back_reference_data:
        return {};
    case gdx_request::revision_label:
        return {"revision, description, notes, drawn, approved, date, day, month, year, issue, transmittal, "
                "removed"};
    case gdx_request::first_revision_label:
        return {"first revision"};
    case gdx_request::group_revisions:
    case gdx_request::group_revisions_all:
        return {"grouped by transmittal"};
    }
    return {};
}

// The extension's table, in its order, as a user writes each request and reads its answer.
constexpr std::array<gdl_request_form, gdx_request_count> forms = [] {
    std::array<gdl_request_form, gdx_request_count> written{};
    for (std::size_t i = 0; i < gdx_request_count; ++i) {
        const answer_shape shape = shape_of(gdx_requests[i].kind);
        // The values are matched to the members of gdl_request_form by position, so their order
        // here must follow its declaration. Only requests that take reference rows are marked as
        // output only.
        written[i] = {gdx_requests[i].name,
                      values_written(gdx_requests[i].values),
                      gdx_requests[i].values == gdx_values::reference_rows,
                      shape.columns,
                      shape.per_transmittal,
                      shape.rows};
    }
    return written;
}();

// Only a is raised to upper case, so b has to be in upper case already: the user's name goes
// first, the table's second. The casts are needed because std::toupper is undefined for negative
// char values.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != static_cast<unsigned char>(b[i])) return false;
    return true;
}

// The request as typed on the command line; the values follow only when their text is not empty.
std::string written(const gdl_request_form& form) {
    return "gdl " + std::string(form.name) + (*form.values != '\0' ? std::string(" ") + form.values : "");
}

} // namespace

// The pointer leads into the static table, so it stays valid and the caller must not free it; null
// means that no request has this name.
const gdl_request_form* find_gdl_request(std::string_view name) {
    for (const gdl_request_form& form : forms)
        if (same_name(name, form.name)) return &form;
    return nullptr;
}

std::string gdl_request_names() {
    std::string names;
    for (const gdl_request_form& form : forms)
        names += (names.empty() ? "" : ", ") + std::string(form.name);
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

// An empty text means that no mistake was found. The unknown name must be dealt with first, since
// the later tests dereference form. Only the presence of values is tested, not their number: a
// layout request with no values is reported, one with two passes. An output request may come
// without values.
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
    // This code gets its own wording before the general error text, which would otherwise cover
    // it.
    if (code == GDL_UnknownRequest)
        return text + ": the extension does not take the request with these values";
    if (code == 0) return text + ": done";
    return text + ": an error of the extension";
}

std::string gdl_refused_output(std::string_view name, Int16 code) {
    std::string text =
        "the extension refused the output request " + std::string(name) + " (" + gdl_result_text(code) + ")";
    // The reminder is added only for a known request that takes values; otherwise the name and the
    // code have to do.
    if (const gdl_request_form* form = find_gdl_request(name); form != nullptr && *form->values != '\0')
        text += "; it is written " + written(*form);
    return text;
}

// The order of the tests matters: an output request gives no answer even with good values, so it
// is explained before the values are blamed. An unknown name falls through to the last, general
// text.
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

namespace {

std::string lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A number marked as integer is cut to Int32 and printed without decimals; any other gets the six
// decimals of std::to_string, so 2.5 reads 2.500000.
std::string value_text(const gdl_value& value) {
    if (value.is_string) return value.text;
    if (value.integer) return std::to_string(Int32(value.number));
    return std::to_string(value.number);
}

// The layout a layout request's values name: its number and name as the layout book holds them, or the
// values as given when the book holds no such layout (the answer then has no rows).
std::string answered_layout(const project_model& project, const std::vector<gdl_value>& values) {
    // The code below reads three values by index, so fewer give an empty text.
    if (values.size() < 3) return {};
    // Reference and name are compared in lower case, so their case does not matter. The database
    // number must match exactly, and a first value given as a string matches no layout.
    const std::string reference = lower(value_text(values[1])), name = lower(value_text(values[2]));
    for (const layout_book_item& item : project.book.items)
        if (item.item_type == layout_book_item::layout && !values[0].is_string &&
            double(item.database_id) == values[0].number && lower(item.id_text) == reference &&
            lower(item.name) == name)
            return "the layout " + (item.id_text.empty() ? "" : item.id_text + " ") + "\"" + item.name + "\"";
    return "the layout " + value_text(values[0]) + " " + value_text(values[1]) + " \"" +
           value_text(values[2]) + "\", which the layout book does not hold";
}

} // namespace

// Puts the caption together in a fixed order: name, layout, size, columns, rows. With single_value
// set, the row and column counts are not used.
std::string gdl_table_caption(const project_model& project, std::string_view name,
                              const std::vector<gdl_value>& values, std::size_t rows, std::size_t columns,
                              bool single_value) {
    const gdl_request_form* form = find_gdl_request(name);
    std::string caption(name);
    // rfind with position 0 tests only the start of the text, so both kinds of layout request
    // pass.
    if (form != nullptr && std::string_view(form->values).rfind(layout_values, 0) == 0)
        caption += " for " + answered_layout(project, values);
    caption += ": ";
    if (single_value)
        caption += "1 value";
    else if (rows == 0)
        caption += "no rows";
    else
        caption += std::to_string(rows) + (rows == 1 ? " row, " : " rows, ") + std::to_string(columns) +
                   (columns == 1 ? " column" : " columns");
    // Without a table entry there are no column names, so the name and size are all that can be
    // told.
    if (form == nullptr) return caption;
    std::string names = form->columns;
    if (form->per_transmittal) {
        // The request's own columns, then one a transmittal.
        const std::size_t own =
            names.empty() ? 0 : std::size_t(std::count(names.begin(), names.end(), ',') + 1);
        // With no rows, the number of transmittals is not taken from columns, and a general phrase
        // stands in for the numbered names.
        if (rows == 0) names += names.empty() ? "one a transmittal" : ", then one a transmittal";
        // Numbers the columns after the request's own. The layout columns hold six commas, so own
        // is 7; with 9 columns n runs over 7 and 8 and adds "transmittal 1" and "transmittal 2".
        // With no columns of its own, numbering starts at the first.
        for (std::size_t n = own; rows != 0 && n < columns; ++n)
            names += (names.empty() ? "transmittal " : ", transmittal ") + std::to_string(n - own + 1);
    }
    // After "no rows" the names need the label "columns"; otherwise they directly follow the
    // count, as in "2 rows, 1 column: code".
    if (!names.empty()) caption += (rows == 0 && !single_value ? "; columns: " : ": ") + names;
    if (*form->rows != '\0') caption += "; rows: " + std::string(form->rows);
    return caption;
}

} // namespace host
