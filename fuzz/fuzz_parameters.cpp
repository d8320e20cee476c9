// Arbitrary bytes as a host parameter list: records with their value handles, read into a parameter memo.
// No read may pass a record's fields or handles; every array must hold the cells its dimensions promise;
// what is read must write out and read back to the same parameters.
//
// Input: byte 0 the number of records (low 4 bits); then per record a mode byte. Mode bit 7: the next
// 1080 bytes are the whole record. Otherwise the record is zero but for: type code (mode bits 0-4, so
// unknown codes occur too), array flag byte (1 means 2, the array flag), rows and columns (int32 each), a
// name (length byte, bytes) and value-field bytes (length byte, that many UTF-16 units). Then, for every
// record, a uint16 length and that many bytes: the value handle of an array record (length 0xFFFF: none).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/acapi/records/element_records.h"
#include "platform/acapi/records/parameter_records.h"
#include "platform/gsroot/gs_memory.h"

#include "database/parameters/archi_parameter.h"
#include "database/parameters/archi_parameter_memo.h"

#include "fuzz/fuzz_input.h"

using namespace Archi_frame;

namespace {

using fuzz_input::check;
using fuzz_input::reader;

class list_owner final : public Archi_parameter_memo {
public:
    explicit list_owner(GSHandle list) : list_(list) {}
    bool load_memo() override {
        if (!loaded && list_ != nullptr) loaded = read_handle(list_);
        return loaded;
    }
    bool init_memo() override { return load_memo(); }
    bool reload_memo() override { return load_memo(); }
    bool write_memo(API_ElementMemo& memo) override { return write_parameters(memo); }
    void parameters_changed() override {}

private:
    GSHandle list_;
};

template <typename T> bool holds_its_cells(const Archi_parameter& parameter) {
    const auto* family = dynamic_cast<const Archi_parameter_values<T>*>(&parameter);
    if (family == nullptr) return true;
    const std::size_t size = family->values().size();
    const host_parameter_record& record = parameter.record();
    if (record.array_flag == api_parameter_array)
        return record.rows >= 0 && record.columns >= 0 &&
               size == std::size_t(Int64(record.rows) * record.columns);
    return size == (record.array_flag == 0 ? 1u : 0u);
}

// The value handles of array records in a list handle.
void free_list(GSHandle list) {
    const std::size_t count = std::size_t(BMGetHandleSize(list)) / sizeof(host_parameter_record);
    for (std::size_t i = 0; i < count; ++i) {
        host_parameter_record record;
        std::memcpy(&record, *list + i * sizeof record, sizeof record);
        if (record.array_flag == api_parameter_array) BMKillHandle(&record.value.array);
    }
    BMKillHandle(&list);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reader in(data, size);
    const std::size_t count = in.byte() & 0x0F;
    std::vector<host_parameter_record> records(count);
    for (host_parameter_record& record : records) {
        std::memset(&record, 0, sizeof record);
        const std::uint8_t mode = in.byte();
        if (mode & 0x80) {
            in.take(&record, sizeof record);
            continue;
        }
        record.type_code = mode & 0x1F;
        const std::uint8_t flag = in.byte();
        record.array_flag = flag == 1 ? api_parameter_array : Int16(flag);
        record.rows = in.value<Int32>();
        record.columns = in.value<Int32>();
        in.take(record.name, std::min<std::size_t>(in.byte(), sizeof record.name));
        in.take(&record.value, std::size_t(in.byte()) * 2);
    }
    std::vector<GSHandle> value_handles;
    for (host_parameter_record& record : records) {
        const UInt16 length = in.value<UInt16>();
        if (record.array_flag != api_parameter_array) continue;
        record.value.array = nullptr;
        if (length == 0xFFFF) continue;
        GSHandle handle = BMAllocateHandle(length, ALLOCATE_CLEAR, 0);
        in.take(*handle, length);
        record.value.array = handle;
        value_handles.push_back(handle);
    }
    GSHandle list = BMAllocateHandle(GSSize(records.size() * sizeof(host_parameter_record)), 0, 0);
    if (!records.empty()) std::memcpy(*list, records.data(), records.size() * sizeof(host_parameter_record));

    {
        list_owner memo(list);
        if (memo.load_memo()) {
            check(memo.count() == Int32(count));
            for (Int32 i = 0; i < memo.count(); ++i) {
                const Archi_parameter& parameter = *memo.at(i);
                check(parameter.name().size() <= std::size_t(api_parameter_name_bytes));
                check(holds_its_cells<bool>(parameter) && holds_its_cells<Int32>(parameter) &&
                      holds_its_cells<double>(parameter) && holds_its_cells<std::u16string>(parameter));
                if (const auto* text = dynamic_cast<const Archi_string_parameter*>(&parameter);
                    text != nullptr && !parameter.is_array() && !text->values().empty())
                    check(text->values().front().size() < std::size_t(api_parameter_text_units));
            }

            // Written out and read back: the same parameters, shapes and values.
            API_ElementMemo written{};
            if (memo.write_parameters(written)) {
                list_owner again(written.params);
                check(again.load_memo());
                check(again.count() == memo.count());
                for (Int32 i = 0; i < memo.count(); ++i) {
                    const Archi_parameter& before = *memo.at(i);
                    const Archi_parameter& after = *again.at(i);
                    check(before.name() == after.name());
                    check(before.row_count() == after.row_count() &&
                          before.column_count() == after.column_count());
                    // A parameter without cells, or holding NaN, equals nothing; its values must
                    // survive all the same.
                    if (before.equals(before)) {
                        check(before.equals(after));
                        continue;
                    }
                    if (const auto* reals = dynamic_cast<const Archi_real_parameter*>(&before)) {
                        const auto& back = dynamic_cast<const Archi_real_parameter&>(after).values();
                        check(back.size() == reals->values().size());
                        check(back.empty() || std::memcmp(back.data(), reals->values().data(),
                                                          back.size() * sizeof(double)) == 0);
                    }
                }
                free_list(written.params);
            }
        }
    }
    BMKillHandle(&list);
    for (GSHandle& handle : value_handles)
        BMKillHandle(&handle);
    return 0;
}
