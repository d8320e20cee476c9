/*
 * Turns one node of the value store into a row of coded values. `answer` compares the lower-cased
 * key and adds either one attribute, the elements of a control list or the node's own values; the
 * last two go through `collect`, which opens a vector only at the top. Each value ends in
 * `add_text` or `add_number`, which keep codes, numbers, text stream and count in step. Nothing is
 * reset between calls, so a second answer adds to the first.
 */
#include "database/values/value_request.h"

#include <utility>

#include "framework/text.h"
#include "framework/text_affixes.h"

#include "database/values/value_node.h"
#include "database/values/value_store.h"

namespace Archi_frame {

Archi_value_request::Archi_value_request(std::string path, const std::string& key, Int32 capacity)
    : path_(std::move(path)), key_(string_to_lower(key)), capacity_(capacity) {}

void Archi_value_request::answer(const Archi_value_store& store, const Archi_value_node& node) {
    if (key_ == "type") return add_text(value_type_name(node.type()));
    if (key_ == "typename") return add_text(node.type_name());
    if (key_ == "listname") return add_text(node.list_name());
    // The root's own control list wins over the one below "TarnwickFile". When neither exists, no
    // value is added and the arrays stay unmade.
    if (key_ == "list" || key_ == "complexlist") {
        const Archi_value_node* list = store.find_list("ControlLists\\" + node.list_name());
        if (list == nullptr) list = store.find_list("TarnwickFile\\ControlLists\\" + node.list_name());
        if (list != nullptr) collect(store, *list, true);
        return;
    }
    if (key_ == "unitofmeasure") return add_text(node.unit_of_measure());
    if (key_ == "minimum") return add_text(node.minimum());
    if (key_ == "maximum") return add_text(node.maximum());
    if (key_ == "limit2list") return add_number(node.limit_to_list() ? 1.0 : 0.0);
    if (key_ == "islocked") return add_number(node.is_locked() ? 1.0 : 0.0);
    if (key_ == "isnull") return add_number(node.is_null() ? 1.0 : 0.0);
    collect(store, node, true);
}

void Archi_value_request::collect(const Archi_value_store& store, const Archi_value_node& node, bool top) {
    switch (node.type()) {
    case value_type::string:
    case value_type::complex:
    case value_type::list: {
        std::string text = node.text();
        // The text names an entry below the type name: type name "Frame" and text "F1" look up
        // "ComplexValues\Frame\F1". A missing entry leaves the text as it is.
        if (node.type() == value_type::complex && key_starts_with_complex()) {
            const std::string path = "ComplexValues\\" + node.type_name() + "\\" + text;
            if (const Archi_value_node* value = store.find(path)) text = value->list_name();
        }
        if (node.type_name() == "Yes/No")
            add_number(text == "Yes" ? 1.0 : 0.0);
        else
            add_text(text);
        return;
    }
    case value_type::product: {
        std::string text = node.name();
        if (key_starts_with_complex()) {
            if (const Archi_value_node* product = store.find("TarnwickFile\\Products\\" + text))
                text = product->list_name();
        }
        add_text(text);
        return;
    }
    case value_type::number:
    case value_type::decimal:
        add_number(node.number());
        return;
    case value_type::vector: {
        // Naming a nested vector instead of opening it keeps the recursion one level deep, and one
        // element adds at most one value.
        if (!top) return add_text("\\" + node.name());
        const value_list* elements = node.elements();
        const Int32 count = value_list_count(elements);
        // An empty vector still makes the arrays, with no slots, which tells it apart from a list
        // that was not found.
        if (capacity_ < 1) capacity_ = count;
        // Room for what can come: a caller's capacity may be far above the element count.
        make_arrays(capacity_ < count ? capacity_ : count);
        for (Int32 i = 0; i < count && value_count_ < UInt32(capacity_); ++i)
            collect(store, *value_list_at(elements, i), false);
        return;
    }
    default:
        return;
    }
}

void Archi_value_request::add_text(const std::string& text) {
    if (!arrays_made_) make_arrays(1);
    // Adding 1 keeps offset 0 apart from the number codes: "AB" at offset 0 gets code -1 and takes
    // 4 bytes with its two NULs, so the next text gets -5.
    const Int64 offset = next_text_offset_;
    texts.write_string(text).write_byte(0);
    codes_.push_back(Int32(-(offset + 1)));
    next_text_offset_ = UInt32(texts.size());
    ++value_count_;
}

void Archi_value_request::add_number(double number) {
    if (!arrays_made_) make_arrays(1);
    // The number goes in before its code, so the size is already its position counted from 1.
    numbers_.push_back(number);
    codes_.push_back(Int32(numbers_.size()));
    ++value_count_;
}

void Archi_value_request::make_arrays(Int32 slots) {
    if (slots > 0) {
        codes_.reserve(std::size_t(slots));
        numbers_.reserve(std::size_t(slots));
    }
    arrays_made_ = true;
}

bool Archi_value_request::key_starts_with_complex() const {
    return starts_with(key_, "complex", true);
}

} // namespace Archi_frame
