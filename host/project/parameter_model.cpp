/*
 * Converts parameters between plain values and the host's fixed-size records, singly or as a list
 * in one memory handle. Single numbers and texts lie inside the record, while an array's values
 * lie in a handle of their own that the record points to. Writing therefore allocates, and a list
 * has to be released through dispose_parameter_list, or have its value handles forgotten first
 * when something else owns them. Reading trusts neither the stated dimensions nor the terminators:
 * shapes are cut to the cells really held and text scans are bounded.
 */
#include "host/project/parameter_model.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

namespace host {
namespace {

constexpr Int64 record_bytes = api_parameter_record_size;
constexpr Int64 double_bytes = Int64(sizeof(double));

struct type_row {
    Int32 code;
    const char* name;
};

// One macro list yields both code and name, so the two lookups below cannot disagree; a name is
// the macro's own spelling of the type.
constexpr type_row type_rows[] = {
#define PARAMETER_TYPE_ROW(code, name) {code, #name},
    API_PARAMETER_TYPES(PARAMETER_TYPE_ROW)
#undef PARAMETER_TYPE_ROW
};

// These two types carry no value, so has_value is false for them and no cells or value handles are
// made.
bool is_line(Int32 type_code) {
    return type_code == Int32(API_ParameterType::separator) || type_code == Int32(API_ParameterType::title);
}

// The result is 64 bits wide, so that the product of two dimensions cannot overflow.
Int64 non_negative(Int32 value) {
    return value < 0 ? 0 : value;
}

// Units up to the first NUL among the first `limit`.
std::size_t bounded_length(const GS::UniChar* text, std::size_t limit) {
    std::size_t length = 0;
    while (length < limit && text[length] != 0)
        ++length;
    return length;
}

// The whole rows of `columns` cells that `held` cells give, neither dimension beyond `held`.
void clamp_shape(parameter_model& parameter, Int64 held) {
    Int64 rows = non_negative(parameter.rows);
    Int64 columns = non_negative(parameter.columns);
    if (rows * columns > held) {
        rows = std::min(rows, held);
        columns = std::min(columns, held);
        // Whole rows are kept and the column count wins: 3 rows of 4 columns with 10 cells held
        // become 2 rows of 4, and the last 2 cells go unused.
        if (rows * columns > held) rows = columns == 0 ? 0 : held / columns;
    }
    parameter.rows = Int32(rows);
    parameter.columns = Int32(columns);
}

// Cells beyond the listed numbers stay zero from the cleared allocation, and surplus numbers are
// left out. Null means that the size does not fit a GSSize or that the allocation failed.
GSHandle number_handle(const parameter_model& parameter) {
    const Int64 cells = parameter.cell_count();
    if (cells > std::numeric_limits<GSSize>::max() / double_bytes) return nullptr;
    GSHandle handle = BMAllocateHandle(GSSize(cells * double_bytes), ALLOCATE_CLEAR, 0);
    if (handle == nullptr) return nullptr;
    const Int64 filled = std::min<Int64>(cells, Int64(parameter.numbers.size()));
    if (filled > 0) std::memcpy(*handle, parameter.numbers.data(), std::size_t(filled * double_bytes));
    return handle;
}

// The texts are packed one after another, each with its terminator. Counting starts at one unit
// per cell for those terminators: a 2 by 2 array listing "ab" and "c" takes 4 + 3 = 7 units, and
// the two unlisted cells are the zero units left at the end.
GSHandle text_handle(const parameter_model& parameter) {
    const Int64 cells = parameter.cell_count();
    const Int64 listed = std::min<Int64>(cells, Int64(parameter.texts.size()));
    Int64 units = cells;
    for (Int64 i = 0; i < listed; ++i)
        units += Int64(parameter.texts[std::size_t(i)].size());
    if (units > std::numeric_limits<GSSize>::max() / 2) return nullptr;
    GSHandle handle = BMAllocateHandle(GSSize(units * 2), ALLOCATE_CLEAR, 0);
    if (handle == nullptr) return nullptr;
    char* at = *handle;
    for (Int64 i = 0; i < listed; ++i) {
        const std::u16string& text = parameter.texts[std::size_t(i)];
        // A NUL inside a text would end it early for every reader.
        const std::size_t length = bounded_length(text.c_str(), text.size());
        // The size was counted from the full texts, so one cut at an inner NUL only leaves spare
        // zeros at the end of the handle.
        std::memcpy(at, text.data(), length * 2);
        at += (length + 1) * 2;
    }
    return handle;
}

} // namespace

bool parameter_model::has_value() const {
    return !is_line(type_code);
}

// Cells are numbered row by row: row 1, column 2 of a 4-column array is cell 6. A position outside
// the shape gives -1, and a parameter that is no array has just the cell at 0, 0.
Int64 parameter_model::cell(Int32 row, Int32 column) const {
    if (!array) return row == 0 && column == 0 ? 0 : -1;
    if (row < 0 || column < 0 || row >= rows || column >= columns) return -1;
    return Int64(row) * columns + column;
}

// An unknown code gives an empty name, as an unknown name gives code 0 in the reverse lookup.
std::string parameter_type_name(Int32 type_code) {
    for (const type_row& row : type_rows)
        if (row.code == type_code) return row.name;
    return {};
}

Int32 parameter_type_code(const std::string& name) {
    for (const type_row& row : type_rows)
        if (name == row.name) return row.code;
    return 0;
}

// A parameter with a value starts with exactly one cell, in the list that suits its type; the
// other list stays empty.
parameter_model make_parameter(Int32 type_code, const std::string& name) {
    parameter_model parameter;
    parameter.type_code = type_code;
    parameter.name = name;
    if (!parameter.has_value()) return parameter;
    if (parameter.is_text())
        parameter.texts.assign(1, u"");
    else
        parameter.numbers.assign(1, 0.0);
    return parameter;
}

// Negative dimensions become 0, which makes an array without cells. Otherwise every cell starts as
// 0.0 or an empty text.
parameter_model make_array(Int32 type_code, const std::string& name, Int32 rows, Int32 columns) {
    parameter_model parameter;
    parameter.type_code = type_code;
    parameter.name = name;
    parameter.array = true;
    parameter.rows = std::max(rows, 0);
    parameter.columns = std::max(columns, 0);
    if (!parameter.has_value()) return parameter;
    const std::size_t cells = std::size_t(parameter.cell_count());
    if (parameter.is_text())
        parameter.texts.assign(cells, u"");
    else
        parameter.numbers.assign(cells, 0.0);
    return parameter;
}

namespace {

// Fields are copied as bytes, so the record pointer needs no particular alignment.
template <typename Field> void put(char* record, std::size_t offset, const Field& value) {
    std::memcpy(record + offset, &value, sizeof value);
}

// The parameter's fields into a record whose bytes are all zero.
bool write_record(const parameter_model& parameter, char* record) {
    put(record, offsetof(host_parameter_record, type_code), parameter.type_code);
    // At most one byte less than the field is copied, which leaves the cleared last byte as
    // terminator.
    std::memcpy(record + offsetof(host_parameter_record, name), parameter.name.data(),
                std::min<std::size_t>(parameter.name.size(), api_parameter_name_bytes - 1));
    constexpr std::size_t value_at = offsetof(host_parameter_record, value);
    if (parameter.array) {
        put(record, offsetof(host_parameter_record, array_flag), api_parameter_array);
        put(record, offsetof(host_parameter_record, rows), parameter.rows);
        put(record, offsetof(host_parameter_record, columns), parameter.columns);
        // A separator or title keeps its array shape but gets no value handle; the zero bytes
        // already there read as null.
        if (!parameter.has_value()) return true;
        const GSHandle values = parameter.is_text() ? text_handle(parameter) : number_handle(parameter);
        // The handle is stored even when it is null, so a failed record holds no stray pointer.
        // From here on the record is what refers to that memory.
        put(record, value_at, values);
        return values != nullptr;
    }
    if (!parameter.has_value()) return true;
    if (parameter.is_text()) {
        if (parameter.texts.empty()) return true;
        const std::u16string& text = parameter.texts.front();
        const std::size_t length =
            std::min(bounded_length(text.c_str(), text.size()), std::size_t(api_parameter_text_units - 1));
        std::memcpy(record + value_at, text.data(), length * 2);
    } else {
        put(record, value_at, parameter.numbers.empty() ? 0.0 : parameter.numbers.front());
    }
    return true;
}

// The parameter into a record of any bytes: every field a reader looks at is written, a name and a text
// up to their terminator; the bytes after a terminator are nobody's. A parameter list is over a kilobyte
// a record, handed out several times per element refreshed, and clearing all of it was its cost.
bool write_fields(const parameter_model& parameter, char* record) {
    constexpr std::size_t name_at = offsetof(host_parameter_record, name);
    constexpr std::size_t rows_at = offsetof(host_parameter_record, rows);
    constexpr std::size_t value_at = offsetof(host_parameter_record, value);
    // This and the later memset clear the stretches before the name and between the dimensions and
    // the value. A field added to the record has to fall in one of them or be written explicitly,
    // since the memory arrives with arbitrary bytes.
    std::memset(record, 0, name_at);
    put(record, offsetof(host_parameter_record, type_code), parameter.type_code);
    const std::size_t name_length =
        std::min<std::size_t>(parameter.name.size(), api_parameter_name_bytes - 1);
    std::memcpy(record + name_at, parameter.name.data(), name_length);
    record[name_at + name_length] = '\0';
    std::memset(record + rows_at, 0, value_at - rows_at);
    if (parameter.array) {
        put(record, offsetof(host_parameter_record, array_flag), api_parameter_array);
        put(record, rows_at, parameter.rows);
        put(record, offsetof(host_parameter_record, columns), parameter.columns);
        GSHandle values = nullptr;
        if (parameter.has_value()) {
            values = parameter.is_text() ? text_handle(parameter) : number_handle(parameter);
            if (values == nullptr) {
                // Null is stored before failing because make_parameter_list then walks the
                // records, this one included, and would otherwise pick up leftover bytes as a
                // handle.
                put(record, value_at, values);
                return false;
            }
        }
        put(record, value_at, values);
        return true;
    }
    if (parameter.has_value() && parameter.is_text()) {
        std::size_t length = 0;
        if (!parameter.texts.empty()) {
            const std::u16string& text = parameter.texts.front();
            length = std::min(bounded_length(text.c_str(), text.size()),
                              std::size_t(api_parameter_text_units - 1));
            std::memcpy(record + value_at, text.data(), length * 2);
        }
        // The terminator is written even for an empty text, where length is 0 and it lands on the
        // first unit of the value.
        put(record, value_at + length * 2, GS::UniChar(0));
        return true;
    }
    // A separator or title also gets 0.0 here, so its value bytes are defined.
    const double number =
        parameter.has_value() && !parameter.numbers.empty() ? parameter.numbers.front() : 0.0;
    put(record, value_at, number);
    return true;
}

// An array's value handle in a list's record, read without copying the record.
GSHandle value_handle_at(GSConstHandle list, Int64 i, Int16& array_flag) {
    const char* record = *list + i * record_bytes;
    std::memcpy(&array_flag, record + offsetof(host_parameter_record, array_flag), sizeof array_flag);
    // These bytes are a handle only when the flag says array; otherwise they belong to an inline
    // number or text. Callers must test the flag before using the result.
    GSHandle handle = nullptr;
    std::memcpy(&handle, record + offsetof(host_parameter_record, value), sizeof handle);
    return handle;
}

} // namespace

bool to_record(const parameter_model& parameter, host_parameter_record& record) {
    // write_record skips the fields that do not apply and relies on zeros for terminators and null
    // handles, so clearing has to come first.
    std::memset(&record, 0, sizeof record);
    return write_record(parameter, reinterpret_cast<char*>(&record));
}

namespace {

// The record into a parameter that may hold an earlier one: its lists keep their room.
void read_record(const host_parameter_record& record, bool read_handles, parameter_model& parameter) {
    parameter.type_code = record.type_code;
    // A name without a terminator is read to the end of its field and no further.
    parameter.name.assign(record.name, std::find(record.name, record.name + api_parameter_name_bytes, '\0'));
    parameter.array = record.array_flag == api_parameter_array;
    parameter.rows = 0;
    parameter.columns = 0;
    // Numbers are cleared for every kind, but texts are cleared branch by branch, so that a single
    // text can be assigned into the string already there and reuse its storage.
    parameter.numbers.clear();
    if (!parameter.array) {
        if (!parameter.has_value()) {
            parameter.texts.clear();
            return;
        }
        if (parameter.is_text()) {
            parameter.texts.resize(1);
            parameter.texts.front().assign(record.value.text,
                                           bounded_length(record.value.text, api_parameter_text_units - 1));
        } else {
            parameter.texts.clear();
            parameter.numbers.push_back(record.value.number);
        }
        return;
    }
    parameter.texts.clear();
    parameter.rows = record.rows;
    parameter.columns = record.columns;
    // With read_handles false, the pointer stored in the record is never followed.
    GSConstHandle handle = read_handles ? record.value.array : nullptr;
    if (!parameter.has_value()) {
        // No cells are read for a separator or title, so this only makes the shape sane: negatives
        // become 0, and 100000 by 100000 becomes 21474 rows so that the product fits an Int32.
        clamp_shape(parameter, std::numeric_limits<Int32>::max());
        return;
    }
    const GSSize size = BMGetHandleSize(handle);
    if (!parameter.is_text()) {
        // The shape is cut before the copy, so the copy length cannot exceed the bytes the handle
        // holds.
        clamp_shape(parameter, size / double_bytes);
        parameter.numbers.resize(std::size_t(parameter.cell_count()));
        if (!parameter.numbers.empty())
            std::memcpy(parameter.numbers.data(), *handle, parameter.numbers.size() * sizeof(double));
        return;
    }
    const std::size_t units = std::size_t(size) / 2;
    const Int64 wanted = non_negative(parameter.rows) * non_negative(parameter.columns);
    if (units > 0) {
        std::u16string all(units, u'\0');
        std::memcpy(all.data(), *handle, units * 2);
        std::size_t at = 0;
        // Stopping at the wanted number keeps spare zeros at the end from turning into extra
        // texts, while the unit bound ends a last text that has no terminator. The units a b 0 c 0
        // 0 0 read as 2 by 2 give "ab", "c" and two empty texts.
        while (Int64(parameter.texts.size()) < wanted && at < units) {
            const std::size_t length = bounded_length(all.c_str() + at, units - at);
            parameter.texts.emplace_back(all, at, length);
            at += length + 1;
        }
    }
    // The shape follows the texts really found, then the texts follow the shape: 2 by 3 with 4
    // texts becomes 1 by 3, and the fourth text is dropped.
    clamp_shape(parameter, Int64(parameter.texts.size()));
    parameter.texts.resize(std::size_t(parameter.cell_count()));
}

} // namespace

parameter_model from_record(const host_parameter_record& record, bool read_handles) {
    parameter_model parameter;
    read_record(record, read_handles, parameter);
    return parameter;
}

// The result is all or nothing. On success the caller owns the list and, through it, the value
// handle of each array; on failure everything allocated so far is released and null comes back.
GSHandle make_parameter_list(const std::vector<parameter_model>& parameters) {
    const Int64 count = Int64(parameters.size());
    // Not cleared: each record's fields are written in place.
    GSHandle list = BMAllocateHandle(GSSize(count * record_bytes), 0, 0);
    if (list == nullptr) return nullptr;
    for (Int64 i = 0; i < count; ++i) {
        if (write_fields(parameters[std::size_t(i)], *list + i * record_bytes)) continue;
        // Only the records written so far hold handles; the ones after hold any bytes.
        for (Int64 written = 0; written <= i; ++written) {
            Int16 array_flag = 0;
            GSHandle values = value_handle_at(list, written, array_flag);
            if (array_flag == api_parameter_array) BMKillHandle(&values);
        }
        // The list goes last, because the value handles are found only through its records.
        BMKillHandle(&list);
        return nullptr;
    }
    return list;
}

// Starts from an empty vector; a caller that reads repeatedly can keep one and use
// read_parameter_list_into to save allocations.
std::vector<parameter_model> read_parameter_list(GSConstHandle list, Int64 count, bool read_handles) {
    std::vector<parameter_model> parameters;
    read_parameter_list_into(list, parameters, count, read_handles);
    return parameters;
}

void read_parameter_list_into(GSConstHandle list, std::vector<parameter_model>& parameters, Int64 count,
                              bool read_handles) {
    const Int64 held = BMGetHandleSize(list) / record_bytes;
    // A count of zero or less, or one beyond the records held, means all of them. Bytes after the
    // last whole record are ignored.
    if (count <= 0 || count > held) count = held;
    // Parameters already in the vector are kept and overwritten, so their names and value lists
    // can reuse their storage.
    parameters.resize(std::size_t(count));
    // Read where they lie: a record is over a kilobyte, of which a read touches the name and the value.
    const auto* records = count > 0 ? reinterpret_cast<const host_parameter_record*>(*list) : nullptr;
    for (Int64 i = 0; i < count; ++i)
        read_record(records[i], read_handles, parameters[std::size_t(i)]);
}

// The test looks at the size alone: a whole multiple of the record size passes, and so does a
// handle of zero bytes.
bool holds_parameter_records(GSConstHandle list) {
    return list != nullptr && BMGetHandleSize(list) % record_bytes == 0;
}

void dispose_parameter_list(GSHandle& list) {
    if (list == nullptr) return;
    // A handle whose size is no whole number of records is freed without looking inside, since its
    // bytes could not be taken for value handles.
    if (holds_parameter_records(list)) {
        const Int64 count = BMGetHandleSize(list) / record_bytes;
        for (Int64 i = 0; i < count; ++i) {
            Int16 array_flag = 0;
            GSHandle values = value_handle_at(list, i, array_flag);
            if (array_flag == api_parameter_array) BMKillHandle(&values);
        }
    }
    BMKillHandle(&list);
}

// Nothing is freed here. The array flags and shapes stay and just the pointers become null, so a
// later dispose_parameter_list leaves the value handles to their other owner. Inline numbers and
// texts share those bytes and are therefore left alone.
void forget_value_handles(GSHandle list) {
    if (!holds_parameter_records(list)) return;
    const Int64 count = BMGetHandleSize(list) / record_bytes;
    for (Int64 i = 0; i < count; ++i) {
        Int16 array_flag = 0;
        value_handle_at(list, i, array_flag);
        if (array_flag == api_parameter_array)
            put(*list + i * record_bytes, offsetof(host_parameter_record, value), GSHandle(nullptr));
    }
}

} // namespace host
