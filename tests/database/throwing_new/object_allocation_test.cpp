// A new placed object made from a library part whose own allocation throws: the tool defaults' memo
// read for it still goes back to the host. This binary replaces the global allocation functions, so
// that one allocation of a chosen size can be made to throw; every other allocation goes on as before.
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "platform/gsroot/gs_memory.h"

#include "database/library/archi_object.h"

#include "tests/database/library_fixture.h"

namespace {

// The size of the next allocation to refuse; 0 refuses none.
std::size_t refused_size = 0;

void* allocate(std::size_t size) {
    if (size != 0 && size == refused_size) {
        refused_size = 0;
        throw std::bad_alloc();
    }
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

} // namespace

// The plain forms all over malloc and free, so that no block crosses to another allocator.
void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}

namespace {

using namespace Archi_frame;
using namespace library_fixture;

class object_allocation_test : public library_test {
protected:
    void SetUp() override {
        library_test::SetUp();
        // Object tool defaults with parameters: their memo holds handles of the host's.
        host::element_model defaults;
        defaults.type_code = api_object_element;
        defaults.parameters =
            std::vector<host::parameter_model>{number(Int32(API_ParameterType::integer), "seats", 4)};
        project().element_defaults[api_object_element] = defaults;
    }
    void TearDown() override {
        refused_size = 0;
        library_test::TearDown();
    }
};

TEST_F(object_allocation_test, a_refused_allocation_of_the_new_object_gives_the_defaults_memo_back) {
    API_LibPart chair{};
    chair.index = chair_part;
    const Int64 live = BMLiveBlockCount();
    delete Archi_object::new_from_library_part(chair, 0);
    ASSERT_EQ(BMLiveBlockCount(), live);

    clear_calls();
    refused_size = sizeof(Archi_object);
    EXPECT_THROW(Archi_object::new_from_library_part(chair, 0), std::bad_alloc);
    EXPECT_EQ(refused_size, 0u) << "the object's allocation was the one refused";
    EXPECT_EQ(calls(), (std::vector<std::string>{"element_get_defaults", "dispose_element_memo"}));
    EXPECT_EQ(BMLiveBlockCount(), live) << "no handle of the defaults' memo is left behind";
}

} // namespace
