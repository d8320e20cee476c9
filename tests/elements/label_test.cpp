// Labels: which labels keep data in their memo, the writes of store and create (a symbol label twice,
// with the host's parameter values between), pens and fonts, points, attachment and style.
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "geometry/point.h"

#include "elements/lines/archi_label.h"
#include "elements/lines/archi_text.h"

#include "tests/elements/drafting_fixture.h"

using namespace Archi_frame;
using namespace element_fixture;

namespace {

constexpr UInt32 text_label = 81, flagged_label = 82, symbol_label = 83;

class label_test : public drafting_test {
protected:
    void SetUp() override {
        drafting_test::SetUp();
        add(label(text_label, api_label_text, 0, "Kitchen"));
        add(label(flagged_label, api_label_text, 1, ""));
        add(label(symbol_label, api_label_symbol, 0, ""));
    }
    static host::element_model label(UInt32 number, UInt32 kind, Int32 text_flag, const std::string& text) {
        host::element_model e = element(api_label_element, number);
        host::put_field(e, offsetof(API_LabelType, kind), kind);
        host::put_field(e, offsetof(API_LabelType, text_flag), text_flag);
        host::put_field(e, offsetof(API_LabelType, pen_1), Int16(1));
        host::put_field(e, offsetof(API_LabelType, pen_2), Int16(2));
        host::put_field(e, offsetof(API_LabelType, pen_3), Int16(3));
        host::put_field(e, offsetof(API_LabelType, font), Int16(1));
        if (!text.empty()) host::put_text(e, text);
        return e;
    }
    std::unique_ptr<Archi_label> fetch(UInt32 number) {
        return fetched<Archi_label>(number, api_label_element);
    }
    static API_Element record_of(UInt32 kind, Int32 text_flag) {
        API_Element record{};
        record.header.type_code = api_label_element;
        API_LabelType part{};
        part.header = record.header;
        part.kind = kind;
        part.text_flag = text_flag;
        std::memcpy(static_cast<void*>(&record), &part, sizeof part);
        return record;
    }
};

TEST_F(label_test, the_kind_and_the_text_flag_decide_whether_a_label_uses_its_memo) {
    struct use_case {
        const char* caption;
        UInt32 kind;
        Int32 text_flag;
        bool uses_memo;
    };
    const use_case cases[] = {
        {"a symbol label", api_label_symbol, 0, true},
        {"a symbol label whatever its text flag", api_label_symbol, 1, true},
        {"a text label of flag 0", api_label_text, 0, true},
        {"a text label of another flag", api_label_text, 2, false},
        {"another kind", 0x41424344, 0, false},
    };
    for (const use_case& c : cases) {
        SCOPED_TRACE(c.caption);
        Archi_label l(record_of(c.kind, c.text_flag), &plan(), nullptr);
        EXPECT_EQ(l.has_memo(), c.uses_memo);
        if (c.uses_memo) continue;
        API_ElementMemo memo{};
        EXPECT_FALSE(l.load_memo());
        EXPECT_FALSE(l.reload_memo());
        EXPECT_FALSE(l.write_memo(memo));
    }
}

TEST_F(label_test, a_text_label_reports_its_one_successful_write) {
    auto l = fetch(text_label);
    ASSERT_NE(l, nullptr);
    ASSERT_NE(l->get_text(), nullptr);
    EXPECT_EQ(*l->get_text(), "Kitchen");
    l->set_text("Dining");
    clear_calls();
    EXPECT_TRUE(l->store(nullptr, nullptr)) << "no parameter values are asked for a text label";
    EXPECT_EQ(calls_of("element_change_list"), 1u);
    EXPECT_EQ(calls_of("utility_request"), 0u);
    const std::vector<UInt8>& bytes = floor_plan().find(fixture::gs_guid(text_label))->memo.at(12);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end() - 1), "Dining");

    host::state().fail("utility_request", APIERR_GENERAL);
    EXPECT_TRUE(l->store(nullptr, nullptr)) << "also when the host would give no values";

    clear_calls();
    EXPECT_TRUE(l->create(nullptr));
    EXPECT_EQ(calls_of("element_create"), 1u);
    EXPECT_EQ(calls_of("element_change_list"), 0u);
}

TEST_F(label_test, a_flagged_text_label_is_written_without_memo) {
    auto l = fetch(flagged_label);
    l->set_record_text("ignored");
    ASSERT_TRUE(l->store(nullptr, nullptr));
    EXPECT_EQ(l->get_header(*std::make_unique<API_Elem_Head>()).has_memo, 0);
    EXPECT_FALSE(floor_plan().find(fixture::gs_guid(flagged_label))->has_memo());
}

TEST_F(label_test, a_symbol_label_is_written_again_with_the_hosts_values_and_fails_without_them) {
    auto l = fetch(symbol_label);
    clear_calls();
    EXPECT_TRUE(l->store(nullptr, nullptr));
    EXPECT_EQ(calls_of("element_change_list"), 2u) << "once as it was, once with the host's values";
    EXPECT_EQ(calls_of("utility_request"), 3u) << "open, get and close the placed label's values";

    // Neither the placed label's values nor its part's defaults (the fixture's library has no part):
    // the first write is done, the second is not.
    host::state().fail("utility_request", APIERR_GENERAL);
    clear_calls();
    EXPECT_FALSE(l->store(nullptr, nullptr));
    EXPECT_EQ(calls_of("element_change_list"), 1u);
    EXPECT_EQ(calls_of("library_part_get_params"), 1u);
}

TEST_F(label_test, pens_and_fonts_are_found_in_every_field_and_each_setter_writes_its_own) {
    auto l = fetch(text_label);
    for (Int16 p : {1, 2, 3}) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(l->uses_pen(pen(p)));
    }
    EXPECT_FALSE(l->uses_pen(pen(4)));
    EXPECT_TRUE(l->uses_font(font(1)));
    EXPECT_FALSE(l->uses_font(font(2)));
    l->replace_pen(pen(7));
    EXPECT_EQ(l->kind_part().pen_1, 7);
    EXPECT_EQ(l->kind_part().pen_2, 7);
    EXPECT_EQ(l->kind_part().pen_3, 7);

    struct setter_case {
        const char* caption;
        void (Archi_label::*set)(const Archi_pen&);
        Int16 API_LabelType::*field;
    };
    const setter_case setters[] = {
        {"slot 48", &Archi_label::set_pen_3, &API_LabelType::pen_3},
        {"slot 50", &Archi_label::set_pen_2, &API_LabelType::pen_2},
        {"slot 51", &Archi_label::set_pen_3_alt, &API_LabelType::pen_3},
    };
    for (const setter_case& c : setters) {
        SCOPED_TRACE(c.caption);
        auto fresh = fetch(text_label);
        (fresh.get()->*c.set)(pen(5));
        EXPECT_EQ(fresh->kind_part().*c.field, 5);
        EXPECT_TRUE(fresh->is_modified());
    }
    l->set_font(font(3));
    EXPECT_EQ(l->kind_part().font, 3);
}

TEST_F(label_test, points_attachment_and_style) {
    Archi_label l;
    l.set_points(Archi_point(1, 1, 0), Archi_point(2, 0, 0), Archi_point(2, 2, 0));
    EXPECT_DOUBLE_EQ(l.kind_part().point_1.x, 1);
    EXPECT_DOUBLE_EQ(l.kind_part().point_2.x, 3);
    EXPECT_DOUBLE_EQ(l.kind_part().point_2.y, 1);
    EXPECT_DOUBLE_EQ(l.kind_part().point_3.x, 3);
    EXPECT_DOUBLE_EQ(l.kind_part().point_3.y, 3);
    // The polar form's angles run clockwise from +x.
    EXPECT_DOUBLE_EQ(l.last_segment_angle(), Archi_polar(Archi_point(0, 2, 0)).get_component(1));
    EXPECT_DOUBLE_EQ(l.last_segment_angle(), 3 * std::numbers::pi / 2) << "the vector (0, 2)";

    Archi_text never_stored;
    l.set_parent(5, fixture::fixture_guid(1));
    l.attach_to(never_stored);
    EXPECT_EQ(l.kind_part().parent_type, 5u) << "an element not stored leaves it";
    auto stored_text = fetch(text_label);
    l.attach_to(*stored_text);
    EXPECT_EQ(l.kind_part().parent_type, UInt32(api_label_element));
    EXPECT_EQ(l.kind_part().parent_guid, fixture::fixture_guid(text_label));

    API_Element styled = record_of(api_label_text, 0);
    API_LabelType style{};
    std::memcpy(&style, &styled, sizeof style);
    style.pen_2 = 6;
    style.font_2 = 2;
    style.style_400 = 2.5;
    style.pen_1 = 4; // not a style field
    std::memcpy(static_cast<void*>(&styled), &style, sizeof style);
    API_Element other = styled;
    other.header.type_code = api_text_element;
    l.copy_style(other);
    EXPECT_EQ(l.kind_part().pen_2, 0) << "another type's record changes nothing";
    l.copy_style(styled);
    EXPECT_EQ(l.kind_part().pen_2, 6);
    EXPECT_EQ(l.kind_part().font_2, 2);
    EXPECT_DOUBLE_EQ(l.kind_part().style_400, 2.5);
    EXPECT_NE(l.kind_part().pen_1, 4);
    EXPECT_EQ(l.font_name(), "Serif");
    l.set_font_name("Mono");
    EXPECT_EQ(l.kind_part().font_2, 3);
    l.set_font_name("Nothing");
    EXPECT_EQ(l.kind_part().font_2, 3);
}

TEST_F(label_test, symbol_settings_touch_symbol_labels_only_and_copies_start_unread) {
    auto text = fetch(text_label);
    text->set_symbol_value(2.0);
    text->set_symbol_flag(1);
    EXPECT_DOUBLE_EQ(text->kind_part().symbol_value, 0.0);
    EXPECT_EQ(text->kind_part().symbol_flag, 0);
    auto symbol = fetch(symbol_label);
    symbol->set_symbol_value(2.0);
    symbol->set_symbol_flag(1);
    EXPECT_DOUBLE_EQ(symbol->kind_part().symbol_value, 2.0);
    EXPECT_EQ(symbol->kind_part().symbol_flag, 1);

    ASSERT_NE(text->get_text(), nullptr);
    Archi_label copy(*text);
    EXPECT_FALSE(copy.is_loaded());
    EXPECT_TRUE(copy.has_text()) << "the copy keeps the text";
}

TEST_F(label_test, a_new_default_label_takes_the_hosts_label_defaults) {
    host::element_model defaults = label(0, api_label_text, 3, "");
    defaults.guid = GS::Guid();
    host::put_field(defaults, offsetof(API_LabelType, library_index), Int32(4));
    project().element_defaults[api_label_element] = defaults;

    std::unique_ptr<Archi_label> symbol(Archi_label::new_default(api_label_symbol, 9));
    ASSERT_NE(symbol, nullptr);
    EXPECT_TRUE(symbol->is_symbol());
    EXPECT_EQ(symbol->kind_part().library_index, 9);
    EXPECT_EQ(symbol->kind_part().text_flag, 0);
    EXPECT_EQ(symbol->get_header(*std::make_unique<API_Elem_Head>()).has_memo, 1);
    EXPECT_FALSE(symbol->is_loaded());
    EXPECT_EQ(symbol->get_index(), 0);

    std::unique_ptr<Archi_label> text(Archi_label::new_default(api_label_text, 9));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->kind_part().library_index, 4) << "the defaults' record unchanged";
    EXPECT_EQ(text->kind_part().text_flag, 3);

    EXPECT_EQ(Archi_label::from_element(text.get()), text.get());
    Archi_text not_a_label;
    EXPECT_EQ(Archi_label::from_element(&not_a_label), nullptr);
}

TEST_F(label_test, change_all_writes_every_field_then_stores_once_more) {
    auto l = fetch(text_label);
    l->set_text("Pantry");
    l->replace_pen(pen(5));
    clear_calls();
    ASSERT_TRUE(l->change_all(nullptr));
    EXPECT_EQ(calls_of("element_change_list"), 1u) << "the store after the change";
    const host::element_model& e = *floor_plan().find(fixture::gs_guid(text_label));
    EXPECT_EQ(host::get_field<Int16>(e, offsetof(API_LabelType, pen_3)), 5);
    EXPECT_EQ(std::string(e.memo.at(12).begin(), e.memo.at(12).end() - 1), "Pantry");

    host::state().fail("element_get_memo", APIERR_GENERAL);
    auto unread = fetch(text_label);
    EXPECT_FALSE(unread->change_all(nullptr)) << "no memo can be had";
}

TEST_F(label_test, the_default_parameters_are_read_only_from_a_symbol_labels_defaults_with_memo) {
    host::element_model defaults = label(0, api_label_text, 0, "");
    defaults.guid = GS::Guid();
    project().element_defaults[api_label_element] = defaults;
    Archi_label l;
    EXPECT_FALSE(l.load_default_parameters()) << "a text label's defaults";
    EXPECT_FALSE(l.has_parameters());
}

TEST_F(label_test, a_new_symbol_label_without_parameters_takes_its_parts_defaults_on_first_load) {
    project().library_parts.clear();
    host::library_part_model marker;
    marker.name = u"Room Tag";
    host::parameter_model size;
    size.name = "tagSize";
    size.numbers = {1.5};
    marker.parameters = {size};
    project().library_parts.push_back(marker);
    host::element_model defaults = label(0, api_label_text, 0, "");
    defaults.guid = GS::Guid();
    project().element_defaults[api_label_element] = defaults;

    std::unique_ptr<Archi_label> l(Archi_label::new_default(api_label_symbol, 1));
    ASSERT_NE(l, nullptr);
    EXPECT_FALSE(l->has_parameters()) << "the defaults were of another part";
    ASSERT_TRUE(l->load_memo());
    ASSERT_EQ(l->count(), 1);
    EXPECT_DOUBLE_EQ(l->get_real("tagsize", 0, 0), 1.5);
    ASSERT_TRUE(l->create(&plan())) << "written, then written again with the values the host computed";
    EXPECT_NE(l->get_index(), 0);
}

} // namespace
