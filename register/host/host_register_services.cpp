#include "register/host/host_register_services.h"

#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kind_records.h"
#include "platform/acapi/records/navigator_records.h"
#include "platform/gsroot/bm_owned.h"
#include "platform/gsroot/ti.h"

#include "host_calls/host_calls.h"
#include "host_calls/host_scopes.h"

#include "framework/text.h"

#include "addon/archi_application.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_element.h"
#include "database/elements/archi_environment.h"
#include "database/elements/layout_book.h"
#include "database/library/archi_lib_part.h"
#include "database/library/archi_object.h"
#include "database/values/user_data.h"

#include "elements/markers/archi_placed_drawing.h"

#include "register/form/transmittal_form_view.h"
#include "register/records/folioset.h"
#include "register/records/layout_record.h"
#include "register/records/register_texts.h"
#include "register/storage/module_data_stream.h"

using Archi_frame::Archi_element;
using Archi_frame::Archi_environment;
using Archi_frame::Archi_object;
using Archi_frame::plan_scan;

namespace {

constexpr UInt16 form_data_version = 4;

// Keeps every element the walk offers.
class element_collector : public Archi_frame::Archi_element_functor {
public:
    bool take(Archi_element* element, Int32) override {
        elements.emplace_back(element);
        return true;
    }
    std::vector<std::unique_ptr<Archi_element>> elements;
};

// Names compared exactly: "transmittal form" is no form object.
bool is_form_part(Archi_object& object) {
    const std::string name = object.part_name();
    return name == form_part_name || name == older_form_part_name;
}

bool read_user_data(Archi_element& element, element_user_data& record) {
    Archi_frame::init_user_data(record, form_data_version);
    return element.get_user_data(record);
}

// Keeps, of the form objects the walk offers, the first (with `first`) and the first whose user data
// reads, with that user data (with `carrying`); every other element goes back to the walk as soon as it
// is offered, so a large database is never held whole.
class form_finder : public Archi_frame::Archi_element_functor {
public:
    form_finder(bool first, bool carrying) : want_first_(first), want_carrying_(carrying) {}
    ~form_finder() override { BMKillHandle(&data.data_handle); }
    form_finder(const form_finder&) = delete;
    form_finder& operator=(const form_finder&) = delete;

    // True while an object the finder keeps may still come.
    bool searching() const {
        return (want_first_ && first == nullptr) || (want_carrying_ && carrying == nullptr);
    }

    // Whether the record, an object's, is of a form part, from its library index alone.
    bool is_form_record(const API_Element& record, Archi_frame::Archi_drawing* database) {
        const Int32 part = api_kind_part<API_ObjectRecord>(record).library_index;
        auto known = parts_.find(part);
        if (known == parts_.end()) {
            Archi_object object(record, database, nullptr);
            known = parts_.emplace(part, is_form_part(object)).first;
        }
        return known->second;
    }

    bool take(Archi_element* element, Int32) override {
        const bool wants_first = want_first_ && first == nullptr;
        const bool wants_carrying = want_carrying_ && carrying == nullptr;
        if (!wants_first && !wants_carrying) return false;
        auto* object = dynamic_cast<Archi_object*>(element);
        if (object == nullptr || !is_form(*object)) return false;
        bool keep = false;
        if (wants_first) first = object, keep = true;
        if (wants_carrying) {
            element_user_data record;
            if (read_user_data(*object, record)) {
                data = record;
                carrying = object;
                keep = true;
            }
        }
        if (keep) kept_.emplace_back(object);
        return keep;
    }

    // One of the objects found, handed over; the finder keeps the others.
    std::unique_ptr<Archi_object> hand_over(Archi_object* found) {
        for (auto& kept : kept_)
            if (kept.get() == found) return std::unique_ptr<Archi_object>(kept.release());
        return nullptr;
    }

    // The finder's own until the walk is over.
    Archi_object* first = nullptr;
    Archi_object* carrying = nullptr;
    // The user data of `carrying`; its handle is the finder's until taken.
    element_user_data data{};

private:
    // Every object of one library part bears that part's name, so each part is asked once a walk.
    bool is_form(Archi_object& object) {
        auto known = parts_.find(object.library_index());
        if (known == parts_.end()) known = parts_.emplace(object.library_index(), is_form_part(object)).first;
        return known->second;
    }

    bool want_first_;
    bool want_carrying_;
    std::map<Int32, bool> parts_;
    std::vector<std::unique_ptr<Archi_object>> kept_;
};

// The walk over the current database's objects in index order. Each record is read once and only form
// objects get a wrapper, and the walk ends when the finder has what it wants: a large plan holds
// thousands of other objects, and every save and open looks for the form.
void find_form(form_finder& finder) {
    Archi_frame::Archi_plan* plan = Archi_environment::current_plan(plan_scan::scan);
    Int32 count = 0;
    if (plan == nullptr || host_element_get_count(api_object_element, &count) != NoError) return;
    // One record for the walk: the host fills it whole each time, so only the header asked by is reset.
    API_Element record{};
    for (Int32 index = 1; index <= count && finder.searching(); ++index) {
        record.header = API_Elem_Head{};
        record.header.type_code = api_object_element;
        record.header.index = index;
        if (host_element_get(&record) != NoError || !finder.is_form_record(record, plan)) continue;
        auto* object = new Archi_object(record, plan, nullptr);
        if (!finder.take(object, 0)) delete object;
    }
}

// What a walk for both form objects tells of the form's user data.
form_user_data found_user_data(form_finder& finder) {
    form_user_data data;
    data.result = form_user_data::outcome::no_object;
    if (finder.carrying == nullptr) {
        // A form object whose user data is not the register's tells the caller so.
        if (finder.first != nullptr) data.result = form_user_data::outcome::no_user_data;
        return data;
    }
    data.handle =
        std::shared_ptr<char*>(finder.data.data_handle, [](GSHandle handle) { BMKillHandle(&handle); });
    finder.data.data_handle = nullptr;
    data.result = form_user_data::outcome::read;
    data.version = finder.data.version;
    data.platform_sign = finder.data.platform_sign;
    return data;
}

bool write_user_data(Archi_object& form, GSConstHandle bytes) {
    element_user_data record;
    Archi_frame::init_user_data(record, form_data_version);
    // No bytes are written as an empty handle.
    const BM::owned_handle empty(bytes == nullptr ? BMAllocateHandle(0, 0, 0) : nullptr);
    if (bytes == nullptr && empty.get() == nullptr) return false;
    // The host copies the bytes and leaves the handle as it is.
    record.data_handle = bytes != nullptr ? const_cast<GSHandle>(bytes) : empty.get();
    return form.set_user_data(record);
}

// The form view's database is current while it lives, the one before afterwards. Without a plan or a
// form view the host is not asked.
class form_database {
public:
    explicit form_database(const transmittal_form_view& view) {
        if (Archi_environment::current_plan(plan_scan::scan) == nullptr || !view.is_set()) return;
        database_.emplace(database_switch::changed);
        if (!database_->is_remembered()) return;
        API_DatabaseUnId id{};
        id.window_index = view.window_index();
        id.number = Int32(view.database_id());
        switched_ = database_->change_to(Int32(view.window_type()), id);
    }

    bool switched() const { return switched_; }

private:
    std::optional<database_switch> database_;
    bool switched_ = false;
};

} // namespace

std::unique_ptr<Archi_object> find_form_object(bool require_data) {
    form_finder finder(!require_data, require_data);
    find_form(finder);
    return finder.hand_over(require_data ? finder.carrying : finder.first);
}

bool host_register_services::teamwork_available() const {
    return the_application.teamwork_available();
}
bool host_register_services::teamwork_online() const {
    return the_application.teamwork_online();
}
bool host_register_services::is_teamwork_project() const {
    return the_application.is_teamwork_project();
}
Int32 host_register_services::current_user_id() const {
    return Int32(Int16(the_application.current_user_id()));
}
std::string host_register_services::user_name(Int16 user_id) const {
    return the_application.user_name(user_id);
}

form_object_facts host_register_services::read_form_object(const transmittal_form_view& view) const {
    form_object_facts facts;
    form_database database(view);
    facts.reached = database.switched();
    if (!facts.reached) return facts;
    const std::unique_ptr<Archi_object> form = find_form_object(true);
    if (form == nullptr) return facts;
    API_Elem_Head header;
    facts.found = true;
    facts.owner_id = form->get_header(header).teamwork_owner;
    facts.modified_id = Int32(form->get_integer("modifiedID", 0, 0));
    return facts;
}

form_user_data host_register_services::read_form_user_data(const transmittal_form_view& view) const {
    form_database database(view);
    if (!database.switched()) return form_user_data{};
    form_finder finder(true, true);
    find_form(finder);
    return found_user_data(finder);
}

bool host_register_services::write_form_user_data(const transmittal_form_view& view,
                                                  GSConstHandle bytes) const {
    form_database database(view);
    if (!database.switched()) return false;
    form_finder finder(true, false);
    find_form(finder);
    return finder.first != nullptr && write_user_data(*finder.first, bytes);
}

bool host_register_services::replace_form_user_data(const transmittal_form_view& view, GSConstHandle bytes,
                                                    form_user_data& before) const {
    before = form_user_data{};
    form_database database(view);
    if (!database.switched()) return false;
    // The object written is the first form object, the one read the first that carries register data:
    // one walk finds both.
    form_finder finder(true, true);
    find_form(finder);
    before = found_user_data(finder);
    return finder.first != nullptr && write_user_data(*finder.first, bytes);
}

bool host_register_services::reserve_form_object(const transmittal_form_view& view, bool& found) const {
    found = false;
    form_database database(view);
    if (!database.switched()) return false;
    const std::unique_ptr<Archi_object> form = find_form_object(true);
    if (form == nullptr) return false;
    found = true;
    guid_member_table conflicts;
    return form->reserve(conflicts) && conflicts.IsEmpty();
}

form_update host_register_services::update_form_object(folioset& reg, bool release) const {
    form_database database(reg.form_view());
    if (!database.switched()) return form_update::not_written;
    const std::unique_ptr<Archi_object> form = find_form_object(true);
    if (form == nullptr) return form_update::not_written;
    API_Elem_Head header;
    const Int16 owner = form->get_header(header).teamwork_owner;
    if (teamwork_available() && !form_owner_is_user(owner, current_user_id()))
        return form_update::not_written;

    // A host that refuses the step still has the form written.
    const undo_session step(register_string(register_text::update_form_step));
    reg.publish_issues();
    module_data_stream stream(module_data_stream::writing, form_data_version);
    reg.store().write_form_data(stream);
    element_user_data record;
    Archi_frame::init_user_data(record, form_data_version);
    bool written = Archi_frame::set_user_data_handle(record, stream);
    const BM::owned_handle bytes(record.data_handle);
    written = written && form->set_user_data(record);
    // Stamped after the user data, and stored once with all three stamps.
    form->set_integer("modifiedID", owner, 0, 0, false);
    // The member's name, whichever sign the host gave the owner id.
    form->set_string("modifiedBy",
                     Archi_frame::wide_from_narrow(user_name(Int16(owner < 0 ? -owner : owner))), 0, 0,
                     false);
    form->set_string("modifiedTime",
                     Archi_frame::wide_from_narrow(Archi_frame::time_to_string(TIGetTime(), 0x222)), 0, 0,
                     false);
    written = form->store_refreshed(nullptr, nullptr, true) && written;
    form_update done = written ? form_update::written : form_update::not_written;
    if (release && form->release()) done = form_update::released;
    return done;
}

bool host_register_services::is_form_window_current(const transmittal_form_view& view) const {
    Archi_frame::Archi_plan* plan = Archi_environment::current_plan(plan_scan::scan);
    API_DatabaseInfo front{};
    if (plan == nullptr || !plan->get_current_window(front)) return false;
    return UInt32(front.type_code) == view.window_type() && front.window_index == view.window_index() &&
           UInt32(front.database_id) == view.database_id();
}

void host_register_services::touch_project() const {
    if (Archi_frame::Archi_plan* plan = Archi_environment::current_plan(plan_scan::scan))
        plan->touch_project();
}

void host_register_services::synchronise_layout_book(folioset& reg) {
    Archi_frame::Archi_plan* plan = Archi_environment::current_plan(plan_scan::scan);
    std::vector<API_DatabaseUnId> ids;
    if (plan == nullptr || !plan->get_layout_databases(ids)) return;
    // One walk of the book rather than a search per layout database.
    const auto items = Archi_frame::Archi_layout_items::within_notification();
    for (const API_DatabaseUnId& id : ids) {
        API_Guid guid;
        if (items->layout_item_guid(id, guid)) reg.find_or_add_internal_layout(guid);
    }
}

void host_register_services::refresh_drawing_scales(layout_record& layout) {
    std::string text;
    Archi_frame::Archi_plan* plan = Archi_environment::current_plan(plan_scan::scan);
    if (layout.type() == layout_record::internal_layout && plan != nullptr) {
        database_switch saved;
        if (saved.is_remembered() &&
            saved.change_to(API_LayoutDatabase, database_unid_of(layout.database_id()))) {
            element_collector drawings;
            if (plan->set_scan(0, api_placed_drawing_element, nullptr, 0)) plan->for_each(drawings);
            std::vector<layout_record::drawing_scale> scales;
            for (const auto& element : drawings.elements) {
                const auto* drawing = dynamic_cast<const Archi_frame::Archi_placed_drawing*>(element.get());
                // A drawing the host marks for the revision clouds only stays out of the scales.
                if (drawing == nullptr || drawing->kind_part().cloud_flag != 0) continue;
                scales.push_back({drawing->get_scale_factor_1(), drawing->get_scale_factor_2()});
            }
            text = layout_record::compose_drawing_scales(scales);
        }
    }
    layout.set_drawing_scales_text(std::move(text));
}

host_register_services& the_host_register_services() {
    static host_register_services services;
    return services;
}
