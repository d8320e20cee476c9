// The answers to the data requests that placed revision, transmittal and layout-info parts make through
// the GDL extension while the host draws them: rows of texts read afresh from the register at every
// request. The service keeps nothing but the cells of the dates it wrote last; a caller makes one for a
// request.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gsroot/gs_types.h"

#include "gdl_extension/gdx_records.h"

class layout_record;
class release_record;

class gdl_data_service {
public:
    // The answer to a name the service does not know, and to a refused revision request.
    static constexpr Int16 unknown_request = -7003;

    using release_list = std::vector<const release_record*>;

    // Answers the named request, letter case ignored, by appending rows to `table`: 0 when answered (also
    // with no rows), -7003 for an unknown name (table unchanged) or a refused revision request. Register
    // failures raise through (Archi_except_badindex, Archi_exception); rows appended by then stay.
    Int16 process_request(const char* name, const gdx_parameters& parameters, gdx_table& table);

    // Appends the host's date text, the day, the month and the year of a register date. No failure.
    static void append_date_cells(UInt32 date, gdx_table& table);

    // --- Issue requests; each appends its answer and answers 0. No failure. ---
    Int16 issue_name(gdx_table& table);
    Int16 issue_code(gdx_table& table);
    Int16 issue_list(gdx_table& table);
    Int16 first_revision_label(gdx_table& table);
    Int16 group_revisions(gdx_table& table);
    Int16 group_revisions_all(gdx_table& table);

    // --- Revision requests on one layout, named by the database number and the first cells of the
    // parameter rows (reference, name, and for the label the revision GUID). -7003 with too few rows
    // or, for the label, a GUID no issue holds; otherwise 0, with no rows when the layout or link is
    // not found. A link naming no register record raises Archi_except_badindex. ---
    Int16 layout_revisions(const gdx_parameters& parameters, bool latest, gdx_table& table);
    Int16 revision_label(const gdx_parameters& parameters, gdx_table& table);
    // The register's layout of the layout database with that number whose reference and name equal the
    // texts, letter case ignored; null when there is none. It may add the layout to the register.
    layout_record* find_layout(Int32 number, std::string_view reference, std::string_view name);

    // --- Release list requests on the selected releases; each appends its answer and answers 0. A
    // release or copies entry naming no register record raises Archi_except_badindex. ---
    Int16 release_ids(const release_list& releases, gdx_table& table);
    Int16 release_dates(const release_list& releases, gdx_table& table);
    Int16 release_layouts(const release_list& releases, gdx_table& table);
    Int16 release_recipients(const release_list& releases, gdx_table& table);
    Int16 release_reasons(const release_list& releases, gdx_table& table);
    Int16 release_formats(const release_list& releases, gdx_table& table);
    // The releases that are not rolled back: of the newest issue (none without issues), or of every issue
    // from the oldest. No failure.
    release_list latest_releases() const;
    release_list all_releases() const;
};
