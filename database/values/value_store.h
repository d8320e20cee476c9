// The typed value store: a tree of named values (database/values/value_node.h) that an embedding component,
// the store's owner, keeps in the project's add-on data under a module name of its own, apart from the
// register's unnamed block. The environment opens it through its owner; counted references keep it
// open, and the last one released writes a changed store back to the project.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gsroot/gs_memory.h"
#include "platform/gsroot/gs_types.h"
#include "platform/gsroot/iv.h"

#include "database/values/value_node.h"

class memo_stream;

namespace Archi_frame {

class Archi_value_store_ref;

class Archi_value_store {
public:
    // Stored data nests no deeper than this many path components; deeper data counts as damaged.
    static constexpr Int32 max_path_depth = 100;
    // The module name of the store's add-on data. Never the empty name: that block is the register's,
    // and each would overwrite the other.
    static constexpr const char* module_name = "TypedValues";

    // Empty, unchanged, with a one-byte data handle (none when no memory could be had).
    Archi_value_store(UInt32 version, bool persistent);
    // Frees the nodes and the handle without saving.
    ~Archi_value_store();
    Archi_value_store(const Archi_value_store&) = delete;
    Archi_value_store& operator=(const Archi_value_store&) = delete;

    // Reads the project's add-on data of the store's version into the store through the setters. False,
    // the store as it was, when nothing of that version is stored, the host fails or the data is
    // damaged.
    bool load();
    // Writes the nodes as the project's add-on data (a store that is not persistent writes nothing) and
    // clears the changed flag. False, the flag kept, when the host refuses or no memory can be had.
    bool save();

    // Reads stored nodes (a count, then the nodes, in the byte order of `byte_order`) into the store.
    // False, the store as it was, when the data is damaged: a read past its end, a count it cannot hold,
    // or nesting deeper than max_path_depth. Out of memory raises GS::OutOfMemoryException.
    bool read_data(GSConstHandle bytes, GS::PlatformSign byte_order);
    // Writes the root count and every node in the stored format. Out of memory raises
    // GS::OutOfMemoryException.
    void write_nodes(memo_stream& stream) const;

    Archi_value_node* find(const std::string& path) const { return value_list_find(&root_, path); }
    Archi_value_node* find_list(const std::string& path) const { return value_list_find_list(&root_, path); }
    Int32 count() const { return root_.count(); }
    const value_list& root() const { return root_; }

    // Setters at a full path (value_list_set); the changed flag takes their result.
    bool set_text_value(const std::string& path, const std::string& text, const std::string& type_name,
                        const std::string& list_name, bool limit, bool locked, Int32 type, bool null);
    bool set_number_value(const std::string& path, Int32 value, const std::string& type_name,
                          const std::string& list_name, bool limit, bool locked, const std::string& unit,
                          const std::string& minimum, const std::string& maximum, bool null);
    bool set_decimal_value(const std::string& path, double value, const std::string& type_name,
                           const std::string& list_name, bool limit, bool locked, const std::string& unit,
                           const std::string& minimum, const std::string& maximum, bool null);
    // The root becomes a copy of the list (empty for null); the changed flag stays.
    void set_root(const value_list* list);

    bool is_changed() const { return changed; }
    bool is_persistent() const { return persistent; }
    void set_held(bool hold) { held = hold; }
    UInt32 reference_count() const { return references; }
    UInt32 version() const { return version_; }
    UInt16 platform_sign() const { return sign; }
    GSConstHandle data_handle() const { return data; }

private:
    friend class Archi_value_store_ref;
    void add_reference() { ++references; }
    void release_reference();

    UInt32 references = 0;
    bool changed = false;
    bool persistent;
    bool held = false;
    UInt32 version_;
    UInt16 sign;
    GSHandle data;
    value_list root_;
};

// A counted reference to a store; an empty one refers to none. References must be gone before the
// environment that made the store is destroyed.
class Archi_value_store_ref {
public:
    Archi_value_store_ref() = default;
    explicit Archi_value_store_ref(Archi_value_store* store);
    Archi_value_store_ref(const Archi_value_store_ref& other);
    Archi_value_store_ref(Archi_value_store_ref&& other) noexcept;
    Archi_value_store_ref& operator=(Archi_value_store_ref other) noexcept;
    // The last reference of a changed store that is not held saves it.
    ~Archi_value_store_ref();

    Archi_value_store* get() const { return store; }
    Archi_value_store* operator->() const { return store; }
    Archi_value_store& operator*() const { return *store; }
    explicit operator bool() const { return store != nullptr; }
    // Lets go of the store (saving it as the destructor does); the reference becomes empty.
    void reset();

private:
    Archi_value_store* store = nullptr;
};

// The object behind the application's owner-data word: where the store's version and persistence come
// from, and what fills an empty store.
class Archi_value_store_owner {
public:
    Archi_value_store_owner(bool persistent, UInt32 version) : persistent_(persistent), version_(version) {}
    virtual ~Archi_value_store_owner() = default;

    // Called when the opened store has no root nodes; `reserved` is 0.
    virtual void populate(Archi_value_store_ref& store, Int32 reserved) = 0;
    // Called after the store was read from the project.
    virtual void loaded(Archi_value_store& store) = 0;

    bool is_persistent() const { return persistent_; }
    UInt32 version() const { return version_; }

protected:
    bool persistent_;
    UInt32 version_;
};

// The owner-data word of an owner and back; 0 is none.
inline UInt64 value_store_owner_word(Archi_value_store_owner* owner) {
    return UInt64(reinterpret_cast<std::uintptr_t>(owner));
}
inline Archi_value_store_owner* value_store_owner_from_word(UInt64 word) {
    return reinterpret_cast<Archi_value_store_owner*>(std::uintptr_t(word));
}

} // namespace Archi_frame
