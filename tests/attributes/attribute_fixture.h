// A stand-in host with a small attribute table, bound to the module's host wrappers, and the attribute
// wrappers installed by their row of the shell's table in a fresh creator registry:
//   pens 1 "Pen 1", 2 "Pen 2"; line type 1 "Solid"; fill type 1 "Brick"; composites 1 "Sandwich"
//   (fills 2, core 10, 3, core 5), 2 "Skins" (fills 4 and 6, none core), 3 "Bare" (no fills);
//   material 1 "Plaster" (no texture); city 1 "Harbour"; zone category 1 "Office"; font 1 "Plain".
// Each attribute's own part holds the bytes 1, 2, 3, ... from the record's byte 296 on, so a test
// sees how much of the record a wrapper took.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/attributes/archi_attribute.h"
#include "database/attributes/attribute_creators.h"
#include "database/elements/archi_environment.h"
#include "database/library/archi_specification.h"

#include "attributes/attribute_wrappers.h"

#include "host/host_state.h"

#include "tests/support/bound_host.h"
#include "tests/support/module_wiring.h"

class attribute_test : public bound_host_test {
protected:
    void SetUp() override {
        bound_host_test::SetUp();
        auto& attributes = project().attributes;
        attributes[1] = {attribute(1, "Pen 1"), attribute(2, "Pen 2")};
        attributes[3] = {attribute(1, "Solid")};
        attributes[4] = {attribute(1, "Brick")};
        attributes[5] = {attribute(1, "Sandwich"), attribute(2, "Skins"), attribute(3, "Bare")};
        attributes[6] = {attribute(1, "Plaster")};
        // The texture pointer's bytes (+952) of a material would be taken for a location.
        std::fill_n(attributes[6][0].type_part.begin() + (952 - 296), 8, UInt8(0));
        attributes[7] = {attribute(1, "Harbour")};
        attributes[9] = {attribute(1, "Office")};
        attributes[10] = {attribute(1, "Plain")};
        project().composite_fills[1] = {{0, 2.0}, {2, 10.0}, {0, 3.0}, {2, 5.0}};
        project().composite_fills[2] = {{0, 4.0}, {1, 6.0}};
        wiring.emplace({"attribute creators"});
        spec = std::make_unique<Archi_frame::Archi_specification>(environment);
    }
    void TearDown() override {
        spec.reset();
        wiring.reset();
        bound_host_test::TearDown();
    }
    std::optional<test_support::module_wiring> wiring;

    static host::attribute_model attribute(Int16 index, const std::string& name) {
        host::attribute_model a{index, 0, name, {}, {}};
        a.type_part.resize(672);
        for (std::size_t i = 0; i < a.type_part.size(); ++i)
            a.type_part[i] = UInt8(i + 1);
        return a;
    }

    // The wrapper the attribute database makes for the attribute, as Kind; null when it is none.
    template <typename Kind> std::unique_ptr<Kind> made(Int16 index) {
        std::unique_ptr<Archi_frame::Archi_attribute> a(spec->attribute_at(index, Kind::type));
        if (dynamic_cast<Kind*>(a.get()) == nullptr) return nullptr;
        return std::unique_ptr<Kind>(static_cast<Kind*>(a.release()));
    }

    Archi_frame::Archi_environment environment{0, 0};
    std::unique_ptr<Archi_frame::Archi_specification> spec;
};
