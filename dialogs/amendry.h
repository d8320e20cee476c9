// What the revision pages tell the window that hosts them; the pages know only this interface. The
// host outlives its pages, which keep a pointer to it without owning it.
#pragma once

class issue_record;
class revision_record;

class amendry {
public:
    virtual ~amendry() = default;

    virtual void add_revision() = 0;
    virtual void issue_deleted(issue_record deleted) = 0;
    virtual void revision_deleted(revision_record& revision) = 0;
    virtual void edit_revision(revision_record& revision) = 0;
    virtual void issue_changed(issue_record& issue) = 0;
    // With a layout in front: the host rebuilds it and counts the project as changed; else nothing.
    virtual void refresh_layout_window();
    virtual void store_fields() = 0;
    virtual void revision_unlinked(revision_record& revision) = 0;
};
