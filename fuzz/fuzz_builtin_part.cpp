// Arbitrary bytes as a built-in library part in an add-on's resources: the first line is the FILE
// resource's name, the rest its text. A part is read whole or refused with the resource and the line;
// a part that is read keeps its ids and names within the host's fields, joins the library as the
// add-on's registration adds it, and its parameters go through the host's parameter records and
// parameter section and come back as they were (texts end at a NUL there).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/acapi/records/library_records.h"
#include "platform/gsroot/rs.h"

#include "host/host_state.h"
#include "host/operations/library.h"
#include "host/project/library_model.h"
#include "host/project/parameter_model.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

template <typename Text> Text before_nul(const Text& text) {
    return text.substr(0, text.find(typename Text::value_type(0)));
}

// The parameter as the host's records can carry it: its name and texts end at a NUL.
host::parameter_model as_recorded(host::parameter_model parameter) {
    parameter.name = before_nul(parameter.name);
    for (std::u16string& text : parameter.texts)
        text = before_nul(text);
    return parameter;
}

void check_parameters(const host::library_part_model& part) {
    std::vector<host::parameter_model> expected;
    for (const host::parameter_model& parameter : part.parameters)
        expected.push_back(as_recorded(parameter));

    GSHandle list = host::make_parameter_list(part.parameters);
    if (list == nullptr) return;
    check(host::holds_parameter_records(list));
    check(host::read_parameter_list(list) == expected);

    GSHandle section =
        host::build_parameter_section(list, part.size_a, part.size_b, Int32(part.parameters.size()));
    host::dispose_parameter_list(list);
    if (section == nullptr) return;
    double a = 0, b = 0;
    std::vector<host::parameter_model> read;
    check(host::read_parameter_section(section, a, b, read));
    BMKillHandle(&section);
    check(a == part.size_a && b == part.size_b);
    check(read == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t name_end = std::min(input.find('\n'), input.size());
    RS_blob blob;
    blob.type = "FILE";
    blob.id = 32451;
    blob.name = std::string(input.substr(0, name_end));
    blob.text = std::string(input.substr(std::min(name_end + 1, input.size())));

    host::library_part_model part;
    std::string error;
    if (!host::read_builtin_part(blob, part, error)) {
        check(error.rfind("FILE 32451", 0) == 0);
        return 0;
    }
    check(error.empty());
    check(part.built_in);
    check(!part.name.empty() && part.name.size() < std::size_t(api_library_part_name_units));
    check(part.file_name.size() < std::size_t(api_library_part_name_units));
    check(!part.own_id.empty() && part.own_id.size() < std::size_t(api_library_part_id_bytes));
    check(part.parent_id.size() < std::size_t(api_library_part_id_bytes));
    check(part.type_code <= UInt32(api_last_library_part_type));
    for (const host::parameter_model& parameter : part.parameters) {
        check(!parameter.name.empty());
        if (!parameter.has_value()) continue;
        check(Int64(parameter.is_text() ? parameter.texts.size() : parameter.numbers.size()) ==
              parameter.cell_count());
    }
    check_parameters(part);

    // In the library beside a project part of the same id, the project's part is found and the
    // built-in one stays behind it.
    host::host_state& state = host::state();
    state.reset();
    state.builtin_parts.push_back(part);
    check(host::library_index_of(part.own_id) == 1);
    check(host::library_part_at(1)->built_in);
    check(host::descends_from(part.own_id, part.own_id));
    check(!host::library_listing("").empty());
    host::library_part_model own = part;
    own.built_in = false;
    state.project.library_parts.push_back(own);
    check(host::loaded_library().size() == 1 && !host::library_part_at(1)->built_in);
    state.reset();
    return 0;
}
