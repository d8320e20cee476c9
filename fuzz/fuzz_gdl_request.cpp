// Arbitrary bytes as a placed part's data request: the values of its output request go through the
// extension's packing into request parameters, the data service answers the request with them from a
// small register, and the answer is packed for the interpreter again. Nothing may crash; a refused
// request changes nothing, and a packed answer holds its size and every cell.
//
// Byte 0 picks the request name (or takes the name from the input), byte 1 the number of values; each
// value is then a kind byte and 8 value bytes; what remains are the texts, two bytes a UTF-16 unit,
// each ended by a zero unit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host_calls/host_calls.h"

#include "addon/archi_application.h"

#include "database/elements/archi_environment.h"

#include "register/records/folioset.h"

#include "gdl_service/gdl_data_service.h"

#include "gdl_extension/gdx_packing.h"
#include "gdl_extension/gdx_requests.h"

#include "host/host_state.h"
#include "host/operations/function_table.h"
#include "host/project/layout_book.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

constexpr UInt32 march_5_2010 = 1267747200;
Int32 plan_number = 0;

// Two issues, a released and an unreleased revision on the plan, a recipient, and a layout whose link
// names a revision no issue holds.
void seed_register(const GS::Guid& plan, const GS::Guid& broken) {
    folioset& reg = *folioset::instance();
    reg.recipient_list().push_back(recipient_record("Client"));
    reg.recipient_list().back().set_index(0);
    reg.layout_list(false).push_back(layout_record(&reg, plan.ToString()));
    reg.layout_list(false).back().set_index(0);
    reg.issue_list().push_back(issue_record("A", "Tender", "JS", march_5_2010, true));
    issue_record& tender = reg.issue_list().back();
    tender.set_index(0);
    revision_record& door = tender.add_revision_for_guid("6f1c2b9a-1d2e-4f00-8a0b-000000000001");
    door.set_description("Door schedule");
    reg.layouts(0).link_revision(door);
    release_record& sent = tender.add_release();
    sent.set_date(march_5_2010);
    sent.add_layouts({0});
    sent.set_copies_by_index(0, 1);
    reg.issue_list().push_back(issue_record("B", "Construction", "JS", march_5_2010, false));
    issue_record& construction = reg.issue_list().back();
    construction.set_index(1);
    reg.layouts(0).link_revision(construction.add_revision_for_guid("6f1c2b9a-1d2e-4f00-8a0b-000000000002"));
    reg.layout_list(false).push_back(layout_record(&reg, broken.ToString()));
    reg.layout_list(false).back().set_index(1);
    reg.layouts(1).add_link(layout_revision(1, 0, 9));
}

// As the module's exported entry answers: a request that throws leaves none of its rows behind.
Int16 answer(const char* name, const gdx_parameters& parameters, gdx_table& table) {
    try {
        gdl_data_service service;
        return service.process_request(name, parameters, table);
    } catch (...) {
        table.clear();
        return gdl_data_service::unknown_request;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    host::state().reset();
    auto table = host::function_table();
    check(host_binding::bind(table.data(), Int32(table.size())));
    Archi_frame::Archi_application::environment_maker_seam().install(
        &Archi_frame::database_environment_maker());
    auto& project = host::state().project;
    const Int32 master = host::add_master_layout(project, "Master A1", 841, 594);
    const GS::Guid plans = project.book.add_subset("Plans");
    const GS::Guid plan = host::add_layout(project, "Ground Floor Plan", "A-101", 594, 841, plans, master);
    const GS::Guid broken = host::add_layout(project, "Old", "A-102", 594, 841, plans, master);
    plan_number = project.book.find(plan)->database_id;
    seed_register(plan, broken);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::size_t at = 2;
    std::string name;
    if (data[0] < gdx_request_count) {
        name = gdx_requests[data[0]].name;
    } else {
        // A name of the input's own, up to a zero byte.
        while (at < size && data[at] != 0 && name.size() < 64)
            name += char(data[at++]);
        ++at;
    }
    GDL_ValueArray values;
    for (std::size_t n = 0; n < std::size_t(data[1] % 16) && at + 9 <= size; ++n, at += 9) {
        GDL_Value value{};
        value.kind = (data[at] & 1) ? GDL_StringKind : GDL_NumberKind;
        value.numeric_kind = value.kind == GDL_StringKind ? 0
                             : (data[at] & 2)             ? GDL_RealNumber
                                                          : GDL_IntegerNumber;
        std::memcpy(value.value, data + at + 1, sizeof value.value);
        // Now and then the plan's own number, so that revision requests find their layout.
        if ((data[at] & 6) == 4) std::memcpy(value.value, &plan_number, sizeof plan_number);
        values.Push(value);
    }
    GDL_TextArray texts;
    std::u16string text;
    for (; at + 1 < size; at += 2) {
        const char16_t unit = char16_t(data[at] | (data[at + 1] << 8));
        if (unit != 0) {
            text += unit;
            continue;
        }
        texts.Push(GS::UniString(text));
        text.clear();
    }
    if (!text.empty()) texts.Push(GS::UniString(text));

    gdx_parameters parameters;
    // The extension hands a request the parameters as the last output request left them.
    if (gdl_extension::take_output_request(name.c_str(), values, texts, parameters) != 0)
        check(parameters.rows.empty());
    gdx_table table;
    if (answer(name.c_str(), parameters, table) != 0) check(table.empty());

    GDL_ValueArray packed;
    GDL_TextArray packed_texts;
    const Int32 count = gdl_extension::pack_answer(table, packed, packed_texts);
    const auto grid = gdl_extension::packed_size(table);
    const Int32 cells = grid.rows * grid.columns;
    check(count == Int32(packed.GetSize()));
    check(count == (cells == 1 ? 1 : cells + 2));
    return 0;
}
