// The nodes of the typed value store: named values (texts, products, complex values, lists, whole
// numbers, decimals and vectors of further nodes), each with a type name, a list name, a unit of
// measure, a minimum, a maximum and three flags. A node is addressed by the backslash-separated names
// of the nodes above it and its own ("Products\Door\Width"); names are compared exactly.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gsroot/gs_types.h"

namespace Archi_frame {

// Node type codes; every other code is kept as given but holds no value.
namespace value_type {
constexpr Int32 string = 0;
constexpr Int32 product = 1;
constexpr Int32 complex = 2;
constexpr Int32 list = 3;
constexpr Int32 number = 4;
constexpr Int32 decimal = 5;
constexpr Int32 vector = 6;
} // namespace value_type

// "String", "Product", "Complex", "List", "Number", "Decimal" or "Vector"; empty for another code.
std::string value_type_name(Int32 type);

// The double truncated toward zero as an int32, saturated at the int32 limits; 0 for NaN.
Int32 truncate_to_int32(double value);

class Archi_value_node;

// An ordered sequence of owned nodes. Copying a list merges a copy of every source node into the
// copy in order (value_list_merge), so nodes that share a name collapse into the first.
class value_list {
public:
    using const_iterator = std::vector<Archi_value_node*>::const_iterator;

    value_list() = default;
    value_list(const value_list& other);
    value_list& operator=(const value_list& other);
    value_list(value_list&& other) noexcept : nodes(std::move(other.nodes)) { other.nodes.clear(); }
    value_list& operator=(value_list&& other) noexcept;
    ~value_list();

    Int32 count() const { return Int32(nodes.size()); }
    bool empty() const { return nodes.empty(); }
    // Null for a position outside the list.
    Archi_value_node* at(Int32 index) const;
    const_iterator begin() const { return nodes.begin(); }
    const_iterator end() const { return nodes.end(); }

    // Takes the node over; a null node is ignored. Answers the appended node.
    Archi_value_node* append(std::unique_ptr<Archi_value_node> node);
    // Destroys every node.
    void clear();
    // Destroys every node of that name; answers how many there were.
    Int32 remove_named(const std::string& name);
    void swap(value_list& other) noexcept { nodes.swap(other.nodes); }

private:
    std::vector<Archi_value_node*> nodes;
};

class Archi_value_node {
public:
    // A text node of type 0-3.
    Archi_value_node(std::string name, std::string text, std::string type_name, std::string list_name,
                     bool limit, bool locked, Int32 type, bool null);
    // A Number node.
    Archi_value_node(std::string name, Int32 value, std::string type_name, std::string list_name, bool limit,
                     bool locked, std::string unit, std::string minimum, std::string maximum, bool null);
    // A Decimal node.
    Archi_value_node(std::string name, double value, std::string type_name, std::string list_name, bool limit,
                     bool locked, std::string unit, std::string minimum, std::string maximum, bool null);
    // A Vector node holding a copy of `elements` (an empty list when null).
    Archi_value_node(std::string name, const value_list* elements, std::string type_name,
                     std::string list_name, bool limit, bool locked, bool null);
    // Deep.
    Archi_value_node(const Archi_value_node& other);
    // Takes everything but an empty type name or list name; the element list is replaced by a copy of
    // the other's (none when the other is no Vector).
    Archi_value_node& operator=(const Archi_value_node& other);
    ~Archi_value_node();

    const std::string& name() const { return name_; }
    Int32 type() const { return type_; }
    const std::string& type_name() const { return type_name_; }
    const std::string& list_name() const { return list_name_; }
    // The raw fields, whatever the type: the typed reads below say whether they mean anything.
    const std::string& text() const { return text_; }
    double number() const { return number_; }
    const std::string& unit_of_measure() const { return unit_; }
    const std::string& minimum() const { return minimum_; }
    const std::string& maximum() const { return maximum_; }
    bool limit_to_list() const { return limit_; }
    bool is_locked() const { return locked_; }
    bool is_null() const { return null_; }
    // The element list of a Vector; null on every other node.
    value_list* elements() const { return elements_.get(); }

    // Typed reads; false (the target untouched) when the node's type does not fit.
    bool get_text(std::string& text) const;         // types 0-3
    bool get_number(double& number) const;          // types 4, 5
    bool get_int(Int32& number) const;              // type 4, truncated
    bool get_vector(const value_list*& list) const; // type 6

    // Typed writes; each answers true, and a node of a type outside 0-6 is left alone.
    // Types 0-3 keep their type; numbers become a String; a Vector is emptied and stays one for an empty
    // text or "Empty", else it becomes a String.
    bool set_text(const std::string& text);
    // Becomes a Decimal (a Number stays a Number); texts are emptied and a Vector loses its elements.
    bool set_decimal(double value);
    // Becomes a Number; a Decimal keeps its text, other types lose theirs.
    bool set_number(UInt32 value);
    // Becomes a Vector holding a copy of `list` (empty when null).
    bool set_vector(const value_list* list);
    // Takes the other's value when it differs: its text (types 0-3) or number (4, 5), keeping this
    // node's type; or its elements (6), becoming a Vector. False when nothing was taken.
    bool assign_value(const Archi_value_node& other);

    // Becomes a Vector with an empty element list, other fields kept; a Vector is left as it is.
    void make_vector();
    void set_type_name(std::string type_name) { type_name_ = std::move(type_name); }
    void set_list_name(std::string list_name) { list_name_ = std::move(list_name); }

private:
    struct fields_only {};
    Archi_value_node(fields_only, std::string name, Int32 type, std::string type_name, std::string list_name,
                     bool limit, bool locked, bool null);
    void drop_elements() { elements_.reset(); }

    std::string name_;
    Int32 type_ = value_type::string;
    std::string type_name_;
    std::string list_name_;
    std::string text_;
    std::string unit_;
    std::string minimum_;
    std::string maximum_;
    double number_ = 0.0;
    bool limit_ = false;
    bool locked_ = false;
    bool null_ = false;
    // Present exactly on Vector nodes.
    std::unique_ptr<value_list> elements_;
};

// --- Operations on an absent (null) or present list. ---

// 0 for an absent list.
Int32 value_list_count(const value_list* list);
// Null for an absent list or a position outside it.
Archi_value_node* value_list_at(const value_list* list, Int32 index);
// The node the path names, walking through Vector nodes. A component that names a node of another type
// ends the walk at that node, whatever follows. Null when a component names nothing.
Archi_value_node* value_list_find(const value_list* list, const std::string& path);
// The same, with a component matching a node by its list name or its name.
Archi_value_node* value_list_find_list(const value_list* list, const std::string& path);
// The first node that is no Vector and has the name, depth first in list order; null when none.
Archi_value_node* value_list_find_deep(const value_list* list, const std::string& name);
// Sets the value at the path, making missing Vector nodes on the way (with the given type name, list
// name and flags) and turning nodes of other types on the way into Vectors. An existing leaf takes
// the non-empty type name and list name and the text (types 0-3) or number (4, 5); a missing one is
// appended for types 0-5. False only for an absent list.
bool value_list_set(value_list* list, const std::string& path, Int32 type, const std::string& type_name,
                    const std::string& list_name, bool limit, bool locked, const std::string& text,
                    double number, const std::string& unit, const std::string& minimum,
                    const std::string& maximum, bool null);
// Makes the path's Vector nodes as value_list_set does (with the node's type name, list name and
// flags); at the last component the node is assigned to a node of that name, or a copy appended.
// False only for an absent list.
bool value_list_insert(value_list* list, const std::string& path, const Archi_value_node& node);
// Destroys every node named by the path's last component in the list the path leads to through
// Vector nodes; false when there was none.
bool value_list_remove(value_list* list, const std::string& path);
// Appends a copy of the node when the list has no node of its name; otherwise the first such node
// takes its value (Archi_value_node::assign_value). Nothing for an absent list.
void value_list_merge(value_list* list, const Archi_value_node& node);

} // namespace Archi_frame
