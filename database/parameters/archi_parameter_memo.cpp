#include "database/parameters/archi_parameter_memo.h"

#include <algorithm>
#include <cstring>

#include "platform/gsroot/bm_owned.h"
#include "platform/gsroot/ch.h"

#include "framework/exceptions.h"
#include "framework/text.h"

#include "database/values/value_node.h"

namespace Archi_frame {

namespace {

Archi_parameter_memo::creator_registry& registry() {
    static Archi_parameter_memo::creator_registry creators;
    return creators;
}

Archi_parameter_memo::parameter_creator creator_of(API_ParameterType type) {
    switch (type) {
    case API_ParameterType::integer:
        return &Archi_int_parameter::create;
    case API_ParameterType::length:
        return &Archi_length_parameter::create;
    case API_ParameterType::angle:
        return &Archi_angle_parameter::create;
    case API_ParameterType::real_number:
        return &Archi_real_parameter::create;
    case API_ParameterType::light_switch:
        return &Archi_switch_parameter::create;
    case API_ParameterType::colour:
        return &Archi_colour_parameter::create;
    case API_ParameterType::intensity:
        return &Archi_intensity_parameter::create;
    case API_ParameterType::line_type:
        return &Archi_linetype_parameter::create;
    case API_ParameterType::material:
        return &Archi_material_parameter::create;
    case API_ParameterType::fill_pattern:
        return &Archi_pattern_parameter::create;
    case API_ParameterType::pen:
        return &Archi_pen_parameter::create;
    case API_ParameterType::text:
        return &Archi_string_parameter::create;
    case API_ParameterType::boolean:
        return &Archi_bool_parameter::create;
    case API_ParameterType::separator:
        return &Archi_separator_parameter::create;
    case API_ParameterType::title:
        return &Archi_title_parameter::create;
    }
    return nullptr;
}

constexpr Int64 record_bytes = api_parameter_record_size;

// The value handles that write_parameters made for the first `written` records of a list handle.
void free_value_handles(GSHandle list, Int64 written) {
    for (Int64 i = 0; i < written; ++i) {
        // Only the flag and the handle: a record is over a kilobyte.
        const char* record = *list + i * record_bytes;
        Int16 array_flag = 0;
        std::memcpy(&array_flag, record + offsetof(host_parameter_record, array_flag), sizeof array_flag);
        if (array_flag != api_parameter_array) continue;
        GSHandle values = nullptr;
        std::memcpy(&values, record + offsetof(host_parameter_record, value), sizeof values);
        if (values != nullptr) BMKillHandle(&values);
    }
}

// Every record of a list with room for all the parameters, value handles and all; a value handle that
// cannot be had undoes the ones already made, and the list is then killed.
bool fill_records(GSHandle& list, const Archi_parameter_memo::parameter_list& parameters) {
    const Int64 count = Int64(parameters.size());
    Int64 written = 0;
    {
        BM::handle_lock lock(list);
        for (; written < count; ++written) {
            Archi_parameter& parameter = *parameters[std::size_t(written)];
            if (!parameter.store_values()) break;
            std::memcpy(*list + written * record_bytes, &parameter.record(), sizeof(host_parameter_record));
        }
    }
    if (written == count) return true;
    // Only once the lock is let go, which writes to the handle.
    free_value_handles(list, written);
    BMKillHandle(&list);
    return false;
}

// The names compared as lower-cased copies would compare, without making the copies: a look-up by name
// runs over every parameter of the list, and labels look up dozens of names each.
bool same_name(const std::string& wanted, const Archi_parameter& parameter) {
    const char* stored = parameter.record().name;
    // The same bytes and terminator are the same name in any case; callers mostly ask as it is stored.
    if (wanted.size() < std::size_t(api_parameter_name_bytes) &&
        std::memcmp(stored, wanted.c_str(), wanted.size() + 1) == 0)
        return true;
    // A name filling its whole field has no terminator to stop the comparison.
    if (std::memchr(stored, 0, api_parameter_name_bytes) == nullptr)
        return to_lower(parameter.name()) == to_lower(wanted);
    return CHCompareTexts(wanted.c_str(), stored, CHCompareMode::CaseInsensitive) == 0;
}

// The name as it is stored, bytes and terminator: same_name's quick answer, without its comparison of
// cases when the bytes differ.
bool same_bytes(const std::string& wanted, const Archi_parameter& parameter) {
    return wanted.size() < std::size_t(api_parameter_name_bytes) &&
           std::memcmp(parameter.record().name, wanted.c_str(), wanted.size() + 1) == 0;
}

// Any two names that same_name takes as one get the same key: letters of either case fold together, and
// every byte above 0x7F is one byte (the case mappings of the code page move only among those), so
// that a key decides nothing by itself. Never 0.
UInt32 name_key(const char* name, std::size_t limit) {
    UInt32 key = 2166136261u;
    for (std::size_t i = 0; i < limit && name[i] != 0; ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        const unsigned char folded = byte >= 0x80 ? 0x80 : (byte >= 'A' && byte <= 'Z' ? byte | 0x20 : byte);
        key = (key ^ folded) * 16777619u;
    }
    return key | 1u;
}

} // namespace

Archi_parameter_memo::Archi_parameter_memo() {
    register_creators();
}

Archi_parameter_memo::Archi_parameter_memo(const Archi_parameter_memo& other)
    : Archi_memo(other), name_keys(other.name_keys), key_slots(other.key_slots),
      keys_distinct(other.keys_distinct) {
    register_creators();
    parameters.reserve(other.parameters.size());
    for (const auto& parameter : other.parameters)
        parameters.push_back(parameter->clone());
}

Archi_parameter_memo& Archi_parameter_memo::operator=(const Archi_parameter_memo& other) {
    if (this == &other) return *this;
    parameter_list copies;
    copies.reserve(other.parameters.size());
    for (const auto& parameter : other.parameters)
        copies.push_back(parameter->clone());
    parameters = std::move(copies);
    forget_name_keys();
    // The clones keep their names, and so their keys.
    name_keys = other.name_keys;
    key_slots = other.key_slots;
    keys_distinct = other.keys_distinct;
    return *this;
}

Archi_parameter_memo::~Archi_parameter_memo() = default;

std::string Archi_parameter_memo::part_name() {
    return {};
}

void Archi_parameter_memo::clear_parameters() {
    parameters.clear();
    forget_name_keys();
}

bool Archi_parameter_memo::read_parameters(const API_ElementMemo& memo, Int32 count) {
    return read_records(memo.params, count);
}

bool Archi_parameter_memo::read_handle(GSHandle handle) {
    return read_records(handle, 0);
}

bool Archi_parameter_memo::read_records(GSHandle handle, Int64 count) {
    // Never more records than the handle holds, whatever count the caller was told.
    const Int64 held = BMGetHandleSize(handle) / record_bytes;
    if (count <= 0 || count > held) count = held;
    // The keys and the last answer stand while every name stays in its place, as a stored label's do.
    bool names_stand = !name_keys.empty() && name_keys.size() == parameters.size() &&
                       parameters.size() == std::size_t(count);
    if (!names_stand) forget_name_keys();
    BM::handle_lock lock(handle);
    const creator_registry& creators = registry();
    // A list read again, as a stored label's is after every store, mostly finds its parameters of the
    // same types in the same places: those read the new records over themselves.
    const std::size_t kept = std::min(parameters.size(), std::size_t(count));
    parameters.resize(kept);
    parameters.reserve(std::size_t(count));
    // Each parameter copies its record from where it lies in the handle.
    const auto* records = count > 0 ? reinterpret_cast<const host_parameter_record*>(*handle) : nullptr;
    for (Int64 i = 0; i < count; ++i) {
        const host_parameter_record& record = records[i];
        const std::size_t at = std::size_t(i);
        if (at < kept && parameters[at]->type_code() == record.type_code) {
            if (names_stand &&
                std::strncmp(parameters[at]->record().name, record.name, api_parameter_name_bytes) != 0) {
                names_stand = false;
                forget_name_keys();
            }
            parameters[at]->read_again(record);
            continue;
        }
        if (names_stand) {
            names_stand = false;
            forget_name_keys();
        }
        const auto creator = creators.find(record.type_code);
        if (creator == creators.end()) {
            clear_parameters();
            return false;
        }
        if (at < kept)
            parameters[at] = creator->second(record);
        else
            parameters.push_back(creator->second(record));
    }
    return true;
}

bool Archi_parameter_memo::write_parameters(API_ElementMemo& memo) {
    if (!load_memo()) return false;
    const Int64 count = Int64(parameters.size());
    // Not cleared: every record is copied in whole.
    GSHandle list = BMAllocateHandle(GSSize(count * record_bytes), 0, 0);
    if (list == nullptr || !fill_records(list, parameters)) return false;
    memo.params = list;
    return true;
}

bool Archi_parameter_memo::write_parameters_over(API_ElementMemo& memo) {
    if (!load_memo()) return false;
    GSHandle& list = memo.params;
    const Int64 count = Int64(parameters.size());
    const bool records = list != nullptr && BMGetHandleSize(list) % record_bytes == 0;
    if (records) free_value_handles(list, BMGetHandleSize(list) / record_bytes);
    // A list of the same length takes the new records over the old ones; any other goes.
    if (list != nullptr && (!records || BMGetHandleSize(list) != count * record_bytes)) BMKillHandle(&list);
    if (list == nullptr) return write_parameters(memo);
    return fill_records(list, parameters);
}

Int32 Archi_parameter_memo::count() {
    return load_memo() ? Int32(parameters.size()) : 0;
}

Archi_parameter* Archi_parameter_memo::at(Int32 position) {
    if (!load_memo() || position < 0 || std::size_t(position) >= parameters.size()) return nullptr;
    return parameters[std::size_t(position)].get();
}

Archi_parameter* Archi_parameter_memo::find(const std::string& name) {
    if (!load_memo()) return nullptr;
    if (name_keys.size() != parameters.size()) {
        forget_name_keys();
        name_keys.reserve(parameters.size());
        for (const auto& parameter : parameters)
            name_keys.push_back(name_key(parameter->record().name, api_parameter_name_bytes));
        index_name_keys();
    }
    constexpr std::size_t none = std::size_t(-1);
    if (last_name && last_name->name == name)
        return last_name->position == none ? nullptr : parameters[last_name->position].get();
    std::size_t found = none;
    // Callers mostly ask for the parameter after the last one found; while no two names share a key,
    // a name found there is the only one of the list.
    const std::size_t next = last_name && last_name->position != none ? last_name->position + 1 : 0;
    if (keys_distinct && next < parameters.size() && same_bytes(name, *parameters[next])) found = next;
    if (found == none) {
        // The look-up compares up to the name's first NUL, as the comparison of texts does.
        const UInt32 wanted = name_key(name.c_str(), name.size());
        if (keys_distinct) {
            // The one parameter of the key, if any, is the only one that can have the name.
            const std::size_t mask = key_slots.size() - 1;
            for (std::size_t slot = wanted & mask; key_slots[slot] != 0; slot = (slot + 1) & mask) {
                const std::size_t i = key_slots[slot] - 1u;
                if (name_keys[i] != wanted) continue;
                if (same_name(name, *parameters[i])) found = i;
                break;
            }
        } else {
            for (std::size_t i = 0; i < parameters.size() && found == none; ++i)
                if (name_keys[i] == wanted && same_name(name, *parameters[i])) found = i;
        }
    }
    if (!last_name) last_name.emplace();
    last_name->name.assign(name);
    last_name->position = found;
    return found == none ? nullptr : parameters[found].get();
}

void Archi_parameter_memo::index_name_keys() {
    keys_distinct = false;
    key_slots.clear();
    // Positions are kept in 16 bits; a longer list is searched key by key.
    if (name_keys.size() >= 0xFFFF) return;
    std::size_t slots = 8;
    while (slots < 2 * name_keys.size())
        slots *= 2;
    key_slots.assign(slots, 0);
    const std::size_t mask = slots - 1;
    for (std::size_t i = 0; i < name_keys.size(); ++i) {
        std::size_t slot = name_keys[i] & mask;
        for (; key_slots[slot] != 0; slot = (slot + 1) & mask)
            if (name_keys[key_slots[slot] - 1u] == name_keys[i]) {
                key_slots.clear();
                return;
            }
        key_slots[slot] = UInt16(i + 1);
    }
    keys_distinct = true;
}

Int32 Archi_parameter_memo::get_row_count(std::string name) {
    const Archi_parameter* parameter = find(name);
    return parameter == nullptr ? 0 : parameter->row_count();
}

Int32 Archi_parameter_memo::get_column_count(std::string name) {
    const Archi_parameter* parameter = find(name);
    return parameter == nullptr ? 0 : parameter->column_count();
}

bool Archi_parameter_memo::operator==(Archi_parameter_memo& other) {
    if (!load_memo() || !other.load_memo()) return false;
    if (parameters.size() != other.parameters.size()) return false;
    for (std::size_t i = parameters.size(); i-- > 0;)
        if (!parameters[i]->equals(*other.parameters[i])) return false;
    return true;
}

template <typename Accepted>
Accepted& Archi_parameter_memo::require(const std::string& name, const char* type_word) {
    auto* found = dynamic_cast<Accepted*>(find(name));
    if (found == nullptr) throw Archi_except_param(name, type_word, part_name());
    return *found;
}

template <typename Accepted, typename Value>
bool Archi_parameter_memo::set_cell(const std::string& name, const char* type_word, Value value, Int32 row,
                                    Int32 column, bool grow) {
    if (!require<Accepted>(name, type_word).set_value(std::move(value), row, column, grow)) return false;
    parameters_changed();
    return true;
}

namespace {
// The cell's value, or the zero value outside the shape.
template <typename Parameter>
typename Parameter::value_type cell_or_zero(const Parameter& parameter, Int32 row, Int32 column) {
    typename Parameter::value_type value{};
    if (!parameter.get_value(value, row, column)) return {};
    return value;
}
} // namespace

double Archi_parameter_memo::get_angle(std::string name, Int32 row, Int32 column) {
    return cell_or_zero(require<Archi_angle_parameter>(name, "angle"), row, column);
}
bool Archi_parameter_memo::get_boolean(std::string name, Int32 row, Int32 column) {
    return cell_or_zero(require<Archi_bool_parameter>(name, "boolean"), row, column);
}
double Archi_parameter_memo::get_integer(std::string name, Int32 row, Int32 column) {
    return double(cell_or_zero(require<Archi_int_parameter>(name, "integer"), row, column));
}
double Archi_parameter_memo::get_length(std::string name, Int32 row, Int32 column) {
    return cell_or_zero(require<Archi_length_parameter>(name, "length"), row, column);
}
Int16 Archi_parameter_memo::get_line_type(std::string name, Int32 row, Int32 column) {
    return Int16(cell_or_zero(require<Archi_linetype_parameter>(name, "line type"), row, column));
}
Int16 Archi_parameter_memo::get_pen(std::string name, Int32 row, Int32 column) {
    return Int16(cell_or_zero(require<Archi_pen_parameter>(name, "pen"), row, column));
}
double Archi_parameter_memo::get_real(std::string name, Int32 row, Int32 column) {
    return cell_or_zero(require<Archi_real_parameter>(name, "real"), row, column);
}
std::u16string Archi_parameter_memo::get_string(std::string name, Int32 row, Int32 column) {
    return cell_or_zero(require<Archi_string_parameter>(name, "string"), row, column);
}

bool Archi_parameter_memo::set_angle(std::string name, double value, Int32 row, Int32 column, bool grow) {
    return set_cell<Archi_angle_parameter>(name, "angle", value, row, column, grow);
}
bool Archi_parameter_memo::set_boolean(std::string name, bool value, Int32 row, Int32 column, bool grow) {
    return set_cell<Archi_bool_parameter>(name, "boolean", value, row, column, grow);
}
bool Archi_parameter_memo::set_integer(std::string name, Int32 value, Int32 row, Int32 column, bool grow) {
    return set_cell<Archi_int_parameter>(name, "integer", value, row, column, grow);
}
bool Archi_parameter_memo::set_length(std::string name, double value, Int32 row, Int32 column, bool grow) {
    return set_cell<Archi_length_parameter>(name, "length", value, row, column, grow);
}
bool Archi_parameter_memo::set_line_type(std::string name, double value, Int32 row, Int32 column, bool grow) {
    return set_cell<Archi_linetype_parameter>(name, "line type", truncate_to_int32(value), row, column, grow);
}
bool Archi_parameter_memo::set_pen(std::string name, double value, Int32 row, Int32 column, bool grow) {
    return set_cell<Archi_pen_parameter>(name, "pen", truncate_to_int32(value), row, column, grow);
}
bool Archi_parameter_memo::set_real(std::string name, double value, Int32 row, Int32 column, bool grow) {
    return set_cell<Archi_real_parameter>(name, "real", value, row, column, grow);
}
bool Archi_parameter_memo::set_string(std::string name, std::u16string value, Int32 row, Int32 column,
                                      bool grow) {
    return set_cell<Archi_string_parameter>(name, "string", std::move(value), row, column, grow);
}

void Archi_parameter_memo::copy_values_from(Archi_parameter_memo& other, bool keep_shape) {
    if (!load_memo() || !other.load_memo()) return;
    copy_values_from(other.parameters, keep_shape);
}

void Archi_parameter_memo::copy_values_from(const parameter_list& others, bool keep_shape) {
    std::vector<std::string> other_names;
    other_names.reserve(others.size());
    for (const auto& parameter : others)
        other_names.push_back(to_lower(parameter->name()));
    for (const auto& parameter : parameters) {
        const std::string wanted = to_lower(parameter->name());
        for (std::size_t i = 0; i < others.size(); ++i) {
            if (other_names[i] != wanted) continue;
            // assign_from itself refuses another class.
            parameter->assign_from(*others[i], keep_shape);
            break;
        }
    }
}

bool Archi_parameter_memo::reset_parameter(std::string name) {
    Archi_parameter* parameter = find(name);
    if (parameter == nullptr) throw Archi_except_param(name, "unknown", part_name());
    const Int32 columns = parameter->column_count();
    // No cell at all when either dimension is 0, however large the other.
    const Int32 rows = columns <= 0 ? 0 : parameter->row_count();
    for (Int32 r = 0; r < rows; ++r)
        for (Int32 c = 0; c < columns; ++c)
            if (!parameter->clear_cell(r, c)) return false;
    return true;
}

bool Archi_parameter_memo::resize_parameter(std::string name, Int32 rows, Int32 columns) {
    Archi_parameter* parameter = find(name);
    if (parameter == nullptr) return false;
    parameter->reshape(rows, columns);
    parameters_changed();
    return true;
}

void Archi_parameter_memo::register_creators() {
    creator_registry& creators = registry();
    if (!creators.empty()) return;
#define ARCHI_REGISTER_PARAMETER_TYPE(code, name) creators[code] = creator_of(API_ParameterType::name);
    API_PARAMETER_TYPES(ARCHI_REGISTER_PARAMETER_TYPE)
#undef ARCHI_REGISTER_PARAMETER_TYPE
}

Archi_parameter_memo::creator_registry Archi_parameter_memo::creators() {
    register_creators();
    return registry();
}

} // namespace Archi_frame
