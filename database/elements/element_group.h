// A holder for one host element group: its GUID, its member GUIDs and its user data, created, dissolved
// and read through the host's group operations. A stored group that changed is re-created on store
// (dissolved, then created anew), so its GUID changes. The holder never deletes member elements.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/acapi/records/api_guid.h"
#include "platform/acapi/records/element_user_data.h"
#include "platform/gsroot/gs_types.h"

namespace Archi_frame {

class Archi_element;
class Archi_select;

// What for_each_member hands each member to.
class element_functor {
public:
    virtual ~element_functor() = default;
    // Owns the element from then on; null for a member that no longer exists.
    virtual bool apply(Archi_element* element, Int32 number) = 0;
};

class Archi_element_group {
public:
    // An existing host group; its members are read on first need.
    explicit Archi_element_group(const API_Guid& group_guid);
    // A new group of the selection's elements (a pick without element is skipped), or of the non-null
    // wrappers of the list; the user data (may be null) pass to the group.
    Archi_element_group(std::unique_ptr<Archi_select> selection, element_user_data* user_data);
    Archi_element_group(const std::vector<Archi_element*>& elements, element_user_data* user_data);
    // Frees the user data's handle with the record.
    ~Archi_element_group();
    Archi_element_group(const Archi_element_group&) = delete;
    Archi_element_group& operator=(const Archi_element_group&) = delete;

    // Creates the group in the host; a stored group that changed is dissolved first. A stored,
    // unchanged group answers true at once. A refused dissolve stops the store with false (no second
    // group is made); a refused create leaves the group not stored and modified, so a later store tries
    // again with the old GUID kept; when an old group was dissolved first, the loss of the host's
    // grouping is written to the report window, naming the members (also `last_error`).
    bool store();
    // True unless the host refuses; a group not stored answers true at once.
    bool dissolve();
    // Members and user data from the host; false (nothing changed) for the null GUID or a refusal.
    bool read_members();

    bool add_member(const Archi_element* element);
    bool remove_member(const Archi_element* element);
    bool set_members(const std::vector<Archi_element*>& elements);
    // Owned by the group; null when there are none or the members cannot be loaded.
    element_user_data* user_data();
    // The group takes the record over (the old one goes); modified is not touched.
    void set_user_data(element_user_data* user_data);
    // Each member, fetched from the plan, to the functor; true when it answered true for any.
    bool for_each_member(element_functor& functor);

    const API_Guid& group_guid() const { return guid_; }
    const std::vector<API_Guid>& members() const { return members_; }
    bool is_modified() const { return modified_; }
    bool is_stored() const { return stored_; }
    bool members_loaded() const { return members_loaded_; }
    // What went wrong in the last store, for the user; empty after a store that worked.
    const std::string& last_error() const { return last_error_; }

private:
    bool can_load_members();
    void add_guid(const API_Guid& guid);
    void drop_user_data();

    API_Guid guid_{};
    std::vector<API_Guid> members_;
    element_user_data* user_data_ = nullptr;
    bool modified_ = false;
    bool stored_ = false;
    bool members_loaded_ = false;
    std::string last_error_;
};

} // namespace Archi_frame
