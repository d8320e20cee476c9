/*
 * Compares library part ids, fills the host's fixed-size part records, and packs a parameter list
 * into one handle of bytes and unpacks it. Packing and unpacking go through host_parameter_record
 * and must agree on field order and sizes, as the bytes are plain memory copies. Array values live
 * in handles of their own, so they are written after their record and get a new handle when read.
 * Reading hands out its results only once the whole section has proved well formed.
 */
#include "host/project/library_model.h"

#include <algorithm>
#include <cstring>

namespace host {
namespace {

void copy_wide(const std::u16string& text, GS::UniChar (&field)[api_library_part_name_units]) {
    // One unit is kept back for the NUL, so a longer name is cut to api_library_part_name_units -
    // 1 units.
    const std::size_t length = std::min<std::size_t>(text.size(), api_library_part_name_units - 1);
    std::memcpy(field, text.data(), length * sizeof(GS::UniChar));
    field[length] = 0;
}

void copy_narrow(const std::string& text, char (&field)[api_library_part_id_bytes]) {
    const std::size_t length = std::min<std::size_t>(text.size(), api_library_part_id_bytes - 1);
    std::memcpy(field, text.data(), length);
    field[length] = 0;
}

// The section's bytes: a mark, the sizes, the count, then each record (an array's pointer zeroed)
// followed by the byte count and bytes of its values.
constexpr char section_mark[4] = {'V', 'P', 'A', 'R'};

void append(std::vector<char>& out, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

class section_reader {
public:
    // Reads from the caller's bytes without copying them, so they must outlive the reader.
    section_reader(const char* data, std::size_t size) : data_(data), size_(size) {}
    bool read(void* out, std::size_t size) {
        // at_ never passes size_, so this subtraction cannot wrap, whereas at_ + size might for a
        // large size. A refused read moves nothing.
        if (size > size_ - at_) return false;
        std::memcpy(out, data_ + at_, size);
        at_ += size;
        return true;
    }
    // Answers a pointer into the section itself in place of a copy; it is set only on success.
    bool skip_to_values(std::size_t size, const char*& values) {
        if (size > size_ - at_) return false;
        values = data_ + at_;
        at_ += size;
        return true;
    }
    bool at_end() const { return at_ == size_; }

private:
    const char* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

} // namespace

bool same_unique_id(const std::string& a, const std::string& b) {
    // Ids are mostly written alike: those are told apart without a case comparison.
    if (a == b) return true;
    // Ids are GUID texts: ASCII, so a letter's case is folded without asking the locale each time.
    const auto fold = [](char c) {
        // The unsigned cast keeps bytes above 127 from turning negative; 'A' (65) becomes 97, and
        // bytes outside A to Z stay as they are.
        const auto u = static_cast<unsigned char>(c);
        return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
    };
    // The sizes are compared first because std::equal reads as much of b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return fold(x) == fold(y); });
}

std::string main_guid_of(const std::string& unique_id) {
    // An id of exactly the main GUID's length is answered whole; a shorter one gives an empty
    // string, not a partial GUID.
    if (unique_id.size() < std::size_t(api_library_part_main_guid_length)) return {};
    return unique_id.substr(0, api_library_part_main_guid_length);
}

void fill_part_record(const library_part_model& part, Int32 index, API_LibPart& record) {
    // Clearing first leaves zeros in the fields not set below and behind the end of each text.
    std::memset(&record, 0, sizeof record);
    record.type_code = part.type_code;
    record.index = index;
    copy_wide(part.name, record.name);
    copy_wide(part.file_name, record.file_name);
    copy_narrow(part.own_id, record.own_unique_id);
    copy_narrow(part.parent_id, record.parent_unique_id);
}

// Mark, two sizes and count take 4 + 8 + 8 + 4 = 24 bytes, which is the whole section for an empty
// list. Null comes back when a parameter cannot be made into a record or the handle cannot be
// allocated; otherwise the caller owns the result.
GSHandle build_parameter_section(GSConstHandle records, double size_a, double size_b, Int32 count) {
    const std::vector<parameter_model> parameters = read_parameter_list(records, count);
    std::vector<char> bytes;
    append(bytes, section_mark, sizeof section_mark);
    append(bytes, &size_a, sizeof size_a);
    append(bytes, &size_b, sizeof size_b);
    const UInt32 n = UInt32(parameters.size());
    append(bytes, &n, sizeof n);
    for (const parameter_model& parameter : parameters) {
        host_parameter_record record;
        if (!to_record(parameter, record)) return nullptr;
        // The array's handle is taken out of the record before the record is written, since an
        // address means nothing to a later reader. It is freed at the end of the round, after its
        // bytes are copied.
        GSHandle values = parameter.array ? record.value.array : nullptr;
        if (parameter.array) record.value.array = nullptr;
        append(bytes, &record, sizeof record);
        const UInt32 value_bytes = UInt32(BMGetHandleSize(values));
        append(bytes, &value_bytes, sizeof value_bytes);
        if (value_bytes > 0) append(bytes, *values, value_bytes);
        BMKillHandle(&values);
    }
    GSHandle section = BMAllocateHandle(GSSize(bytes.size()), 0, 0);
    if (section != nullptr) std::memcpy(*section, bytes.data(), bytes.size());
    return section;
}

bool read_parameter_section(GSConstHandle section, double& size_a, double& size_b,
                            std::vector<parameter_model>& parameters) {
    const GSSize size = BMGetHandleSize(section);
    if (size <= 0) return false;
    section_reader in(*section, std::size_t(size));
    char mark[4];
    double a = 0.0, b = 0.0;
    UInt32 count = 0;
    if (!in.read(mark, sizeof mark) || std::memcmp(mark, section_mark, sizeof mark) != 0 ||
        !in.read(&a, sizeof a) || !in.read(&b, sizeof b) || !in.read(&count, sizeof count))
        return false;
    // Collected apart from `parameters`, so that a failure halfway leaves the caller's values
    // untouched.
    std::vector<parameter_model> read;
    for (UInt32 i = 0; i < count; ++i) {
        host_parameter_record record;
        UInt32 value_bytes = 0;
        const char* values = nullptr;
        // The count is not used to reserve space: one larger than the section holds simply ends
        // here, when the bytes run out. No handle exists yet at this return.
        if (!in.read(&record, sizeof record) || !in.read(&value_bytes, sizeof value_bytes) ||
            !in.skip_to_values(value_bytes, values))
            return false;
        GSHandle handle = nullptr;
        // An array gets a handle even for zero value bytes. For other parameters, value bytes are
        // passed over and the value stays as the record holds it.
        if (record.array_flag == api_parameter_array) {
            handle = BMAllocateHandle(GSSize(value_bytes), 0, 0);
            if (handle == nullptr) return false;
            if (value_bytes > 0) std::memcpy(*handle, values, value_bytes);
        }
        record.value.array = record.array_flag == api_parameter_array ? handle : record.value.array;
        read.push_back(from_record(record));
        // The handle belongs to this loop and is freed once from_record has used it.
        BMKillHandle(&handle);
    }
    // Bytes left over after the last parameter make the section invalid too.
    if (!in.at_end()) return false;
    size_a = a;
    size_b = b;
    parameters = std::move(read);
    return true;
}

} // namespace host
