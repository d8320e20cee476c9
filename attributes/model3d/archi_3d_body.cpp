/*
 * Builds a linked mesh of polygons, edges and vertices from the host's component records and keeps
 * its links consistent while it is copied, pruned and moved. Reading goes from each polygon
 * through its edge references to edges and their vertices; an edge or vertex is made the first
 * time its index turns up and only linked after that, and a cleaning pass follows. Three lists own
 * the components, while the links between them are raw pointers, so a component must be unlinked
 * from whatever stays before it is erased.
 */
#include "attributes/model3d/archi_3d_body.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "host_calls/host_calls.h"

#include "framework/report_line.h"
#include "framework/text.h"

namespace Archi_frame {
namespace {

// Edges at most this long are taken for the host's rounding leftovers.
constexpr double short_edge_length = 1e-8;

// The component of that kind and index; false when the host refuses it. An index beyond 32 bits (the
// magnitude of the most negative one) names nothing the host has.
template <typename Record> bool fetch(api_3d_component_kind kind, std::int64_t index, Record& record) {
    if (index < std::numeric_limits<Int32>::min() || index > std::numeric_limits<Int32>::max()) return false;
    // The record is also the request: kind and index are set, everything else is zero, and the
    // host fills it in.
    record = Record{};
    record.kind = kind;
    record.index = Int32(index);
    return host_3d_get_component(&record) == NoError;
}

// Destroys the component along with its slot, so no component that stays may still point to it.
// Later entries move down one place, which is why callers leave i unchanged after erasing.
template <typename T> void erase_at(std::vector<std::unique_ptr<T>>& list, std::size_t i) {
    list.erase(list.begin() + std::ptrdiff_t(i));
}

} // namespace

Archi_3d_body::Archi_3d_body(const Archi_3d_body& other) {
    *this = other;
}

// Recreates every link between the new objects, since a pointer into the source must not end up in
// the copy. An edge shared by two polygons is made at the first and only found and linked at the
// second. The self-assignment test has to precede clear, which would otherwise empty the source
// too.
Archi_3d_body& Archi_3d_body::operator=(const Archi_3d_body& other) {
    if (this == &other) return *this;
    clear();
    index_ = other.index_;
    host_word_ = other.host_word_;
    host_short_1_ = other.host_short_1_;
    host_short_2_ = other.host_short_2_;
    transformation_ = other.transformation_;
    min_corner_ = other.min_corner_;
    max_corner_ = other.max_corner_;
    for (const auto& source : other.polygons_) {
        polygons_.push_back(std::make_unique<Archi_3d_polygon>(*source, true));
        Archi_3d_polygon& polygon = *polygons_.back();
        for (const Archi_3d_edge_ptr& reference : source->edges()) {
            if (reference.edge == nullptr) continue;
            Archi_3d_edge* edge = find_edge(reference.edge->index());
            const bool is_new = edge == nullptr;
            if (is_new) {
                edges_.push_back(std::make_unique<Archi_3d_edge>(*reference.edge, true));
                edge = edges_.back().get();
            }
            edge->add_polygon(&polygon);
            polygon.add_edge(edge, reference.reversed);
            // An edge met again already has its vertices; attaching them once more would list them
            // twice.
            if (!is_new) continue;
            for (const Archi_3d_vertex* source_vertex : reference.edge->vertices()) {
                if (source_vertex == nullptr) continue;
                Archi_3d_vertex* vertex = find_vertex(source_vertex->index());
                if (vertex == nullptr) {
                    vertices_.push_back(std::make_unique<Archi_3d_vertex>(*source_vertex, true));
                    vertex = vertices_.back().get();
                }
                vertex->add_edge(edge);
                edge->add_vertex(vertex);
            }
        }
    }
    return *this;
}

void Archi_3d_body::clear() {
    polygons_.clear();
    edges_.clear();
    vertices_.clear();
}

// A linear search made for each edge reference, so the time to read or copy a body grows with the
// number of references times the number of edges.
Archi_3d_edge* Archi_3d_body::find_edge(UInt32 index) const {
    for (const auto& edge : edges_)
        if (edge->index() == index) return edge.get();
    return nullptr;
}

Archi_3d_vertex* Archi_3d_body::find_vertex(UInt32 index) const {
    for (const auto& vertex : vertices_)
        if (vertex->index() == index) return vertex.get();
    return nullptr;
}

bool Archi_3d_body::read(const API_BodyComponent& record) {
    clear();
    index_ = UInt32(record.index);
    host_word_ = record.host_word;
    host_short_1_ = record.host_short_1;
    host_short_2_ = record.host_short_2;
    std::memcpy(transformation_.data(), record.transformation, transformation_.size());
    min_corner_ = Archi_point(record.min_corner[0], record.min_corner[1], record.min_corner[2]);
    max_corner_ = Archi_point(record.max_corner[0], record.max_corner[1], record.max_corner[2]);

    // Component indices start at 1. A polygon count of 0 or less reads nothing and still succeeds.
    // The 64-bit counter can step past the largest Int32, so the loop ends even when that is the
    // last index.
    for (std::int64_t i = 1; i <= record.polygon_count; ++i) {
        API_PolygonComponent polygon_record;
        if (!fetch(api_3d_polygon, i, polygon_record)) return false;
        API_VectorComponent normal_record;
        // The sign of the normal's index gives its direction: -5 fetches normal 5, and (0, 0, 1)
        // then becomes (0, 0, -1).
        if (!fetch(api_3d_normal, std::llabs(polygon_record.normal), normal_record)) return false;
        Archi_point normal(normal_record.x, normal_record.y, normal_record.z);
        if (polygon_record.normal < 0) normal *= -1.0;
        API_MaterialComponent material_record;
        if (!fetch(api_3d_material, polygon_record.material, material_record)) return false;
        polygons_.push_back(std::make_unique<Archi_3d_polygon>(
            UInt32(polygon_record.index), polygon_record.host_word, UInt16(polygon_record.material), normal,
            material_record.attribute_index));
        Archi_3d_polygon& polygon = *polygons_.back();
        for (std::int64_t j = polygon_record.first_edge_ref; j <= polygon_record.last_edge_ref; ++j) {
            API_EdgeRefComponent reference;
            if (!fetch(api_3d_edge_ref, j, reference)) return false;
            // A reference of 0 names no edge and is passed over. Otherwise the sign gives the
            // direction: -12 fetches edge 12 and adds it to the polygon as reversed.
            if (reference.edge == 0) continue;
            API_EdgeComponent edge_record;
            if (!fetch(api_3d_edge, std::llabs(reference.edge), edge_record)) return false;
            if (!add_edge(edge_record, polygon, reference.edge < 0)) return false;
        }
    }
    clean_up();
    return true;
}

bool Archi_3d_body::add_edge(const API_EdgeComponent& record, Archi_3d_polygon& polygon, bool reversed) {
    Archi_3d_edge* edge = find_edge(UInt32(record.index));
    const bool is_new = edge == nullptr;
    if (is_new) {
        edges_.push_back(
            std::make_unique<Archi_3d_edge>(UInt32(record.index), record.host_word, record.host_short));
        edge = edges_.back().get();
    }
    // The links to the polygon are made before the vertices are fetched, so a refused vertex
    // leaves an edge with fewer than two ends in the body.
    edge->add_polygon(&polygon);
    polygon.add_edge(edge, reversed);
    if (!is_new) return true;
    for (Int32 vertex_index : {record.vertex_1, record.vertex_2}) {
        API_VectorComponent vertex_record;
        if (!fetch(api_3d_vertex, vertex_index, vertex_record)) return false;
        // Vertices are matched by index and not by position, so two with different indices at the
        // same place stay separate.
        Archi_3d_vertex* vertex = find_vertex(UInt32(vertex_record.index));
        if (vertex == nullptr) {
            vertices_.push_back(std::make_unique<Archi_3d_vertex>(
                UInt32(vertex_record.index), Archi_point(vertex_record.x, vertex_record.y, vertex_record.z)));
            vertex = vertices_.back().get();
        }
        vertex->add_edge(edge);
        edge->add_vertex(vertex);
    }
    return true;
}

// The order matters, as each step makes work for the next. A triangle with sides 1, 1 and 1e-9
// loses its short side and becomes a two-edge polygon; removing that can leave edges without
// polygons, and removing those can leave vertices without edges.
void Archi_3d_body::clean_up() {
    drop_short_edges();
    drop_two_edge_polygons();
    drop_edges_without_polygons();
    drop_vertices_without_edges();
}

// Both ends and all faces let go of the edge before it is destroyed. Its two vertices are not
// merged, so the neighbouring edges keep ends that lie up to 1e-8 apart.
void Archi_3d_body::drop_short_edges() {
    for (std::size_t i = 0; i < edges_.size();) {
        Archi_3d_edge* edge = edges_[i].get();
        if (edge->length() > short_edge_length) {
            ++i;
            continue;
        }
        for (Archi_3d_vertex* vertex : edge->vertices())
            vertex->remove_edge(edge);
        for (Archi_3d_polygon* polygon : edge->polygons())
            polygon->remove_edge(edge);
        erase_at(edges_, i);
    }
}

// A face of two edges is a sliver between them: the first other face along its first edge takes its
// second edge instead.
void Archi_3d_body::drop_two_edge_polygons() {
    for (std::size_t i = 0; i < polygons_.size();) {
        Archi_3d_polygon* sliver = polygons_[i].get();
        if (sliver->edges().size() != 2) {
            ++i;
            continue;
        }
        // With a sliver of edges a and b, the first other face that has a gives it up and takes b,
        // in the direction b had in the sliver. If no other face has a, the sliver simply goes.
        const Archi_3d_edge_ptr first = sliver->edges()[0];
        const Archi_3d_edge_ptr second = sliver->edges()[1];
        for (const auto& other : polygons_) {
            if (other.get() == sliver || !other->has_edge(first.edge)) continue;
            other->remove_edge(first.edge);
            other->add_edge_ptr(second);
            break;
        }
        first.edge->remove_polygon(sliver);
        second.edge->remove_polygon(sliver);
        // An edge whose face was moved on by an earlier sliver may still name this one.
        for (const auto& edge : edges_)
            while (std::find(edge->polygons().begin(), edge->polygons().end(), sliver) !=
                   edge->polygons().end())
                edge->remove_polygon(sliver);
        erase_at(polygons_, i);
    }
}

void Archi_3d_body::drop_edges_without_polygons() {
    // A face that took a sliver's second edge is not on that edge's list; the edge stays for it.
    auto still_named = [this](const Archi_3d_edge* edge) {
        // Going by the edge's own list alone would destroy an edge that a face still points to.
        return std::any_of(
            polygons_.begin(), polygons_.end(),
            [edge](const std::unique_ptr<Archi_3d_polygon>& polygon) { return polygon->has_edge(edge); });
    };
    for (std::size_t i = 0; i < edges_.size();) {
        Archi_3d_edge* edge = edges_[i].get();
        if (!edge->polygons().empty() || still_named(edge)) {
            ++i;
            continue;
        }
        // Its vertices let go of it, so that they can go too when it was their last edge.
        for (Archi_3d_vertex* vertex : edge->vertices())
            vertex->remove_edge(edge);
        erase_at(edges_, i);
    }
}

void Archi_3d_body::drop_vertices_without_edges() {
    // Runs last because the count reaches 0 only after the steps that drop edges have unlinked
    // them from their vertices.
    std::erase_if(vertices_,
                  [](const std::unique_ptr<Archi_3d_vertex>& vertex) { return vertex->edge_count() == 0; });
}

void Archi_3d_body::dump(int level) const {
    write_report_line("3d body : " + make_int64_string(index_), level);
    for (const auto& polygon : polygons_)
        polygon->dump(level + 1);
}

// Each vertex is owned once and shared by its edges, so one pass moves the whole mesh and no point
// is shifted twice.
Archi_3d_body& Archi_3d_body::add_offset(const Archi_point& v) {
    for (const auto& vertex : vertices_)
        *vertex += v;
    return *this;
}

Archi_3d_body& Archi_3d_body::subtract_offset(const Archi_point& v) {
    for (const auto& vertex : vertices_)
        *vertex -= v;
    return *this;
}

// Offsets and transformations do not commute: shifting (1, 0, 0) by (2, 0, 0) and then doubling
// gives 6, the other order gives 4.
Archi_3d_body& Archi_3d_body::transform(const Archi_matrix& m) {
    for (const auto& vertex : vertices_)
        *vertex *= m;
    return *this;
}

} // namespace Archi_frame
