// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/TravelOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vyuneta {

namespace {

double distance(PlanPoint a, PlanPoint b) {
    return std::hypot(double{a.x} - b.x, double{a.y} - b.y);
}

double squared(PlanPoint a, PlanPoint b) {
    const double dx = double{a.x} - b.x, dy = double{a.y} - b.y;
    return dx * dx + dy * dy;
}

bool isClosed(const Trails& t, const Trails::Span& s) {
    return s.count > 2 && t.points[s.first] == t.points[s.first + s.count - 1];
}

constexpr std::uint32_t noItem = std::numeric_limits<std::uint32_t>::max();

// A place where a stroke may begin: which stroke, and at which of its points.
struct Entry {
    PlanPoint at;
    std::uint32_t stroke = 0;
    std::uint32_t offset = 0;
};

// Entries in square cells, for the nearest one to a point. Entries whose stroke is taken are
// dropped as the searches meet them.
class EntryGrid {
public:
    explicit EntryGrid(const std::vector<Entry>& entries) { build(entries); }

    void build(const std::vector<Entry>& entries) {
        float left = std::numeric_limits<float>::max(), top = left;
        float right = std::numeric_limits<float>::lowest(), bottom = right;
        for (const Entry& e : entries) {
            left = std::min(left, e.at.x);
            right = std::max(right, e.at.x);
            top = std::min(top, e.at.y);
            bottom = std::max(bottom, e.at.y);
        }
        if (entries.empty())
            left = right = top = bottom = 0;
        left_ = left;
        top_ = top;
        // About two entries a cell.
        const double w = std::max(1.0, double{right} - left),
                     h = std::max(1.0, double{bottom} - top);
        const double cells = std::max<double>(1, static_cast<double>(entries.size()) / 2);
        cell_ = std::max(std::sqrt(w * h / cells), 1e-3);
        columns_ = cellsAcross(w / cell_ + 1);
        rows_ = cellsAcross(h / cell_ + 1);
        cells_.assign(static_cast<std::size_t>(columns_) * rows_, {});
        for (const Entry& e : entries)
            cells_[index(column(e.at.x), row(e.at.y))].push_back(e);
        live_ = entries.size();
        built_ = entries.size();
    }

    // The nearest entry of a stroke not yet taken; false when there is none.
    template <class Taken> bool nearest(PlanPoint p, const Taken& taken, Entry& found) {
        const int cx = column(p.x), cy = row(p.y);
        double best = std::numeric_limits<double>::max();
        bool any = false;
        const int reach = std::max({cx, columns_ - 1 - cx, cy, rows_ - 1 - cy});
        for (int r = 0; r <= reach; ++r) {
            forRing(cx, cy, r,
                    [&](std::vector<Entry>& cell) { scan(cell, p, taken, best, found, any); });
            if (any && best <= r * cell_ * r * cell_)
                break;
        }
        return any;
    }

    // The strokes, other than the one excluded, of the few entries nearest the point, nearest
    // first, each stroke once; noItem where there are fewer.
    void nearestFew(PlanPoint p, std::uint32_t excluded, int few, std::uint32_t* found) const {
        struct Near {
            double d;
            std::uint32_t stroke;
        };
        std::vector<Near> best;
        const auto offer = [&](const Entry& e) {
            if (e.stroke == excluded)
                return;
            const double d = squared(e.at, p);
            for (Near& b : best)
                if (b.stroke == e.stroke) {
                    b.d = std::min(b.d, d);
                    return;
                }
            best.push_back({d, e.stroke});
            std::sort(best.begin(), best.end(), [](Near a, Near b) { return a.d < b.d; });
            if (best.size() > static_cast<std::size_t>(few))
                best.pop_back();
        };
        const int cx = column(p.x), cy = row(p.y);
        const int reach = std::max({cx, columns_ - 1 - cx, cy, rows_ - 1 - cy});
        for (int r = 0; r <= reach; ++r) {
            forRing(cx, cy, r, [&](const std::vector<Entry>& cell) {
                for (const Entry& e : cell)
                    offer(e);
            });
            if (best.size() == static_cast<std::size_t>(few) &&
                best.back().d <= r * cell_ * r * cell_)
                break;
        }
        std::sort(best.begin(), best.end(), [](Near a, Near b) { return a.d < b.d; });
        for (int k = 0; k < few; ++k)
            found[k] = k < static_cast<int>(best.size()) ? best[static_cast<std::size_t>(k)].stroke
                                                         : noItem;
    }

    std::size_t live() const { return live_; }
    std::size_t built() const { return built_; }

private:
    // The cells at a distance of r cells from (cx, cy) in the larger direction.
    template <class Cells, class Visit>
    static void forRingOf(Cells& cells, int columns, int rows, int cx, int cy, int r,
                          const Visit& visit) {
        for (int y = std::max(cy - r, 0); y <= std::min(cy + r, rows - 1); ++y) {
            const bool edgeRow = y == cy - r || y == cy + r;
            const int step = edgeRow || r == 0 ? 1 : 2 * r;
            for (int x = cx - r; x <= cx + r; x += step)
                if (x >= 0 && x < columns)
                    visit(cells[static_cast<std::size_t>(y) * columns + x]);
        }
    }
    template <class Visit> void forRing(int cx, int cy, int r, const Visit& visit) {
        forRingOf(cells_, columns_, rows_, cx, cy, r, visit);
    }
    template <class Visit> void forRing(int cx, int cy, int r, const Visit& visit) const {
        forRingOf(cells_, columns_, rows_, cx, cy, r, visit);
    }

    template <class Taken>
    void scan(std::vector<Entry>& cell, PlanPoint p, const Taken& taken, double& best, Entry& found,
              bool& any) {
        for (std::size_t i = 0; i < cell.size();) {
            if (taken(cell[i].stroke)) {
                cell[i] = cell.back();
                cell.pop_back();
                --live_;
                continue;
            }
            const double d = squared(cell[i].at, p);
            if (d < best) {
                best = d;
                found = cell[i];
                any = true;
            }
            ++i;
        }
    }

    static int cellsAcross(double cells) {
        return static_cast<int>(std::clamp(cells, 1.0, double{1 << 14}));
    }
    static int cellOf(double offset, double cell, int cells) {
        return static_cast<int>(std::clamp(offset / cell, 0.0, double(cells - 1)));
    }
    int column(float x) const { return cellOf(double{x} - left_, cell_, columns_); }
    int row(float y) const { return cellOf(double{y} - top_, cell_, rows_); }
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * columns_ + x; }

    double left_ = 0, top_ = 0, cell_ = 1;
    int columns_ = 1, rows_ = 1;
    std::vector<std::vector<Entry>> cells_;
    std::size_t live_ = 0, built_ = 0;
};

// A stroke in the order: where the pen comes down and where it lifts.
struct Placed {
    std::uint32_t stroke = 0;
    std::uint32_t offset = 0; // the point it begins at
    bool reversed = false;
    PlanPoint in, out;
};

std::vector<Placed> nearestFirst(const Trails& t, PlanPoint from) {
    const std::size_t n = t.strokes.size();
    std::vector<Entry> entries;
    entries.reserve(n * 2);
    for (std::uint32_t s = 0; s < n; ++s) {
        const Trails::Span& span = t.strokes[s];
        if (isClosed(t, span)) {
            for (std::uint32_t o = 0; o + 1 < span.count; ++o)
                entries.push_back({t.points[span.first + o], s, o});
        } else {
            entries.push_back({t.points[span.first], s, 0});
            if (span.count > 1)
                entries.push_back({t.points[span.first + span.count - 1], s, span.count - 1});
        }
    }
    std::vector<bool> taken(n, false);
    const auto isTaken = [&taken](std::uint32_t s) { return taken[s]; };
    EntryGrid grid(entries);
    std::vector<Placed> order;
    order.reserve(n);
    PlanPoint pen = from;
    Entry e;
    while (order.size() < n && grid.nearest(pen, isTaken, e)) {
        taken[e.stroke] = true;
        const Trails::Span& span = t.strokes[e.stroke];
        Placed p{e.stroke, e.offset, false, e.at, e.at};
        if (isClosed(t, span)) {
            p.out = e.at;
        } else {
            p.reversed = span.count > 1 && e.offset == span.count - 1;
            p.offset = 0;
            p.out = t.points[p.reversed ? span.first : span.first + span.count - 1];
        }
        order.push_back(p);
        pen = p.out;
        // Searches slow down as the cells empty: the grid is laid again for what is left.
        if (grid.live() * 4 < grid.built() && grid.built() > 1024) {
            std::erase_if(entries, [&](const Entry& x) { return taken[x.stroke]; });
            grid.build(entries);
        }
    }
    return order;
}

// Reverses stretches of the order (each stroke in it turned round) where the two joins that
// change get shorter, looking only at the strokes whose ends lie nearest each end. A closed
// stroke or a dot keeps its point of entry.
void improveByReversals(std::vector<Placed>& order, PlanPoint from) {
    const std::size_t n = order.size();
    if (n < 3)
        return;
    constexpr int neighbours = 6;
    constexpr int passes = 4;
    constexpr double worthwhile = 1e-3; // pixels: less is rounding
    // The reversals move at most this many strokes in all: the work stays a small multiple of
    // the nearest-first order's whatever the shape of the drawing.
    std::size_t budget = 32 * n + 65536;

    // Each item keeps its number (its first place); seq holds the items by place.
    std::vector<std::uint32_t> seq(n), place(n);
    std::vector<PlanPoint> in(n), out(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        seq[i] = place[i] = i;
        in[i] = order[i].in;
        out[i] = order[i].out;
    }
    std::vector<Entry> ends;
    ends.reserve(2 * n);
    for (std::uint32_t i = 0; i < n; ++i) {
        ends.push_back({in[i], i, 0});
        if (!(in[i] == out[i]))
            ends.push_back({out[i], i, 1});
    }
    std::vector<std::uint32_t> near(ends.size() * neighbours, noItem);
    {
        const EntryGrid grid(ends);
        for (std::size_t i = 0; i < ends.size(); ++i)
            grid.nearestFew(ends[i].at, ends[i].stroke, neighbours, &near[i * neighbours]);
    }

    const auto d = [](PlanPoint a, PlanPoint b) { return distance(a, b); };
    const auto reverse = [&](std::size_t lo, std::size_t hi) { // places lo..hi, both in
        budget -= std::min(budget, hi - lo + 1);
        std::reverse(seq.begin() + static_cast<std::ptrdiff_t>(lo),
                     seq.begin() + static_cast<std::ptrdiff_t>(hi) + 1);
        for (std::size_t k = lo; k <= hi; ++k) {
            place[seq[k]] = static_cast<std::uint32_t>(k);
            std::swap(in[seq[k]], out[seq[k]]);
        }
    };
    const auto inAt = [&](std::size_t k) { return in[seq[k]]; };
    const auto outAt = [&](std::size_t k) { return out[seq[k]]; };
    const auto before = [&](std::size_t k) { return k == 0 ? from : outAt(k - 1); };

    for (int pass = 0; pass < passes && budget > 0; ++pass) {
        bool improved = false;
        for (std::size_t e = 0; e < ends.size() && budget > 0; ++e) {
            const std::uint32_t a = ends[e].stroke;
            const PlanPoint pa = ends[e].at;
            for (int k = 0; k < neighbours; ++k) {
                const std::uint32_t c = near[e * neighbours + k];
                if (c == noItem)
                    break;
                const std::size_t p = place[a], q = place[c];
                const std::size_t lo = std::min(p, q), hi = std::max(p, q);
                // Both ends where the pen lifts: reverse lo+1..hi, so that the pen goes from
                // one lift to the other.
                if (pa == outAt(p)) {
                    const double now = d(outAt(lo), inAt(lo + 1)) +
                                       (hi + 1 < n ? d(outAt(hi), inAt(hi + 1)) : 0.0);
                    const double then = d(outAt(lo), outAt(hi)) +
                                        (hi + 1 < n ? d(inAt(lo + 1), inAt(hi + 1)) : 0.0);
                    if (now - then > worthwhile && hi - lo <= budget) {
                        reverse(lo + 1, hi);
                        improved = true;
                        continue;
                    }
                }
                // Both ends where the pen comes down: reverse lo..hi-1.
                if (pa == inAt(p)) {
                    const double now = d(before(lo), inAt(lo)) + d(outAt(hi - 1), inAt(hi));
                    const double then = d(before(lo), outAt(hi - 1)) + d(inAt(lo), inAt(hi));
                    if (now - then > worthwhile && hi - lo <= budget) {
                        reverse(lo, hi - 1);
                        improved = true;
                    }
                }
            }
        }
        if (!improved)
            break;
    }

    std::vector<Placed> result(n);
    for (std::size_t k = 0; k < n; ++k) {
        Placed p = order[seq[k]];
        if (!(in[seq[k]] == p.in)) // turned round by an odd number of reversals
            p.reversed = !p.reversed;
        p.in = in[seq[k]];
        p.out = out[seq[k]];
        result[k] = p;
    }
    order = std::move(result);
}

} // namespace

OrderedStrokes orderForTravel(const Trails& strokes, PlanPoint from) {
    std::vector<Placed> order = nearestFirst(strokes, from);
    improveByReversals(order, from);
    OrderedStrokes result;
    result.strokes.points.reserve(strokes.points.size());
    result.strokes.strokes.reserve(order.size());
    result.source.reserve(order.size());
    for (const Placed& p : order) {
        const Trails::Span& span = strokes.strokes[p.stroke];
        const auto first = static_cast<std::uint32_t>(result.strokes.points.size());
        const auto at = [&](std::uint32_t k) { return strokes.points[span.first + k]; };
        if (isClosed(strokes, span)) {
            // Round the loop from the point of entry, either way.
            const std::uint32_t loop = span.count - 1;
            for (std::uint32_t k = 0; k <= loop; ++k) {
                const std::uint32_t step = p.reversed ? loop - k : k;
                result.strokes.points.push_back(at((p.offset + step) % loop));
            }
        } else {
            for (std::uint32_t k = 0; k < span.count; ++k)
                result.strokes.points.push_back(at(p.reversed ? span.count - 1 - k : k));
        }
        result.strokes.strokes.push_back({first, span.count});
        result.source.push_back(p.stroke);
    }
    return result;
}

double travelLength(const Trails& strokes, PlanPoint from) {
    double length = 0;
    PlanPoint pen = from;
    for (const Trails::Span& span : strokes.strokes) {
        length += distance(pen, strokes.points[span.first]);
        pen = strokes.points[span.first + span.count - 1];
    }
    return length;
}

} // namespace vyuneta
