// The element fixture with what the drafting kinds' tests add: fonts 1-3, the attributes by index,
// elements of a kind put into the floor plan, and a stored element's kind part as the host keeps it.
#pragma once

#include <algorithm>
#include <cstring>

#include "platform/acapi/attribute_types.h"

#include "attributes/archi_attribute_kinds.h"

#include "elements/archi_kind_element.h"

#include "tests/elements/element_fixture.h"

class drafting_test : public element_test {
protected:
    void SetUp() override {
        element_test::SetUp();
        project().attributes[10] = {element_fixture::attribute(1, "Sans"),
                                    element_fixture::attribute(2, "Serif"),
                                    element_fixture::attribute(3, "Mono")};
    }

    static const Archi_frame::Archi_pen& pen(Int16 index) {
        return static_cast<const Archi_frame::Archi_pen&>(
            *Archi_frame::cached_attribute(index, api_pen_attribute));
    }
    static const Archi_frame::Archi_font& font(Int16 index) {
        return static_cast<const Archi_frame::Archi_font&>(
            *Archi_frame::cached_attribute(index, api_font_attribute));
    }
    static const Archi_frame::Archi_line_type& line_type(Int16 index) {
        return static_cast<const Archi_frame::Archi_line_type&>(
            *Archi_frame::cached_attribute(index, api_line_type_attribute));
    }

    // Puts the element into the floor plan and answers the host's copy.
    static host::element_model& add(const host::element_model& element) {
        floor_plan().add(element);
        return *floor_plan().find(element.guid);
    }
    // The stored element's first bytes, as a kind part.
    template <typename Record> static Record stored_part(const API_Guid& guid) {
        API_Element record{};
        const host::element_model& e = *floor_plan().find(to_gs_guid(guid));
        std::memcpy(record.kind_record, e.kind_record.data(),
                    std::min(e.kind_record.size(), sizeof record.kind_record));
        Record part;
        std::memcpy(&part, &record, sizeof part);
        return part;
    }
};
