// The records a GDL data request crosses between the GDL extension and the add-on module with. Both
// modules build them from this one header and allocate their storage from the host's shared allocator,
// so either side may free what the other made.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gsroot/gs_allocator.h"
#include "platform/gsroot/gs_exception.h"

// One 8-bit text in the host's code page.
using gdx_text = std::basic_string<char, std::char_traits<char>, GS::SharedAllocator<char>>;

// The bytes of an answer's texts: a growable buffer of the shared allocator, appended to without
// zero-filling what is appended.
class gdx_bytes {
public:
    gdx_bytes() = default;
    gdx_bytes(const gdx_bytes& other) { append(other.data_, other.size_); }
    gdx_bytes(gdx_bytes&& other) noexcept
        : data_(other.data_), size_(other.size_), capacity_(other.capacity_) {
        other.data_ = nullptr;
        other.size_ = other.capacity_ = 0;
    }
    gdx_bytes& operator=(gdx_bytes other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        return *this;
    }
    ~gdx_bytes() { GS::DeleteOperator(data_); }

    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    // Out of memory raises GS::OutOfMemoryException, the bytes as they were.
    void append(const char* bytes, std::size_t n) {
        if (n > capacity_ - size_) grow(n);
        if (n > 0) std::memcpy(data_ + size_, bytes, n);
        size_ += n;
    }
    void reserve(std::size_t n) {
        if (n > capacity_ - size_) grow(n);
    }
    // Appends into room already reserved: the few bytes of most cells without a library call.
    void append_reserved(const char* bytes, std::size_t n) {
        char* to = data_ + size_;
        if (n > 64) {
            std::memcpy(to, bytes, n);
        } else if (n > 16) {
            // A description's or a note's few dozen bytes in moves of sixteen, the last one overlapping.
            for (std::size_t at = 0; at + 16 < n; at += 16)
                std::memcpy(to + at, bytes + at, 16);
            std::memcpy(to + n - 16, bytes + n - 16, 16);
        } else if (n >= 8) {
            std::uint64_t head, tail;
            std::memcpy(&head, bytes, 8);
            std::memcpy(&tail, bytes + n - 8, 8);
            std::memcpy(to, &head, 8);
            std::memcpy(to + n - 8, &tail, 8);
        } else if (n >= 4) {
            std::uint32_t head, tail;
            std::memcpy(&head, bytes, 4);
            std::memcpy(&tail, bytes + n - 4, 4);
            std::memcpy(to, &head, 4);
            std::memcpy(to + n - 4, &tail, 4);
        } else if (n > 0) {
            // One to three bytes: the first, the middle and the last (some of them the same byte).
            const char first = bytes[0], middle = bytes[n / 2], last = bytes[n - 1];
            to[0] = first;
            to[n / 2] = middle;
            to[n - 1] = last;
        }
        size_ += n;
    }
    void resize_down(std::size_t n) {
        if (n < size_) size_ = n;
    }
    friend bool operator==(const gdx_bytes& a, const gdx_bytes& b) {
        return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.data_, b.data_, a.size_) == 0);
    }

private:
    void grow(std::size_t n) {
        std::size_t wanted = capacity_ * 2;
        if (wanted < size_ + n) wanted = size_ + n;
        if (wanted < 256) wanted = 256;
        char* grown = static_cast<char*>(GS::NewOperator(wanted));
        if (size_ > 0) std::memcpy(grown, data_, size_);
        GS::DeleteOperator(data_);
        data_ = grown;
        capacity_ = wanted;
    }

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

class gdx_table;

// One row of an answer: a view of its cells in the table that holds them, valid while that table is
// not changed.
class gdx_row {
public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The text of a cell, all its bytes (a zero byte included).
    std::string_view operator[](std::size_t column) const;

private:
    friend class gdx_table;
    gdx_row(const gdx_table& table, std::size_t first, std::size_t size)
        : table_(&table), first_(first), size_(size) {}

    const gdx_table* table_;
    // The row's first cell among all cells of the table.
    std::size_t first_;
    std::size_t size_;
};

// A whole answer: rows of texts, handed to GDL row after row, cell after cell. The texts lie one after
// the other in one buffer, so that an answer of hundreds of cells costs a few allocations, not one per
// cell; a table kept from request to request reuses its buffers.
class gdx_table {
public:
    gdx_table() = default;
    // That many empty rows.
    explicit gdx_table(std::size_t empty_rows) : row_ends_(empty_rows, 0) {}

    // Rows.
    std::size_t size() const { return row_ends_.size(); }
    bool empty() const { return row_ends_.empty(); }
    std::size_t row_size(std::size_t row) const { return row_ends_[row] - row_start(row); }
    // The cells of the longest row.
    std::size_t widest_row() const {
        std::size_t widest = 0;
        for (std::size_t r = 0; r < size(); ++r)
            if (row_size(r) > widest) widest = row_size(r);
        return widest;
    }
    // The text of a cell, all its bytes (a zero byte included).
    std::string_view cell(std::size_t row, std::size_t column) const {
        return cell_at(row_start(row) + column);
    }
    gdx_row row(std::size_t row) const { return gdx_row(*this, row_start(row), row_size(row)); }
    // The texts of every cell, one after the other in cell order: each cell's text is a part of it.
    std::string_view text_bytes() const { return std::string_view(bytes_.data(), bytes_.size()); }

    // Begins a new, empty row.
    void add_row() { row_ends_.push_back(row_ends_.empty() ? 0 : row_ends_.back()); }
    // A whole row at once: its room is made once, so that no cell is checked on its own. Out of memory
    // (or an answer beyond 4 GB) raises GS::OutOfMemoryException with the table unchanged.
    void add_row(std::initializer_list<std::string_view> cells) {
        std::size_t bytes = 0;
        for (std::string_view text : cells)
            bytes += text.size();
        if (bytes > limit - bytes_.size()) throw GS::OutOfMemoryException();
        bytes_.reserve(bytes);
        const std::size_t first = cell_ends_.size();
        // Grown by doubling, so that an answer built row by row is not copied at every row.
        if (cell_ends_.capacity() < first + cells.size())
            cell_ends_.reserve(std::max(first + cells.size(), 2 * cell_ends_.capacity()));
        row_ends_.push_back(std::uint32_t((row_ends_.empty() ? 0 : row_ends_.back()) + cells.size()));
        // Within the room reserved, and written through a pointer: nothing below can fail.
        cell_ends_.resize(first + cells.size());
        std::uint32_t* end = cell_ends_.data() + first;
        for (std::string_view text : cells) {
            *end++ = std::uint32_t(bytes_.size() + text.size());
            bytes_.append_reserved(text.data(), text.size());
        }
    }
    // Appends a cell to the last row, beginning one when there is none. Out of memory (or an answer
    // beyond 4 GB) raises GS::OutOfMemoryException.
    void add_cell(std::string_view text) {
        if (row_ends_.empty()) add_row();
        if (text.size() > limit - bytes_.size()) throw GS::OutOfMemoryException();
        // Room first: nothing below can fail once the end is recorded.
        bytes_.reserve(text.size());
        cell_ends_.push_back(std::uint32_t(bytes_.size() + text.size()));
        bytes_.append_reserved(text.data(), text.size());
        ++row_ends_.back();
    }
    // Keeps the first `rows` rows and their cells.
    void truncate(std::size_t rows) {
        if (rows >= size()) return;
        row_ends_.resize(rows);
        const std::size_t cells = rows == 0 ? 0 : row_ends_.back();
        cell_ends_.resize(cells);
        bytes_.resize_down(cells == 0 ? 0 : cell_ends_.back());
    }
    // Empties the table, keeping its buffers.
    void clear() { truncate(0); }
    // Room for that many more rows, cells and text bytes.
    void reserve(std::size_t rows, std::size_t cells, std::size_t bytes) {
        row_ends_.reserve(row_ends_.size() + rows);
        cell_ends_.reserve(cell_ends_.size() + cells);
        bytes_.reserve(bytes);
    }

    friend bool operator==(const gdx_table&, const gdx_table&) = default;

private:
    static constexpr std::size_t limit = std::numeric_limits<std::uint32_t>::max();
    template <typename T> using shared_vector = std::vector<T, GS::SharedAllocator<T>>;

    friend class gdx_row;
    std::size_t row_start(std::size_t row) const { return row == 0 ? 0 : row_ends_[row - 1]; }
    std::string_view cell_at(std::size_t c) const {
        const std::size_t start = c == 0 ? 0 : cell_ends_[c - 1];
        return std::string_view(bytes_.data() + start, cell_ends_[c] - start);
    }

    gdx_bytes bytes_;
    // Where each cell's text ends in bytes_.
    shared_vector<std::uint32_t> cell_ends_;
    // Where each row's cells end in cell_ends_.
    shared_vector<std::uint32_t> row_ends_;
};

inline std::string_view gdx_row::operator[](std::size_t column) const {
    return table_->cell_at(first_ + column);
}

// What a script handed over with its last output request.
struct gdx_parameters {
    std::int32_t number = 0;
    gdx_text text;
    gdx_table rows;
};

// The add-on module's export that answers a request: 0 when answered, -7003 for an unknown name.
extern "C" {
using gdx_entry_point_fn = short (*)(const char* request, const gdx_parameters* parameters,
                                     gdx_table* result);
}
