/*
 * Carries a cloud and a copy of its revision's data through a stream, and turns that copy back
 * into a revision where a register lacks it. Writing and reading go through the same fields in the
 * same order, so a change to one needs the same change in the other. On the layout side the
 * revision is looked up by GUID first; only when that fails is it created in an issue, and it is
 * linked to the layout last.
 */
#include "clouds/cloud_record.h"

#include <utility>

#include "register/records/folioset.h"
#include "register/records/issue_record.h"
#include "register/records/layout_record.h"
#include "register/records/revision_record.h"
#include "register/storage/module_data_stream.h"

#include "clouds/cloud_texts.h"

using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;

cloud_record::cloud_record(std::string cloud_guid, Archi_polygon outline, const Archi_point& position,
                           const revision_record& revision)
    : cloud_guid_(std::move(cloud_guid)), outline_(std::move(outline)), position_(position),
      revision_guid_(revision.guid().str()), description_(revision.description().str()),
      notes_(revision.notes().str()), drawn_(revision.drawn().str()), approved_(revision.approved().str()),
      date_(revision.date()) {}

cloud_record::cloud_record(module_data_stream& stream) {
    // Without this test serialize would put an empty record into a stream that is being written.
    if (!stream.is_writing()) serialize(stream);
}

void cloud_record::write(module_data_stream& stream) const {
    stream.write_string(cloud_guid_);
    stream.write_polygon(outline_);
    stream.write_point(position_);
    stream.write_string(revision_guid_);
    stream.write_string(description_);
    stream.write_string(notes_);
    stream.write_string(drawn_);
    stream.write_string(approved_);
    // The date crosses as a signed number and is cast back on reading, so no bits are lost:
    // 3000000000 travels as -1294967296 and returns as 3000000000.
    stream.write_int(Int32(date_));
}

void cloud_record::serialize(module_data_stream& stream) {
    if (stream.is_writing()) {
        write(stream);
        return;
    }
    if (stream.version() == 0) return;
    read(stream);
}

void cloud_record::read(module_data_stream& stream) {
    // Read aside, so that a record cut short leaves this one whole.
    cloud_record read;
    Int32 date = 0;
    stream.read_string(read.cloud_guid_);
    stream.read_polygon(read.outline_);
    stream.read_point(read.position_);
    stream.read_string(read.revision_guid_);
    stream.read_string(read.description_);
    stream.read_string(read.notes_);
    stream.read_string(read.drawn_);
    stream.read_string(read.approved_);
    stream.read_int(date);
    // Checked once after the last field, before anything is taken over into this record.
    if (stream.failed()) return;
    read.date_ = UInt32(date);
    *this = std::move(read);
}

bool cloud_record::ensure_revision_on_layout(layout_record& layout) {
    folioset* reg = layout.owner();
    if (reg == nullptr) return false;
    revision_record* revision = nullptr;
    if (reg->find_revision(revision_guid_, revision)) {
        // A revision the layout already carries is not linked again, so repeated calls add no
        // second link.
        if (layout.link_of_revision(*revision) == nullptr) layout.link_revision(*revision);
        return true;
    }
    if (!add_revision_to_register(*reg, revision)) return false;
    layout.link_revision(*revision);
    return true;
}

issue_record* issue_for_new_cloud_revisions(folioset& reg) {
    auto& issues = reg.issue_list();
    // Runs from the end of the list, where the newest issue stands. The test comes before the
    // decrement, so 3 issues give 2, 1, 0 and an empty list gives no pass.
    for (std::size_t i = issues.size(); i-- > 0;)
        if (!issues[i].deleted()) return &issues[i];
    return nullptr;
}

bool cloud_record::add_revision_to_register(folioset& reg, revision_record*& out) {
    issue_record* newest = issue_for_new_cloud_revisions(reg);
    if (newest == nullptr) {
        tell_no_issue_for_cloud();
        return false;
    }
    // The revision is made under the record's own GUID, so the next lookup by that GUID can find
    // it.
    revision_record& revision = newest->add_revision_for_guid(revision_guid_);
    revision.set_description(description_);
    revision.set_notes(notes_);
    revision.set_approved(approved_);
    revision.set_drawn(drawn_);
    revision.set_date(date_);
    out = &revision;
    return true;
}
