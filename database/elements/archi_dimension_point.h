// One host dimension point, held as its 344-byte record: dimensions keep them in their memo; lines,
// hatches and object hotspots give their points in this form.
#pragma once

#include "platform/acapi/records/dimension_records.h"

namespace Archi_frame {

class Archi_dimension_point {
public:
    // All bytes zero.
    Archi_dimension_point();
    explicit Archi_dimension_point(const API_DimElem& record);
    Archi_dimension_point(const Archi_dimension_point& other) = default;
    Archi_dimension_point& operator=(const Archi_dimension_point& other) = default;
    virtual ~Archi_dimension_point();

    const API_DimElem& record() const { return record_; }
    API_DimElem& record() { return record_; }

    API_Coord2D* get_position() { return &record_.position; }
    API_Coord2D position() const { return record_.position; }
    API_DimBase* leading_block() { return &record_.base; }
    API_DimBase leading_block_copy() const { return record_.base; }
    API_Coord2D* second_coordinate() { return &record_.second; }
    API_Coord2D second_coordinate_copy() const { return record_.second; }
    double* value_256() { return &record_.value_256; }
    Int32* word_264() { return &record_.word_264; }
    UInt8* flag_268() { return &record_.flag_268; }

private:
    API_DimElem record_;
};

} // namespace Archi_frame
