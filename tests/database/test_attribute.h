// Stands in for the attribute classes of the other kinds (pens, fills, ...): the header only.
#pragma once

#include "database/attributes/archi_attribute.h"

class test_attribute : public Archi_frame::Archi_attribute {
public:
    using Archi_attribute::Archi_attribute;
    static Archi_attribute* creator(const API_Attribute& record, Archi_frame::Archi_specification* database) {
        return new test_attribute(record, database);
    }
    bool store(Archi_frame::Archi_specification& database) override {
        API_Attribute record{};
        return store_in(record, database);
    }
    Archi_attribute* clone() const override { return new test_attribute(*this); }
    bool refresh() override { return false; }
};
