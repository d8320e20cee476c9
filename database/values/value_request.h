// A query of the typed value store and its answer: the path of a node and, optionally, the attribute
// asked for ("type", "typename", "listname", "list", "complexlist", "unitofmeasure", "minimum",
// "maximum", "limit2list", "islocked", "isnull"; any other key, or none, asks for the node's values).
// The answer is a row of values, each told by a code: k >= 1 is the k-th number, -(o + 1) the text that
// begins at byte o of the text stream, where every text is its bytes, a NUL and one more NUL.
#pragma once

#include <string>
#include <vector>

#include "platform/gsroot/gs_types.h"

#include "database/memo/memo_stream.h"

namespace Archi_frame {

class Archi_value_node;
class Archi_value_store;

class Archi_value_request {
public:
    // The key is kept lower-cased. A capacity below 1 lets a vector answer with all its elements.
    // Out of memory raises GS::OutOfMemoryException.
    Archi_value_request(std::string path, const std::string& key, Int32 capacity);
    Archi_value_request(const Archi_value_request&) = delete;
    Archi_value_request& operator=(const Archi_value_request&) = delete;

    // Answers from the node as the key asks; `store` serves the lookups of control lists, complex
    // values and products.
    void answer(const Archi_value_store& store, const Archi_value_node& node);
    // Adds the node's values: a vector at the top adds its elements' values (up to the capacity), a
    // vector below the top the text "\" and its name.
    void collect(const Archi_value_store& store, const Archi_value_node& node, bool top);
    // Out of memory raises GS::OutOfMemoryException.
    void add_text(const std::string& text);
    void add_number(double number);

    const std::string& path() const { return path_; }
    const std::string& key() const { return key_; }
    Int32 capacity() const { return capacity_; }
    UInt32 value_count() const { return value_count_; }
    const std::vector<Int32>& codes() const { return codes_; }
    const std::vector<double>& numbers() const { return numbers_; }
    UInt32 number_count() const { return UInt32(numbers_.size()); }
    // The text stream's bytes: `text_size` of them from `text_data`.
    GSConstPtr text_data() const { return texts.data(); }
    Int32 text_size() const { return texts.size(); }
    UInt32 next_text_offset() const { return next_text_offset_; }
    bool arrays_made() const { return arrays_made_; }

private:
    void make_arrays(Int32 slots);
    bool key_starts_with_complex() const;

    std::string path_;
    std::string key_;
    Int32 capacity_;
    UInt32 value_count_ = 0;
    std::vector<Int32> codes_;
    std::vector<double> numbers_;
    memo_stream texts;
    UInt32 next_text_offset_ = 0;
    bool arrays_made_ = false;
};

} // namespace Archi_frame
