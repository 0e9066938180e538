// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/TravelImprovement.h"

#include "pictures/EntryGrid.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <system_error>
#include <thread>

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

// The order as a ring of the items (an item is a stroke, numbered by its first place) and one
// more place, the pen's home, from which the order is read one way round or the other. Each
// place holds the points of entry and lift of the stroke there as it lies on the ring: kept by
// place, so that a change walks along memory. A stretch of the order is reversed by reversing
// it on the ring, or, where that is the longer part, the rest of the ring and the way round it
// is read: no reversal shifts more than half the strokes.
class Tour {
public:
    Tour(const std::vector<PlacedStroke>& order, PlanPoint from)
        : home_(from), n_(order.size()), ring_(order.size() + 1) {
        seq_.resize(ring_);
        place_.resize(ring_);
        in_.resize(ring_);
        out_.resize(ring_);
        for (std::uint32_t i = 0; i < ring_; ++i) {
            seq_[i] = place_[i] = i;
            if (i < n_) {
                in_[i] = order[i].in;
                out_[i] = order[i].out;
            }
        }
        // The home is the last place of the ring, so that the order starts right after it.
        std::rotate(seq_.begin(), seq_.begin() + static_cast<std::ptrdiff_t>(n_), seq_.end());
        std::rotate(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(n_), in_.end());
        std::rotate(out_.begin(), out_.begin() + static_cast<std::ptrdiff_t>(n_), out_.end());
        for (std::uint32_t k = 0; k < ring_; ++k)
            place_[seq_[k]] = k;
    }

    std::size_t size() const { return n_; }
    // The place in the order of an item.
    std::size_t place(std::uint32_t item) const {
        std::size_t d = place_[item] + ring_ - place_[n_];
        if (d >= ring_)
            d -= ring_;
        return backwards_ ? ring_ - d - 1 : d - 1;
    }
    std::uint32_t at(std::size_t k) const { return seq_[onRing(k)]; }
    PlanPoint inAt(std::size_t k) const { return backwards_ ? out_[onRing(k)] : in_[onRing(k)]; }
    PlanPoint outAt(std::size_t k) const { return backwards_ ? in_[onRing(k)] : out_[onRing(k)]; }
    // Where the pen is before place k.
    PlanPoint before(std::size_t k) const { return k == 0 ? home_ : outAt(k - 1); }
    PlanPoint beforeSlot(std::ptrdiff_t g) const {
        return g < 0 ? home_ : outAt(static_cast<std::size_t>(g));
    }
    // The way from a to the entry at place k; nothing past the end.
    double toPlace(PlanPoint a, std::size_t k) const { return k < n_ ? distance(a, inAt(k)) : 0; }

    // Places lo..hi of the order, both in, in the opposite order and each turned round.
    void reverse(std::size_t lo, std::size_t hi) {
        const std::size_t length = hi - lo + 1;
        const std::size_t first = onRing(backwards_ ? hi : lo);
        if (2 * length <= ring_) {
            reverseOnRing(first, length);
        } else {
            reverseOnRing((first + length) % ring_, ring_ - length);
            backwards_ = !backwards_;
        }
    }

    // The run at places s..e moved to follow place g (-1: the home), turned round or not: the
    // stretch from the run to g turned about, as three reversals (two for a run turned round).
    void move(std::size_t s, std::size_t e, std::ptrdiff_t g, bool turned) {
        if (g > static_cast<std::ptrdiff_t>(e)) {
            const auto last = static_cast<std::size_t>(g);
            if (!turned)
                reverse(s, e);
            reverse(e + 1, last);
            reverse(s, last);
        } else {
            const auto first = static_cast<std::size_t>(g + 1);
            reverse(first, s - 1);
            if (!turned)
                reverse(s, e);
            reverse(first, e);
        }
    }

    std::size_t shifted() const { return shifted_; }

private:
    std::size_t onRing(std::size_t k) const {
        std::size_t x = backwards_ ? place_[n_] + ring_ - (k + 1) : place_[n_] + k + 1;
        if (x >= ring_)
            x -= ring_;
        return x;
    }

    // The length places of the ring from first on, in the opposite order and turned round.
    void reverseOnRing(std::size_t first, std::size_t length) {
        std::size_t x = first, y = (first + length - 1) % ring_;
        for (std::size_t i = 0; i < length / 2; ++i) {
            std::swap(seq_[x], seq_[y]);
            std::swap(in_[x], in_[y]);
            std::swap(out_[x], out_[y]);
            x = x + 1 == ring_ ? 0 : x + 1;
            y = y == 0 ? ring_ - 1 : y - 1;
        }
        x = first;
        for (std::size_t i = 0; i < length; ++i) {
            std::swap(in_[x], out_[x]);
            place_[seq_[x]] = static_cast<std::uint32_t>(x);
            x = x + 1 == ring_ ? 0 : x + 1;
        }
        shifted_ += length;
    }

    PlanPoint home_;
    std::size_t n_;
    std::size_t ring_;
    bool backwards_ = false;
    std::vector<std::uint32_t> seq_, place_;
    std::vector<PlanPoint> in_, out_; // by place on the ring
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
    // Each end's search reads the grid only and writes its own entries: a long drawing shares
    // them out among threads, the same lists whatever their number.
    const auto search = [&](std::size_t first, std::size_t step) {
        for (std::size_t i = first; i < ends.size(); i += step) {
            const StrokeEntry& e = ends[i];
            grid.nearestFew(e.at, e.stroke, neighbours,
                            &near[(2 * e.stroke + e.offset) * neighbours]);
        }
    };
    constexpr std::size_t endsPerThread = 16384;
    const std::size_t threads = std::min<std::size_t>(
        {std::max(1u, std::thread::hardware_concurrency()), 8, ends.size() / endsPerThread + 1});
    std::vector<std::thread> helpers;
    std::size_t t = 1;
    try {
        for (; t < threads; ++t)
            helpers.emplace_back(search, t, threads);
    } catch (const std::system_error&) {
        // No more threads to be had: this one does the rest.
    }
    search(0, threads);
    for (; t < threads; ++t)
        search(t, threads);
    for (std::thread& helper : helpers)
        helper.join();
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
        const std::size_t maxShifted = std::min<std::size_t>(8000 * n, 320'000'000) + 1'000'000;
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
