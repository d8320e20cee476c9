/*
 * Makes 3D models through whichever maker is installed at the time of the call, falling back to an
 * inert model when there is none.
 */
#include "database/elements/element_3d_model.h"

namespace Archi_frame {
namespace {

seam<element_3d_model_maker> the_maker;

// Each query answers false and leaves its output argument alone, so callers take their ordinary
// failure path.
class no_3d_model final : public element_3d_model {
public:
    bool load(Int32, UInt32) override { return false; }
    bool is_loaded() const override { return false; }
    bool cut_polygons(Archi_plane, Archi_poly_collection&, double) override { return false; }
    bool cut_polygons_nested(Archi_plane, Archi_poly_collection&, double) override { return false; }
    bool plane_extent(Archi_plane, Archi_rect&, double) override { return false; }
    bool is_cut_by(Archi_plane) override { return false; }
    void dump(int) override {}
};

} // namespace

seam<element_3d_model_maker>& element_3d_model_maker_seam() {
    return the_maker;
}

std::unique_ptr<element_3d_model> make_element_3d_model() {
    // Looked up on each call, so a change of maker affects only models made afterwards.
    if (element_3d_model_maker* maker = the_maker.installed()) return maker->make();
    return std::make_unique<no_3d_model>();
}

} // namespace Archi_frame
