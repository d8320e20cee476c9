// The labels of one placed drawing on its layout: taken over or made anew for each cloud, written,
// stored and linked to the drawing, and carried along when the user edits the drawing.
#include <cstring>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/api_guid.h"
#include "platform/gsroot/bm_owned.h"
#include "platform/gsroot/gs_guid.h"
#include "platform/gsroot/gs_memory.h"

#include "host_calls/host_calls.h"

#include "framework/text.h"

#include "geometry/poly_collection.h"

#include "addon/archi_application.h"
#include "addon/event_records.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"
#include "database/library/archi_object.h"
#include "database/parameters/archi_parameter_memo.h"

#include "elements/markers/archi_placed_drawing.h"

#include "register/records/folioset.h"
#include "register/records/layout_record.h"

#include "clouds/cloud_drawing.h"
#include "clouds/cloud_parts.h"

using Archi_frame::Archi_environment;
using Archi_frame::Archi_object;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;
using Archi_frame::plan_scan;

namespace {

// The settings every label takes from the template, in the order they are copied.
enum class setting_kind { text, length, boolean, integer, pen };
struct label_setting {
    const char* name;
    setting_kind kind;
};
// The kind picks the typed getter and setter in copy_setting, so it has to agree with the
// parameter's type in the label part.
constexpr label_setting label_settings[] = {
    {"fontName", setting_kind::text},           {"fontScript", setting_kind::text},
    {"labelHeight", setting_kind::length},      {"revisionText", setting_kind::text},
    {"includeIssue", setting_kind::boolean},    {"issueSeparator", setting_kind::text},
    {"includeTrans", setting_kind::boolean},    {"transSeparator", setting_kind::text},
    {"includeRevision", setting_kind::boolean}, {"textPen", setting_kind::pen},
    {"textBold", setting_kind::boolean},        {"textItalic", setting_kind::boolean},
    {"textUnderlined", setting_kind::boolean},  {"borderShape", setting_kind::integer},
    {"borderPen", setting_kind::pen},           {"borderBkgdPen", setting_kind::pen},
    {"labelMarginTB", setting_kind::length},    {"labelMarginLR", setting_kind::length},
    {"referenceLine", setting_kind::integer},   {"referenceLinePen", setting_kind::pen},
    {"labelOffset", setting_kind::length},      {"labelStyle", setting_kind::integer},
};

void copy_setting(Archi_frame::Archi_parameter_memo& from, Archi_frame::Archi_parameter_memo& to,
                  const label_setting& setting) {
    switch (setting.kind) {
    case setting_kind::text:
        to.set_string(setting.name, from.get_string(setting.name, 0, 0), 0, 0, false);
        break;
    case setting_kind::length:
        to.set_length(setting.name, from.get_length(setting.name, 0, 0), 0, 0, false);
        break;
    case setting_kind::boolean:
        to.set_boolean(setting.name, from.get_boolean(setting.name, 0, 0), 0, 0, false);
        break;
    case setting_kind::integer:
        to.set_integer(setting.name, Int32(from.get_integer(setting.name, 0, 0)), 0, 0, false);
        break;
    case setting_kind::pen:
        to.set_pen(setting.name, from.get_pen(setting.name, 0, 0), 0, 0, false);
        break;
    }
}

// Text that does not parse gives a zeroed GUID instead of an error; callers pass it on without a
// check of their own.
API_Guid api_guid_of(const std::string& text) {
    GS::Guid guid;
    if (guid.ConvertFromString(text.c_str()) != NoError) return API_Guid{};
    return to_api_guid(guid);
}

// A label starts as a copy of the template. write_label and store_label tell a new label from a
// placed one by a header index of 0, so the copy must not keep the identity it was copied with.
void prepare_new_label(Archi_object& label, Int32 layer) {
    label.put_layer_index(Int16(layer));
    label.mark_modified();
    label.clear_identity();
    label.mark_modified();
}

} // namespace

// Labels taken over leave `labels`. What is still in it after the layout's last drawing is what
// the manager treats as stale, so an entry must be taken out for every label that is to survive.
void cloud_drawing::refresh_labels(label_list& labels, guid_paged_array& reserved, bool& reservation_failed) {
    layout_record* layout = folioset::instance()->find_internal_layout(layout_guid_text);
    std::vector<std::string> linked;
    linked_guids(linked);
    const bool teamwork = the_application.teamwork_available();
    for (cloud_record& cloud : clouds_) {
        if (layout != nullptr) cloud.ensure_revision_on_layout(*layout);
        std::unique_ptr<Archi_object> label;
        // take_existing_label also returns true when the matching label could not be reserved, but
        // then leaves `label` empty. That keeps new_label from making a second label for the same
        // cloud, and the test below skips the writing.
        if (!take_existing_label(cloud, labels, linked, label, reservation_failed) && !new_label(label))
            continue;
        if (!label) continue;
        write_label(cloud, *label);
        store_label(*label);
        // Linking needs the label's GUID, so it follows the storing, which is what creates a new
        // label in the plan.
        link_label(*label);
        if (teamwork) reserved.Push(label->get_guid());
    }
    watch_drawing();
}

// A label matches when it names both the cloud and the revision and is linked to this drawing. The
// link matters when two drawings on a layout show the same cloud: their labels carry equal GUID
// texts, and only the link tells them apart.
bool cloud_drawing::take_existing_label(const cloud_record& cloud, label_list& labels,
                                        const std::vector<std::string>& linked,
                                        std::unique_ptr<Archi_object>& out, bool& reservation_failed) {
    const std::u16string cloud_guid = Archi_frame::wide_from_narrow(cloud.cloud_guid());
    const std::u16string revision_guid = Archi_frame::wide_from_narrow(cloud.revision_guid());
    for (auto it = labels.begin(); it != labels.end(); ++it) {
        Archi_object& candidate = **it;
        if (candidate.get_string("cloudGuid", 0, 0) != cloud_guid) continue;
        if (candidate.get_string("revisionGuid", 0, 0) != revision_guid) continue;
        const std::string own = Archi_frame::guid_to_string(candidate.get_guid());
        if (std::find(linked.begin(), linked.end(), own) == linked.end()) continue;
        // The list's own copy is handed on, with the parameters its comparisons loaded.
        out = std::move(*it);
        if (the_application.teamwork_available()) {
            guid_member_table conflicts;
            // The host may take the rest of a reservation and still list what another member holds.
            out->reserve(conflicts);
            // A label held by another member is dropped here but still erased from the list below,
            // so it stays on the layout unchanged and is not removed as stale.
            if (conflicts.GetSize() > 0) {
                out.reset();
                reservation_failed = true;
            }
        }
        // The entry is null after the move. It has to go, because the next search dereferences
        // every entry it passes.
        labels.erase(it);
        return true;
    }
    return false;
}

// `label_template_` points to a slot shared with the manager and its other drawings, so one
// placement serves all later labels. If the placement gives nothing, the slot stays null and the
// next new label asks again.
bool cloud_drawing::new_label(std::unique_ptr<Archi_object>& out) {
    if (label_template_ == nullptr) return false;
    if (*label_template_ == nullptr) {
        std::unique_ptr<Archi_object> part;
        if (!find_library_part_object(std::string(revision_label_part_name), part)) return false;
        std::unique_ptr<Archi_object> slot = std::make_unique<Archi_object>(*part);
        slot->init_memo();
        std::unique_ptr<Archi_object> placed = Archi_object::place_interactively(slot, true, true, 0, true);
        if (!placed) return false;
        *label_template_ = placed.release();
    }
    out = std::make_unique<Archi_object>(**label_template_);
    prepare_new_label(*out, layer);
    return true;
}

void cloud_drawing::write_label(const cloud_record& cloud, Archi_object& label) {
    // The slot must be filled by now; rebuild_clouds does that before it refreshes any layout.
    Archi_object& settings = **label_template_;
    // This runs for labels taken over as well, so changes made by hand to these settings give way
    // to the template's on each rebuild.
    for (const label_setting& setting : label_settings)
        copy_setting(settings, label, setting);
    label.set_string("cloudGuid", Archi_frame::wide_from_narrow(cloud.cloud_guid()), 0, 0, false);
    label.set_string("revisionGuid", Archi_frame::wide_from_narrow(cloud.revision_guid()), 0, 0, false);
    label.set_boolean("externalCloud", external, 0, 0, false);
    label.set_angle(angle);
    label.mark_modified();
    API_Elem_Head header;
    // The header read here also decides the position further down: its index tells a placed label
    // from a new one.
    label.get_header(header);
    header.drawing_order = 14;
    label.set_header(header);
    label.mark_modified();
    write_cloud_outline(label, cloud.outline());
    write_drawing_boundary(label, layout_boundary);

    const Archi_point cloud_position = cloud.position();
    Archi_point position(0.0, 0.0, 0.0);
    // With the old origin at (2, 3), the label at (5, 7) and the cloud now at (4, 3), the label
    // goes to (7, 7): the offset (3, 4) is unchanged. The origin has to be read before the end of
    // this method overwrites it.
    if (header.index != 0) {
        // The label moves with its cloud and keeps the offset the user gave it.
        const Archi_point origin(label.get_real("cloudPgonOrigin", 0, 0),
                                 label.get_real("cloudPgonOrigin", 1, 0), 0.0);
        const Archi_point current = label.get_position();
        position = Archi_point(current.x() + cloud_position.x() - origin.x(),
                               current.y() + cloud_position.y() - origin.y(), current.z());
    } else {
        Archi_frame::Archi_poly_collection common;
        // A new label sits at a corner of the part of the cloud that lies inside the drawing's
        // boundary, or at the boundary's own corner when the two do not meet.
        if (cloud.outline().intersect(layout_boundary, common))
            position = common.bounding_rect().get_corner2();
        else
            position = layout_boundary.bounding_rect().get_corner2();
    }
    label.set_position(position);
    label.mark_modified();
    // The cloud's position is kept in the label as the reference from which the next refresh
    // measures how far the cloud has moved.
    label.set_real("cloudPgonOrigin", cloud_position.x(), 0, 0, true);
    label.set_real("cloudPgonOrigin", cloud_position.y(), 1, 0, true);
}

bool cloud_drawing::store_label(Archi_object& label) {
    if (!label.is_modified()) return true;
    API_Elem_Head header;
    label.get_header(header);
    if (header.index == 0) return label.create(Archi_environment::current_plan(plan_scan::none));
    return label.change_all_then_store_refreshed(Archi_environment::current_plan(plan_scan::none));
}

bool cloud_drawing::link_label(Archi_object& label) {
    const API_Guid drawing = api_guid_of(drawing_guid);
    const API_Guid own = label.get_guid();
    return host_element_link(&drawing, &own, 0) == NoError;
}

// Appends to `out`; when the host call fails or finds no links, `out` is left as it was.
void cloud_drawing::linked_guids(std::vector<std::string>& out) const {
    const API_Guid drawing = api_guid_of(drawing_guid);
    GSHandle guids = nullptr;
    Int32 count = 0;
    if (host_element_get_links(&drawing, &guids, &count) != NoError) {
        // The handle is not yet under an owner on this path, so it is freed by hand.
        if (guids != nullptr) BMKillHandle(&guids);
        return;
    }
    BM::owned_handle held(guids);
    if (guids == nullptr || count <= 0) return;
    // The loop is bound by the handle's real size as well as by the host's count: a 40-byte handle
    // yields two 16-byte GUIDs even if the count says three.
    const Int32 held_count = Int32(BMGetHandleSize(guids) / GSSize(sizeof(API_Guid)));
    for (Int32 i = 0; i < count && i < held_count; ++i) {
        API_Guid guid;
        std::memcpy(&guid, *guids + i * sizeof(API_Guid), sizeof guid);
        out.push_back(Archi_frame::guid_to_string(guid));
    }
}

void cloud_drawing::watch_drawing() {
    Archi_frame::Archi_plan* plan = Archi_environment::current_plan(plan_scan::none);
    if (plan == nullptr) return;
    std::unique_ptr<Archi_frame::Archi_element> drawing(
        plan->element_by_guid(api_guid_of(drawing_guid), api_placed_drawing_element));
    // By this point the labels are stored and linked, so a drawing that is not found costs only
    // the watch.
    if (drawing) drawing->watch(true);
}

void cloud_drawing::update_linked_labels(const Archi_frame::element_event& event) {
    Archi_frame::Archi_plan* plan = Archi_environment::current_plan(plan_scan::none);
    if (plan == nullptr) return;
    std::vector<std::string> linked;
    linked_guids(linked);
    for (const std::string& guid : linked) {
        std::unique_ptr<Archi_frame::Archi_element> element(
            plan->element_by_guid(api_guid_of(guid), api_object_element));
        if (Archi_object* label = Archi_object::cast(element.get())) update_label_after_edit(event, *label);
    }
}

void cloud_drawing::update_label_after_edit(const Archi_frame::element_event& event, Archi_object& label) {
    // Only a label outside the selection has the edit applied here; the outline, the boundary and
    // the storing below are done for both.
    if (!label.is_selected()) {
        label.apply_edit(event);
        label.refresh_index();
    }
    API_Element before{};
    before.header.guid = api_guid_of(drawing_guid);
    // The outline goes from layout to model through the drawing as it was before the edit, and
    // back through the drawing as it is now, so it follows the change of placement. Only the GUID
    // is set in `before`, as the key for the lookup. Without an earlier state the outline is kept
    // and just the boundary is renewed.
    if (host_get_element_before_edit(&before) == NoError) {
        Archi_polygon outline;
        read_cloud_outline(label, outline);
        outline_layout_to_model(before, outline);
        outline_model_to_layout(outline);
        write_cloud_outline(label, outline);
    }
    write_drawing_boundary(label, layout_boundary);
    label.store(nullptr, nullptr);
}
