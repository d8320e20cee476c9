// Library-part parameters as the stand-in host's project holds them, for the tests' fixture parts.
// Header only: it reaches only the stand-in host's parameter model.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/acapi/records/parameter_records.h"
#include "platform/gsroot/gs_types.h"

#include "host/project/parameter_model.h"

namespace test_support {

// A scalar of any kind but text (a boolean's value is 0 or 1).
inline host::parameter_model number(Int32 type_code, const std::string& name, double value) {
    host::parameter_model p;
    p.type_code = type_code;
    p.name = name;
    p.numbers = {value};
    return p;
}
inline host::parameter_model number(API_ParameterType type, const std::string& name, double value) {
    return number(Int32(type), name, value);
}
inline host::parameter_model integer(const std::string& name, double value) {
    return number(API_ParameterType::integer, name, value);
}
inline host::parameter_model length(const std::string& name, double value) {
    return number(API_ParameterType::length, name, value);
}
inline host::parameter_model boolean(const std::string& name, bool value) {
    return number(API_ParameterType::boolean, name, value ? 1.0 : 0.0);
}
inline host::parameter_model text(const std::string& name, const std::u16string& value) {
    host::parameter_model p;
    p.type_code = Int32(API_ParameterType::text);
    p.name = name;
    p.texts = {value};
    return p;
}

// Arrays: their cells in row order.
inline host::parameter_model real_array(const std::string& name, Int32 rows, Int32 columns,
                                        std::vector<double> values) {
    // The dimensions as given, negative ones too.
    host::parameter_model p;
    p.type_code = Int32(API_ParameterType::real_number);
    p.name = name;
    p.array = true;
    p.rows = rows;
    p.columns = columns;
    p.numbers = std::move(values);
    return p;
}
inline host::parameter_model text_array(const std::string& name, Int32 rows, Int32 columns,
                                        std::vector<std::u16string> values) {
    host::parameter_model p = host::make_array(Int32(API_ParameterType::text), name, rows, columns);
    p.texts = std::move(values);
    return p;
}

} // namespace test_support
