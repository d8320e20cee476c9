/*
 * Loads an element's 3D bodies from the host and computes how a plane cuts them. Windows and doors
 * are also moved from their own frame to their place in the wall. For a cut, a slice brings the
 * bodies into the plane's frame, collects the edges that meet the plane, thins out those meeting
 * at one point and chains the rest into closed outlines, which are then sorted into polygons and
 * holes. Edge relations and intersections are read only after the move into the plane's frame, so
 * that step has to come first.
 */
#include "attributes/model3d/archi_3d_description.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kind_records.h"
#include "platform/acapi/records/model3d_records.h"

#include "host_calls/host_calls.h"

#include "framework/report_line.h"

#include "database/elements/archi_environment.h"
#include "database/elements/story_list.h"

namespace Archi_frame {
namespace {

constexpr int vertical_plane_axis = 2;

// A point of the plane's frame as section coordinates: x along the plane, the height as y.
const Archi_matrix to_section(1, 0, 0, 0, 0, 1, 0, 1, 0);
// The same for an extent, which has no depth.
const Archi_matrix to_extent(1, 0, 0, 0, 0, 1, 0, 0, 0);
// An opening's own frame stands its y up: x stays, y becomes -z and z becomes y.
const Archi_matrix opening_upright(1, 0, 0, 0, 0, -1, 0, 1, 0);

// The level of the story of that index in the environment's story list; without an environment, in
// the host's stories as they are now.
double story_level(Int16 index) {
    Archi_environment* environment = Archi_environment::current();
    if (environment != nullptr && environment->story_list() != nullptr)
        return environment->story_list()->find_by_index(index).level();
    story_list stories;
    return stories.find_by_index(index).level();
}

// An edge the host never gave both vertices (a read that stopped half-way) is no part of a cut.
bool has_both_ends(const Archi_3d_edge& edge) {
    return edge.vertices().size() >= 2 && edge.vertices()[0] != nullptr && edge.vertices()[1] != nullptr;
}

// Lets code that knows only the element_3d_model interface create descriptions.
class description_maker final : public element_3d_model_maker {
public:
    std::unique_ptr<element_3d_model> make() override { return std::make_unique<Archi_3d_description>(); }
};

description_maker the_description_maker;

} // namespace

element_3d_model_maker& description_maker() {
    return the_description_maker;
}

// ---- the description ----

Archi_3d_description& Archi_3d_description::operator=(const Archi_3d_description& other) {
    if (this == &other) return *this;
    loaded = other.loaded;
    bodies = other.bodies;
    return *this;
}

// The loaded flag turns true only at the very end, so a refusal by the host on the way leaves it
// false, with the bodies read so far still in the list. A range whose last body lies before its
// first loads successfully with no bodies.
bool Archi_3d_description::load(Int32 element_index, UInt32 element_type) {
    loaded = false;
    // A description asked again after a failed read starts afresh.
    bodies.clear();
    API_BodyRange3D range{};
    if (host_3d_get_element(element_type, element_index, &range) != NoError) return false;
    // Both ends of the range are included, and the 64-bit counter can pass the largest Int32.
    for (std::int64_t b = range.first_body; b <= range.last_body; ++b) {
        API_BodyComponent record{};
        record.kind = api_3d_body;
        record.index = Int32(b);
        if (host_3d_get_component(&record) != NoError) return false;
        // The body joins the list before it is read, so a failed read leaves a partial body there.
        // Its edges may lack a vertex, which is why the slice tests for both ends.
        bodies.emplace_back();
        if (!bodies.back().read(record)) return false;
    }
    if (element_type == api_window_element || element_type == api_door_element)
        place_opening(element_index, element_type);
    loaded = true;
    return true;
}

// Finds the opening by index, then its wall by the guid in the opening's record. All lookups come
// before the first move, so a false return leaves every body in the opening's own frame.
bool Archi_3d_description::place_opening(Int32 element_index, UInt32 element_type) {
    API_Element record{};
    record.header.type_code = element_type;
    record.header.index = element_index;
    if (host_element_get(&record) != NoError) return false;
    const auto opening = api_kind_part<API_OpeningRecord>(record);
    if (opening.wall_guid == API_Guid{}) return false;
    API_Element wall_record{};
    wall_record.header.type_code = api_wall_element;
    wall_record.header.guid = opening.wall_guid;
    if (host_element_get(&wall_record) != NoError) return false;
    const auto wall = api_kind_part<API_WallRecord>(wall_record);
    // The height of the opening's bottom edge: a story at 3.0, a wall base 0.2 above it and a
    // bottom height of 0.9 give 4.1.
    const double z0 = story_level(wall.header.story_index) + wall.base_level + opening.bottom_height;
    const Archi_plane wall_plane(Archi_point(wall.start, 0.0), Archi_point(wall.end, 0.0),
                                 vertical_plane_axis);
    for (Archi_3d_body& body : bodies) {
        // The point (1, 2, 3) becomes (1, -3, 2) here. The shift along the wall must follow while
        // x is still the wall's direction; only then is the body turned into the wall's plane and
        // moved to the wall's start and height.
        body.transform(opening_upright);
        body.add_offset(Archi_point(opening.wall_position, 0.0, 0.0));
        body.transform(wall_plane.to_world_matrix());
        body.add_offset(Archi_point(wall.start.x, wall.start.y, z0));
    }
    return true;
}

// When no edge meets the plane the result is false and out keeps its old contents. Otherwise out
// is cleared first, and a later failure leaves the outlines found until then in it.
bool Archi_3d_description::cut_polygons(Archi_plane plane, Archi_poly_collection& out, double offset) {
    return slice(bodies, offset).cut(plane, out);
}

// Differs from cut_polygons in that outlines are sorted into each other as they arrive, with no
// call of nest at the end.
bool Archi_3d_description::cut_polygons_nested(Archi_plane plane, Archi_poly_collection& out, double offset) {
    return slice(bodies, offset).cut_nested(plane, out);
}

bool Archi_3d_description::plane_extent(Archi_plane plane, Archi_rect& out, double offset) {
    return slice(bodies, offset).extent(plane, out);
}

bool Archi_3d_description::is_cut_by(Archi_plane plane) {
    return slice(bodies, 0.0).is_cut(plane);
}

void Archi_3d_description::dump(int level) {
    write_report_line("3d description : ", level);
    for (const Archi_3d_body& body : bodies)
        body.dump(level + 1);
}

Archi_3d_description& Archi_3d_description::operator+=(const Archi_point& v) {
    for (Archi_3d_body& body : bodies)
        body.add_offset(v);
    return *this;
}

Archi_3d_description& Archi_3d_description::operator-=(const Archi_point& v) {
    for (Archi_3d_body& body : bodies)
        body.subtract_offset(v);
    return *this;
}

Archi_3d_description& Archi_3d_description::operator*=(const Archi_matrix& m) {
    for (Archi_3d_body& body : bodies)
        body.transform(m);
    return *this;
}

// ---- the slice ----

void Archi_3d_description::slice::to_plane(const Archi_plane& plane) {
    // Moves the slice's bodies in place, so it may run only once per slice; a second call would
    // move them again. The plane's origin is shifted away first so that the turn is made about it.
    for (Archi_3d_body& body : bodies) {
        body.add_offset(plane.origin_shift());
        body.transform(plane.to_local_matrix());
        // Added in the plane's frame, so it slides the section along the plane: with an offset of
        // 2, a point at x = 1 lands at x = 3.
        body.add_offset(Archi_point(offset, 0.0, 0.0));
    }
}

void Archi_3d_description::slice::collect_cut_edges(std::vector<Archi_3d_edge*>& edges) const {
    edges.clear();
    for (const Archi_3d_body& body : bodies)
        for (const auto& edge : body.edges()) {
            if (!has_both_ends(*edge)) continue;
            // Edges ending at the plane count as well as those passing through it; with any other
            // relation the edge is left out.
            const Archi_plane_relation relation = edge->plane_relation();
            if (relation == plane_first_end || relation == plane_second_end || relation == plane_crossed)
                edges.push_back(edge.get());
        }
}

// Where edges end at the plane, several can meet it at one point. The first one taken decides the
// side: later edges at that point stay if they lie on the same side and go otherwise. Two column
// edges meeting at (2, 0, 0), one above the plane and one below, thus leave just the first. Since
// each round keeps the edge it takes, a list with edges never becomes empty.
void Archi_3d_description::slice::screen_edges(std::vector<Archi_3d_edge*>& edges) const {
    std::vector<Archi_3d_edge*> screened;
    while (!edges.empty()) {
        Archi_3d_edge* taken = edges.front();
        edges.erase(edges.begin());
        screened.push_back(taken);
        if (taken->plane_relation() == plane_crossed) continue;
        const Archi_point at = taken->plane_intersection();
        const Archi_point side = taken->plane_side();
        for (auto it = edges.begin(); it != edges.end();) {
            if ((*it)->plane_intersection() != at) {
                ++it;
                continue;
            }
            if ((*it)->plane_side() == side) screened.push_back(*it);
            it = edges.erase(it);
        }
    }
    edges = std::move(screened);
}

// Tries every edge of every body, which is costly on large models; next_edge therefore turns to it
// only when no remaining edge shares a polygon with the last one.
bool Archi_3d_description::slice::linked_by_some_edge(const Archi_3d_edge& a, const Archi_3d_edge& b) const {
    for (const Archi_3d_body& body : bodies)
        for (const auto& edge : body.edges())
            if (edge->connects(a, b)) return true;
    return false;
}

bool Archi_3d_description::slice::close(const Archi_3d_edge& a, const Archi_3d_edge& b) const {
    return a.shares_polygon(b) || linked_by_some_edge(a, b);
}

// A common polygon is preferred because the section line between two cut edges runs across it.
// Failing that, two edges joined by a third count as neighbours. Returns the end iterator when
// neither is found.
std::vector<Archi_3d_edge*>::iterator
Archi_3d_description::slice::next_edge(std::vector<Archi_3d_edge*>& edges, const Archi_3d_edge& last) const {
    auto it = std::find_if(edges.begin(), edges.end(),
                           [&last](const Archi_3d_edge* e) { return e->shares_polygon(last); });
    if (it != edges.end()) return it;
    return std::find_if(edges.begin(), edges.end(),
                        [this, &last](const Archi_3d_edge* e) { return linked_by_some_edge(*e, last); });
}

// Chains neighbouring edges into one closed outline and takes them out of the list. For a box cut
// level, the four upright edges are chained through the side faces, the last shares a face with
// the first, and the outline gets four points. False means that no closed chain could be made from
// the starting edge.
bool Archi_3d_description::slice::next_polygon(std::vector<Archi_3d_edge*>& edges,
                                               Archi_polygon& polygon) const {
    if (edges.empty()) return false;
    std::vector<Archi_3d_edge*> chain;
    auto closes = [this, &chain] { return chain.size() >= 3 && close(*chain.front(), *chain.back()); };
    for (;;) {
        if (chain.empty() && !edges.empty()) {
            chain.push_back(edges.front());
            edges.erase(edges.begin());
        }
        while (!chain.empty() && !edges.empty()) {
            auto next = next_edge(edges, *chain.back());
            if (next == edges.end()) break;
            chain.push_back(*next);
            edges.erase(next);
        }
        // A chain that cannot close gives up its last edge, which is not used again.
        if (chain.size() <= 2 || !close(*chain.front(), *chain.back())) {
            if (!chain.empty()) chain.pop_back();
        }
        // Each pass either closes the chain or drops one edge from it, so the loop ends. After a
        // drop the shortened chain may close at once; if not, the next pass tries to extend it
        // from its new last edge.
        if (chain.empty()) return false;
        if (closes()) break;
    }
    polygon.clear();
    for (const Archi_3d_edge* edge : chain) {
        // Depth and height change places: (4, 0, 2.5) in the plane's frame becomes (4, 2.5, 0).
        const Archi_point p = edge->plane_intersection() * to_section;
        // Neighbouring edges may meet the plane at the same point, as screen_edges keeps those on
        // one side; such a repeat gives one outline point.
        if (!polygon.has_points() || polygon.get_point(polygon.point_count(0) - 1) != p)
            polygon.add_point(p, -1, true);
    }
    return true;
}

bool Archi_3d_description::slice::cut_edges(const Archi_plane& plane, std::vector<Archi_3d_edge*>& edges) {
    to_plane(plane);
    collect_cut_edges(edges);
    screen_edges(edges);
    return !edges.empty();
}

bool Archi_3d_description::slice::cut(const Archi_plane& plane, Archi_poly_collection& collection) {
    std::vector<Archi_3d_edge*> edges;
    if (!cut_edges(plane, edges)) return false;
    collection.clear();
    bool built = true;
    while (!edges.empty() && built) {
        Archi_polygon polygon;
        built = next_polygon(edges, polygon);
        if (!built) break;
        Archi_polygon* container = nullptr;
        // The search stops at the first outline that contains the new one, which then becomes a
        // hole of it. An outline that arrives before the one around it is added on its own and
        // left for nest to sort.
        for (int k = 0; k < collection.count() && container == nullptr; ++k)
            if (collection.get(k)->contains_polygon(polygon)) container = collection.get(k);
        if (container != nullptr)
            container->add_hole(std::make_unique<Archi_polygon>(polygon));
        else
            collection.add(polygon, -1);
    }
    collection.nest();
    return built;
}

bool Archi_3d_description::slice::cut_nested(const Archi_plane& plane, Archi_poly_collection& collection) {
    std::vector<Archi_3d_edge*> edges;
    if (!cut_edges(plane, edges)) return false;
    collection.clear();
    bool built = true;
    while (!edges.empty() && built) {
        Archi_polygon polygon;
        built = next_polygon(edges, polygon);
        if (!built) break;
        Archi_polygon* container = nullptr;
        for (int k = 0; k < collection.count() && container == nullptr; ++k)
            if (collection.get(k)->contains_polygon(polygon)) container = collection.get(k);
        // The new outline takes over members lying inside it. If a 2 x 2 square came first and a
        // 10 x 10 one around it follows, the small one leaves the collection and becomes a hole of
        // the large one. After a removal k stays, as the next member has moved into its place.
        for (int k = 0; k < collection.count();) {
            Archi_polygon* member = collection.get(k);
            if (member == container || !polygon.contains_polygon(*member)) {
                ++k;
                continue;
            }
            polygon.add_hole(std::make_unique<Archi_polygon>(*member));
            collection.remove(k, 1);
        }
        if (container != nullptr)
            container->add_hole(std::make_unique<Archi_polygon>(polygon));
        else
            collection.add(polygon, -1);
    }
    return built;
}

// Bodies count whether or not the plane cuts them. Without any usable vertex the result is false
// and rect stays as it was.
bool Archi_3d_description::slice::extent(const Archi_plane& plane, Archi_rect& rect) {
    to_plane(plane);
    bool seen = false;
    for (const Archi_3d_body& body : bodies)
        for (const auto& edge : body.edges()) {
            if (edge->vertices().empty() || edge->vertices()[0] == nullptr) continue;
            const Archi_point p = edge->vertices()[0]->point() * to_extent;
            if (seen) {
                rect.add_point(p);
            } else {
                // The first point replaces whatever rectangle the caller passed in, so old bounds
                // cannot widen the result.
                rect = Archi_rect(p, p);
                seen = true;
            }
        }
    return seen;
}

// Needs no screening, since that never removes the last remaining edge and so could not change the
// answer.
bool Archi_3d_description::slice::is_cut(const Archi_plane& plane) {
    std::vector<Archi_3d_edge*> edges;
    to_plane(plane);
    collect_cut_edges(edges);
    return !edges.empty();
}

} // namespace Archi_frame
