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

// The graph with every point of odd degree joined to one extra point: each connected part then
// has an Euler circuit, which falls apart into the fewest strokes where the extra edges are
// cut. Edges from realEdges on are the extra ones.
struct EulerGraph {
    Vertex extra = 0;
    Edge realEdges = 0;
    std::vector<std::pair<Vertex, Vertex>> edges;
    std::vector<std::uint32_t> start; // of each vertex's edges in incident
    std::vector<Edge> incident;

    explicit EulerGraph(Graph& graph) : edges(std::move(graph.edges)) {
        const auto vertices = static_cast<Vertex>(graph.points.size());
        extra = vertices;
        realEdges = static_cast<Edge>(edges.size());
        std::vector<std::uint32_t> degree(vertices + 1, 0);
        for (const auto& [a, b] : edges) {
            ++degree[a];
            ++degree[b];
        }
        for (Vertex v = 0; v < vertices; ++v)
            if (degree[v] % 2 == 1) {
                edges.emplace_back(v, extra);
                ++degree[v];
                ++degree[extra];
            }
        start.assign(vertices + 2, 0);
        for (Vertex v = 0; v <= vertices; ++v)
            start[v + 1] = start[v] + degree[v];
        incident.resize(start.back());
        std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
        for (Edge e = 0; e < edges.size(); ++e) {
            incident[fill[edges[e].first]++] = e;
            incident[fill[edges[e].second]++] = e;
        }
    }
};

// Walks the Euler circuits of the graph, part by part, and cuts them into strokes.
class CircuitWalk {
public:
    CircuitWalk(const EulerGraph& graph, const std::vector<PlanPoint>& points, Trails& trails)
        : graph_(graph), points_(points), trails_(trails),
          next_(graph.start.begin(), graph.start.end() - 1), used_(graph.edges.size(), false) {}

    void all() {
        if (next_[graph_.extra] < graph_.start[graph_.extra + 1])
            walk(graph_.extra);
        for (Vertex v = 0; v < graph_.extra; ++v)
            if (next_[v] < graph_.start[v + 1])
                walk(v);
    }

private:
    struct Step {
        Vertex vertex;
        Edge arrivedBy;
    };

    // Hierholzer's walk: the circuit comes out backwards, which draws the same.
    void walk(Vertex from) {
        stack_.push_back({from, noEdge});
        while (!stack_.empty()) {
            const Vertex v = stack_.back().vertex;
            while (next_[v] < graph_.start[v + 1] && used_[graph_.incident[next_[v]]])
                ++next_[v];
            if (next_[v] == graph_.start[v + 1]) {
                circuit_.push_back(stack_.back());
                stack_.pop_back();
                continue;
            }
            const Edge e = graph_.incident[next_[v]++];
            used_[e] = true;
            const auto [a, b] = graph_.edges[e];
            stack_.push_back({a == v ? b : a, e});
        }
        cut();
        circuit_.clear();
    }

    // The circuit as strokes, cut where it passes the extra point. circuit[i].arrivedBy joins
    // circuit[i] and circuit[i + 1].
    void cut() {
        auto first = static_cast<std::uint32_t>(trails_.points.size());
        const auto endStroke = [&] {
            const auto count = static_cast<std::uint32_t>(trails_.points.size()) - first;
            if (count >= 2)
                trails_.strokes.push_back({first, count});
            else
                trails_.points.resize(first);
            first = static_cast<std::uint32_t>(trails_.points.size());
        };
        for (const Step& step : circuit_) {
            if (step.vertex != graph_.extra)
                trails_.points.push_back(points_[step.vertex]);
            if (step.arrivedBy == noEdge || step.arrivedBy >= graph_.realEdges)
                endStroke();
        }
        endStroke();
    }

    const EulerGraph& graph_;
    const std::vector<PlanPoint>& points_;
    Trails& trails_;
    std::vector<std::uint32_t> next_;
    std::vector<bool> used_;
    std::vector<Step> stack_, circuit_;
};

} // namespace

Trails joinTrails(const std::vector<PlanSegment>& segments) {
    Trails trails;
    if (segments.empty())
        return trails;
    Graph graph(segments);
    const EulerGraph euler(graph);
    trails.points.reserve(euler.realEdges + euler.realEdges / 4 + 16);
    CircuitWalk(euler, graph.points, trails).all();
    return trails;
}

} // namespace vyuneta
