// One revision cloud as it shows on one placed drawing: the cloud object's GUID, its outline and
// insertion point already mapped onto the layout, and a copy of the data of the revision it names, so
// that a project that lacks the revision (the cloud came from another project file) can create it.
//
// The record travels in the cloud stream: the payload of the cloud command between project files, byte
// for byte the same in both directions.
#pragma once

#include <string>

#include "platform/gsroot/gs_types.h"

#include "geometry/point.h"
#include "geometry/polygon.h"

class folioset;
class issue_record;
class layout_record;
class module_data_stream;
class revision_record;

// The issue a cloud's new revision goes into: the newest one that is not deleted. A deleted issue is
// only a mark, and a revision put there would be lost to the user. Null when there is none.
issue_record* issue_for_new_cloud_revisions(folioset& reg);

class cloud_record {
public:
    // Empty texts, an empty polygon, the point (0, 0, 0) and date 0.
    cloud_record() = default;
    // The revision's GUID, description, notes, drawn, approved and date are copied.
    cloud_record(std::string cloud_guid, Archi_frame::Archi_polygon outline,
                 const Archi_frame::Archi_point& position, const revision_record& revision);
    // A default record, then read from the stream unless the stream writes.
    explicit cloud_record(module_data_stream& stream);
    cloud_record(const cloud_record&) = default;
    cloud_record& operator=(const cloud_record&) = default;
    // Moved, as a drawing's list of records grows, without copying each outline point by point.
    cloud_record(cloud_record&&) noexcept = default;
    cloud_record& operator=(cloud_record&&) noexcept = default;

    // Smallest stored form: six empty texts, an empty polygon, a point and the date.
    static constexpr Int32 min_stored_bytes = 6 + 8 + 24 + 4;

    // Writes when the stream writes; otherwise reads, but only from a version above 0. A read that runs
    // past the data leaves the stream failed and the record as it was.
    void serialize(module_data_stream& stream);
    // The record's stored form, whatever the stream's direction.
    void write(module_data_stream& stream) const;

    std::string cloud_guid() const { return cloud_guid_; }
    std::string revision_guid() const { return revision_guid_; }
    const Archi_frame::Archi_polygon& outline() const { return outline_; }
    Archi_frame::Archi_point position() const { return position_; }
    const std::string& description() const { return description_; }
    const std::string& notes() const { return notes_; }
    const std::string& drawn() const { return drawn_; }
    const std::string& approved() const { return approved_; }
    UInt32 date() const { return date_; }

    // Makes sure that the layout's register holds the record's revision (creating it from the record
    // when it does not) and that the layout carries it. False, the layout untouched, when the revision
    // could not be created.
    bool ensure_revision_on_layout(layout_record& layout);
    // Creates the record's revision in the newest issue of the register that is not deleted. With no
    // such issue nothing is created, the user is told, and the answer is false.
    bool add_revision_to_register(folioset& reg, revision_record*& out);

private:
    void read(module_data_stream& stream);

    std::string cloud_guid_;
    Archi_frame::Archi_polygon outline_;
    Archi_frame::Archi_point position_{0.0, 0.0, 0.0};
    std::string revision_guid_;
    std::string description_;
    std::string notes_;
    std::string drawn_;
    std::string approved_;
    UInt32 date_ = 0;
};
