// The edit mode announced to the project's library parts through the default parameters of the part
// "velm_edit_mode"; the front window is rebuilt so that parts reading them redraw.
#include <algorithm>
#include <cstring>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/library_records.h"
#include "platform/acapi/records/parameter_records.h"
#include "platform/acapi/records/project_info.h"
#include "platform/acapi/request_selectors.h"

#include "host_calls/host_calls.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"

namespace Archi_frame {

namespace {

constexpr const char16_t* edit_mode_part = u"velm_edit_mode";

// The word sent as EditModeType; a type that is neither integer nor real counts as text, as it
// does in apply_edit_mode's switch.
const char* type_word(UInt32 type) {
    switch (type) {
    case edit_mode_value::integer:
        return "Integer";
    case edit_mode_value::real:
        return "Real";
    default:
        return "String";
    }
}

// One change by name of the open list; at most 255 units of a text reach the host.
GSErrCode change(const char* name, double number) {
    // The request starts zeroed and the copy leaves out the last byte, so a name too long for the
    // field is cut but still ends in a zero.
    API_ChangeParam request{};
    std::strncpy(request.name, name, sizeof request.name - 1);
    request.number = number;
    return host_utility_request(api_utility::change_parameter, &request, nullptr, nullptr);
}

GSErrCode change(const char* name, const GS::UniString& text) {
    API_ChangeParam request{};
    std::strncpy(request.name, name, sizeof request.name - 1);
    // Marks the value as a text; the numeric overload leaves this at zero and fills number
    // instead.
    request.is_text = 1;
    const std::size_t units = std::min<std::size_t>(text.GetLength(), api_change_param_text_units - 1);
    std::copy_n(text.ToUStr(), units, request.text);
    return host_utility_request(api_utility::change_parameter, &request, nullptr, nullptr);
}

} // namespace

// The three setters differ only in the kind of value they store; apply_edit_mode does the work and
// gives the result. Passing c_str() ends the name at its first NUL.
GSErrCode Archi_environment::set_edit_mode_int(std::string name, Int32 value) {
    edit_mode_value mode;
    mode.name = GS::UniString(name.c_str());
    mode.set_integer(value);
    return apply_edit_mode(mode);
}

GSErrCode Archi_environment::set_edit_mode_real(std::string name, double value) {
    edit_mode_value mode;
    mode.name = GS::UniString(name.c_str());
    mode.set_real(value);
    return apply_edit_mode(mode);
}

GSErrCode Archi_environment::set_edit_mode_text(std::string name, std::string value) {
    edit_mode_value mode;
    mode.name = GS::UniString(name.c_str());
    mode.set_text(value);
    return apply_edit_mode(mode);
}

// Finds the part, changes its parameters, then rebuilds the drawing. The result tells of the part
// search and the front-window request only: a parameter list that cannot be opened or changed does
// not stop the rebuild and is not reported.
GSErrCode Archi_environment::apply_edit_mode(edit_mode_value value) {
    API_LibPart part{};
    const std::u16string part_name(edit_mode_part);
    std::copy_n(part_name.data(), std::min<std::size_t>(part_name.size(), api_library_part_name_units - 1),
                part.name);
    const GSErrCode found = host_library_part_search(&part, 0);
    if (found != NoError) return found;
    // A search can succeed and still leave the index 0, which is treated as no part found.
    if (part.index == 0) return APIERR_NOLIBINDEX;

    API_ParamOwner owner{};
    owner.library_index = part.index;
    owner.type_code = api_object_element;
    API_GetParams list{};
    if (host_utility_request(api_utility::open_parameters, &owner, nullptr, nullptr) == NoError) {
        if (host_utility_request(api_utility::get_parameters, &list, nullptr, nullptr) == NoError) {
            // Only the last change decides whether the list is read again.
            change("EditModeName", value.name);
            change("EditModeType", GS::UniString(type_word(value.type)));
            switch (value.type) {
            case edit_mode_value::integer:
                // The request carries numbers as double, which holds every Int32 exactly.
                change("EditModeIntVal", double(value.integer_value()));
                break;
            case edit_mode_value::real:
                change("EditModeRealVal", value.real_value());
                break;
            default:
                change("EditModeStrVal", GS::UniString(value.text_value().c_str()));
                break;
            }
            // Sent after the name, type and value, so that the part is told of the mode once its
            // details have been sent.
            if (change("EditModeSet", 1.0) == NoError) {
                // Released before the struct is reset, since the reset would lose the only pointer
                // to the first list.
                host_dispose_parameter_list(&list.params);
                list = API_GetParams{};
                host_utility_request(api_utility::get_parameters, &list, nullptr, nullptr);
            }
        }
        // Closes the list whenever it was opened, even if reading it failed.
        host_utility_request(api_utility::close_parameters, nullptr, nullptr, nullptr);
    }
    // Releases whichever list was read last; if none was opened, params is still zero from the
    // initialisation.
    host_dispose_parameter_list(&list.params);

    API_DatabaseInfo window{};
    const GSErrCode front = host_database_request(api_database::get_front_window, &window, nullptr, nullptr);
    // By now the parameter changes have been sent, so an error here means only that nothing is
    // rebuilt.
    if (front != NoError) return front;
    // Without a plan nothing is redrawn, yet the call still returns NoError.
    Archi_plan* drawing = plan(plan_scan::scan);
    if (drawing != nullptr) {
        if (window.type_code == 2 || window.type_code == 10) {
            drawing->rebuild_database();
        } else {
            drawing->rebuild();
        }
    }
    return front;
}

} // namespace Archi_frame
