/*
 * Keeps a tree of named, typed values addressed by paths with backslashes between the names. A
 * list owns its nodes through plain pointers and a Vector node owns a list, so deleting or copying
 * either one takes the whole subtree along. Lookups walk a path one component at a time, while
 * value_list_set and value_list_insert also create the Vectors missing on the way. Names are
 * compared exactly and the first match in list order wins; append does not check for duplicates,
 * but set, insert and merge look for an existing node first.
 */
#include "database/values/value_node.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "framework/text.h"

namespace Archi_frame {

namespace {

// A range test, so it depends on the order of the type constants: a type placed between string and
// list counts as text.
bool holds_text(Int32 type) {
    return type >= value_type::string && type <= value_type::list;
}

bool holds_number(Int32 type) {
    return type == value_type::number || type == value_type::decimal;
}

// The setters leave a node whose type is outside this range as it is.
bool is_known(Int32 type) {
    return type >= value_type::string && type <= value_type::vector;
}

// A path's first component and, when it holds a backslash, the rest after the first one. "A\" has the
// rest "", which names a node of no name below A.
struct path_step {
    std::string first;
    std::string rest;
    bool has_rest;
};

path_step split(const std::string& path) {
    // "A\B\C" splits into "A" and "B\C". The flag is kept apart from the rest because an empty
    // rest alone could not tell "A" from "A\".
    return {string_before_char(path, '\\', true), string_after_char(path, '\\', true),
            path.find('\\') != std::string::npos};
}

Archi_value_node* named(const value_list& list, const std::string& name) {
    // Nodes are used without a null test because append refuses null.
    for (Archi_value_node* node : list)
        if (node->name() == name) return node;
    return nullptr;
}

Archi_value_node* named_or_listed(const value_list& list, const std::string& name) {
    // Either name is enough, so an earlier node matched by its plain name wins over a later one
    // matched by its list name.
    for (Archi_value_node* node : list)
        if (node->list_name() == name || node->name() == name) return node;
    return nullptr;
}

template <typename Match>
Archi_value_node* find_path(const value_list* list, const std::string& path, Match match_in) {
    std::string rest = path;
    // An empty list ends the search with null, so "A\B" finds nothing when A is a Vector without
    // elements.
    while (list != nullptr && !list->empty()) {
        path_step step = split(rest);
        Archi_value_node* match = match_in(*list, step.first);
        if (match == nullptr) return nullptr;
        // A node without elements is the answer even when components remain: with A a text, "A\B"
        // gives A itself.
        if (!step.has_rest || match->elements() == nullptr) return match;
        list = match->elements();
        rest = std::move(step.rest);
    }
    return nullptr;
}

// What a Vector made on the way to a leaf takes from it.
struct vector_fields {
    // These refer to the caller's strings, so the struct must not outlive the call it is built
    // for.
    const std::string& type_name;
    const std::string& list_name;
    bool limit;
    bool locked;
    bool null;
};

// Walks to the list that holds the path's last component (given back in `leaf`), appending missing
// Vector nodes and turning nodes of other types into Vectors on the way.
value_list* make_path(value_list* list, const std::string& path, std::string& leaf,
                      const vector_fields& fields) {
    path_step step = split(path);
    while (step.has_rest) {
        // For "A\B\C" in an empty list this makes A, then B inside it, and returns B's list with
        // the leaf "C". The given fields go only to nodes made here; existing nodes keep theirs.
        Archi_value_node* node = named(*list, step.first);
        if (node == nullptr)
            node = list->append(std::make_unique<Archi_value_node>(step.first, nullptr, fields.type_name,
                                                                   fields.list_name, fields.limit,
                                                                   fields.locked, fields.null));
        else
            node->make_vector();
        // Not null here: a new Vector starts with an empty list and make_vector provides one.
        list = node->elements();
        step = split(step.rest);
    }
    leaf = std::move(step.first);
    return list;
}

} // namespace

std::string value_type_name(Int32 type) {
    switch (type) {
    case value_type::string:
        return "String";
    case value_type::product:
        return "Product";
    case value_type::complex:
        return "Complex";
    case value_type::list:
        return "List";
    case value_type::number:
        return "Number";
    case value_type::decimal:
        return "Decimal";
    case value_type::vector:
        return "Vector";
    default:
        return {};
    }
}

Int32 truncate_to_int32(double value) {
    // Tested first, because NaN fails both comparisons below and converting it to an integer is
    // undefined. Otherwise the fraction is cut off and the range is clamped: -2.9 gives -2 and 3e9
    // gives 2147483647.
    if (std::isnan(value)) return 0;
    if (value >= double(std::numeric_limits<Int32>::max())) return std::numeric_limits<Int32>::max();
    if (value <= double(std::numeric_limits<Int32>::min())) return std::numeric_limits<Int32>::min();
    return Int32(value);
}

// --- value_list ---

// Delegating, so that the destructor frees what was merged when a copy throws half-way.
value_list::value_list(const value_list& other) : value_list() {
    // Merging joins nodes of equal names: a list with numbers x = 1 and x = 2 is copied as the
    // single node x = 2, so a copy can be shorter than its source.
    for (const Archi_value_node* node : other.nodes)
        value_list_merge(this, *node);
}

value_list& value_list::operator=(const value_list& other) {
    // Copied first: the source may be this list or lie below it.
    if (this != &other) {
        value_list copy(other);
        // The old nodes are freed with the local copy at the end of the block, after the new ones
        // are in place.
        swap(copy);
    }
    return *this;
}

value_list& value_list::operator=(value_list&& other) noexcept {
    if (this != &other) {
        // Nothing is copied first here, so the source must not lie below this list: clearing would
        // destroy it.
        clear();
        nodes.swap(other.nodes);
    }
    return *this;
}

value_list::~value_list() {
    clear();
}

Archi_value_node* value_list::at(Int32 index) const {
    if (index < 0 || index >= count()) return nullptr;
    return nodes[std::size_t(index)];
}

Archi_value_node* value_list::append(std::unique_ptr<Archi_value_node> node) {
    if (node == nullptr) return nullptr;
    // The pointer is stored before ownership is released, so the node is still freed if the vector
    // cannot grow.
    nodes.push_back(node.get());
    return node.release();
}

void value_list::clear() {
    std::vector<Archi_value_node*> doomed;
    // The list is already empty while its nodes are being destroyed.
    doomed.swap(nodes);
    for (Archi_value_node* node : doomed)
        delete node;
}

Int32 value_list::remove_named(const std::string& name) {
    Int32 removed = 0;
    // Every node of that name goes, not just the first. The name must not be a reference to a
    // listed node's own name, since it is still compared after that node is deleted.
    std::erase_if(nodes, [&](Archi_value_node* node) {
        if (node->name() != name) return false;
        delete node;
        ++removed;
        return true;
    });
    return removed;
}

// --- Archi_value_node ---

Archi_value_node::Archi_value_node(fields_only, std::string name, Int32 type, std::string type_name,
                                   std::string list_name, bool limit, bool locked, bool null)
    : name_(std::move(name)), type_(type), type_name_(std::move(type_name)), list_name_(std::move(list_name)),
      limit_(limit), locked_(locked), null_(null) {
    // Establishes the rule that a Vector has a list, even an empty one; set_text and the walk in
    // make_path use it without a null test.
    if (type_ == value_type::vector) elements_ = std::make_unique<value_list>();
}

Archi_value_node::Archi_value_node(std::string name, std::string text, std::string type_name,
                                   std::string list_name, bool limit, bool locked, Int32 type, bool null)
    : Archi_value_node(fields_only{}, std::move(name), type, std::move(type_name), std::move(list_name),
                       limit, locked, null) {
    text_ = std::move(text);
}

Archi_value_node::Archi_value_node(std::string name, Int32 value, std::string type_name,
                                   std::string list_name, bool limit, bool locked, std::string unit,
                                   std::string minimum, std::string maximum, bool null)
    : Archi_value_node(fields_only{}, std::move(name), value_type::number, std::move(type_name),
                       std::move(list_name), limit, locked, null) {
    // A double holds every Int32 exactly, so get_int gives back the same value.
    number_ = value;
    unit_ = std::move(unit);
    minimum_ = std::move(minimum);
    maximum_ = std::move(maximum);
}

Archi_value_node::Archi_value_node(std::string name, double value, std::string type_name,
                                   std::string list_name, bool limit, bool locked, std::string unit,
                                   std::string minimum, std::string maximum, bool null)
    : Archi_value_node(fields_only{}, std::move(name), value_type::decimal, std::move(type_name),
                       std::move(list_name), limit, locked, null) {
    number_ = value;
    unit_ = std::move(unit);
    minimum_ = std::move(minimum);
    maximum_ = std::move(maximum);
}

Archi_value_node::Archi_value_node(std::string name, const value_list* elements, std::string type_name,
                                   std::string list_name, bool limit, bool locked, bool null)
    : Archi_value_node(fields_only{}, std::move(name), value_type::vector, std::move(type_name),
                       std::move(list_name), limit, locked, null) {
    if (elements != nullptr) *elements_ = *elements;
}

Archi_value_node::Archi_value_node(const Archi_value_node& other)
    : name_(other.name_), type_(other.type_), type_name_(other.type_name_), list_name_(other.list_name_),
      text_(other.text_), unit_(other.unit_), minimum_(other.minimum_), maximum_(other.maximum_),
      number_(other.number_), limit_(other.limit_), locked_(other.locked_), null_(other.null_) {
    // The subtree is copied, so the two nodes share no elements. Unlike assignment, this
    // constructor takes empty type and list names over as well.
    if (other.elements_ != nullptr) elements_ = std::make_unique<value_list>(*other.elements_);
}

Archi_value_node& Archi_value_node::operator=(const Archi_value_node& other) {
    if (this == &other) return *this;
    // The other may lie below this node: copy its elements before this node's are destroyed.
    std::unique_ptr<value_list> copy;
    if (other.elements_ != nullptr) copy = std::make_unique<value_list>(*other.elements_);
    name_ = other.name_;
    type_ = other.type_;
    text_ = other.text_;
    number_ = other.number_;
    unit_ = other.unit_;
    minimum_ = other.minimum_;
    maximum_ = other.maximum_;
    limit_ = other.limit_;
    locked_ = other.locked_;
    null_ = other.null_;
    // An empty type name or list name in the source does not erase the one here, while the other
    // texts are taken over even when empty.
    if (!other.type_name_.empty()) type_name_ = other.type_name_;
    if (!other.list_name_.empty()) list_name_ = other.list_name_;
    // Must stay last: if the source lies below this node, replacing the elements destroys it, and
    // nothing of it may be read afterwards.
    elements_ = std::move(copy);
    return *this;
}

Archi_value_node::~Archi_value_node() = default;

bool Archi_value_node::get_text(std::string& text) const {
    // On false the caller's variable is left unchanged; the other getters do the same.
    if (!holds_text(type_)) return false;
    text = text_;
    return true;
}

bool Archi_value_node::get_number(double& number) const {
    if (!holds_number(type_)) return false;
    number = number_;
    return true;
}

bool Archi_value_node::get_int(Int32& number) const {
    if (type_ != value_type::number) return false;
    // The stored double can have a fraction or exceed the range: set_number(4000000000) reads back
    // here as 2147483647.
    number = truncate_to_int32(number_);
    return true;
}

bool Archi_value_node::get_vector(const value_list*& list) const {
    if (type_ != value_type::vector) return false;
    // The list still belongs to the node and is lost when its elements are replaced or dropped.
    list = elements_.get();
    return true;
}

bool Archi_value_node::set_text(const std::string& text) {
    if (!is_known(type_)) return true;
    if (type_ == value_type::vector) {
        elements_->clear();
        // An empty text or "Empty" only empties a Vector, which stays a Vector. Other text turns
        // it into a String below.
        if (text.empty() || text == "Empty") return true;
        drop_elements();
    }
    // The node's own text type is kept, so a Product stays a Product; a number becomes a String
    // and its number is reset.
    if (!holds_text(type_)) {
        type_ = value_type::string;
        number_ = 0.0;
    }
    text_ = text;
    return true;
}

bool Archi_value_node::set_decimal(double value) {
    if (!is_known(type_)) return true;
    // A Number stays a Number here and may then hold a fraction: after set_decimal(2.5),
    // get_number gives 2.5 and get_int gives 2.
    if (!holds_number(type_)) {
        drop_elements();
        text_.clear();
        type_ = value_type::decimal;
    }
    number_ = value;
    return true;
}

bool Archi_value_node::set_number(UInt32 value) {
    if (!is_known(type_)) return true;
    if (!holds_number(type_)) {
        drop_elements();
        text_.clear();
    }
    // Outside the test above, so that a Decimal becomes a Number too.
    type_ = value_type::number;
    number_ = double(value);
    return true;
}

bool Archi_value_node::set_vector(const value_list* list) {
    if (!is_known(type_)) return true;
    // Copied first: the list may be this node's own or lie below it.
    auto copy = list != nullptr ? std::make_unique<value_list>(*list) : std::make_unique<value_list>();
    type_ = value_type::vector;
    elements_ = std::move(copy);
    return true;
}

// Answers whether anything was stored: an equal text or number gives false, but a Vector is copied
// without comparing and gives true. Only a Vector changes this node's type; a text or number goes
// into its field and leaves the type alone.
bool Archi_value_node::assign_value(const Archi_value_node& other) {
    if (!is_known(type_)) return false;
    if (holds_text(other.type_)) {
        if (text_ == other.text_) return false;
        text_ = other.text_;
        return true;
    }
    if (holds_number(other.type_)) {
        if (number_ == other.number_) return false;
        number_ = other.number_;
        return true;
    }
    if (other.type_ == value_type::vector && other.elements_ != nullptr)
        return set_vector(other.elements_.get());
    return false;
}

void Archi_value_node::make_vector() {
    // An existing Vector keeps its elements, which is what lets make_path pass through it without
    // losing anything.
    if (type_ == value_type::vector) return;
    type_ = value_type::vector;
    elements_ = std::make_unique<value_list>();
}

// --- list operations ---

Int32 value_list_count(const value_list* list) {
    return list == nullptr ? 0 : list->count();
}

Archi_value_node* value_list_at(const value_list* list, Int32 index) {
    return list == nullptr ? nullptr : list->at(index);
}

Archi_value_node* value_list_find(const value_list* list, const std::string& path) {
    return find_path(list, path, named);
}

Archi_value_node* value_list_find_list(const value_list* list, const std::string& path) {
    return find_path(list, path, named_or_listed);
}

// Searches depth first in list order for a plain name, not a path. A Vector is only descended into
// and is not returned itself, even when its name matches.
Archi_value_node* value_list_find_deep(const value_list* list, const std::string& name) {
    if (list == nullptr) return nullptr;
    for (Archi_value_node* node : *list) {
        if (node->type() != value_type::vector) {
            if (node->name() == name) return node;
        } else if (Archi_value_node* found = value_list_find_deep(node->elements(), name)) {
            return found;
        }
    }
    return nullptr;
}

bool value_list_set(value_list* list, const std::string& path, Int32 type, const std::string& type_name,
                    const std::string& list_name, bool limit, bool locked, const std::string& text,
                    double number, const std::string& unit, const std::string& minimum,
                    const std::string& maximum, bool null) {
    if (list == nullptr) return false;
    std::string leaf;
    // The Vectors on the way are made before the leaf is looked up, so they exist whatever happens
    // to the leaf.
    value_list* target = make_path(list, path, leaf, {type_name, list_name, limit, locked, null});
    if (Archi_value_node* node = named(*target, leaf)) {
        // An existing node takes only names that are not empty and the new value; the limit, lock
        // and null flags, unit and bounds passed in are used for a new node alone.
        if (!type_name.empty()) node->set_type_name(type_name);
        if (!list_name.empty()) node->set_list_name(list_name);
        if (holds_text(type)) return node->set_text(text);
        if (holds_number(type)) return node->set_decimal(number);
        return true;
    }
    // A new Number is truncated, so 2.9 is stored as 2, while an existing Number given 2.9 above
    // keeps the fraction.
    if (holds_text(type))
        target->append(
            std::make_unique<Archi_value_node>(leaf, text, type_name, list_name, limit, locked, type, null));
    else if (type == value_type::number)
        target->append(std::make_unique<Archi_value_node>(leaf, truncate_to_int32(number), type_name,
                                                          list_name, limit, locked, unit, minimum, maximum,
                                                          null));
    else if (type == value_type::decimal)
        target->append(std::make_unique<Archi_value_node>(leaf, number, type_name, list_name, limit, locked,
                                                          unit, minimum, maximum, null));
    return true;
}

bool value_list_insert(value_list* list, const std::string& path, const Archi_value_node& node) {
    if (list == nullptr) return false;
    std::string leaf;
    // The path's last component only serves the lookup: the stored node carries its own name, so
    // the two must agree for the same path to find it again.
    value_list* target = make_path(
        list, path, leaf,
        {node.type_name(), node.list_name(), node.limit_to_list(), node.is_locked(), node.is_null()});
    if (Archi_value_node* existing = named(*target, leaf))
        *existing = node;
    else
        target->append(std::make_unique<Archi_value_node>(node));
    return true;
}

bool value_list_remove(value_list* list, const std::string& path) {
    std::string rest = path;
    while (list != nullptr) {
        path_step step = split(rest);
        // Removes every node of the last name in that list; the Vectors above stay, even when left
        // empty.
        if (!step.has_rest) return list->remove_named(step.first) > 0;
        Archi_value_node* match = named(*list, step.first);
        if (match == nullptr) return false;
        // A node without elements ends the loop with false, so here, unlike in the lookups, it
        // does not stand in for the rest of the path.
        list = match->elements();
        rest = std::move(step.rest);
    }
    return false;
}

void value_list_merge(value_list* list, const Archi_value_node& node) {
    if (list == nullptr) return;
    // Only the value passes to an existing node; its flags and names stay. Vectors are replaced,
    // not merged further down: A with x and y, merged with an A holding z, ends with z alone.
    if (Archi_value_node* existing = named(*list, node.name()))
        existing->assign_value(node);
    else
        list->append(std::make_unique<Archi_value_node>(node));
}

} // namespace Archi_frame
