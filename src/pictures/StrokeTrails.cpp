// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/StrokeTrails.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace vyuneta {

namespace {

using Vertex = std::uint32_t;
using Edge = std::uint32_t;
// Marks the step a walk starts from, which no edge led to.
constexpr Edge noEdge = std::numeric_limits<Edge>::max();

// Equal points have equal keys; minus zero is taken for zero.
std::uint64_t keyOf(PlanPoint p) {
    // Adding 0.0f turns minus zero into plus zero and leaves other numbers as they are. The order
    // of the keys means nothing; only their equality counts.
    return (std::uint64_t{std::bit_cast<std::uint32_t>(p.x + 0.0f)} << 32) |
           std::bit_cast<std::uint32_t>(p.y + 0.0f);
}

// The segments as a graph on their distinct end points, each segment once whichever way it
// was drawn.
struct Graph {
    std::vector<PlanPoint> points; // of the vertices
    std::vector<std::pair<Vertex, Vertex>> edges;

    // Sorting the ends by key puts equal points side by side, and each run of equal keys becomes
    // one vertex. The segments (0,0)-(1,0) and (1,0)-(1,1) give vertices 0, 1, 2, vertexOf 0, 1,
    // 1, 2 and the edges (0,1) and (1,2).
    explicit Graph(const std::vector<PlanSegment>& segments) {
        struct End {
            std::uint64_t key;
            std::uint32_t index; // 2 × segment, + 1 for its end
        };
        std::vector<End> ends;
        ends.reserve(segments.size() * 2);
        for (std::size_t i = 0; i < segments.size(); ++i) {
            ends.push_back({keyOf(segments[i].from), static_cast<std::uint32_t>(2 * i)});
            ends.push_back({keyOf(segments[i].to), static_cast<std::uint32_t>(2 * i + 1)});
        }
        std::sort(ends.begin(), ends.end(),
                  [](const End& a, const End& b) { return a.key < b.key; });
        std::vector<Vertex> vertexOf(ends.size());
        for (std::size_t i = 0; i < ends.size(); ++i) {
            if (i == 0 || ends[i].key != ends[i - 1].key) {
                const PlanSegment& s = segments[ends[i].index / 2];
                points.push_back(ends[i].index % 2 ? s.to : s.from);
            }
            vertexOf[ends[i].index] = static_cast<Vertex>(points.size() - 1);
        }
        edges.reserve(segments.size());
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const Vertex a = vertexOf[2 * i], b = vertexOf[2 * i + 1];
            // With the smaller vertex first a segment and its reverse are the same pair, which the
            // sort and unique below reduce to one.
            edges.emplace_back(std::min(a, b), std::max(a, b));
        }
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    }
};

} // namespace

Trails joinTrails(const std::vector<PlanSegment>& segments) {
    Trails trails;
    if (segments.empty())
        return trails;
    Graph graph(segments);
    const auto vertices = static_cast<Vertex>(graph.points.size());

    // Every point of odd degree is joined to one extra point: each connected part then has an
    // Euler circuit, which falls apart into the fewest strokes where the extra edges are cut.
    const Vertex extra = vertices;
    // One place more for the extra point. A segment with both ends at one point counts twice
    // there, so it leaves the parity alone.
    std::vector<std::uint32_t> degree(vertices + 1, 0);
    for (const auto& [a, b] : graph.edges) {
        ++degree[a];
        ++degree[b];
    }
    const auto realEdges = static_cast<Edge>(graph.edges.size());
    for (Vertex v = 0; v < vertices; ++v)
        if (degree[v] % 2 == 1)
            graph.edges.emplace_back(v, extra);
    // The added edges are numbered from realEdges on, which is how walk tells them from drawn
    // ones. Points of odd degree come in even number, so the extra point's degree is even too.
    for (Edge e = realEdges; e < graph.edges.size(); ++e) {
        ++degree[graph.edges[e].first];
        ++degree[extra];
    }

    // The edges at vertex v lie in incident from start[v] up to, but not including, start[v + 1].
    std::vector<std::uint32_t> start(vertices + 2, 0);
    for (Vertex v = 0; v <= vertices; ++v)
        start[v + 1] = start[v] + degree[v];
    std::vector<Edge> incident(start.back());
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (Edge e = 0; e < graph.edges.size(); ++e) {
        incident[fill[graph.edges[e].first]++] = e;
        incident[fill[graph.edges[e].second]++] = e;
    }

    // The first edge at each vertex not yet tried. It only moves forward, also from one walk to
    // the next, which keeps the whole search linear.
    std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
    std::vector<bool> used(graph.edges.size(), false);
    struct Step {
        Vertex vertex;
        Edge arrivedBy;
    };
    std::vector<Step> stack, circuit;
    trails.points.reserve(realEdges + realEdges / 4 + 16);

    // Uses up every edge that can be reached from the given vertex. The explicit stack spares a
    // recursion as deep as the number of edges.
    const auto walk = [&](Vertex from) {
        // Hierholzer's walk: the circuit comes out backwards, which draws the same.
        stack.push_back({from, noEdge});
        while (!stack.empty()) {
            const Vertex v = stack.back().vertex;
            // An edge is listed at both its ends, so it may have been walked from the other one
            // already.
            while (next[v] < start[v + 1] && used[incident[next[v]]])
                ++next[v];
            // No edge is left here, so the vertex goes to the circuit and the walk resumes from
            // the one before, taking in any detour still open there.
            if (next[v] == start[v + 1]) {
                circuit.push_back(stack.back());
                stack.pop_back();
                continue;
            }
            const Edge e = incident[next[v]++];
            used[e] = true;
            const auto [a, b] = graph.edges[e];
            stack.push_back({a == v ? b : a, e});
        }
        // circuit[i].arrivedBy joins circuit[i] and circuit[i + 1].
        auto first = static_cast<std::uint32_t>(trails.points.size());
        // A cut next to the extra point can leave no points or a single one, which draws nothing
        // and is taken back.
        const auto endStroke = [&] {
            const auto count = static_cast<std::uint32_t>(trails.points.size()) - first;
            if (count >= 2)
                trails.strokes.push_back({first, count});
            else
                trails.points.resize(first);
            first = static_cast<std::uint32_t>(trails.points.size());
        };
        for (std::size_t i = 0; i < circuit.size(); ++i) {
            if (circuit[i].vertex != extra)
                trails.points.push_back(graph.points[circuit[i].vertex]);
            // The path 0-1-2 gets extra point 3 and the circuit 3, 2, 1, 0, 3: the cuts after the
            // first 3 and after 0 leave the one stroke 2, 1, 0.
            if (circuit[i].arrivedBy == noEdge || circuit[i].arrivedBy >= realEdges)
                endStroke();
        }
        endStroke();
        circuit.clear();
    };
    // Must start at the extra point: from a drawn one, the start would lie inside a stroke and
    // split it in two.
    if (degree[extra] > 0)
        walk(extra);
    // Edges are left only in parts without odd points; each becomes one closed stroke that ends on
    // its first point.
    for (Vertex v = 0; v < vertices; ++v)
        if (next[v] < start[v + 1])
            walk(v);
    return trails;
}

} // namespace vyuneta
