// A fresh register on a fresh stand-in host for each test, and requests to the GDL data service with
// their answers as plain rows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "addon/archi_application.h"

#include "gdl_service/gdl_data_service.h"

#include "tests/register/layout_book_fixture.h"
#include "tests/support/module_wiring.h"
#include "tests/support/register_seed.h"

using rows = std::vector<std::vector<std::string>>;

struct gdl_reply {
    Int16 result = 0;
    rows table;
};

class gdl_service_test : public layout_book_test {
protected:
    static constexpr UInt32 march_5_2010 = 1267747200;
    static constexpr UInt32 march_6_2010 = 1267833600;

    void SetUp() override {
        layout_book_test::SetUp();
        // The module's seams, with the register's scripted answers in place of its own.
        wiring.emplace();
        test_support::module_wiring::swap(folioset::host_seam(), &services);
        test_support::module_wiring::swap(folioset::user_seam(), &services);
    }
    void TearDown() override {
        wiring.reset();
        layout_book_test::TearDown();
    }
    std::optional<test_support::module_wiring> wiring;

    // The parameters a script hands over: the number and one row of one cell per text.
    static gdx_parameters parameters(Int32 number, const std::vector<std::string>& texts) {
        gdx_parameters p;
        p.number = number;
        for (const std::string& t : texts)
            p.rows.add_row({t});
        return p;
    }

    static rows plain(const gdx_table& table) {
        rows out;
        for (std::size_t row = 0; row < table.size(); ++row) {
            std::vector<std::string> cells;
            for (std::size_t c = 0; c < table.row_size(row); ++c)
                cells.emplace_back(table.cell(row, c));
            out.push_back(std::move(cells));
        }
        return out;
    }

    static gdl_reply ask(const char* name, const gdx_parameters& p = {}) {
        gdx_table table;
        gdl_data_service service;
        const Int16 result = service.process_request(name, p, table);
        return {result, plain(table)};
    }

    // An issue appended as the register's newest, numbered by its position.
    issue_record& issue(const std::string& code, bool grouped = false, UInt32 date = march_5_2010) {
        return test_support::append_issue(reg(), code, code + " description", "creator " + code, date,
                                          grouped);
    }

    // A revision of the issue with its texts and date.
    static revision_record& revision(issue_record& owner, const std::string& guid,
                                     const std::string& description, UInt32 date) {
        revision_record& added = test_support::append_revision(owner, guid, description, date);
        added.set_notes(description + " notes");
        return added;
    }

    // A release of the issue sending the layouts at these register positions.
    release_record& release(issue_record& owner, const std::vector<Int32>& layouts,
                            UInt32 date = march_5_2010) {
        release_record& added = owner.add_release();
        added.set_date(date);
        added.add_layouts(layouts);
        return added;
    }

    // The database number of a layout-book item, as a placed part knows it.
    Int32 number_of(const GS::Guid& item) {
        const host::layout_book_item* found = book().find(item);
        return found == nullptr ? 0 : found->database_id;
    }
};
