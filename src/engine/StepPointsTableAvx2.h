// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The vector code behind StepPointsTable, compiled for AVX2 and FMA like StepPointsAvx2.cpp and
// called only where the processor has them.

#include <cstddef>
#include <cstdint>

namespace vyuneta::avx2 {

// A block of steps whose t grows by the fixed increment d from t1, the point of t1 being
// (p - r, q - s) before the floor: p = (A + B) cos theta1, q = (A + B) sin theta1,
// r = C cos phi1, s = C sin phi1. Position i of the tables holds the cosine and sine of
// (i - 1) times each angle's increment. The inside curve is the same sum of two turning terms:
// A - B in place of A + B, r = -C cos psi1, s = C sin psi1, and its second term turns by -psi,
// so that table holds the sines of the increments with their signs changed.
struct TurnedBlock {
    const double* cosTheta = nullptr;
    const double* sinTheta = nullptr;
    const double* cosPhi = nullptr;
    const double* sinPhi = nullptr;
    double p = 0, q = 0, r = 0, s = 0;
    // The most the coordinates may lie from the plain formula's.
    double bound = 0;
    double t1 = 0, d = 0;
    double scale = 1, cx = 0, cy = 0;
};

// Positions first..end - 1, in groups of four that may run up to three positions past end: t,
// the points and their pixels. The positions whose floor the bound leaves open go to near, in
// rising order; returns how many there are.
std::size_t turnedPoints(const TurnedBlock& b, std::size_t first, std::size_t end, double* t,
                         float* x, float* y, std::int32_t* ix, std::int32_t* iy,
                         std::uint16_t* near);

// What the second, finer check needs to tell each step's own angles from the table's: the
// roundings of the plain angle formulas at the block's first step. The table's angles are
// B t / A - thetaOffset and ((A + B) / A) t - phiOffset exactly, the plain formula's angle of a
// step differs from that by its own rounding, which is found exactly (or nearly so) with fused
// operations, and the turned point is turned on by the difference.
enum class TurnSize { Tiny, Small, Large };
struct AngleOffsets {
    double da = 1, db = 0, inverseA = 1, sumOverA = 1;
    double thetaOffset = 0; // B t1 / A - theta1, less a rounding
    double phiOffset = 0;   // ((A + B) / A) t1 - phi1, exactly
    // 1, or -1 for the inside curve, whose table turns the second term by -psi.
    double phiSense = 1;
    // How large the differences may be: below 1e-4 and below 0.1 short series give their
    // cosine and sine, otherwise the full four-wide sine and cosine do.
    TurnSize turns = TurnSize::Small;
    // The most the coordinates may lie from the plain formula's after the finer turn.
    double bound = 0;
};

// The same points as turnedPoints() with the finer turn and its far smaller bound: positions
// first..end - 1, or with positions the entries first..end - 1 of that list; what this bound
// still leaves open goes to open. Returns how many positions are open.
std::size_t refinedPoints(const TurnedBlock& b, const AngleOffsets& o,
                          const std::uint16_t* positions, std::size_t first, std::size_t end,
                          double* t, float* x, float* y, std::int32_t* ix, std::int32_t* iy,
                          std::uint16_t* open);

} // namespace vyuneta::avx2
