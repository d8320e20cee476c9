/*
 * Keeps one element group in step with the host. A group built from a GUID stays unread until a
 * call for its members or user data reaches can_load_members, while one built from elements starts
 * loaded, modified and not stored. Edits change the GUID list here and set modified_; the host
 * sees them when store dissolves the old group and creates another. The drawing's listing at the
 * end hands out such unread holders, one for each group the host names.
 */
#include "database/elements/element_group.h"

#include <algorithm>

#include "platform/acapi/records/element_records.h"
#include "platform/gsroot/gs_memory.h"

#include "host_calls/host_calls.h"

#include "framework/report_line.h"
#include "framework/text.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_element.h"
#include "database/elements/archi_environment.h"
#include "database/selection/archi_select.h"
#include "database/values/user_data.h"

namespace Archi_frame {

Archi_element_group::Archi_element_group(const API_Guid& group_guid) : guid_(group_guid), stored_(true) {}

// The record must come from new and its handle from the BM memory calls, because drop_user_data
// deletes the one and kills the other. members_loaded_ starts true so that later edits never ask
// the host for members under a null GUID.
Archi_element_group::Archi_element_group(std::unique_ptr<Archi_select> selection,
                                         element_user_data* user_data)
    : user_data_(user_data), modified_(true), members_loaded_(true) {
    // A null selection gives an empty group that still owns, and later frees, the user data taken
    // above.
    if (selection == nullptr) return;
    for (Int32 i = 0; i < selection->count(); ++i)
        if (const Archi_element* element = selection->pick_at(i)->element()) add_guid(element->get_guid());
}

Archi_element_group::Archi_element_group(const std::vector<Archi_element*>& elements,
                                         element_user_data* user_data)
    : user_data_(user_data), modified_(true), members_loaded_(true) {
    for (const Archi_element* element : elements)
        if (element != nullptr) add_guid(element->get_guid());
}

Archi_element_group::~Archi_element_group() {
    drop_user_data();
}

// The handle goes before the record that holds it. Clearing the pointer afterwards keeps a second
// call from freeing the record twice.
void Archi_element_group::drop_user_data() {
    if (user_data_ == nullptr) return;
    if (user_data_->data_handle != nullptr) BMKillHandle(&user_data_->data_handle);
    delete user_data_;
    user_data_ = nullptr;
}

void Archi_element_group::add_guid(const API_Guid& guid) {
    if (std::find(members_.begin(), members_.end(), guid) == members_.end()) members_.push_back(guid);
}

bool Archi_element_group::store() {
    if (stored_ && !modified_) return true;
    last_error_.clear();
    // Taken before dissolve clears stored_, since the failure branch below must know whether an
    // old group was lost.
    const bool recreating = stored_;
    if (recreating && !dissolve()) {
        last_error_ = "The group " + guid_to_string(guid_) + " could not be dissolved; it is left as it was.";
        return false;
    }
    guid_paged_array members;
    for (const API_Guid& guid : members_)
        members.Push(guid);
    API_Guid created{};
    if (host_group_create(&members, user_data_, &created) == NoError) {
        guid_ = created;
        stored_ = true;
        modified_ = false;
        return true;
    }
    // modified_ is still true here, so the next store passes the early return and, with stored_
    // false, goes to the create without another dissolve.
    stored_ = false;
    if (recreating) {
        std::string names;
        for (const API_Guid& guid : members_)
            names += (names.empty() ? "" : ", ") + guid_to_string(guid);
        last_error_ =
            "The group " + guid_to_string(guid_) +
            " was dissolved and could not be made again; its members are no longer grouped: " + names;
        write_report_line(last_error_, 0);
    } else {
        last_error_ = "The group could not be made.";
    }
    return false;
}

bool Archi_element_group::dissolve() {
    if (guid_ == API_Guid{} || !stored_) return true;
    const GSErrCode answer = host_group_dissolve(&guid_);
    if (answer != NoError) return false;
    stored_ = false;
    return true;
}

bool Archi_element_group::read_members() {
    if (guid_ == API_Guid{}) return false;
    guid_paged_array members;
    element_user_data host_data{};
    if (host_group_get_members(&guid_, &members, &host_data) != NoError) return false;
    members_.assign(members.begin(), members.end());
    // The host's handle is duplicated before it is killed, and the old record is dropped once its
    // replacement is complete.
    auto* copy = new element_user_data{};
    duplicate_user_data(*copy, host_data);
    if (host_data.data_handle != nullptr) BMKillHandle(&host_data.data_handle);
    drop_user_data();
    user_data_ = copy;
    members_loaded_ = true;
    // The list now matches the host. Member edits that were not stored are gone, so nothing is
    // left to send.
    modified_ = false;
    return true;
}

bool Archi_element_group::can_load_members() {
    return members_loaded_ || read_members();
}

bool Archi_element_group::add_member(const Archi_element* element) {
    if (element == nullptr || !can_load_members()) return false;
    const API_Guid guid = element->get_guid();
    // Searched here rather than through add_guid, because a duplicate must answer false and leave
    // modified_ alone; otherwise store would re-create an unchanged group.
    if (std::find(members_.begin(), members_.end(), guid) != members_.end()) return false;
    members_.push_back(guid);
    modified_ = true;
    return true;
}

bool Archi_element_group::remove_member(const Archi_element* element) {
    if (element == nullptr || !can_load_members()) return false;
    const auto at = std::find(members_.begin(), members_.end(), element->get_guid());
    if (at == members_.end()) return false;
    members_.erase(at);
    modified_ = true;
    return true;
}

bool Archi_element_group::set_members(const std::vector<Archi_element*>& elements) {
    if (!can_load_members()) return false;
    members_.clear();
    for (const Archi_element* element : elements)
        if (element != nullptr) add_guid(element->get_guid());
    modified_ = true;
    return true;
}

element_user_data* Archi_element_group::user_data() {
    return can_load_members() ? user_data_ : nullptr;
}

void Archi_element_group::set_user_data(element_user_data* user_data) {
    // Setting the same record again must stop here, or drop_user_data would free the record just
    // handed in.
    if (user_data == user_data_) return;
    drop_user_data();
    user_data_ = user_data;
}

bool Archi_element_group::for_each_member(element_functor& functor) {
    if (!can_load_members()) return false;
    Archi_drawing* plan = Archi_environment::current_plan(plan_scan::none);
    bool any = false;
    // The functor must not change this group's members, as that would invalidate the running loop.
    // A true answer does not end the walk, and without a plan each call receives null.
    for (const API_Guid& guid : members_) {
        Archi_element* element = plan != nullptr ? plan->element_by_guid(guid, 0) : nullptr;
        if (functor.apply(element, 0)) any = true;
    }
    return any;
}

} // namespace Archi_frame

namespace Archi_frame {

Int32 Archi_drawing::list_groups(std::vector<std::unique_ptr<Archi_element_group>>& out,
                                 const Archi_element* element) {
    // Without an element the host is asked with the null GUID.
    const API_Guid parent = element != nullptr ? element->get_guid() : API_Guid{};
    guid_paged_array groups;
    if (host_group_list(&parent, &groups) != NoError) return 0;
    for (const API_Guid& guid : groups)
        out.push_back(std::make_unique<Archi_element_group>(guid));
    // New holders are appended, so the result also counts what out held before: two earlier
    // entries and three groups found give 5.
    return Int32(out.size());
}

} // namespace Archi_frame
