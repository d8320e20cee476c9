// Library-part parameters as the stand-in host keeps them: plain values, one per parameter of a
// library part's defaults or of a placed element. The operations turn them into the host's handles of
// 1080-byte parameter records, with a value handle for every array, and read such handles back.
#pragma once

#include <string>
#include <vector>

#include "platform/acapi/records/parameter_records.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/gsroot/gs_types.h"

namespace host {

struct parameter_model {
    Int32 type_code = Int32(API_ParameterType::real_number);
    std::string name; // host code page
    bool array = false;
    // An array's dimensions; a scalar has one cell.
    Int32 rows = 0;
    Int32 columns = 0;
    // One value per cell in row order: numbers for every kind but text (booleans 0 or 1), texts for
    // text. Separators and titles hold none.
    std::vector<double> numbers;
    std::vector<std::u16string> texts;

    bool is_text() const { return type_code == Int32(API_ParameterType::text); }
    bool has_value() const;
    Int64 cell_count() const { return array ? Int64(rows) * Int64(columns) : 1; }
    // The cell's place in the value lists; -1 outside the shape.
    Int64 cell(Int32 row, Int32 column) const;

    friend bool operator==(const parameter_model&, const parameter_model&) = default;
};

// The type's word ("integer", "length" ... "title", as the host's type table names them); empty for a
// code outside the table.
std::string parameter_type_name(Int32 type_code);
// 0 for a word outside the table.
Int32 parameter_type_code(const std::string& name);

// A scalar of the kind with its zero value, or an array of the shape with zero values.
parameter_model make_parameter(Int32 type_code, const std::string& name);
parameter_model make_array(Int32 type_code, const std::string& name, Int32 rows, Int32 columns);

// The record of one parameter; an array's record takes a new value handle, which the record's receiver
// owns. False (and no handle) when no memory can be had.
bool to_record(const parameter_model& parameter, host_parameter_record& record);
// A parameter from a record, bounded by what it holds: a text ends at its field's end, an array keeps
// the whole rows its value handle holds. With `read_handles` false an array's handle is not looked at
// (an empty array): the record's pointer is not the host's to follow.
parameter_model from_record(const host_parameter_record& record, bool read_handles = true);

// A new handle of the records; null when no memory can be had (nothing then left allocated).
GSHandle make_parameter_list(const std::vector<parameter_model>& parameters);
// The first `count` records (0, or more than the handle holds: all) of a parameter-list handle.
std::vector<parameter_model> read_parameter_list(GSConstHandle list, Int64 count = 0,
                                                 bool read_handles = true);
// The same into a list that may hold earlier parameters, reusing their room.
void read_parameter_list_into(GSConstHandle list, std::vector<parameter_model>& parameters, Int64 count = 0,
                              bool read_handles = true);
// Whether the handle's size is that of whole records (an empty handle holds none).
bool holds_parameter_records(GSConstHandle list);
// Frees the value handle of every array record of the list, then the list.
void dispose_parameter_list(GSHandle& list);
// Nulls the value handles of the array records in a copy of records whose pointers mean nothing here.
void forget_value_handles(GSHandle list);

} // namespace host
