// The view that holds the placed transmittal form object, as the register records it, and the
// teamwork rights of the current user on that object. Switching to its database and the host queries
// behind the rights are reached through the register's services.
#pragma once

#include <string>

#include "platform/gsroot/gs_types.h"

class folioset;
class module_data_stream;
class register_host_questions;

class transmittal_form_view {
public:
    // True when a window is recorded (its window type is not 0).
    bool is_set() const { return window_type_ != 0; }
    void set_window(UInt32 window_type, UInt16 window_index, UInt32 database_id);
    UInt32 window_type() const { return window_type_; }
    UInt16 window_index() const { return window_index_; }
    UInt32 database_id() const { return database_id_; }

    // Writes int32 type, int16 index, uint32 database id; reads them only from version 4 on.
    void serialize(module_data_stream& stream);

    // Menu 32401: "Initialize..." (item 1) while the register is not initialised, the register's items
    // (3, 4, 5, 6, 8, 10, 11, 13) once it is; the separators are left alone.
    void enable_menu_items(bool initialised) const;

    bool request_release() {
        release_requested_ = true;
        return true;
    }
    void clear_release_request() { release_requested_ = false; }
    bool is_release_requested() const { return release_requested_; }

    // The form object's state for the teamwork status displays: 1 teamwork not in use, 2 free for
    // reservation (also while a release is requested or the form's database cannot be reached), 3
    // editable, 4 reserved by another member (whose name goes in `member`), 5 no form object, 6 offline.
    Int32 teamwork_state(const register_host_questions& services, std::string& member) const;
    // True when the host's front window is the recorded one; false without a recorded window.
    bool is_current_window(const register_host_questions& services) const;
    // A pending release request is taken back (true, the host not asked). Otherwise asks the host to
    // reserve the form object and reads the register back from it; true when the host granted it.
    bool reserve_form(folioset& reg, const register_host_questions& services);
    // Writes the register into the form object with its stamps when the object is the user's; a
    // pending release request is carried out then, and consumed only when it was. True only when a
    // release was carried out. Nothing is written while the register's stored data are held and may
    // not be replaced (folioset_store::may_replace_stored_data).
    bool update_form_object(folioset& reg, const register_host_questions& services);

    // Outside teamwork true; otherwise whether the form object is reserved by the current user. False
    // when offline, when a release was requested, when the object cannot be reached or the user is
    // unknown (id 0).
    bool is_reserved_by_user(const register_host_questions& services) const;
    // As is_reserved_by_user without the release test; a free object counts as the user's when its
    // `modifiedID` is the user's id. An unknown user (id 0) never counts.
    bool is_modified_by_user(const register_host_questions& services) const;

private:
    UInt32 window_type_ = 0;
    UInt16 window_index_ = 0;
    UInt32 database_id_ = 0;
    bool release_requested_ = false;
};
