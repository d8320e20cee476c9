// The stored forms of the register's records, byte for byte, and how each is read by format version.
#include <gtest/gtest.h>

#include "register/form/transmittal_form_view.h"
#include "register/records/issue_record.h"
#include "register/records/layout_name_format.h"
#include "register/records/layout_record.h"
#include "register/records/layout_revision.h"
#include "register/records/package_record.h"
#include "register/records/recipient_record.h"
#include "register/records/register_lists.h"
#include "register/records/release_record.h"
#include "register/records/revision_record.h"

#include "register_fixture.h"
#include "stream_bytes.h"

namespace {

// Most tests compare what a record writes with bytes spelled out by hand, then read those bytes
// back. Comparing against fixed bytes matters because a round trip alone would still pass if
// writer and reader changed together, while registers already stored would become unreadable. A
// change that breaks one of these forms therefore needs a new format version, not a new expected
// value.
class record_stream_test : public register_test {};

// --- Golden forms, written from the record layouts ---

// Release of issue 1 at position 0, dated 2010-01-01, formats 3 and 7, no reason, 5 copies for
// recipient 2.
const bytes release_form = {
    0x01, 0x00, 0x00, 0x00,                                                 // issue index
    0x00, 0x00, 0x00, 0x00,                                                 // index
    0x00, 0x3B, 0x3D, 0x4B,                                                 // date 1262304000
    0x00,                                                                   // deleted
    0x02, 0x00, 0x00, 0x00, 0x03, 0x07,                                     // format keys
    0x00, 0x00, 0x00, 0x00,                                                 // reason keys
    0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, // copies
};

// Index 3, the name with its terminating zero, then the deleted byte. Numbers here are stored low
// byte first, and texts carry no length, so a reader finds the end of a text only by its zero
// byte.
const bytes recipient_form = {0x03, 0x00, 0x00, 0x00, 'B', 'o', 'b', 0x00, 0x01};

// The layout indexes stay in the order they were given, 3, 0, 7, so neither writing nor reading
// may sort them.
const bytes package_form = {
    0x01, 0x00, 0x00, 0x00, 'S',  'e',  't',  0x00, 0x00, // index, name, deleted
    0x03, 0x00, 0x00, 0x00,                               // 3 layouts
    0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00,
};

// Three 4-byte numbers and nothing else: 4, 2, 3, in the order of the constructor's arguments,
// with no index or deleted byte.
const bytes name_format_form = {0x04, 0, 0, 0, 0x02, 0, 0, 0, 0x03, 0, 0, 0};

// The fields differ in width: window type 7 in four bytes, window index 2 in two bytes, then
// database id 1234 (0x04D2) in four. Widening the index would shift the id.
const bytes form_view_form = {0x07, 0x00, 0x00, 0x00, 0x02, 0x00, 0xD2, 0x04, 0x00, 0x00};

// Revision 2 of issue 1: "Fix2" over the baseline "Fix", locked and modified.
const bytes revision_form = {
    'F',  'i',  'x',  '2',  0x00, 'N',  0x00, 'J',  'S',  0x00, 'A', 'B',  0x00, // texts
    0xC8, 0x00, 0x00, 0x00, 0x00,                                                // date 200, abandoned
    'F',  'i',  'x',  0x00, 'N',  0x00, 'J',  'S',  0x00, 'A',  'B', 0x00,       // baseline texts
    0xC8, 0x00, 0x00, 0x00, 0x00,                                                // baseline date, abandoned
    'g',  0x00, 0x01,                                                            // GUID, locked
    0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01,                        // issue, revision, modified
};

// Issue 0 "I1", numbered from "1" with grouping, published, no releases.
const bytes issue_form_v4 = {
    0x00, 0x00, 0x00, 0x00, 'I',  '1',  0x00, 'D', 0x00, 'C', 0x00, // index, code, description, creator
    0x64, 0x00, 0x00, 0x00, 0x00, 0x01,                             // date 100, deleted, align
    '1',  ' ',  '1',  0x00, 0x01,                                   // numbering, published
    0x00, 0x00, 0x00, 0x00,                                         // no releases
};

// Layout 2 "G": one release entry and one link of revision 1 of issue 0 released in release 0.
const bytes layout_head = {
    0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, // internal, index 2
    'G',  0x00, 'T',  0x00, 'R',  0x00, 'B',  0x00, // GUID, title, reference, base code
    0x00, 0x01,                                     // deleted, modified
    0x01, 0x00, 0x00, 0x00,                         // one release entry
    0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 'A', 0x00, 0x00,
};
// The rows do not break at field ends. Taken as 4-byte numbers after the count, the link reads 2,
// 0, 0, 1, and the third number starts with the last three bytes of one row and ends with the
// first byte of the next.
const bytes layout_links = {
    0x01, 0x00, 0x00, 0x00, // one link
    0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 'A',  0x00, 0x00, 0x00, 0x01,
};

// The first argument is taken by value and extended, so the shared golden constants passed to it
// stay as they are for the other tests.
bytes joined(bytes a, const bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// I0 is added only so that I1 lands at position 1, the issue index the golden form starts with.
// The date is not set here either, so the form also pins the date that add_release gives the new
// release under this fixture.
TEST_F(record_stream_test, a_release_with_keys_and_copies) {
    add_issue("I0");
    issue_record& issue = add_issue("I1");
    for (const char* name : {"R0", "R1", "R2"}) {
        reg().recipient_list().push_back(recipient_record(name));
        // Appending is followed by setting the index by hand, so that index and position agree and
        // index 2 belongs to R2. Of the three recipients only the one with copies appears in the
        // form: its count is 1, followed by the pair 2 and 5.
        reg().recipient_list().back().set_index(Int32(reg().recipient_list().size() - 1));
    }
    release_record& release = issue.add_release();
    release.format_keys() = {3, 7};
    release.set_copies_by_index(2, 5);
    EXPECT_EQ(write_record(release, 4), release_form);

    auto stream = reader(release_form, 4);
    const release_record read(*stream);
    EXPECT_EQ(read, release);
    EXPECT_FALSE(stream->failed());
    // Equality alone would not notice bytes left over at the end. In a list, a record that stops
    // short would make the next one start in the wrong place.
    EXPECT_EQ(stream->remaining(), 0);
}

TEST_F(record_stream_test, recipients_packages_formats_and_the_form_view) {
    recipient_record recipient("Bob");
    recipient.set_index(3);
    recipient.mark_deleted();
    EXPECT_EQ(write_record(recipient, 4), recipient_form);
    EXPECT_EQ(recipient_record(*reader(recipient_form, 4)), recipient);

    package_record package("Set", {3, 0, 7});
    package.set_index(1);
    EXPECT_EQ(write_record(package, 4), package_form);
    // The bytes were written for version 4 and are read as version 1, which pins that a package
    // has the same form in both.
    EXPECT_EQ(package_record(*reader(package_form, 1)), package);

    layout_name_format format(4, 2, 3);
    EXPECT_EQ(write_record(format, 4), name_format_form);
    // The name format and the form view are filled by calling serialize on an existing object,
    // where the records above are read by a constructor. The same serialize call serves both
    // directions, and the stream decides which.
    layout_name_format read_format;
    read_format.serialize(*reader(name_format_form, 4));
    EXPECT_EQ(read_format, format);

    transmittal_form_view view;
    view.set_window(7, 2, 1234);
    EXPECT_EQ(write_record(view, 4), form_view_form);
    transmittal_form_view read_view;
    read_view.serialize(*reader(form_view_form, 4));
    EXPECT_EQ(read_view.window_type(), 7u);
    EXPECT_EQ(read_view.window_index(), 2);
    EXPECT_EQ(read_view.database_id(), 1234u);
}

// The order of the steps shapes the bytes: the baseline is committed while the description is
// still "Fix", and only then does the description become "Fix2". The current texts therefore come
// first with "Fix2", and the baseline block after them keeps "Fix". Committing later would store
// "Fix2" twice.
TEST_F(record_stream_test, a_revision_with_its_baseline) {
    revision_record revision(1, "g");
    revision.set_description("Fix");
    revision.set_notes("N");
    revision.set_drawn("JS");
    revision.set_approved("AB");
    revision.set_date(200);
    revision.commit_baseline();
    revision.set_description("Fix2");
    revision.lock();
    revision.set_revision_index(2);
    EXPECT_EQ(write_record(revision, 4), revision_form);

    // Reading the version 4 bytes as version 1 shows that the revision's own form is the same in
    // both. What differs by version is whether an issue carries its revisions, not how a revision
    // is laid out.
    auto stream = reader(revision_form, 1);
    const revision_record read(*stream);
    EXPECT_EQ(read, revision);
    EXPECT_FALSE(read.deletion_refused());
    EXPECT_EQ(stream->remaining(), 0);
}

// Up to the releases, the version 3 and version 4 forms are identical. Version 3 then appends a
// count and the revisions in full, so the expected bytes are built by extending the version 4
// form.
TEST_F(record_stream_test, an_issue_carries_its_revisions_only_below_version_4) {
    issue_record issue("I1", "D", "C", 100, true);
    issue.set_index(0);
    issue.set_numbering_start("1");
    issue.publish();
    EXPECT_EQ(write_record(issue, 4), issue_form_v4);

    revision_record revision(1, "g");
    revision.set_description("Fix");
    revision.set_notes("N");
    revision.set_drawn("JS");
    revision.set_approved("AB");
    revision.set_date(200);
    revision.commit_baseline();
    revision.set_description("Fix2");
    revision.lock();
    issue.add_revision(revision);
    // The index is set after adding so that the written bytes match the golden revision, which
    // stores 2. It also makes the stored index differ from the position, 0, which the read below
    // has to restore.
    issue.revisions()[0].set_revision_index(2);
    bytes v3 = issue_form_v4;
    v3 = joined(v3, {0x01, 0x00, 0x00, 0x00});
    bytes inline_revision = revision_form;
    // The last nine bytes of a revision are issue (4), revision (4) and modified (1), so size
    // minus 9 is the low byte of the issue index. The revision was made for issue 1, and adding it
    // to issue 0 rebinds it, which changes just this byte.
    inline_revision[inline_revision.size() - 9] = 0x00; // bound to issue 0
    v3 = joined(v3, inline_revision);
    EXPECT_EQ(write_record(issue, 3), v3);
    // The issue now holds a revision, yet version 4 gives the same bytes as before it was added:
    // the revisions are left out without a count or any other trace.
    EXPECT_EQ(write_record(issue, 4), issue_form_v4);

    const issue_record from_v3(*reader(v3, 3));
    ASSERT_EQ(from_v3.revisions().size(), 1u);
    EXPECT_EQ(from_v3.revisions()[0].description(), "Fix2");
    // The list reader numbers the revision by its position.
    EXPECT_EQ(from_v3.revisions()[0].revision_index(), 0);
    const issue_record from_v4(*reader(issue_form_v4, 4));
    EXPECT_TRUE(from_v4.revisions().empty());
    EXPECT_TRUE(from_v4.group_by_release());
    EXPECT_EQ(from_v4.number_revisions_from(), "1");
    EXPECT_TRUE(from_v4.published());
    EXPECT_TRUE(from_v4.align_revision_numbers());
    // The first release id has no field in the stored form, so a record that has just been read
    // must come up with "A" by itself.
    EXPECT_EQ(from_v4.first_release_id(), "A");
}

// One stored text holds two values: the starting code, a blank, and a grouping flag. The code may
// itself contain blanks, so only the last one separates: "A B 0" gives code "A B" and no grouping.
TEST_F(record_stream_test, the_numbering_text_splits_at_its_last_blank) {
    struct row {
        const char* stored;
        const char* code;
        bool grouped;
    };
    // The edge cases are a text without a blank, which is all code and not grouped; a blank at the
    // start, which gives an empty code; and a blank at the end, which gives no grouping. A flag of
    // 2 counts as grouped just as 1 does.
    const row rows[] = {
        {"1 1", "1", true},     {"ABC", "ABC", false}, {" 1", "", true}, {"A B 0", "A B", false},
        {"A B 1", "A B", true}, {"X ", "X", false},    {"", "", false},  {"A 2", "A", true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string("stored '") + r.stored + "'");
        // These 13 zeros are everything before the numbering text: index (4), three empty texts
        // (3), date (4), deleted and align (2).
        bytes form = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
        for (const char* c = r.stored; *c != '\0'; ++c)
            form.push_back(UInt8(*c));
        // The first of these six zeros ends the numbering text. The others are the published byte
        // and a 4-byte release count of 0.
        form = joined(form, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
        auto stream = reader(form, 4);
        const issue_record issue(*stream);
        EXPECT_FALSE(stream->failed());
        EXPECT_EQ(issue.number_revisions_from(), r.code);
        EXPECT_EQ(issue.group_by_release(), r.grouped);
    }

    // A code with a blank survives the round trip because the writer adds the flag after it: "A B"
    // is stored as "A B 1", and splitting at the last blank returns "A B" with grouping on.
    issue_record spaced("I", "", "", 0, true);
    spaced.set_numbering_start("A B");
    const issue_record back(*reader(write_record(spaced, 4), 4));
    EXPECT_EQ(back.number_revisions_from(), "A B");
    EXPECT_TRUE(back.group_by_release());
}

TEST_F(record_stream_test, version_1_issues_have_no_numbering_text) {
    // The published byte follows straight after align. A reader that expected the numbering text
    // here would take that zero for an empty text, and every later field would be read one byte
    // too early.
    const bytes v1 = {
        0x05, 0x00, 0x00, 0x00, 'I',  0x00, 0x00, 0x00, // index 5, code "I", no description or creator
        0x00, 0x00, 0x00, 0x00, 0x00, 0x01,             // date 0, not deleted, aligned
        0x00, 0x00, 0x00, 0x00, 0x00,                   // not published, no releases
        0x00, 0x00, 0x00, 0x00,                         // no revisions
    };
    auto stream = reader(v1, 1);
    const issue_record issue(*stream);
    EXPECT_FALSE(stream->failed());
    EXPECT_EQ(stream->remaining(), 0);
    EXPECT_EQ(issue.index(), 5);
    EXPECT_TRUE(issue.align_revision_numbers());
    EXPECT_FALSE(issue.group_by_release());
    EXPECT_EQ(issue.number_revisions_from(), "");
    EXPECT_EQ(issue.first_release_id(), "A");
}

// At version 0 the bytes present are ignored. Records built from the stream keep their defaults,
// such as index -1 and an empty name, and objects that already hold values keep those. No bytes
// may be interpreted, since 1 to 10 would otherwise give plausible but wrong numbers.
TEST_F(record_stream_test, a_version_0_stream_holds_nothing) {
    const bytes anything = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};
    EXPECT_EQ(issue_record(*reader(anything, 0)).index(), -1);
    EXPECT_EQ(revision_record(*reader(anything, 0)).issue_index(), -1);
    EXPECT_EQ(release_record(*reader(anything, 0)).index(), -1);
    EXPECT_EQ(recipient_record(*reader(anything, 0)).name(), "");
    const package_record package(*reader(anything, 0));
    EXPECT_EQ(package.index(), -1);
    EXPECT_TRUE(package.layout_indexes().empty());
    EXPECT_EQ(layout_revision(*reader(anything, 0)).layout_index(), -1);
    layout_name_format format(2, 3, 4);
    format.serialize(*reader(anything, 0));
    EXPECT_EQ(format, layout_name_format(2, 3, 4));
    transmittal_form_view view;
    view.set_window(7, 2, 1234);
    // The stream holds a complete ten-byte view (type 1, index 1, id 1) but is at version 3, and
    // the view still keeps type 7. So the form view is not read at version 3 even when its bytes
    // are there.
    view.serialize(*reader({1, 0, 0, 0, 1, 0, 1, 0, 0, 0}, 3));
    EXPECT_EQ(view.window_type(), 7u);

    add_issue("kept");
    // Reading a list at version 0 must not clear it: the issue added before the call is still
    // counted afterwards.
    serialize_issue_list(reg().issue_list(), *reader(anything, 0));
    EXPECT_EQ(reg().issue_count(), 1);
}

// The head, release entries included, is the same in versions 3 and 4. Only version 3 has the
// links after it, so one layout read from version 3 is written both ways and must give the longer
// and the shorter form.
TEST_F(record_stream_test, a_layout_carries_its_links_only_below_version_4) {
    const bytes v3 = joined(layout_head, layout_links);
    auto stream = reader(v3, 3);
    layout_record layout(*stream);
    EXPECT_FALSE(stream->failed());
    EXPECT_EQ(layout.index(), 2);
    EXPECT_EQ(layout.guid(), "G");
    EXPECT_EQ(layout.stored_title(), "T");
    EXPECT_EQ(layout.stored_reference(), "R");
    EXPECT_EQ(layout.base_code(), "B");
    EXPECT_TRUE(layout.modified());
    ASSERT_EQ(layout.revision_links().size(), 1u);
    EXPECT_EQ(layout.revision_links()[0]->release_index(), 0);
    EXPECT_TRUE(layout.revision_links()[0]->is_modified());
    ASSERT_EQ(layout.layout_releases().size(), 1u);
    EXPECT_EQ(layout.layout_releases()[0]->code(), "A");

    EXPECT_EQ(write_record(layout, 3), v3);
    EXPECT_EQ(write_record(layout, 4), layout_head);
    EXPECT_TRUE(layout_record(*reader(layout_head, 4)).revision_links().empty());
}

// The same bytes are read twice. Version 1 stops after the code and leaves the final 0x01 for
// whatever follows, while version 2 takes it as the deleted byte. Reading it in version 1 would
// swallow the first byte of the next entry.
TEST_F(record_stream_test, release_entries_of_version_1_have_no_deleted_byte) {
    const bytes entry = {0x02, 0, 0, 0, 0x00, 0, 0, 0, 0x01, 0, 0, 0, 'C', 0x00};
    auto v1 = reader(joined(entry, {0x01}), 1);
    const layout_release from_v1(*v1);
    EXPECT_FALSE(from_v1.deleted());
    EXPECT_EQ(v1->remaining(), 1);
    const layout_release from_v2(*reader(joined(entry, {0x01}), 2));
    EXPECT_TRUE(from_v2.deleted());
    EXPECT_EQ(from_v2.code(), "C");
}

// Entries out of key order, one key twice, codes around the size held in place (an entry's 10 bytes, a
// link's 11; the last, empty code ending the data), one deleted: read whole, the keys come in order,
// the second of a key is dropped; written again, in key order.
TEST_F(record_stream_test, a_layouts_release_entries_read_whole_as_stored) {
    // Builds one stored entry for layout 2 and issue 0, so keys differ only in the release. The
    // release is cut to a single byte, which limits the helper to values from 0 to 255.
    const auto entry = [](Int32 release, const std::string& code, bool deleted) {
        bytes b = {0x02, 0, 0, 0, 0x00, 0, 0, 0, UInt8(release), 0, 0, 0};
        for (const char c : code)
            b.push_back(UInt8(c));
        b.push_back(0x00);
        b.push_back(deleted ? 0x01 : 0x00);
        return b;
    };
    bytes stored = {0x00, 0,   0,    0,   0x02, 0,    0,    0,    'G', 0x00, 'T',
                    0x00, 'R', 0x00, 'B', 0x00, 0x00, 0x01, 0x06, 0,   0,    0};
    // Release 1 occurs twice, first with the 11-letter code and later with "X". The first must
    // win, so six stored entries become five. The empty code stands last so that its zero byte and
    // the deleted byte end the data.
    const std::vector<std::pair<Int32, std::string>> entries = {
        {3, "ABCDEFGHIJKL"}, {1, "ABCDEFGHIJK"}, {4, "ABCDEFGHIJ"}, {2, "A"}, {1, "X"}, {0, ""}};
    for (const auto& [release, code] : entries)
        stored = joined(stored, entry(release, code, release == 2));
    const std::size_t whole = stored.size();

    auto stream = reader(stored, 4);
    layout_record layout(*stream);
    EXPECT_FALSE(stream->failed());
    EXPECT_EQ(stream->remaining(), 0);
    EXPECT_EQ(layout.guid(), "G");
    EXPECT_EQ(layout.base_code(), "B");
    const auto read = layout.layout_releases();
    ASSERT_EQ(read.size(), 5u);
    // Listed by release index, 0 to 4, so a position here is also the key expected at that
    // position. Only release 2 was stored as deleted.
    const std::vector<std::string> codes = {"", "ABCDEFGHIJK", "A", "ABCDEFGHIJKL", "ABCDEFGHIJ"};
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i]->release_index(), Int32(i));
        EXPECT_EQ(read[i]->code(), codes[i]);
        EXPECT_EQ(read[i]->deleted(), i == 2);
    }
    // The first 18 bytes are the layout's head up to its modified byte: two indexes (8), four
    // one-letter or shorter texts with their zeros (8), and two flags. The stored count of 6
    // follows them and is replaced by 5, since the duplicate is gone.
    bytes in_order(stored.begin(), stored.begin() + 18);
    in_order = joined(in_order, {0x05, 0, 0, 0});
    for (std::size_t i = 0; i < codes.size(); ++i)
        in_order = joined(in_order, entry(Int32(i), codes[i], i == 2));
    EXPECT_EQ(write_record(layout, 4), in_order);

    // Cut anywhere, the read fails without reading past the data.
    for (std::size_t n = 0; n < whole; ++n) {
        SCOPED_TRACE("cut to " + std::to_string(n) + " bytes");
        auto cut = reader(bytes(stored.begin(), stored.begin() + std::ptrdiff_t(n)), 4);
        layout_record partial(*cut);
        EXPECT_TRUE(cut->failed());
        // A single record may keep the entries it read before the cut, so only an upper bound is
        // checked, unlike the lists further down, which must stay as they were.
        EXPECT_LE(partial.layout_releases().size(), 5u);
    }
}

// Indexes that do not match the positions, 40 to 42 for the releases and 17, are set before
// writing. A reader that kept the stored numbers would fail the checks below. Position has to win
// because other records refer to issues and releases by index.
TEST_F(record_stream_test, lists_are_renumbered_by_position_when_read) {
    module_data_stream out(module_data_stream::writing, 4);
    add_issue("I0");
    issue_record& issue = add_issue("I1");
    for (int i = 0; i < 3; ++i)
        issue.add_release().set_index(40 + i);
    reg().phases(0).set_index(17);
    serialize_issue_list(reg().issue_list(), out);

    add_only_vector<issue_record> read;
    serialize_issue_list(read, *reader(written(out), 4));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].index(), 0);
    EXPECT_EQ(read[1].index(), 1);
    ASSERT_EQ(read[1].releases().size(), 3u);
    for (Int32 i = 0; i < 3; ++i)
        EXPECT_EQ(read[1].releases()[std::size_t(i)].index(), i);
}

// Every list of a version-3 register, written and then read back from each shorter prefix: each read
// fails the stream and leaves the list it was reading as it was.
TEST_F(record_stream_test, damaged_lists_fail_and_change_nothing) {
    issue_record& issue = add_issue("I1");
    issue.new_revision().set_drawn("JS");
    issue.new_revision();
    layout_record& layout = add_layout("L0");
    layout.link_revision(issue.revisions()[0]);
    issue.add_release().add_layouts({0});
    reg().package_list().push_back(package_record("P", {0}));
    reg().recipient_list().push_back(recipient_record("R"));

    // Version 3 is used because below version 4 issues carry their revisions and layouts their
    // links, so the cuts also fall inside those nested records.
    module_data_stream out(module_data_stream::writing, 3);
    serialize_issue_list(reg().issue_list(), out);
    const bytes issues = written(out);
    module_data_stream out_layouts(module_data_stream::writing, 3);
    serialize_layout_list(reg().layout_list(false), out_layouts);
    const bytes layouts = written(out_layouts);

    // The lists are copied before the loops because each damaged read goes into the register's own
    // list. Comparing with the copies shows that no partly read record was appended and none was
    // lost.
    const add_only_vector<issue_record> issues_before = reg().issue_list();
    const add_only_vector<layout_record> layouts_before = reg().layout_list(false);
    // The prefixes run from no bytes, where even the count is missing, to one byte short of the
    // whole. The full length is left out because it must succeed, and is read separately at the
    // end.
    for (std::size_t n = 0; n < issues.size(); ++n) {
        SCOPED_TRACE("issues cut to " + std::to_string(n) + " bytes");
        auto stream = reader(bytes(issues.begin(), issues.begin() + std::ptrdiff_t(n)), 3);
        serialize_issue_list(reg().issue_list(), *stream);
        EXPECT_TRUE(stream->failed());
        EXPECT_EQ(reg().issue_list(), issues_before);
    }
    for (std::size_t n = 0; n < layouts.size(); ++n) {
        SCOPED_TRACE("layouts cut to " + std::to_string(n) + " bytes");
        auto stream = reader(bytes(layouts.begin(), layouts.begin() + std::ptrdiff_t(n)), 3);
        serialize_layout_list(reg().layout_list(false), *stream);
        EXPECT_TRUE(stream->failed());
        EXPECT_EQ(reg().layout_list(false), layouts_before);
    }
    // The uncut bytes read cleanly into the same list and give equal issues, which shows that the
    // failures above came from the cuts and not from the form itself.
    auto whole = reader(issues, 3);
    serialize_issue_list(reg().issue_list(), *whole);
    EXPECT_FALSE(whole->failed());
    EXPECT_EQ(reg().issue_list(), issues_before);
}

TEST_F(record_stream_test, a_count_beyond_the_data_is_refused_before_anything_is_read) {
    reg().recipient_list().push_back(recipient_record("kept"));
    // The count is 0x7FFFFFFF, or 2147483647, but only one seven-byte recipient named "A" follows.
    // That recipient is well formed, so a reader that began before checking the count could add
    // it. The list must still hold just "kept", and no room may be reserved for the claimed count.
    const bytes huge_count = {0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x00, 'A', 0x00, 0x00};
    auto stream = reader(huge_count, 4);
    serialize_recipient_list(reg().recipient_list(), *stream);
    EXPECT_TRUE(stream->failed());
    ASSERT_EQ(reg().recipient_list().size(), 1u);
    EXPECT_EQ(reg().recipients(0).name(), "kept");
    std::string message;
    // After a failure, check_intact returns false and fills in the text for the user, so the
    // wording is pinned here as well.
    EXPECT_FALSE(stream->check_intact(message));
    EXPECT_EQ(message,
              "The Amendry information stored in the current project is damaged and cannot be read.");
}

} // namespace
