// Every scan of the byte-scan header against its byte-by-byte reference, on the same bytes: random
// bytes rich in the bytes the scans look for, and bytes laid at the edges of their windows (lengths
// about 16, 32 and 64, one sought byte at the first or the last place) that end where the next page is
// not readable, so that a scan reading past its bytes faults.
#include "byte_scan/byte_scan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using answer = std::vector<std::uint64_t>;
using scan = std::function<answer(const char* at, std::size_t n)>;

struct scan_row {
    const char* name;
    // Bytes read from `at`; 0 for the n bytes given.
    std::size_t reads;
    scan fast;
    scan reference;
};

answer one(std::uint64_t value) {
    return {value};
}

template <typename Unit> answer units(const Unit* at, std::size_t n) {
    return answer(at, at + n);
}

std::vector<scan_row> rows() {
    namespace bs = byte_scan;
    namespace ref = byte_scan::reference;
    std::vector<scan_row> all = {
        {"zero_bits", 16, [](const char* at, std::size_t) { return one(bs::zero_bits(bs::load(at))); },
         [](const char* at, std::size_t) { return one(ref::zero_bits(at)); }},
        {"high_bits", 16, [](const char* at, std::size_t) { return one(bs::high_bits(bs::load(at))); },
         [](const char* at, std::size_t) { return one(ref::high_bits(at)); }},
        {"escape_bits", 16, [](const char* at, std::size_t) { return one(bs::escape_bits(bs::load(at))); },
         [](const char* at, std::size_t) { return one(ref::escape_bits(at)); }},
        {"load and store", 16,
         [](const char* at, std::size_t) {
             char copy[16];
             bs::store(copy, bs::load(at));
             return units(copy, 16);
         },
         [](const char* at, std::size_t) { return units(at, 16); }},
        {"ascii_upper", 16,
         [](const char* at, std::size_t) {
             char upper[16];
             bs::store(upper, bs::ascii_upper(bs::load(at)));
             return units(upper, 16);
         },
         [](const char* at, std::size_t) {
             char upper[16];
             ref::ascii_upper(at, upper);
             return units(upper, 16);
         }},
        {"widen", 16,
         [](const char* at, std::size_t) {
             char16_t wide[16];
             bs::widen(bs::load(at), wide);
             return units(wide, 16);
         },
         [](const char* at, std::size_t) {
             char16_t wide[16];
             ref::widen(at, wide);
             return units(wide, 16);
         }},
        {"narrow_window", 64, [](const char* at, std::size_t) { return one(bs::narrow_window::zeros(at)); },
         [](const char* at, std::size_t) { return one(ref::window_zeros(at)); }},
        {"first_zero", 0, [](const char* at, std::size_t n) { return one(bs::first_zero(at, n)); },
         [](const char* at, std::size_t n) { return one(ref::first_zero(at, n)); }},
        {"first_zero_by_blocks", 0,
         [](const char* at, std::size_t n) { return one(bs::first_zero_by_blocks(at, n)); },
         [](const char* at, std::size_t n) { return one(ref::first_zero(at, n)); }},
        // One answer for every guess, right or wrong, inside the first block and past it.
        {"first_zero_guessed", 0,
         [](const char* at, std::size_t n) {
             answer all;
             for (std::size_t guess = 0; guess <= 2 * bs::block_size; ++guess)
                 all.push_back(bs::first_zero_guessed(at, n, guess));
             return all;
         },
         [](const char* at, std::size_t n) {
             return answer(2 * bs::block_size + 1, ref::first_zero(at, n));
         }},
    };
#if defined(__SSE2__)
    if (bs::has_wide_compares())
        all.push_back({"wide_window", 64,
                       [](const char* at, std::size_t) { return one(bs::wide_window::zeros(at)); },
                       [](const char* at, std::size_t) { return one(ref::window_zeros(at)); }});
#endif
    return all;
}

// The bytes some scan looks for or treats apart, and their neighbours.
constexpr char sought_bytes[] = "\0\t\n\r\x1f &\"'<>`az{AZ\x7f\x80\xc4\xff";
const std::string sought(sought_bytes, sizeof sought_bytes - 1);

void expect_same(const scan_row& row, const char* at, std::size_t n, const std::string& where) {
    EXPECT_EQ(row.fast(at, n), row.reference(at, n)) << row.name << " " << where;
}

// Two pages, the second unreadable: bytes laid to end at `page_end()` are the last readable ones.
class page_end_buffer {
public:
    page_end_buffer() : page_(std::size_t(sysconf(_SC_PAGESIZE))) {
        void* pages = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED) return;
        base_ = static_cast<char*>(pages);
        if (mprotect(base_ + page_, page_, PROT_NONE) != 0) {
            munmap(base_, 2 * page_);
            base_ = nullptr;
        }
    }
    ~page_end_buffer() {
        if (base_ != nullptr) munmap(base_, 2 * page_);
    }
    page_end_buffer(const page_end_buffer&) = delete;
    page_end_buffer& operator=(const page_end_buffer&) = delete;

    bool usable() const { return base_ != nullptr; }
    // The bytes laid so that the last of them is the page's last byte; answers where they begin.
    const char* lay(const std::string& bytes) {
        char* at = base_ + page_ - bytes.size();
        std::memcpy(at, bytes.data(), bytes.size());
        return at;
    }
    const char* page_end() const { return base_ + page_; }

private:
    std::size_t page_;
    char* base_ = nullptr;
};

TEST(byte_scan, every_scan_answers_as_its_reference_on_random_bytes) {
    std::mt19937 random(20261227);
    std::string bytes(1 << 14, '\0');
    for (char& c : bytes) {
        // A third of the bytes are sought ones, so that blocks hold none, one or several.
        const unsigned pick = random() % 3;
        c = pick == 0 ? sought[random() % sought.size()] : char(random());
    }
    for (const scan_row& row : rows()) {
        if (row.reads > 0) {
            for (std::size_t at = 0; at + row.reads <= bytes.size(); at += 1 + random() % 7)
                expect_same(row, bytes.data() + at, row.reads, "at offset " + std::to_string(at));
            continue;
        }
        for (int trial = 0; trial < 4000; ++trial) {
            // Runs of bytes without a zero, so that the answer lies anywhere up to past 200 bytes.
            const std::size_t n = random() % 260;
            std::string window(n, 'x');
            for (char& c : window)
                c = random() % 97 == 0 ? '\0' : char(1 + random() % 255);
            expect_same(row, window.data(), n, "on random bytes of length " + std::to_string(n));
        }
    }
}

TEST(byte_scan, every_scan_answers_as_its_reference_at_the_edges_of_its_windows) {
    page_end_buffer page;
    ASSERT_TRUE(page.usable());
    const std::size_t lengths[] = {0,  1,  2,  7,  8,  9,  15,  16,  17,  31, 32,
                                   33, 47, 48, 63, 64, 65, 127, 128, 129, 300};
    for (const scan_row& row : rows()) {
        for (const std::size_t length : lengths) {
            const std::size_t n = row.reads > 0 ? row.reads : length;
            if (row.reads > 0 && length != row.reads) continue;
            // None sought, every byte sought, and one sought byte at the first, second, middle,
            // last but one and last place.
            const std::string plain(n, 'q');
            expect_same(row, page.lay(plain), n, "length " + std::to_string(n) + ", none sought");
            for (const char s : sought) {
                const std::string where =
                    "length " + std::to_string(n) + ", byte " + std::to_string(static_cast<unsigned char>(s));
                expect_same(row, page.lay(std::string(n, s)), n, where + " everywhere");
                if (n == 0) continue;
                for (const std::size_t place : {std::size_t(0), std::size_t(1), n / 2, n - 2, n - 1}) {
                    if (place >= n) continue;
                    std::string bytes = plain;
                    bytes[place] = s;
                    expect_same(row, page.lay(bytes), n, where + " at " + std::to_string(place));
                }
            }
        }
    }
    // The escaper reads a value's last block whole only where it ends inside the page.
    EXPECT_TRUE(byte_scan::block_within_page(page.page_end() - 16));
    EXPECT_FALSE(byte_scan::block_within_page(page.page_end() - 15));
    EXPECT_FALSE(byte_scan::block_within_page(page.page_end() - 1));
    EXPECT_TRUE(byte_scan::block_within_page(page.page_end()));
}

// A guess at a zero that has an earlier zero before it, or a later one after it, is not taken.
TEST(byte_scan, a_guessed_zero_search_answers_as_the_plain_one) {
    std::vector<char> bytes(64, 'c');
    for (std::size_t zero = 0; zero < 24; ++zero)
        for (const std::size_t n : {zero + 1, std::size_t(15), std::size_t(16), std::size_t(40)})
            for (std::size_t guess = 0; guess < 20; ++guess) {
                if (n <= zero) continue;
                SCOPED_TRACE(std::to_string(zero) + " in " + std::to_string(n) + ", guessed " +
                             std::to_string(guess));
                std::fill(bytes.begin(), bytes.end(), 'c');
                bytes[zero] = '\0';
                bytes[zero + 3] = '\0';
                EXPECT_EQ(byte_scan::first_zero_guessed(bytes.data(), n, guess),
                          byte_scan::reference::first_zero(bytes.data(), n));
            }
}

// The references say what the scans are for, so that holding a scan to its reference means something.
TEST(byte_scan, the_references_find_the_bytes_they_are_named_for) {
    const std::string block("a\0&Z\x80<\t~\"'>\x1f z\xff\0", 16);
    EXPECT_EQ(byte_scan::reference::zero_bits(block.data()), 0b1000'0000'0000'0010u);
    EXPECT_EQ(byte_scan::reference::high_bits(block.data()), 0b0100'0000'0001'0000u);
    EXPECT_EQ(byte_scan::reference::escape_bits(block.data()), 0b1100'1111'0111'0110u);
    char upper[16];
    byte_scan::reference::ascii_upper(block.data(), upper);
    EXPECT_EQ(std::string(upper, 16), std::string("A\0&Z\x80<\t~\"'>\x1f Z\xff\0", 16));
    char16_t wide[16];
    byte_scan::reference::widen(block.data(), wide);
    EXPECT_EQ(wide[4], u'\x80');
    EXPECT_EQ(wide[14], u'\xff');
    EXPECT_EQ(byte_scan::reference::first_zero(block.data(), 16), 1u);
    EXPECT_EQ(byte_scan::reference::first_zero(block.data(), 1), 1u);
}

} // namespace
