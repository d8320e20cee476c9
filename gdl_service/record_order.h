// The orders in which the GDL answers list a layout's revision links, the layouts and the recipients.
#pragma once

class layout_record;
class layout_revision;
class recipient_record;

// Issue by register index first; within an issue released links by their release, before unreleased
// ones; then by revision date (as signed 32-bit values) and by index within the issue. Raises
// Archi_except_badindex when a link names no register record.
bool revision_link_less(const layout_revision& a, const layout_revision& b);

// By the layout book's title of an internal layout (the stored one of an external layout), byte by byte
// as unsigned values, a title that begins another going first. No failure.
bool layout_title_less(const layout_record& a, const layout_record& b);

// By name, byte by byte as unsigned values, a name that begins another going first. No failure.
bool recipient_name_less(const recipient_record& a, const recipient_record& b);

// True when a link is given and its issue is the register's newest one. Raises Archi_except_badindex
// when the link names no issue.
bool is_latest_issue_link(const layout_revision* link);
