// An element's 3D model as the element root holds it. The 3D descriptions of the attributes and 3D layer
// implement it; the shell installs their maker at start-up, so that the root makes one without knowing
// the class.
#pragma once

#include <memory>

#include "platform/gsroot/gs_types.h"

#include "framework/seam.h"

#include "geometry/plane.h"

namespace Archi_frame {

class Archi_poly_collection;
class Archi_rect;

class element_3d_model {
public:
    virtual ~element_3d_model() = default;

    // Reads the element's bodies from the host; false, and not loaded, when the host refuses a read.
    virtual bool load(Int32 element_index, UInt32 element_type) = 0;
    virtual bool is_loaded() const = 0;
    // The section outlines where the plane cuts the bodies, in the plane's coordinates (x along the
    // plane, moved by `offset`; y the height). False, and `out` unchanged, when the plane cuts nothing;
    // false after the outlines built so far when a section does not close.
    virtual bool cut_polygons(Archi_plane plane, Archi_poly_collection& out, double offset) = 0;
    // The same, an outline inside a later one becoming its hole.
    virtual bool cut_polygons_nested(Archi_plane plane, Archi_poly_collection& out, double offset) = 0;
    // The box of the model seen in the plane (x along it, y the height); false, and `out` unchanged,
    // for a model without edges.
    virtual bool plane_extent(Archi_plane plane, Archi_rect& out, double offset) = 0;
    // Whether an edge of the model meets the plane other than by lying in it.
    virtual bool is_cut_by(Archi_plane plane) = 0;
    // Writes the model into the host's report window.
    virtual void dump(int level) = 0;
};

class element_3d_model_maker {
public:
    virtual std::unique_ptr<element_3d_model> make() = 0;

protected:
    ~element_3d_model_maker() = default;
};

// One maker serves every element.
seam<element_3d_model_maker>& element_3d_model_maker_seam();
// The installed maker's new model; without a maker, a model that never loads and cuts nothing.
std::unique_ptr<element_3d_model> make_element_3d_model();

} // namespace Archi_frame
