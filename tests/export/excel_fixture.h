// The module's own register on a stand-in layout book, with the transmittal form part's lookups, for the
// workbook tests (the Document Transmittal sheet asks the GDL data service, which reads that register).
#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

#include "export/exporter_xml_excel.h"

#include "tests/export/export_fixture.h"
#include "tests/gdl_service/gdl_service_fixture.h"

class excel_test : public gdl_service_test {
protected:
    static constexpr UInt32 march_5_2009 = 1236211200;
    static constexpr UInt32 march_6_2009 = 1236297600;
    static constexpr UInt32 june_7_2005 = 1118102400;

    void SetUp() override {
        gdl_service_test::SetUp();
        form_part_lookups_seam().install(&form_part);
        folder = std::filesystem::temp_directory_path() /
                 ("excel_test_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        form_part_lookups_seam().uninstall();
        gdl_service_test::TearDown();
    }

    // The book: Ground floor (A2), Site plan (A10), Old (A3, deleted from the book); the external Survey
    // (A1), which carries no revision. Issue T (Tender & pricing): revisions r0 (on Ground floor) and r1
    // (on Site plan); transmittal T0 (5 March 2009; Ground floor and Survey; four reasons, one format;
    // copies to the structural engineer and the architect), T1 (rolled back). Issue C (deleted):
    // revision r0 on Ground floor; transmittal C0 (7 June 2005; Ground floor and Site plan). Recipients:
    // Structural engineer, Client (deleted), Architect.
    void build_workbook_register() {
        const GS::Guid ground = host::add_layout(project(), "Ground floor", "A2", 594, 841);
        const GS::Guid site = host::add_layout(project(), "Site plan", "A10", 841, 594);
        const GS::Guid old = host::add_layout(project(), "Old", "A3", 420, 297);
        for (const GS::Guid& item : {ground, site, old})
            layout_of(item);
        add_external_layout(reg().layout_list(false), "Survey \x96 existing", "A1", "");
        ASSERT_TRUE(host::remove_layout_book_item(project(), old));

        test_support::append_recipient(reg(), "Structural engineer");
        test_support::append_recipient(reg(), "Client").mark_deleted();
        test_support::append_recipient(reg(), "Architect");

        issue_record& tender =
            test_support::append_issue(reg(), "T", "Tender & pricing", "Planner", march_5_2009, false);
        test_support::append_revision(tender, "6f1c2b9a-1d2e-4f00-8a0b-000000000001", "Window <detail>",
                                      march_5_2009)
            .set_approved("KL");
        test_support::append_revision(tender, "6f1c2b9a-1d2e-4f00-8a0b-000000000002", "Caf\xE9 fit-out",
                                      march_6_2009)
            .set_notes("Line one");
        const revision_record& window = tender.revisions()[0];
        const revision_record& cafe = tender.revisions()[1];
        reg().layouts(0).link_revision(window);
        reg().layouts(1).link_revision(cafe);
        release_record& t0 = release(tender, {0, 3}, march_5_2009);
        t0.reason_keys() = {'I', 'A', 'B', 'C'};
        t0.format_keys() = {'A'};
        t0.set_copies_by_index(0, 2);
        t0.set_copies_by_index(2, 1);
        release(tender, {1}, march_6_2009).mark_deleted();

        issue_record& construction =
            test_support::append_issue(reg(), "C", "Construction", "Site team", june_7_2005, false);
        construction.set_deleted(true);
        revision_record& third = test_support::append_revision(
            construction, "6f1c2b9a-1d2e-4f00-8a0b-000000000003", "Third", june_7_2005);
        reg().layouts(0).link_revision(third);
        release_record& c0 = release(construction, {0, 1}, june_7_2005);
        c0.reason_keys() = {'A'};
        c0.format_keys() = {'C'};
        c0.set_copies_by_index(0, 1);
    }

    fixture_form_part form_part;
    std::filesystem::path folder;
};
