// The stored form of the register's lists: a uint32 count, then every record through its own serialize,
// deleted records included. Reading reads nothing from a version-0 stream; otherwise it replaces the
// list and numbers every record by its position; the records read belong to the list's register. A
// count that the data cannot hold, or a record that runs past the data, fails the stream and leaves the
// list as it was.
#pragma once

#include <vector>

#include "register/records/add_only_vector.h"

class issue_record;
class layout_record;
class layout_revision;
class module_data_stream;
class package_record;
class recipient_record;
class release_record;
class revision_record;

void serialize_issue_list(add_only_vector<issue_record>& issues, module_data_stream& stream);
// Sets the second field of each layout, its index.
void serialize_layout_list(add_only_vector<layout_record>& layouts, module_data_stream& stream);
void serialize_package_list(add_only_vector<package_record>& packages, module_data_stream& stream);
void serialize_recipient_list(add_only_vector<recipient_record>& recipients, module_data_stream& stream);
// An issue's revisions, and the register's flat list of all revisions; sets each revision index.
void serialize_revision_list(add_only_vector<revision_record>& revisions, module_data_stream& stream);
void serialize_revision_list(std::vector<revision_record>& revisions, module_data_stream& stream);
// An issue's releases; sets each release's index.
void release_list_serialize(add_only_vector<release_record>& releases, module_data_stream& stream);
// The flat list of layout links; reading keeps the stored indexes.
void serialize_link_list(std::vector<layout_revision>& links, module_data_stream& stream);
