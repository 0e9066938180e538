// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/TravelImprovement.h"

#include "pictures/EntryGrid.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace vyuneta {

namespace {

// Coordinates of a picture are far from overflow: the plain root is much quicker than hypot.
double distance(PlanPoint a, PlanPoint b) {
    const double dx = double{a.x} - b.x, dy = double{a.y} - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

constexpr int neighbours = 8;
constexpr double worthwhile = 1e-3; // pixels: less is rounding
constexpr std::size_t longestRun = 3;
constexpr std::size_t nearMove = 1000; // places

// The order as places of items (an item is a stroke, numbered by its first place), with the
// points of entry and lift at each place as the stroke there lies now: kept by place, so that a
// change walks along memory.
class Tour {
public:
    Tour(const std::vector<PlacedStroke>& order, PlanPoint from) : home_(from), n_(order.size()) {
        seq_.resize(n_);
        place_.resize(n_);
        in_.resize(n_);
        out_.resize(n_);
        for (std::uint32_t i = 0; i < n_; ++i) {
            seq_[i] = place_[i] = i;
            in_[i] = order[i].in;
            out_[i] = order[i].out;
        }
    }

    std::size_t size() const { return n_; }
    std::size_t place(std::uint32_t item) const { return place_[item]; }
    std::uint32_t at(std::size_t k) const { return seq_[k]; }
    PlanPoint inAt(std::size_t k) const { return in_[k]; }
    PlanPoint outAt(std::size_t k) const { return out_[k]; }
    // Where the pen is before place k.
    PlanPoint before(std::size_t k) const { return k == 0 ? home_ : out_[k - 1]; }
    PlanPoint beforeSlot(std::ptrdiff_t g) const {
        return g < 0 ? home_ : out_[static_cast<std::size_t>(g)];
    }
    // The way from a to the entry at place k; nothing past the end.
    double toPlace(PlanPoint a, std::size_t k) const { return k < n_ ? distance(a, in_[k]) : 0; }

    // Places lo..hi, both in, in the opposite order and each turned round.
    void reverse(std::size_t lo, std::size_t hi) {
        const auto first = static_cast<std::ptrdiff_t>(lo),
                   last = static_cast<std::ptrdiff_t>(hi) + 1;
        std::reverse(seq_.begin() + first, seq_.begin() + last);
        std::reverse(in_.begin() + first, in_.begin() + last);
        std::reverse(out_.begin() + first, out_.begin() + last);
        std::swap_ranges(in_.begin() + first, in_.begin() + last, out_.begin() + first);
        renumber(lo, hi);
    }

    // The run at places s..e moved to follow place g (-1: the home), turned round or not.
    void move(std::size_t s, std::size_t e, std::ptrdiff_t g, bool turned) {
        const std::size_t length = e - s + 1;
        std::size_t runAt = 0;
        if (g > static_cast<std::ptrdiff_t>(e)) {
            rotate(s, e + 1, static_cast<std::size_t>(g) + 1);
            renumber(s, static_cast<std::size_t>(g));
            runAt = static_cast<std::size_t>(g) + 1 - length;
        } else {
            const auto from = static_cast<std::size_t>(g + 1);
            rotate(from, s, e + 1);
            renumber(from, e);
            runAt = from;
        }
        if (turned)
            reverse(runAt, runAt + length - 1);
    }

    std::size_t shifted() const { return shifted_; }

private:
    void rotate(std::size_t first, std::size_t middle, std::size_t last) {
        const auto f = static_cast<std::ptrdiff_t>(first), m = static_cast<std::ptrdiff_t>(middle),
                   l = static_cast<std::ptrdiff_t>(last);
        std::rotate(seq_.begin() + f, seq_.begin() + m, seq_.begin() + l);
        std::rotate(in_.begin() + f, in_.begin() + m, in_.begin() + l);
        std::rotate(out_.begin() + f, out_.begin() + m, out_.begin() + l);
    }
    void renumber(std::size_t lo, std::size_t hi) {
        for (std::size_t k = lo; k <= hi; ++k)
            place_[seq_[k]] = static_cast<std::uint32_t>(k);
        shifted_ += hi - lo + 1;
    }

    PlanPoint home_;
    std::size_t n_;
    std::vector<std::uint32_t> seq_, place_;
    std::vector<PlanPoint> in_, out_; // by place
    std::size_t shifted_ = 0;
};

// The items whose ends lie nearest each end of each item.
std::vector<std::uint32_t> nearItems(const std::vector<PlacedStroke>& order) {
    const std::size_t n = order.size();
    std::vector<StrokeEntry> ends;
    ends.reserve(2 * n);
    for (std::uint32_t i = 0; i < n; ++i) {
        ends.push_back({order[i].in, i, 0});
        if (!(order[i].in == order[i].out))
            ends.push_back({order[i].out, i, 1});
    }
    std::vector<std::uint32_t> near(2 * n * neighbours, noStroke);
    const EntryGrid grid(ends);
    for (const StrokeEntry& e : ends)
        grid.nearestFew(e.at, e.stroke, neighbours, &near[(2 * e.stroke + e.offset) * neighbours]);
    // An item with one end looks from it for both.
    for (std::uint32_t i = 0; i < n; ++i)
        if (order[i].in == order[i].out)
            std::copy_n(&near[2 * i * neighbours], neighbours, &near[(2 * i + 1) * neighbours]);
    return near;
}

// The search: improving changes around each item in the queue, the items around a change
// queued again.
class Improvement {
public:
    Improvement(Tour& tour, std::vector<std::uint32_t> near)
        : tour_(tour), near_(std::move(near)), queued_(tour.size(), false) {}

    void run() {
        const std::size_t n = tour_.size();
        // Bounds on the work whatever the drawing: moves tried, and strokes shifted by those
        // made. A reversal shifts up to all the strokes, so the second bound also stops short
        // of a time that grows with the square of the strokes; it lets a long curve of some
        // forty thousand strokes run to the end in about half a second.
        const std::size_t maxTries = 400 * n + 100000;
        const std::size_t maxShifted = std::min<std::size_t>(8000 * n, 240'000'000) + 1'000'000;
        // Short changes first, everywhere, then longer ones: a long reversal made early shifts
        // many strokes for a gain that short ones would mostly have made as well.
        for (const std::size_t span : {std::size_t{1000}, std::size_t{20000}, n}) {
            span_ = span;
            for (std::uint32_t i = 0; i < n; ++i)
                push(i);
            while (!queue_.empty() && tries_ < maxTries && tour_.shifted() < maxShifted) {
                const std::uint32_t a = queue_.front();
                queue_.pop_front();
                queued_[a] = false;
                if (tryAround(a))
                    push(a);
            }
            if (span >= n)
                break;
        }
    }

private:
    void push(std::uint32_t item) {
        if (!queued_[item]) {
            queued_[item] = true;
            queue_.push_back(item);
        }
    }
    // The items at both sides of place k.
    void pushAround(std::size_t k) {
        const std::size_t n = tour_.size();
        for (std::size_t j = k == 0 ? 0 : k - 1; j <= std::min(k + 1, n - 1); ++j)
            push(tour_.at(j));
    }

    bool tryAround(std::uint32_t a) {
        for (std::uint32_t side = 0; side < 2; ++side)
            for (int k = 0; k < neighbours; ++k) {
                const std::uint32_t c = near_[(2 * a + side) * neighbours + k];
                if (c == noStroke)
                    break;
                ++tries_;
                if (twoOpt(a, c) || orOpt(a, c))
                    return true;
            }
        return false;
    }

    // A reversal that makes the pen go from a's lift to c's, or from c's entry to a's.
    bool twoOpt(std::uint32_t a, std::uint32_t c) {
        const Tour& t = tour_;
        const std::size_t p = t.place(a), q = t.place(c);
        const std::size_t lo = std::min(p, q), hi = std::max(p, q);
        if (hi - lo > span_)
            return false;
        // Lift to lift: reverse lo+1..hi.
        {
            const double now =
                distance(t.outAt(lo), t.inAt(lo + 1)) + t.toPlace(t.outAt(hi), hi + 1);
            const double then =
                distance(t.outAt(lo), t.outAt(hi)) + t.toPlace(t.inAt(lo + 1), hi + 1);
            if (now - then > worthwhile) {
                tour_.reverse(lo + 1, hi);
                pushAround(lo);
                pushAround(hi);
                return true;
            }
        }
        // Entry to entry: reverse lo..hi-1.
        const double now =
            distance(t.before(lo), t.inAt(lo)) + distance(t.outAt(hi - 1), t.inAt(hi));
        const double then =
            distance(t.before(lo), t.outAt(hi - 1)) + distance(t.inAt(lo), t.inAt(hi));
        if (now - then > worthwhile) {
            tour_.reverse(lo, hi - 1);
            pushAround(lo);
            pushAround(hi);
            return true;
        }
        return false;
    }

    // The gain of moving the run s..e to follow place g, turned round or not.
    double moveGain(std::size_t s, std::size_t e, std::ptrdiff_t g, bool turned) const {
        const Tour& t = tour_;
        const auto gu = static_cast<std::size_t>(g + 1); // the place that follows g
        const PlanPoint pg = t.beforeSlot(g);
        const double now =
            distance(t.before(s), t.inAt(s)) + t.toPlace(t.outAt(e), e + 1) + t.toPlace(pg, gu);
        const double joined = t.toPlace(t.before(s), e + 1);
        const double then = turned ? distance(pg, t.outAt(e)) + t.toPlace(t.inAt(s), gu)
                                   : distance(pg, t.inAt(s)) + t.toPlace(t.outAt(e), gu);
        return now - joined - then;
    }

    bool tryMove(std::size_t s, std::size_t e, std::ptrdiff_t g, bool turned) {
        const auto n = static_cast<std::ptrdiff_t>(tour_.size());
        if (g < -1 || g >= n ||
            (g >= static_cast<std::ptrdiff_t>(s) - 1 && g <= static_cast<std::ptrdiff_t>(e)))
            return false;
        if (moveGain(s, e, g, turned) <= worthwhile)
            return false;
        // The strokes at every join that changes.
        std::vector<std::uint32_t> touched;
        const auto note = [&](std::ptrdiff_t k) {
            if (k >= 0 && k < n)
                touched.push_back(tour_.at(static_cast<std::size_t>(k)));
        };
        for (const std::ptrdiff_t k :
             {static_cast<std::ptrdiff_t>(s) - 1, static_cast<std::ptrdiff_t>(s),
              static_cast<std::ptrdiff_t>(e), static_cast<std::ptrdiff_t>(e) + 1, g, g + 1})
            note(k);
        tour_.move(s, e, g, turned);
        for (const std::uint32_t item : touched)
            push(item);
        return true;
    }

    // Runs of up to three strokes that begin or end at a, moved next to c.
    bool orOpt(std::uint32_t a, std::uint32_t c) {
        const std::size_t n = tour_.size();
        const std::size_t p = tour_.place(a);
        const auto q = static_cast<std::ptrdiff_t>(tour_.place(c));
        // A run moved far shifts all the strokes between: reversals do the far changes.
        if (std::abs(q - static_cast<std::ptrdiff_t>(p)) > static_cast<std::ptrdiff_t>(nearMove))
            return false;
        for (std::size_t length = 1; length <= longestRun; ++length) {
            if (p + length <= n) { // the run begins at a
                const std::size_t e = p + length - 1;
                if (tryMove(p, e, q, false) || tryMove(p, e, q - 1, true))
                    return true;
            }
            if (p + 1 >= length) { // the run ends at a
                const std::size_t s = p + 1 - length;
                if (tryMove(s, p, q - 1, false) || tryMove(s, p, q, true))
                    return true;
            }
        }
        return false;
    }

    Tour& tour_;
    std::vector<std::uint32_t> near_;
    std::vector<bool> queued_;
    std::deque<std::uint32_t> queue_;
    std::size_t tries_ = 0;
    std::size_t span_ = 0; // the longest stretch reversed
};

} // namespace

void improveOrder(std::vector<PlacedStroke>& order, PlanPoint from) {
    const std::size_t n = order.size();
    if (n < 3)
        return;
    Tour tour(order, from);
    Improvement(tour, nearItems(order)).run();
    std::vector<PlacedStroke> result(n);
    for (std::size_t k = 0; k < n; ++k) {
        PlacedStroke p = order[tour.at(k)];
        if (!(tour.inAt(k) == p.in)) // turned round by an odd number of reversals
            p.reversed = !p.reversed;
        p.in = tour.inAt(k);
        p.out = tour.outAt(k);
        result[k] = p;
    }
    order = std::move(result);
}

} // namespace vyuneta
