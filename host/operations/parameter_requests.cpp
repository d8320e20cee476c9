// The parameter-list requests of the utility family: 'OPAR' opens the parameters of a library part
// (its defaults) or of a placed element, 'GPAR' hands out the open list, 'CHGP' changes one cell of it by
// name and 'CPAR' closes it. Changes live in the open list until it is closed; neither the part's
// defaults nor the element change through them. One list is open at a time.
#include <algorithm>
#include <cctype>

#include "platform/acapi/host_table.h"
#include "platform/acapi/records/library_records.h"
#include "platform/acapi/records/parameter_records.h"

#include "host/host_state.h"
#include "host/operations/elements.h"
#include "host/operations/library.h"

namespace host {
namespace {

bool same_name(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A placed element's parameters into `out`: its own, or those its raw memo part holds (arrays without
// values: the pointers in such bytes are nobody's).
void read_element_parameters(const element_model& element, std::vector<parameter_model>& out) {
    if (element.parameters) {
        // Copied over the room the list holds, its texts and values reusing theirs.
        out.assign(element.parameters->begin(), element.parameters->end());
        return;
    }
    out.clear();
    auto part = element.memo.find(api_memo_params_slot);
    if (part == element.memo.end() || part->second.empty() ||
        part->second.size() % std::size_t(api_parameter_record_size) != 0)
        return;
    GSHandle copy = BMAllocateHandle(GSSize(part->second.size()), 0, 0);
    if (copy == nullptr) return;
    std::copy(part->second.begin(), part->second.end(), *copy);
    read_parameter_list_into(copy, out, 0, false);
    BMKillHandle(&copy);
}

} // namespace

GSErrCode open_parameters(void* owner, void*, void*) {
    if (owner == nullptr || state().open_parameters) return APIERR_GENERAL;
    const auto& request = *static_cast<const API_ParamOwner*>(owner);
    host_state::open_parameter_list list{request.library_index, request.type_code, request.index, {}};
    if (request.library_index != 0) {
        const library_part_model* part = library_part_at(request.library_index);
        if (part == nullptr) return APIERR_BADLIBPART;
        list.parameters = part->parameters;
    } else {
        database_model* database = current_database_model();
        const element_model* element = database ? database->find(request.type_code, request.index) : nullptr;
        if (element == nullptr) return APIERR_BADID;
        // Lists are opened and closed for every element refreshed: each takes the room of an old one.
        list.parameters = std::move(state().spare_parameters);
        read_element_parameters(*element, list.parameters);
    }
    state().open_parameters = std::move(list);
    return NoError;
}

GSErrCode get_parameters(void* out, void*, void*) {
    if (out == nullptr || !state().open_parameters) return APIERR_GENERAL;
    auto& record = *static_cast<API_GetParams*>(out);
    GSHandle list = make_parameter_list(state().open_parameters->parameters);
    if (list == nullptr) return ErrMemoryFull;
    record.parameter_count = Int32(state().open_parameters->parameters.size());
    record.params = list;
    return NoError;
}

GSErrCode change_parameter(void* change, void*, void*) {
    if (change == nullptr || !state().open_parameters) return APIERR_GENERAL;
    const auto& request = *static_cast<const API_ChangeParam*>(change);
    const std::string name(request.name,
                           std::find(request.name, request.name + api_change_param_name_bytes, '\0'));
    auto& parameters = state().open_parameters->parameters;
    auto found = std::find_if(parameters.begin(), parameters.end(),
                              [&](const parameter_model& p) { return same_name(p.name, name); });
    if (found == parameters.end() || !found->has_value()) return APIERR_BADPARAMETER;
    const Int64 cell = found->cell(request.row, request.column);
    if (cell < 0 || (request.is_text != 0) != found->is_text()) return APIERR_BADPARAMETER;
    if (found->is_text()) {
        const GS::UniChar* text = request.text;
        const std::size_t length =
            std::find(text, text + api_change_param_text_units - 1, GS::UniChar(0)) - text;
        if (std::size_t(cell) >= found->texts.size()) return APIERR_BADPARAMETER;
        found->texts[std::size_t(cell)].assign(text, length);
    } else {
        if (std::size_t(cell) >= found->numbers.size()) return APIERR_BADPARAMETER;
        found->numbers[std::size_t(cell)] = request.number;
    }
    return NoError;
}

GSErrCode close_parameters(void*, void*, void*) {
    if (!state().open_parameters) return APIERR_GENERAL;
    if (state().closed_parameters)
        state().spare_parameters = std::move(state().closed_parameters->parameters);
    state().closed_parameters = std::move(state().open_parameters);
    state().open_parameters.reset();
    return NoError;
}

} // namespace host
