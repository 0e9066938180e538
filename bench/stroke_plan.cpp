// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of planning a plotter's strokes, apart from the replay of the plot: the distinct
// one-pixel segments of a curve at a growing number of steps, joined into trails and ordered for
// travel. The time per segment staying about flat as the segments grow shows the work near
// linear; the strokes against the fewest possible and the travel against the nearest-first
// order and the drawing order are printed beside it.
//
//   vyuneta-stroke-plan [A,B,C,STEP [STEPS...]]

#include "curve/CurveGeometry.h"
#include "pictures/StrokeTrails.h"
#include "pictures/TravelOrder.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

int main(int argc, char** argv) {
    int a = 120, b = 37, c = 200;
    double step = 0.5;
    if (argc > 1 && std::sscanf(argv[1], "%d,%d,%d,%lf", &a, &b, &c, &step) != 4) {
        std::fprintf(stderr, "not a curve A,B,C,STEP: %s\n", argv[1]);
        return 2;
    }
    std::vector<double> counts;
    for (int i = 2; i < argc; ++i)
        counts.push_back(std::strtod(argv[i], nullptr));
    if (counts.empty())
        counts = {1e4, 1e5, 1e6, 1e7};
    std::printf("%10s %10s %9s %9s %10s %12s %12s %12s %8s %12s\n", "steps", "segments", "strokes",
                "trails ms", "order ms", "ns/segment", "travel", "greedy", "saved", "in order");
    for (const double count : counts) {
        // The distinct segments in the order of their first drawing, as a picture of 1920 x 1080.
        std::vector<vyuneta::PlanSegment> segments;
        std::set<std::pair<std::uint64_t, std::uint64_t>> seen;
        vyuneta::PlanPoint pen{};
        double t = 0;
        const auto key = [](vyuneta::PlanPoint p) {
            return (std::uint64_t(std::int64_t(p.x) & 0xffffffff) << 32) |
                   std::uint64_t(std::int64_t(p.y) & 0xffffffff);
        };
        for (std::int64_t k = 0; k <= static_cast<std::int64_t>(count); ++k) {
            const vyuneta::SurfacePoint s =
                vyuneta::surfacePoint(vyuneta::curveOffset(a, b, c, t), 1.0, 1920, 1080);
            const vyuneta::PlanPoint p{std::floor(s.x), std::floor(s.y)};
            if (k > 0 && !(p == pen) && seen.insert({key(pen), key(p)}).second)
                segments.push_back({pen, p});
            pen = p;
            t += step;
        }
        vyuneta::Trails inOrder;
        for (const auto& s : segments) {
            inOrder.strokes.push_back({static_cast<std::uint32_t>(inOrder.points.size()), 2});
            inOrder.points.push_back(s.from);
            inOrder.points.push_back(s.to);
        }
        using Clock = std::chrono::steady_clock;
        const auto t0 = Clock::now();
        const vyuneta::Trails trails = vyuneta::joinTrails(segments);
        const auto t1 = Clock::now();
        const vyuneta::OrderedStrokes ordered = vyuneta::orderForTravel(trails, {0, 0});
        const auto t2 = Clock::now();
        const auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
        const double travel = vyuneta::travelLength(ordered.strokes, {0, 0});
        const double greedy =
            vyuneta::travelLength(vyuneta::orderNearestFirst(trails, {0, 0}).strokes, {0, 0});
        std::printf("%10.0f %10zu %9zu %9.1f %10.1f %12.0f %12.0f %12.0f %7.1f%% %12.0f\n", count,
                    segments.size(), trails.strokes.size(), ms(t1 - t0), ms(t2 - t1),
                    ms(t2 - t0) * 1e6 / double(std::max<std::size_t>(segments.size(), 1)), travel,
                    greedy, greedy > 0 ? 100 * (1 - travel / greedy) : 0.0,
                    vyuneta::travelLength(inOrder, {0, 0}));
    }
    return 0;
}
