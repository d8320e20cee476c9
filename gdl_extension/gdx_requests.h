// The data requests a placed part may ask, in the order they are listed to a user: the one table the
// extension's packing, the add-on module's service, the stand-in host and the tests read.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

// What a request's output request hands over before it is asked.
enum class gdx_values : unsigned char {
    none,           // nothing: the output request is refused
    layout,         // a layout's database number, then its layout number and name
    layout_label,   // the same and a revision's GUID
    reference_rows, // texts in rows of 7; the request only hands them over and answers nothing
};

// name, kind, values
#define GDX_REQUESTS(X)                                                                                      \
    X("ISSUE_NAME", issue_name, none)                                                                        \
    X("ISSUE_CODE", issue_code, none)                                                                        \
    X("ISSUE_LIST", issue_list, none)                                                                        \
    X("LAYOUT_REVISIONS", layout_revisions, layout)                                                          \
    X("LAYOUT_REVISIONS_LATEST", layout_revisions_latest, layout)                                            \
    X("RELEASE_IDS", release_ids, none)                                                                      \
    X("RELEASE_DATES", release_dates, none)                                                                  \
    X("RELEASE_LAYOUTS", release_layouts, none)                                                              \
    X("RELEASE_RECIPIENTS", release_recipients, none)                                                        \
    X("RELEASE_REASONS", release_reasons, none)                                                              \
    X("RELEASE_FORMATS", release_formats, none)                                                              \
    X("RELEASE_IDS_ALL", release_ids_all, none)                                                              \
    X("RELEASE_DATES_ALL", release_dates_all, none)                                                          \
    X("RELEASE_LAYOUTS_ALL", release_layouts_all, none)                                                      \
    X("RELEASE_RECIPIENTS_ALL", release_recipients_all, none)                                                \
    X("RELEASE_REASONS_ALL", release_reasons_all, none)                                                      \
    X("RELEASE_FORMATS_ALL", release_formats_all, none)                                                      \
    X("BACK_REFERENCE_DLG", back_reference_dlg, reference_rows)                                              \
    X("BACK_REFERENCE_DATA", back_reference_data, reference_rows)                                            \
    X("REVISION_LABEL", revision_label, layout_label)                                                        \
    X("FIRST_REVISION_LABEL", first_revision_label, none)                                                    \
    X("GROUP_REVISIONS", group_revisions, none)                                                              \
    X("GROUP_REVISIONS_ALL", group_revisions_all, none)

enum class gdx_request : unsigned char {
#define GDX_REQUEST_KIND(name, kind, values) kind,
    GDX_REQUESTS(GDX_REQUEST_KIND)
#undef GDX_REQUEST_KIND
};

struct gdx_request_row {
    std::string_view name;
    gdx_request kind;
    gdx_values values;
};

inline constexpr gdx_request_row gdx_requests[] = {
#define GDX_REQUEST_ROW(name, kind, values) {name, gdx_request::kind, gdx_values::values},
    GDX_REQUESTS(GDX_REQUEST_ROW)
#undef GDX_REQUEST_ROW
};
inline constexpr std::size_t gdx_request_count = std::size(gdx_requests);

// The row of a name as written (upper case); null for no request.
constexpr const gdx_request_row* find_gdx_request(std::string_view name) {
    for (const gdx_request_row& row : gdx_requests)
        if (row.name == name) return &row;
    return nullptr;
}

constexpr std::string_view gdx_request_name(gdx_request kind) {
    return gdx_requests[std::size_t(kind)].name;
}
