// How the application object makes, drops and asks the project environment, whose class belongs to the
// database model above this layer: the database model implements it, the shell installs it at start-up.
#pragma once

#include <string>
#include <vector>

#include "platform/gsroot/gs_types.h"

namespace Archi_frame {

class Archi_environment;

// What a query of the typed value store answered: one type code per value (k >= 1 the k-th number,
// -(o + 1) the text at byte o of `data`), the numbers, and the texts.
struct typed_value_answer {
    std::vector<Int32> codes;
    std::vector<double> numbers;
    std::vector<char> data;
};

class environment_maker {
public:
    // Null when it cannot be made.
    virtual Archi_environment* make(UInt32 database_id, UInt64 owner_word) = 0;
    virtual void destroy(Archi_environment* environment) = 0;
    virtual void clear_selection_cache(Archi_environment& environment) = 0;
    virtual void set_owner_data(Archi_environment& environment, UInt64 owner_word) = 0;
    // -1 when the environment's store was never opened, else 0 with `answer` filled when the path names
    // a value.
    virtual Int32 query_value(Archi_environment& environment, const std::string& path,
                              const std::string& field, Int32 request_id, typed_value_answer& answer) = 0;

protected:
    // Never deleted through the interface: the application object still drops its environment as the
    // module unloads, so a maker is best a static with nothing to destroy.
    ~environment_maker() = default;
};

} // namespace Archi_frame
