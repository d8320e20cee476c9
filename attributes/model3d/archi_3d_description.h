// The 3D model of one host element as the system reads it: the element's bodies and whether they were
// read. Its use is sectioning: a vertical plane cuts the model into section outlines in the plane's own
// coordinates, or gives the model's extent seen in the plane. A slice, a private copy of the bodies moved
// into the plane's frame, does the cutting, so a cut never changes the description.
//
// Windows and doors are read in their own frame; loading moves them through the frame of the wall that
// holds them onto the wall's line and story level.
#pragma once

#include <vector>

#include "geometry/matrix.h"
#include "geometry/plane.h"
#include "geometry/point.h"
#include "geometry/poly_collection.h"
#include "geometry/polygon.h"
#include "geometry/rect.h"

#include "database/elements/element_3d_model.h"

#include "attributes/model3d/archi_3d_body.h"

namespace Archi_frame {

class Archi_3d_description : public element_3d_model {
public:
    // Not loaded, no bodies.
    Archi_3d_description() = default;
    Archi_3d_description(const Archi_3d_description& other) = default;
    Archi_3d_description& operator=(const Archi_3d_description& other);
    ~Archi_3d_description() override = default;

    // Replaces the bodies with those the host gives for the element. On a refused read the bodies read
    // until then stay and the description is not loaded. A window or door whose wall cannot be read keeps
    // its bodies as read and still loads.
    bool load(Int32 element_index, UInt32 element_type) override;
    bool is_loaded() const override { return loaded; }
    bool cut_polygons(Archi_plane plane, Archi_poly_collection& out, double offset) override;
    bool cut_polygons_nested(Archi_plane plane, Archi_poly_collection& out, double offset) override;
    bool plane_extent(Archi_plane plane, Archi_rect& out, double offset) override;
    bool is_cut_by(Archi_plane plane) override;
    // "3d description : ", then every body one level deeper.
    void dump(int level) override;

    // Every vertex of every body.
    Archi_3d_description& operator+=(const Archi_point& v);
    Archi_3d_description& operator-=(const Archi_point& v);
    Archi_3d_description& operator*=(const Archi_matrix& m);

    const std::vector<Archi_3d_body>& get_bodies() const { return bodies; }

    // The bodies moved into a plane's frame, and the cuts made there. The plane becomes y = 0 of the
    // edges' plane tests, x runs along it (moved by the offset) and z is the height; outlines are given
    // as (x, z, 0), extents as (x, z).
    class slice {
    public:
        slice(const std::vector<Archi_3d_body>& bodies, double offset) : offset(offset), bodies(bodies) {}
        virtual ~slice() = default;

        // Empties `collection` and fills it with the section outlines, each one inside another becoming
        // its hole; false, `collection` unchanged, when no edge meets the plane, and false after the
        // outlines built so far when a section does not close.
        bool cut(const Archi_plane& plane, Archi_poly_collection& collection);
        // The same, an outline taking as holes those already found inside it.
        bool cut_nested(const Archi_plane& plane, Archi_poly_collection& collection);
        // False, `rect` untouched, for bodies without edges.
        bool extent(const Archi_plane& plane, Archi_rect& rect);
        bool is_cut(const Archi_plane& plane);

        void to_plane(const Archi_plane& plane);
        // The edges with an end on the plane or crossing it, body by body in list order.
        void collect_cut_edges(std::vector<Archi_3d_edge*>& edges) const;
        // Of the edges that meet the plane at one point only, those on the other side from the first of
        // them there are dropped, so that a vertex on the plane is met once.
        void screen_edges(std::vector<Archi_3d_edge*>& edges) const;
        // Chains edges that border common faces into one closed section outline, taking them out of
        // `edges`; false when no chain closes.
        bool next_polygon(std::vector<Archi_3d_edge*>& edges, Archi_polygon& polygon) const;

    private:
        bool cut_edges(const Archi_plane& plane, std::vector<Archi_3d_edge*>& edges);
        // The first of `edges` that borders a face of `last`, else the first that some edge of the
        // bodies links to it; edges.end() when there is none.
        std::vector<Archi_3d_edge*>::iterator next_edge(std::vector<Archi_3d_edge*>& edges,
                                                        const Archi_3d_edge& last) const;
        bool close(const Archi_3d_edge& a, const Archi_3d_edge& b) const;
        bool linked_by_some_edge(const Archi_3d_edge& a, const Archi_3d_edge& b) const;

        double offset;
        std::vector<Archi_3d_body> bodies;
    };

private:
    // Moves a window's or door's bodies from its own frame into its wall's; false, the bodies as they
    // were, when its record or its wall's cannot be read or it stands in no wall.
    bool place_opening(Int32 element_index, UInt32 element_type);

    bool loaded = false;
    std::vector<Archi_3d_body> bodies;
};

// The maker of Archi_3d_descriptions, for the element root's 3D models
// (database/elements/element_3d_model.h).
element_3d_model_maker& description_maker();

} // namespace Archi_frame
