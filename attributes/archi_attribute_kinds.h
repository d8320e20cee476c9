// The attribute kinds whose wrappers hold their record and nothing more: pens, line types, fill types
// (the whole record), cities, zone categories and fonts.
#pragma once

#include "platform/acapi/records/attribute_record.h"

#include "attributes/archi_attribute_kind.h"

namespace Archi_frame {

class Archi_pen final : public Archi_attribute_kind<Archi_pen, API_PenRecord, api_pen_attribute> {
public:
    using Archi_attribute_kind::Archi_attribute_kind;
};

class Archi_line_type final
    : public Archi_attribute_kind<Archi_line_type, API_LineTypeRecord, api_line_type_attribute> {
public:
    using Archi_attribute_kind::Archi_attribute_kind;
};

class Archi_fill_type final
    : public Archi_attribute_kind<Archi_fill_type, API_Attribute, api_fill_type_attribute> {
public:
    using Archi_attribute_kind::Archi_attribute_kind;
};

class Archi_city final : public Archi_attribute_kind<Archi_city, API_CityRecord, api_city_attribute> {
public:
    using Archi_attribute_kind::Archi_attribute_kind;
};

class Archi_zone_cat final
    : public Archi_attribute_kind<Archi_zone_cat, API_ZoneCatRecord, api_zone_cat_attribute> {
public:
    using Archi_attribute_kind::Archi_attribute_kind;
};

class Archi_font final : public Archi_attribute_kind<Archi_font, API_FontRecord, api_font_attribute> {
public:
    using Archi_attribute_kind::Archi_attribute_kind;
};

} // namespace Archi_frame
