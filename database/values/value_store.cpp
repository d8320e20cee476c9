/*
 * Keeps a tree of typed values in memory and carries it to and from a module data block of the
 * project. `load` fetches the block and `read_data` runs a `node_reader` over its bytes twice,
 * first to check them and then to fill the tree through the store's own setters. `save` writes the
 * tree with `write_node`, whose field order has to match the reader's. Setters mark the store as
 * changed, and when the last `Archi_value_store_ref` lets go, a changed store that is not held is
 * saved.
 */
#include "database/values/value_store.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/acapi/records/module_data_block.h"
#include "platform/gsroot/bm_owned.h"

#include "host_calls/host_calls.h"

#include "database/memo/memo_stream.h"

namespace Archi_frame {

namespace {

// The fewest bytes a stored node takes: six empty texts, the type and three flags.
constexpr Int32 min_node_bytes = 13;

// Reads stored nodes; with no target it only checks that they are whole.
class node_reader {
public:
    // The stream is held by reference and moves on with the reads, so a reader serves one pass;
    // another pass needs a freshly loaded stream.
    node_reader(memo_stream& stream, Archi_value_store* target) : stream(stream), target(target) {}

    // A count, then that many nodes below `parent` (a path of `depth` components, ending in a backslash).
    bool read_list(const std::string& parent, Int64 depth) {
        UInt32 count = 0;
        stream.read_count(count, min_node_bytes);
        if (stream.failed()) return false;
        for (UInt32 i = 0; i < count; ++i)
            if (!read_node(parent, depth)) return false;
        return true;
    }

private:
    // Reads the fields shared by all types first, then the value the type calls for. The order is
    // that of `write_node`; a field added to one has to be added at the same place in the other,
    // or every later read is shifted.
    bool read_node(const std::string& parent, Int64 parent_depth) {
        std::string name, type_name, list_name, unit, minimum, maximum;
        Int32 type = 0;
        bool limit = false, locked = false, null = false;
        stream.read_string(name).read_int(type).read_string(type_name).read_string(list_name);
        stream.read_bool(limit).read_bool(locked).read_bool(null);
        stream.read_string(unit).read_string(minimum).read_string(maximum);
        if (stream.failed()) return false;
        // A backslash inside a stored name opens one more level when the path is set.
        const Int64 depth = parent_depth + 1 + Int64(std::count(name.begin(), name.end(), '\\'));
        if (depth > Archi_value_store::max_path_depth) return false;
        // The checking pass uses no path, so none is built.
        const std::string path = target != nullptr ? parent + name : std::string();

        switch (type) {
        case value_type::string:
        case value_type::product:
        case value_type::complex:
        case value_type::list: {
            std::string text;
            if (stream.read_string(text).failed()) return false;
            // The stored unit, minimum and maximum of a text are not kept.
            if (target != nullptr)
                target->set_text_value(path, text, type_name, list_name, limit, locked, type, null);
            return true;
        }
        case value_type::number: {
            Int32 value = 0;
            if (stream.read_int(value).failed()) return false;
            if (target != nullptr)
                target->set_number_value(path, value, type_name, list_name, limit, locked, unit, minimum,
                                         maximum, null);
            return true;
        }
        case value_type::decimal: {
            double value = 0.0;
            if (stream.read_double(value).failed()) return false;
            if (target != nullptr)
                target->set_decimal_value(path, value, type_name, list_name, limit, locked, unit, minimum,
                                          maximum, null);
            return true;
        }
        // Elements get the vector's path as parent, so "Door" in "Products" is set as
        // "Products\Door". The depth handed down already counts backslashes in the name, which
        // bounds this recursion by `max_path_depth`.
        case value_type::vector:
            // The vector itself is made again by its first element's setter.
            return read_list(target != nullptr ? path + "\\" : std::string(), depth);
        // Such a node has no value after its shared fields, just as `write_node` leaves it, so
        // reading goes on with the next node.
        default:
            return true;
        }
    }

    memo_stream& stream;
    Archi_value_store* target;
};

// Writes the shared fields, then the value, and for a vector its elements depth first. Unit,
// minimum and maximum are written for texts too, because the reader expects them for every type.
void write_node(memo_stream& stream, const Archi_value_node& node) {
    stream.write_string(node.name()).write_int(node.type()).write_string(node.type_name());
    stream.write_string(node.list_name());
    stream.write_bool(node.limit_to_list()).write_bool(node.is_locked()).write_bool(node.is_null());
    stream.write_string(node.unit_of_measure()).write_string(node.minimum()).write_string(node.maximum());
    switch (node.type()) {
    case value_type::string:
    case value_type::product:
    case value_type::complex:
    case value_type::list:
        stream.write_string(node.text());
        return;
    case value_type::number:
        // A Number takes an int32 in the stream, while the node holds a double: 2.9 is stored as
        // 2.
        stream.write_int(truncate_to_int32(node.number()));
        return;
    case value_type::decimal:
        stream.write_double(node.number());
        return;
    case value_type::vector:
        // The count comes before the elements, the same layout as at the root, so `read_list`
        // serves both. A Vector always has an element list, so the dereference below needs no null
        // test.
        stream.write_int(value_list_count(node.elements()));
        for (const Archi_value_node* element : *node.elements())
            write_node(stream, *element);
        return;
    default:
        return;
    }
}

} // namespace

// The handle is allocated at once so that `save` has one to copy into even when `load` was never
// called or failed.
Archi_value_store::Archi_value_store(UInt32 version, bool persistent)
    : persistent(persistent), version_(version), sign(UInt16(GS::Win_Platform_Sign)),
      data(BMAllocateHandle(1, 0, 0)) {}

Archi_value_store::~Archi_value_store() {
    BMKillHandle(&data);
}

// Answers false, with the old handle and sign kept, when the block is absent, has another version
// or cannot be read whole.
bool Archi_value_store::load() {
    const UInt32 wanted = version_;
    module_data_block header;
    // The information alone settles the version, so a block of another version is turned down
    // before its data is fetched.
    std::memset(&header, 0, sizeof header);
    if (host_module_data_get_info(&header, module_name) != NoError) return false;
    if (header.data_version != wanted) return false;

    module_data_block block;
    std::memset(&block, 0, sizeof block);
    const GSErrCode code = host_module_data_get(&block, module_name);
    // Owned from here on, the fetched handle is freed on every early return; `release` below ends
    // that ownership when the store takes it.
    BM::owned_handle fetched(block.data_handle);
    // The fetched block is what is read, so its version is tested again.
    if (code != NoError || block.data_version != wanted) return false;
    try {
        // The block's own platform sign gives the byte order in which its numbers are read.
        if (!read_data(fetched.get(), GS::PlatformSign(block.platform_sign))) return false;
    } catch (const GS::OutOfMemoryException&) {
        return false;
    }
    // The block now holds what the project holds.
    BMKillHandle(&data);
    data = fetched.release();
    sign = block.platform_sign;
    return true;
}

// Each pass loads the bytes again from offset 0, since the first leaves its stream at the end.
bool Archi_value_store::read_data(GSConstHandle bytes, GS::PlatformSign byte_order) {
    // Checked whole first, so that damaged data leaves the store as it was.
    {
        memo_stream stream;
        stream.load_handle(bytes, byte_order, 0);
        if (!node_reader(stream, nullptr).read_list(std::string(), 0)) return false;
    }
    memo_stream stream;
    stream.load_handle(bytes, byte_order, 0);
    return node_reader(stream, this).read_list(std::string(), 0);
}

// Writes the root list as a count and its nodes, the form `read_list` starts from.
void Archi_value_store::write_nodes(memo_stream& stream) const {
    stream.write_int(root_.count());
    for (const Archi_value_node* node : root_)
        write_node(stream, *node);
}

bool Archi_value_store::save() {
    // A store that is not persistent never reaches the host; clearing the flag is all its save
    // does.
    if (!persistent) {
        changed = false;
        return true;
    }
    try {
        memo_stream stream;
        write_nodes(stream);
        // A failure here or at the host returns before the flag is cleared, so the change still
        // counts as unsaved.
        if (!stream.copy_to_handle(data)) return false;
    } catch (const GS::OutOfMemoryException&) {
        return false;
    }
    // The sign goes into the block with the data, so that a later `load` knows the byte order.
    sign = UInt16(GS::Win_Platform_Sign);
    module_data_block block;
    std::memset(&block, 0, sizeof block);
    block.data_version = version_;
    block.platform_sign = sign;
    block.data_handle = data;
    if (host_module_data_store(&block, module_name) != NoError) return false;
    changed = false;
    return true;
}

// `value_list_set` answers false only for an absent list, and `root_` is always present, so each
// of the three setters marks the store as changed and answers true.
bool Archi_value_store::set_text_value(const std::string& path, const std::string& text,
                                       const std::string& type_name, const std::string& list_name, bool limit,
                                       bool locked, Int32 type, bool null) {
    changed =
        value_list_set(&root_, path, type, type_name, list_name, limit, locked, text, 0.0, {}, {}, {}, null);
    return changed;
}

bool Archi_value_store::set_number_value(const std::string& path, Int32 value, const std::string& type_name,
                                         const std::string& list_name, bool limit, bool locked,
                                         const std::string& unit, const std::string& minimum,
                                         const std::string& maximum, bool null) {
    // Every int32 fits a double exactly, so widening the value loses nothing.
    changed = value_list_set(&root_, path, value_type::number, type_name, list_name, limit, locked, {},
                             double(value), unit, minimum, maximum, null);
    return changed;
}

bool Archi_value_store::set_decimal_value(const std::string& path, double value, const std::string& type_name,
                                          const std::string& list_name, bool limit, bool locked,
                                          const std::string& unit, const std::string& minimum,
                                          const std::string& maximum, bool null) {
    changed = value_list_set(&root_, path, value_type::decimal, type_name, list_name, limit, locked, {},
                             value, unit, minimum, maximum, null);
    return changed;
}

void Archi_value_store::set_root(const value_list* list) {
    if (list == nullptr)
        root_.clear();
    else
        root_ = *list;
}

// Drops one reference, never below 0. The store is saved at 0 but not destroyed, and a failed save
// is not reported.
void Archi_value_store::release_reference() {
    if (references > 0) --references;
    if (references == 0 && changed && !held) save();
}

// --- Archi_value_store_ref ---

Archi_value_store_ref::Archi_value_store_ref(Archi_value_store* store) : store(store) {
    if (store != nullptr) store->add_reference();
}

Archi_value_store_ref::Archi_value_store_ref(const Archi_value_store_ref& other) : store(other.store) {
    if (store != nullptr) store->add_reference();
}

// The count stays as it is: the reference passes over and the source is left empty, so its
// destructor releases nothing.
Archi_value_store_ref::Archi_value_store_ref(Archi_value_store_ref&& other) noexcept
    : store(std::exchange(other.store, nullptr)) {}

// The parameter already holds its own reference when the swap happens, and the old store is
// released as the parameter is destroyed. Assigning a reference to itself takes the count from 1
// to 2 and back to 1, so it never reaches 0 and starts no save.
Archi_value_store_ref& Archi_value_store_ref::operator=(Archi_value_store_ref other) noexcept {
    std::swap(store, other.store);
    return *this;
}

Archi_value_store_ref::~Archi_value_store_ref() {
    reset();
}

// The pointer is emptied before the release, so a second `reset`, or the destructor after one,
// does nothing.
void Archi_value_store_ref::reset() {
    if (Archi_value_store* released = std::exchange(store, nullptr)) released->release_reference();
}

} // namespace Archi_frame
