// SPDX-License-Identifier: GPL-3.0-or-later
// Compares the table arithmetic of the plot engine with the plain curve formula over every step
// of long plots: both compute each step's point, the points are compared one by one and each
// sequence is hashed whole. The steps are shared out among threads, each part starting from the
// exact t that the additions reach there.
//
//   vyuneta-point-hash [--steps N] [--threads T] [--guard off] A,B,C,STEP ...
//
// A negative B, as in a model file, names the inside curve of radius -B: 96,-36,30,0.5 (and
// 300,-0,400,0.5 that of B = 0).
//
//   vyuneta-point-hash --print [--steps N] [--scale S] A,B,C,STEP
//
// prints instead the points of steps 1..N as the engine computes them, "x y" in C's %a, one step
// a line, for a program of its own to check against its own evaluation of the formula.
//
// Prints for each curve the two hashes, the points that differ, and how many steps the table
// computed, left to its finer check and left to the exact way. --guard off takes every floor as it
// comes, to show that without the bound the points do differ.

#include "curve/CurveGeometry.h"
#include "engine/ParameterSum.h"
#include "engine/StepPoints.h"
#include "engine/StepPointsTable.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>

using namespace vyuneta;

namespace {

// Checks that two ways of computing the same points agree bit for bit. Each curve's steps are cut
// into fixed parts, which worker threads claim from an atomic counter; comparePart works one part
// out both ways and returns its hashes and counts. Once the threads have joined, main combines the
// parts in step order, so the result does not depend on which thread did which part. The exit code
// is 0 when every curve agreed and 3 when a point differed.
constexpr float surfaceWidth = 1920;
constexpr float surfaceHeight = 1080;
// 4,194,304 steps. The printed hashes are made from the hashes of the parts, so changing this size
// changes them, while the number of threads does not.
constexpr std::int64_t partSteps = std::int64_t{1} << 22;

struct Curve {
    int a = 50, b = 50, c = 50;
    double step = 0.5;
    Rolling rolling = Rolling::Outside;
};

// FNV-1a over the bits of each point.
struct Hash {
    std::uint64_t h = 0xcbf29ce484222325ull;
    // Feeds the value in byte by byte, lowest first, so the result does not depend on the
    // machine's byte order.
    void add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xffu;
            h *= 0x100000001b3ull;
        }
    }
};

// Packs x into the upper half and y into the lower. Comparing bits is stricter than comparing
// floats: 0.0 and -0.0 count as different, and equal NaN patterns as the same.
std::uint64_t pointBits(float x, float y) {
    return (std::uint64_t{std::bit_cast<std::uint32_t>(x)} << 32) | std::bit_cast<std::uint32_t>(y);
}

// Steps 1..steps of the curve from t = 0, block by block through the table as the engine draws.
void printPoints(const Curve& curve, std::int64_t steps, double scale) {
    const StepPoints points(curve.a, curve.b, curve.c, scale, surfaceWidth, surfaceHeight,
                            Arithmetic::Vector, curve.rolling);
    StepPointsTable table(points);
    constexpr std::size_t block = StepPointsTable::maxSteps;
    const std::size_t room = block + 1 + StepPointsTable::padding;
    std::vector<double> t(room);
    std::vector<float> x(room), y(room);
    std::vector<std::int32_t> ix(room), iy(room);
    double t0 = 0;
    for (std::int64_t b = 0; b < steps; b += static_cast<std::int64_t>(block)) {
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(block, steps - b));
        table.compute(t0, curve.step, n, 1, t.data(), x.data(), y.data(), ix.data(), iy.data());
        t0 = t[n];
        for (std::size_t i = 1; i <= n; ++i)
            std::printf("%a %a\n", static_cast<double>(x[i]), static_cast<double>(y[i]));
    }
}

// The result of one part; main adds up the counts and hashes the two hashes again.
struct Part {
    std::uint64_t plainHash = 0;
    std::uint64_t tableHash = 0;
    std::uint64_t mismatches = 0;
    std::uint64_t tabled = 0;
    std::uint64_t refined = 0;
    std::uint64_t recomputed = 0;
};

Part comparePart(const Curve& curve, std::int64_t first, std::int64_t end, bool guard) {
    const StepPoints points(curve.a, curve.b, curve.c, 1.0, surfaceWidth, surfaceHeight,
                            Arithmetic::Vector, curve.rolling);
    StepPointsTable table(points, guard ? StepPointsTable::Guard::On : StepPointsTable::Guard::Off);
    constexpr std::size_t block = StepPointsTable::maxSteps;
    const std::size_t room = block + 1 + StepPointsTable::padding;
    std::vector<double> t(room);
    std::vector<float> x(room), y(room);
    std::vector<std::int32_t> ix(room), iy(room);
    Hash plainHash, tableHash;
    Part part;
    double tBlock = advanceParameter(0.0, curve.step, static_cast<std::uint64_t>(first));
    double tPlain = tBlock;
    for (std::int64_t b = first; b < end; b += static_cast<std::int64_t>(block)) {
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(block, end - b));
        table.compute(tBlock, curve.step, n, 1, t.data(), x.data(), y.data(), ix.data(), iy.data());
        tBlock = t[n];
        for (std::size_t i = 1; i <= n; ++i) {
            tPlain += curve.step;
            const SurfacePoint p =
                surfacePoint(curveOffset(curve.a, curve.b, curve.c, tPlain, curve.rolling), 1.0,
                             surfaceWidth, surfaceHeight);
            const std::uint64_t expected = pointBits(p.x, p.y);
            const std::uint64_t got = pointBits(x[i], y[i]);
            plainHash.add(expected);
            tableHash.add(got);
            part.mismatches += expected != got || std::bit_cast<std::uint64_t>(t[i]) !=
                                                      std::bit_cast<std::uint64_t>(tPlain);
        }
    }
    part.plainHash = plainHash.h;
    part.tableHash = tableHash.h;
    part.tabled = table.tabled();
    part.refined = table.refined();
    part.recomputed = table.recomputed();
    return part;
}

// Counts the cores this process may run on, which can be fewer than the machine has; falls back to
// 1 if the system call fails.
int affinityCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return 1;
    return std::max(1, CPU_COUNT(&set));
}

bool parseCurve(const char* text, Curve& curve) {
    if (std::sscanf(text, "%d,%d,%d,%lf", &curve.a, &curve.b, &curve.c, &curve.step) != 4)
        return false;
    // The sign as written, so that -0 names the inside curve of B = 0.
    const char* b = std::strchr(text, ',');
    if (b != nullptr && b[1] == '-') {
        curve.b = -curve.b;
        curve.rolling = Rolling::Inside;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::int64_t steps = 100'000'000;
    int threads = affinityCores();
    bool guard = true;
    bool print = false;
    double scale = 1;
    std::vector<Curve> curves;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--steps") == 0 && i + 1 < argc) {
            steps = static_cast<std::int64_t>(std::strtod(argv[++i], nullptr));
        } else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
            threads = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--print") == 0) {
            print = true;
        } else if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
            scale = std::strtod(argv[++i], nullptr);
        } else if (std::strcmp(argv[i], "--guard") == 0 && i + 1 < argc) {
            guard = std::strcmp(argv[++i], "off") != 0;
        } else {
            Curve curve;
            if (!parseCurve(argv[i], curve)) {
                std::fprintf(stderr, "not a curve A,B,C,STEP: %s\n", argv[i]);
                return 2;
            }
            curves.push_back(curve);
        }
    }
    if (curves.empty())
        curves.push_back(Curve{});
    if (print) {
        printPoints(curves.front(), steps, scale);
        return 0;
    }
    if (!vectorArithmeticSupported()) {
        std::fprintf(stderr, "this processor lacks AVX2 with FMA: the table is not used\n");
        return 1;
    }

    bool allEqual = true;
    for (const Curve& curve : curves) {
        const auto start = std::chrono::steady_clock::now();
        const std::int64_t partCount = (steps + partSteps - 1) / partSteps;
        std::vector<Part> parts(static_cast<std::size_t>(partCount));
        std::atomic<std::int64_t> next{0};
        std::vector<std::thread> pool;
        for (int w = 0; w < threads; ++w) {
            pool.emplace_back([&] {
                for (std::int64_t p; (p = next.fetch_add(1)) < partCount;) {
                    const std::int64_t first = p * partSteps;
                    parts[static_cast<std::size_t>(p)] =
                        comparePart(curve, first, std::min(first + partSteps, steps), guard);
                }
            });
        }
        for (std::thread& thread : pool)
            thread.join();
        Hash plainHash, tableHash;
        Part total;
        for (const Part& part : parts) {
            plainHash.add(part.plainHash);
            tableHash.add(part.tableHash);
            total.mismatches += part.mismatches;
            total.tabled += part.tabled;
            total.refined += part.refined;
            total.recomputed += part.recomputed;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf(
            "curve %d,%d,%d%s step %g, %lld steps, guard %s: plain %016llx table %016llx, "
            "%llu points differ; tabled %llu, refined %llu, recomputed %llu (%.2g); %.1f s on %d "
            "threads\n",
            curve.a, curve.b, curve.c, curve.rolling == Rolling::Inside ? " inside" : "",
            curve.step, static_cast<long long>(steps), guard ? "on" : "off",
            static_cast<unsigned long long>(plainHash.h),
            static_cast<unsigned long long>(tableHash.h),
            static_cast<unsigned long long>(total.mismatches),
            static_cast<unsigned long long>(total.tabled),
            static_cast<unsigned long long>(total.refined),
            static_cast<unsigned long long>(total.recomputed),
            total.tabled ? static_cast<double>(total.recomputed) / static_cast<double>(total.tabled)
                         : 0.0,
            seconds, threads);
        std::fflush(stdout);
        allEqual = allEqual && total.mismatches == 0;
    }
    return allEqual ? 0 : 3;
}
