/*
 * Starts a point either with its whole record zeroed, padding included, or as a copy of a given
 * record.
 */
#include "database/elements/archi_dimension_point.h"

#include <cstring>

namespace Archi_frame {

Archi_dimension_point::Archi_dimension_point() {
    std::memset(&record_, 0, sizeof record_);
}

Archi_dimension_point::Archi_dimension_point(const API_DimElem& record) : record_(record) {}

Archi_dimension_point::~Archi_dimension_point() = default;

} // namespace Archi_frame
