// Host parameter records and value handles built by hand, as the host would hand them over, and a memo
// owner whose load_memo reads a given parameter-list handle. Every handle made here is freed by the
// fixture, and a test ends with as many live memory blocks as it began with.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/acapi/records/element_records.h"
#include "platform/acapi/records/parameter_records.h"
#include "platform/gsroot/gs_memory.h"

#include "database/parameters/archi_parameter.h"
#include "database/parameters/archi_parameter_memo.h"

namespace parameter_fixture {

using bytes = std::vector<unsigned char>;

inline bytes bytes_of(const void* data, std::size_t size) {
    const auto* start = static_cast<const unsigned char*>(data);
    return bytes(start, start + size);
}

inline bytes handle_bytes(GSConstHandle handle) {
    return handle == nullptr ? bytes() : bytes_of(*handle, std::size_t(BMGetHandleSize(handle)));
}

inline bytes doubles_bytes(const std::vector<double>& values) {
    return bytes_of(values.data(), values.size() * sizeof(double));
}

// UTF-16 units as little-endian bytes.
inline bytes units_bytes(const std::u16string& units) {
    return bytes_of(units.data(), units.size() * 2);
}

inline host_parameter_record record_of(API_ParameterType type, const std::string& name) {
    host_parameter_record record{};
    record.type_code = Int32(type);
    std::memcpy(record.name, name.data(), std::min(name.size(), sizeof record.name));
    return record;
}

inline host_parameter_record scalar(API_ParameterType type, const std::string& name, double value) {
    host_parameter_record record = record_of(type, name);
    record.value.number = value;
    return record;
}

inline host_parameter_record text(const std::string& name, const std::u16string& value) {
    host_parameter_record record = record_of(API_ParameterType::text, name);
    std::memcpy(record.value.text, value.data(), std::min<std::size_t>(value.size(), 255) * 2);
    return record;
}

// Owns the handles a test hands to records and memos.
class handles {
public:
    handles() = default;
    handles(const handles&) = delete;
    handles& operator=(const handles&) = delete;
    ~handles() {
        for (GSHandle& handle : owned_)
            BMKillHandle(&handle);
    }

    GSHandle make(const bytes& content) {
        GSHandle handle = BMAllocateHandle(GSSize(content.size()), 0, 0);
        if (!content.empty()) std::memcpy(*handle, content.data(), content.size());
        owned_.push_back(handle);
        return handle;
    }
    // Takes over a handle that the code under test made.
    void adopt(GSHandle handle) {
        if (handle != nullptr) owned_.push_back(handle);
    }
    // A parameter-list handle and the value handles of its array records.
    void adopt_list(GSHandle list) {
        if (list == nullptr) return;
        const std::size_t count = std::size_t(BMGetHandleSize(list)) / sizeof(host_parameter_record);
        for (std::size_t i = 0; i < count; ++i) {
            host_parameter_record record;
            std::memcpy(&record, *list + i * sizeof record, sizeof record);
            if (record.array_flag == api_parameter_array) adopt(record.value.array);
        }
        adopt(list);
    }

    host_parameter_record array(API_ParameterType type, const std::string& name, Int32 rows, Int32 columns,
                                const bytes& content) {
        host_parameter_record record = record_of(type, name);
        record.array_flag = api_parameter_array;
        record.rows = rows;
        record.columns = columns;
        record.value.array = make(content);
        return record;
    }
    host_parameter_record numbers(API_ParameterType type, const std::string& name, Int32 rows, Int32 columns,
                                  const std::vector<double>& values) {
        return array(type, name, rows, columns, doubles_bytes(values));
    }
    // The texts one after the other, each with its NUL.
    host_parameter_record texts(const std::string& name, Int32 rows, Int32 columns,
                                const std::vector<std::u16string>& values) {
        std::u16string units;
        for (const auto& value : values) {
            units += value;
            units += u'\0';
        }
        return array(API_ParameterType::text, name, rows, columns, units_bytes(units));
    }
    GSHandle list(const std::vector<host_parameter_record>& records) {
        return make(bytes_of(records.data(), records.size() * sizeof(host_parameter_record)));
    }

private:
    std::vector<GSHandle> owned_;
};

// A memo owner like a library-part definition: load_memo reads its list handle once.
class memo_owner final : public Archi_frame::Archi_parameter_memo {
public:
    explicit memo_owner(GSHandle list = nullptr, std::string part = {})
        : list_(list), part_(std::move(part)) {}

    bool load_memo() override {
        if (loaded) return true;
        ++loads;
        if (list_ != nullptr) loaded = read_handle(list_);
        return loaded;
    }
    bool init_memo() override { return reload_memo(); }
    bool reload_memo() override {
        loaded = false;
        return load_memo();
    }
    bool write_memo(API_ElementMemo& memo) override {
        if (!load_memo()) return false;
        memo = API_ElementMemo{};
        return write_parameters(memo);
    }
    void parameters_changed() override { ++changes; }
    std::string part_name() override { return part_; }

    int loads = 0;
    int changes = 0;

private:
    GSHandle list_;
    std::string part_;
};

// Fails a test that leaves memory blocks behind once the pool's handles are freed.
class parameter_test : public ::testing::Test {
protected:
    void SetUp() override {
        blocks_before_ = BMLiveBlockCount();
        pool_ = std::make_unique<handles>();
    }
    void TearDown() override {
        GS::SetAllocationFailureCountdown(-1);
        pool_.reset();
        EXPECT_EQ(BMLiveBlockCount(), blocks_before_) << "memory blocks left behind";
    }
    handles& pool() { return *pool_; }

private:
    Int64 blocks_before_ = 0;
    std::unique_ptr<handles> pool_;
};

} // namespace parameter_fixture
