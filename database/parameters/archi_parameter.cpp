/*
 * Moves parameter values between a host record and a typed list of cells, and recycles the memory
 * of the parameter objects. A constructor or read_again copies the record into record_, then the
 * family's load_own appends its values to values_, shrinking an array's dimensions to what the
 * value handle holds. Reading, writing, reshaping and comparing cells then work on values_, with
 * record_ giving the shape. An edit reaches the record's value field only through store_values,
 * which to_record runs before it copies the record out. Cells lie in row order, so the column
 * count and the list have to change together, as they do in reshape.
 */
#include "database/parameters/archi_parameter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <typeinfo>
#include <utility>

#include "platform/gsroot/bm_owned.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/gsroot/gs_string.h"

#include "database/values/value_node.h"

namespace Archi_frame {

namespace {

constexpr Int64 double_bytes = Int64(sizeof(double));

// Widens to Int64 as well as clamping, so a product of two dimensions cannot overflow: 65536 x
// 65536 is already beyond Int32.
Int64 non_negative(Int32 value) {
    return value < 0 ? 0 : value;
}

// An array record's cell count once its dimensions fit what `held` cells can give. A record that asks
// for more keeps neither dimension beyond `held` and only the whole rows there are, so every value kept
// stays in its cell; a record that fits is left as it is. The record's dimensions are clamped to match.
Int64 clamp_array_shape(host_parameter_record& record, Int64 held) {
    // With 10 cells held, a 3 x 4 record keeps 4 columns and 10 / 4 = 2 rows, so 8 cells. With 7
    // held, 5 x 100 is first cut to 5 x 7 and then to 1 x 7. When nothing is held both dimensions
    // become 0 and the product test fails, so the division never sees a zero column count.
    Int64 rows = non_negative(record.rows);
    Int64 columns = non_negative(record.columns);
    if (rows * columns > held) {
        rows = std::min(rows, held);
        columns = std::min(columns, held);
        if (rows * columns > held) rows = held / columns;
    }
    record.rows = Int32(rows);
    record.columns = Int32(columns);
    return rows * columns;
}

// The number families keep every value as a double in the record.
template <typename T, typename Convert>
bool load_numbers(host_parameter_record& record, std::vector<T>& values, Convert convert) {
    if (record.array_flag == 0) {
        values.push_back(convert(record.value.number));
        return true;
    }
    // Any other flag value counts as success with nothing loaded. The list then stays empty, and
    // get_value and set_value refuse even cell [0, 0].
    if (record.array_flag != api_parameter_array) return true;
    GSHandle handle = record.value.array;
    // A partial double at the handle's end is dropped by the division. The clamp has to come
    // before the reads: it bounds the loop and also corrects the record, so that shape and list
    // length agree afterwards.
    const Int64 cells = clamp_array_shape(record, BMGetHandleSize(handle) / double_bytes);
    if (cells == 0) return true;
    BM::handle_lock lock(handle);
    values.reserve(values.size() + std::size_t(cells));
    for (Int64 i = 0; i < cells; ++i) {
        double number;
        // Copied bytewise, so the handle's data need not be aligned for a double.
        std::memcpy(&number, *handle + i * double_bytes, sizeof number);
        values.push_back(convert(number));
    }
    return true;
}

// The counterpart of load_numbers: a scalar goes straight into the record, an array into a newly
// allocated handle. False means that the array's size does not fit a handle or that the allocation
// failed.
template <typename T, typename Convert>
bool store_numbers(host_parameter_record& record, const std::vector<T>& values, Convert convert) {
    if (record.array_flag == 0) {
        record.value.number = values.empty() ? 0.0 : convert(values.front());
        return true;
    }
    if (record.array_flag != api_parameter_array) return true;
    // Cleared before anything can fail, so a false return never leaves the source memo's handle in
    // the record. The old handle is not freed, as it is not this object's.
    record.value.array = nullptr;
    const Int64 cells = non_negative(record.rows) * non_negative(record.columns);
    if (cells > std::numeric_limits<GSSize>::max() / double_bytes) return false;
    // Allocated cleared, so cells beyond the end of the list read as 0.0.
    GSHandle handle = BMAllocateHandle(GSSize(cells * double_bytes), ALLOCATE_CLEAR, 0);
    if (handle == nullptr) return false;
    {
        BM::handle_lock lock(handle);
        const Int64 filled = std::min<Int64>(cells, Int64(values.size()));
        for (Int64 i = 0; i < filled; ++i) {
            const double number = convert(values[std::size_t(i)]);
            std::memcpy(*handle + i * double_bytes, &number, sizeof number);
        }
    }
    // Set only after the inner block has released the lock, so the receiver gets an unlocked
    // handle.
    record.value.array = handle;
    return true;
}

// A stored boolean is normalised: a loaded 2.5 becomes true and goes back as 1.0.
double bool_to_double(bool value) {
    return value ? 1.0 : 0.0;
}
// NaN is not 0.0, so it counts as true.
bool double_to_bool(double number) {
    return number != 0.0;
}
// Exact for every Int32, since a double has 53 bits of precision.
double int_to_double(Int32 value) {
    return double(value);
}
// The identity conversion that lets reals go through the same load and store templates as the
// other number families.
double same_double(double number) {
    return number;
}

// Units up to the first NUL among the first `limit`, or `limit` when there is none.
std::size_t bounded_length(const GS::UniChar* text, std::size_t limit) {
    std::size_t length = 0;
    while (length < limit && text[length] != 0)
        ++length;
    return length;
}

// The first half of a UTF-16 pair. Archi_string_parameter::store_values tests the last unit it
// would keep with this.
bool is_high_surrogate(GS::UniChar unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

} // namespace

// ---- Archi_parameter ----

namespace {

// Free parameter blocks by size, in steps of 8 bytes from the smallest class up, shared by the module's
// threads (a thread's own store would keep the module loaded after it is freed). The sanitizer's build
// hands every block back, so that it still sees each use after a free.
class parameter_blocks {
public:
    // The stage lives outside the object's lifetime on purpose: operator new and operator delete
    // read it to learn whether the object may be used at all.
    parameter_blocks() { stage = life::alive; }
    ~parameter_blocks() {
        stage = life::gone;
        // exchange gets head->next before the block is deleted, so the link is never read from
        // freed memory.
        for (free_block*& head : heads)
            while (head != nullptr)
                ::operator delete(std::exchange(head, head->next));
    }
    parameter_blocks(const parameter_blocks&) = delete;
    parameter_blocks& operator=(const parameter_blocks&) = delete;

    // Pops a block of exactly this size, or asks the heap when the size has no class or its list
    // is empty. The blocks on the lists also came from the global operator new, so either kind may
    // later be kept or given to the global operator delete.
    void* take(std::size_t size) {
        const std::size_t s = slot(size);
        if (s >= sizes) return ::operator new(size);
        const std::lock_guard<std::mutex> lock(guard);
        if (heads[s] == nullptr) return ::operator new(size);
        --counts[s];
        return std::exchange(heads[s], heads[s]->next);
    }
    // False leaves the block with the caller, who must then free it: the size has no class, or its
    // list already has kept_per_size blocks.
    bool keep(void* block, std::size_t size) {
        const std::size_t s = slot(size);
        if (s >= sizes) return false;
        const std::lock_guard<std::mutex> lock(guard);
        if (counts[s] >= kept_per_size) return false;
        // The link is written into the dead parameter's own storage, so keeping a block allocates
        // nothing. A block is at least as large as an Archi_parameter, which leaves room for the
        // pointer.
        heads[s] = ::new (block) free_block{heads[s]};
        ++counts[s];
        return true;
    }

    // Once the blocks are gone, a parameter made or freed later (by a static owner) goes to the heap.
    enum class life { unborn, alive, gone };
    static life stage;

private:
    struct free_block {
        free_block* next;
    };
    static constexpr std::size_t smallest = sizeof(Archi_parameter);
    static constexpr std::size_t sizes = 32;
    static constexpr std::size_t kept_per_size = 1024;
    // Sizes of smallest, smallest + 8 and smallest + 24 give slots 0, 1 and 3. A size below
    // smallest or between steps gives `sizes`, and smallest + 256 computes to 32, which is the
    // same value; callers take any result from `sizes` up as having no class.
    static std::size_t slot(std::size_t size) {
        return size < smallest || (size - smallest) % 8 != 0 ? sizes : (size - smallest) / 8;
    }
    // Guards heads and counts, which change together: counts[s] is the length of the list at
    // heads[s].
    std::mutex guard;
    std::array<free_block*, sizes> heads{};
    std::array<std::size_t, sizes> counts{};
};

// Initialised by a constant, so it can be read before any static constructor has run, and still
// after the blocks are destroyed.
parameter_blocks::life parameter_blocks::stage = parameter_blocks::life::unborn;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool keep_blocks = false;
#else
constexpr bool keep_blocks = true;
#endif

// Built on first use, so a parameter made while other statics are being constructed finds it
// ready. A static owner that was complete before that first use is destroyed after the blocks; its
// parameters then meet the stage `gone`.
parameter_blocks& shared_blocks() {
    static parameter_blocks blocks;
    return blocks;
}

} // namespace

// Inherited by every parameter class, so the size differs by family; this is why the blocks are
// sorted by size.
void* Archi_parameter::operator new(std::size_t size) {
    if (!keep_blocks || parameter_blocks::stage == parameter_blocks::life::gone) return ::operator new(size);
    return shared_blocks().take(size);
}

// The virtual destructor makes the size that of the object's real class even when deleted through
// a base pointer, so the block returns to the list that operator new would take it from.
void Archi_parameter::operator delete(void* block, std::size_t size) noexcept {
    if (keep_blocks && parameter_blocks::stage == parameter_blocks::life::alive &&
        shared_blocks().keep(block, size))
        return;
    ::operator delete(block);
}

// Loading cannot start here: load_values is pure virtual at this level, and a call during base
// construction would not reach the family. Each family's constructor loads for itself.
Archi_parameter::Archi_parameter(const host_parameter_record& record) : record_(record) {}

// The order matters: loading reads record_, and it appends, so without the clear the old values
// would stay in front of the new ones.
void Archi_parameter::read_again(const host_parameter_record& record) {
    record_ = record;
    clear_values();
    load_values();
}

// A shape of 1 x 1, or one with a zero or negative dimension, gives a scalar whose record keeps
// rows and columns at 0. 2 x 1 is already an array.
Archi_parameter::Archi_parameter(API_ParameterType type, Int32 rows, Int32 columns) : record_() {
    record_.type_code = Int32(type);
    if (non_negative(rows) * non_negative(columns) >= 2) {
        record_.array_flag = api_parameter_array;
        record_.rows = rows;
        record_.columns = columns;
    }
}

// Storing comes first so that the copy carries the new handle. The result of store_values is not
// passed on; after a failed array store, out's array field is null. Each call on an array with
// values allocates another handle, so every record received has its own.
host_parameter_record& Archi_parameter::to_record(host_parameter_record& out) {
    store_values();
    out = record_;
    return out;
}

// A name that fills its field without a NUL comes back with all api_parameter_name_bytes
// characters.
std::string Archi_parameter::name() const {
    const char* text = record_.name;
    return std::string(text, std::find(text, text + api_parameter_name_bytes, '\0'));
}

// For an array, position is left as it was on failure. In an array of 3 columns, cell [1, 2] is at
// 1 x 3 + 2 = 5.
bool Archi_parameter::cell_index(Int32 row, Int32 column, Int32& position) const {
    if (!is_array()) {
        position = 0;
        return row == 0 && column == 0;
    }
    if (row < 0 || column < 0 || row >= record_.rows || column >= record_.columns) return false;
    // Computed in Int64, since two valid Int32 dimensions can describe more cells than a position
    // can number.
    const Int64 index = Int64(row) * record_.columns + column;
    if (index > std::numeric_limits<Int32>::max()) return false;
    position = Int32(index);
    return true;
}

// Grows only the dimension that is too small. Writing [4, 1] to a 2 x 3 array reshapes it to 5 x 3
// and gives position 4 x 3 + 1 = 13. Negative indices skip the growing and are refused by
// cell_index.
bool Archi_parameter::cell_index_for_write(Int32 row, Int32 column, Int32& position, bool grow) {
    if (grow && is_array() && row >= 0 && column >= 0) {
        // The sum is made in Int64: row 2147483647 would need one row more than Int32 can count,
        // and is refused before anything changes.
        const Int64 rows = row >= record_.rows ? Int64(row) + 1 : record_.rows;
        const Int64 columns = column >= record_.columns ? Int64(column) + 1 : record_.columns;
        if (rows > std::numeric_limits<Int32>::max() || columns > std::numeric_limits<Int32>::max())
            return false;
        if (rows > record_.rows || columns > record_.columns) reshape(Int32(rows), Int32(columns));
    }
    // Looked up after the reshape, because a new column count moves every cell below the first
    // row.
    return cell_index(row, column, position);
}

// typeid gives the objects' real classes, so a length and a plain real differ although both keep
// doubles. The downcasts in equals and assign_from rely on this test.
bool Archi_parameter::same_class(const Archi_parameter& other) const {
    return typeid(*this) == typeid(other);
}

// ---- the families' cells ----

template <typename T>
Archi_parameter_values<T>::Archi_parameter_values(API_ParameterType type, Int32 rows, Int32 columns)
    : Archi_parameter(type, rows, columns) {
    // is_array reads the flag that the base constructor has just set, so the list gets one value
    // for a scalar and the whole shape for an array.
    values_.resize(is_array() ? std::size_t(non_negative(rows) * non_negative(columns)) : 1);
}

template <typename T> bool Archi_parameter_values<T>::get_value(T& out, Int32 row, Int32 column) const {
    Int32 position = 0;
    // The shape alone is not enough: the list can be shorter than it, as after loading a record
    // with an unknown array flag.
    if (!cell_index(row, column, position) || std::size_t(position) >= values_.size()) return false;
    out = values_[std::size_t(position)];
    return true;
}

template <typename T> bool Archi_parameter_values<T>::set_value(T value, Int32 row, Int32 column, bool grow) {
    Int32 position = 0;
    if (!cell_index_for_write(row, column, position, grow) || std::size_t(position) >= values_.size())
        return false;
    values_[std::size_t(position)] = std::move(value);
    return true;
}

template <typename T> bool Archi_parameter_values<T>::clear_cell(Int32 row, Int32 column) {
    return set_value(T(), row, column, false);
}

// Builds a second list because the row length may change and cells would overwrite each other in
// place. From 2 x 3 to 3 x 2, cell [1, 1] moves from position 4 to position 3, the old third
// column is dropped and row 2 is new. Negative dimensions count as 0.
template <typename T> void Archi_parameter_values<T>::reshape(Int32 rows, Int32 columns) {
    const Int64 new_rows = non_negative(rows);
    const Int64 new_columns = non_negative(columns);
    // A scalar's one value sits in cell [0, 0] whatever its record's dimensions say.
    const Int64 old_rows = is_array() ? non_negative(record_.rows) : 1;
    const Int64 old_columns = is_array() ? non_negative(record_.columns) : 1;
    std::vector<T> reshaped(std::size_t(new_rows * new_columns));
    Int64 kept_rows = std::min(old_rows, new_rows);
    const Int64 kept_columns = std::min(old_columns, new_columns);
    // A dimension of 0 leaves no cell to keep, however large the other one is.
    if (kept_columns == 0) kept_rows = 0;
    for (Int64 r = 0; r < kept_rows; ++r)
        for (Int64 c = 0; c < kept_columns; ++c) {
            const Int64 from = r * old_columns + c;
            if (from < Int64(values_.size()))
                reshaped[std::size_t(r * new_columns + c)] = values_[std::size_t(from)];
        }
    values_ = std::move(reshaped);
    record_.rows = Int32(new_rows);
    record_.columns = Int32(new_columns);
}

// Compares class, shape and values only; the name and other record fields play no part. The array
// flag is not compared either, so a scalar equals a 1 x 1 array of the same class with the same
// value. Two arrays without cells are equal.
template <typename T> bool Archi_parameter_values<T>::equals(const Archi_parameter& other) const {
    if (!same_class(other)) return false;
    const auto& that = static_cast<const Archi_parameter_values<T>&>(other);
    if (column_count() != that.column_count() || row_count() != that.row_count()) return false;
    if (row_count() <= 0 || column_count() <= 0) return true;
    for (Int32 c = column_count() - 1; c >= 0; --c)
        for (Int32 r = row_count() - 1; r >= 0; --r) {
            T mine{}, theirs{};
            // A cell that either list lacks makes the two unequal.
            if (!get_value(mine, r, c) || !that.get_value(theirs, r, c)) return false;
            if (!(mine == theirs)) return false;
        }
    return true;
}

template <typename T>
void Archi_parameter_values<T>::assign_from(const Archi_parameter& other, bool keep_shape) {
    if (!same_class(other)) return;
    const auto& that = static_cast<const Archi_parameter_values<T>&>(other);
    const host_parameter_record& theirs = that.record();
    // One smaller dimension is enough to take this path. If the other is at least as large both
    // ways, keep_shape has no effect and the whole record and list are copied below.
    if (keep_shape && (theirs.rows < record_.rows || theirs.columns < record_.columns)) {
        // Only the cells the other's list holds: a scalar's record may carry any dimensions.
        const Int64 held = Int64(that.values_.size());
        // Both bounds come from the list, so a huge claimed shape costs no long loop. With 5
        // values in rows of 3, (5 + 2) / 3 gives 2 rows, and the test on `from` skips the missing
        // sixth cell.
        const Int64 columns = std::min<Int64>(theirs.columns, held);
        const Int64 rows = columns <= 0 ? 0 : std::min<Int64>(theirs.rows, (held + columns - 1) / columns);
        for (Int64 r = 0; r < rows; ++r)
            for (Int64 c = 0; c < columns; ++c) {
                // Steps by the other's full column count, not by the bounded one, because that is
                // how its list is laid out.
                const Int64 from = r * theirs.columns + c;
                if (from >= held) continue;
                // Without growing, cells outside this shape are refused and passed over: a 1 x 5
                // source sets only [0, 0] and [0, 1] of a 3 x 2 target.
                set_value(that.values_[std::size_t(from)], Int32(r), Int32(c), false);
            }
        return;
    }
    if (this == &that) return;
    // Copies a pointer to the other's value handle too. It is not owned here, and the next
    // store_values replaces it.
    record_ = theirs;
    values_ = that.values_;
}

// The member definitions are visible only here, and the header declares these instances extern. A
// family with another value type needs its own line in both places.
template class Archi_parameter_values<bool>;
template class Archi_parameter_values<Int32>;
template class Archi_parameter_values<double>;
template class Archi_parameter_values<std::u16string>;

// ---- the number families ----

Archi_bool_parameter::Archi_bool_parameter(const host_parameter_record& record)
    : Archi_parameter_values(record) {
    // The non-virtual load_own is called because virtual dispatch does not reach a derived class
    // during construction. Subclasses of the family get their values through this constructor as
    // well.
    load_own();
}
Archi_bool_parameter::Archi_bool_parameter(Int32 rows, Int32 columns)
    : Archi_parameter_values(API_ParameterType::boolean, rows, columns) {}
Archi_bool_parameter::Archi_bool_parameter(API_ParameterType type, Int32 rows, Int32 columns)
    : Archi_parameter_values(type, rows, columns) {}
std::unique_ptr<Archi_parameter> Archi_bool_parameter::create(const host_parameter_record& record) {
    return std::make_unique<Archi_bool_parameter>(record);
}
// Copies the list as it stands, unsaved edits included, instead of reading the record again. A
// subclass needs its own clone, or the copy would be of this class and same_class would fail;
// Archi_parameter_kind supplies it.
std::unique_ptr<Archi_parameter> Archi_bool_parameter::clone() const {
    return std::make_unique<Archi_bool_parameter>(*this);
}
bool Archi_bool_parameter::store_values() {
    return store_numbers(record_, values_, bool_to_double);
}
bool Archi_bool_parameter::load_values() {
    return load_own();
}
bool Archi_bool_parameter::load_own() {
    return load_numbers(record_, values_, double_to_bool);
}

Archi_int_parameter::Archi_int_parameter(const host_parameter_record& record)
    : Archi_parameter_values(record) {
    load_own();
}
Archi_int_parameter::Archi_int_parameter(Int32 rows, Int32 columns)
    : Archi_parameter_values(API_ParameterType::integer, rows, columns) {}
Archi_int_parameter::Archi_int_parameter(API_ParameterType type, Int32 rows, Int32 columns)
    : Archi_parameter_values(type, rows, columns) {}
std::unique_ptr<Archi_parameter> Archi_int_parameter::create(const host_parameter_record& record) {
    return std::make_unique<Archi_int_parameter>(record);
}
std::unique_ptr<Archi_parameter> Archi_int_parameter::clone() const {
    return std::make_unique<Archi_int_parameter>(*this);
}
bool Archi_int_parameter::store_values() {
    return store_numbers(record_, values_, int_to_double);
}
bool Archi_int_parameter::load_values() {
    return load_own();
}
bool Archi_int_parameter::load_own() {
    // Loading goes through truncate_to_int32 and storing through int_to_double, so the record's
    // doubles are converted once each way.
    return load_numbers(record_, values_, truncate_to_int32);
}

Archi_real_parameter::Archi_real_parameter(const host_parameter_record& record)
    : Archi_parameter_values(record) {
    load_own();
}
Archi_real_parameter::Archi_real_parameter(Int32 rows, Int32 columns)
    : Archi_parameter_values(API_ParameterType::real_number, rows, columns) {}
Archi_real_parameter::Archi_real_parameter(API_ParameterType type, Int32 rows, Int32 columns)
    : Archi_parameter_values(type, rows, columns) {}
std::unique_ptr<Archi_parameter> Archi_real_parameter::create(const host_parameter_record& record) {
    return std::make_unique<Archi_real_parameter>(record);
}
std::unique_ptr<Archi_parameter> Archi_real_parameter::clone() const {
    return std::make_unique<Archi_real_parameter>(*this);
}
bool Archi_real_parameter::store_values() {
    return store_numbers(record_, values_, same_double);
}
bool Archi_real_parameter::load_values() {
    return load_own();
}
bool Archi_real_parameter::load_own() {
    return load_numbers(record_, values_, same_double);
}

// ---- texts ----

Archi_string_parameter::Archi_string_parameter(const host_parameter_record& record)
    : Archi_parameter_values(record) {
    load_own();
}
Archi_string_parameter::Archi_string_parameter(Int32 rows, Int32 columns)
    : Archi_parameter_values(API_ParameterType::text, rows, columns) {}
std::unique_ptr<Archi_parameter> Archi_string_parameter::create(const host_parameter_record& record) {
    return std::make_unique<Archi_string_parameter>(record);
}
std::unique_ptr<Archi_parameter> Archi_string_parameter::clone() const {
    return std::make_unique<Archi_string_parameter>(*this);
}
bool Archi_string_parameter::load_values() {
    return load_own();
}

bool Archi_string_parameter::load_own() {
    if (record_.array_flag == 0) {
        const GS::UniChar* text = record_.value.text;
        // The field's last unit is never read as text, so a field without a NUL gives
        // api_parameter_text_units - 1 units.
        values_.emplace_back(text, bounded_length(text, api_parameter_text_units - 1));
        return true;
    }
    if (record_.array_flag != api_parameter_array) return true;
    // Each text ends at its NUL or at the handle's end; the shape shrinks to the texts there are.
    GSHandle handle = record_.value.array;
    // Whole units only; an odd byte at the end of the handle is ignored.
    const std::size_t units = std::size_t(BMGetHandleSize(handle)) / sizeof(GS::UniChar);
    const Int64 wanted = non_negative(record_.rows) * non_negative(record_.columns);
    std::vector<std::u16string> texts;
    // Each text uses up at least one unit, so there can be no more texts than units. This keeps a
    // record with an enormous claimed shape from reserving memory for it.
    texts.reserve(std::size_t(std::min<Int64>(wanted, Int64(units))));
    if (units > 0) {
        BM::handle_lock lock(handle);
        const auto* all = reinterpret_cast<const GS::UniChar*>(*handle);
        std::size_t at = 0;
        // For the four units A B NUL C and three cells wanted, the first text is AB and the scan
        // goes on at 3. The second is C, ended by the handle, and `at` becomes 5, which stops the
        // loop with two texts.
        while (Int64(texts.size()) < wanted && at < units) {
            const std::size_t length = bounded_length(all + at, units - at);
            texts.emplace_back(all + at, length);
            at += length + 1;
        }
    }
    // The number of texts is known only after the scan, so the clamp comes last here. If a 2 x 2
    // record yields 3 texts, it becomes 1 x 2 and the resize drops the third, which has no full
    // row.
    const Int64 cells = clamp_array_shape(record_, Int64(texts.size()));
    texts.resize(std::size_t(cells));
    values_.insert(values_.end(), std::make_move_iterator(texts.begin()),
                   std::make_move_iterator(texts.end()));
    return true;
}

bool Archi_string_parameter::store_values() {
    if (record_.array_flag == 0) {
        constexpr std::size_t most = api_parameter_text_units - 1;
        GS::UniChar* field = record_.value.text;
        // Ends the field even when the text fills all the units before it, where a bounded copy
        // may write no NUL.
        field[most] = 0;
        // A copy, so that cutting it for the field leaves the full text in the list. With 255
        // units as the limit, a high surrogate at index 254 would lose its partner at 255, so only
        // 254 units are kept.
        std::u16string text = values_.empty() ? std::u16string() : values_.front();
        // A longer text is cut; never between the two halves of a surrogate pair.
        if (text.size() > most) text.resize(is_high_surrogate(text[most - 1]) ? most - 1 : most);
        GS::ucsncpy(field, text.c_str(), USize(most));
        return true;
    }
    if (record_.array_flag != api_parameter_array) return true;
    record_.value.array = nullptr;
    const Int64 cells = non_negative(record_.rows) * non_negative(record_.columns);
    // Cells beyond the list (never there after a load or reshape) go as empty texts.
    Int64 units = cells;
    const Int64 listed = std::min<Int64>(cells, Int64(values_.size()));
    // Counts up to the first NUL, just as the copy below does, so the handle is exactly large
    // enough. The texts AB, empty and C take 3 + 2 + 0 + 1 = 6 units: A B NUL NUL C NUL.
    for (Int64 i = 0; i < listed; ++i)
        units += Int64(GS::ucslen(values_[std::size_t(i)].c_str()));
    if (units > std::numeric_limits<GSSize>::max() / Int64(sizeof(GS::UniChar))) return false;
    // The cleared memory supplies the single NUL of each cell beyond the list.
    GSHandle handle = BMAllocateHandle(GSSize(units * Int64(sizeof(GS::UniChar))), ALLOCATE_CLEAR, 0);
    if (handle == nullptr) return false;
    {
        BM::handle_lock lock(handle);
        auto* at = reinterpret_cast<GS::UniChar*>(*handle);
        for (Int64 i = 0; i < listed; ++i) {
            const std::u16string& text = values_[std::size_t(i)];
            // Copying stops at a NUL inside a text. Writing what follows it would make load_own
            // see an extra text and shift every later cell.
            GS::ucscpy(at, text.c_str());
            at += GS::ucslen(text.c_str()) + 1;
        }
    }
    record_.value.array = handle;
    return true;
}

// ---- lines without value ----

bool Archi_line_parameter::store_values() {
    // Only the array field is dropped, and only under the array flag; otherwise the record goes
    // out just as it came in.
    if (is_array()) record_.value.array = nullptr;
    return true;
}

// The shape argument is ignored, as there are no cells to fit. The handle pointer comes along with
// the record until store_values clears it.
void Archi_line_parameter::assign_from(const Archi_parameter& other, bool) {
    if (same_class(other)) record_ = other.record();
}

std::unique_ptr<Archi_parameter> Archi_separator_parameter::create(const host_parameter_record& record) {
    return std::make_unique<Archi_separator_parameter>(record);
}
std::unique_ptr<Archi_parameter> Archi_separator_parameter::clone() const {
    return std::make_unique<Archi_separator_parameter>(*this);
}

// Titles and separators behave alike and differ only in class, which is what keeps one from taking
// the other's record.
std::unique_ptr<Archi_parameter> Archi_title_parameter::create(const host_parameter_record& record) {
    return std::make_unique<Archi_title_parameter>(record);
}
std::unique_ptr<Archi_parameter> Archi_title_parameter::clone() const {
    return std::make_unique<Archi_title_parameter>(*this);
}

} // namespace Archi_frame
