// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/StepPoints.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vyuneta {

// The points of a block of consecutive steps, bit for bit those of StepPoints, at a fraction of
// its cost. Where every addition of the step moves t by the same increment d (t's doubles of one
// spacing), t at the block's i-th step is exactly t1 + (i - 1) d, so both angles of the curve
// formula grow by fixed amounts: each point is the block's first point turned by a tabled angle,
// one complex multiplication, with no recurrence whose error could grow along the block. A
// bound on everything that may separate that value from the plain formula's (the roundings of
// the angle formulas, the library's and the table's errors, the roundings of the products)
// decides the floor wherever the coordinate lies farther than the bound from a whole number.
// A step that lies closer (or every step, where large angles make that bound wide) takes a
// finer check: the plain formula's own roundings of the angles are recovered exactly, the point
// is turned on by what separates them from the table's, and a far smaller bound decides; the
// rare step that lies closer still is computed by StepPoints. One per thread: the table is kept
// while the increment stays the same.
class StepPointsTable {
public:
    // The largest block; the buffers handed to compute() need room for padding beyond it.
    static constexpr std::size_t maxSteps = 1024;
    static constexpr std::size_t padding = 8;
    // Off only to show what the bound is for: every floor is then taken as it comes.
    enum class Guard { On, Off };

    explicit StepPointsTable(const StepPoints& points, Guard guard = Guard::On);

    // True when the table computes the same curve's points as points: it may be kept.
    bool serves(const StepPoints& points) const;

    // Steps 1..n (n <= maxSteps) from t0, t0 being t before the first: t[i] for i in 0..n, and the
    // points of steps from..n (from 0 or 1; 0 is the point of t0 itself), with their pixels.
    // Every array has room for maxSteps + padding values.
    void compute(double t0, double step, std::size_t n, std::size_t from, double* t, float* x,
                 float* y, std::int32_t* ix, std::int32_t* iy);

    // Steps computed by the table; of those the ones the coarse bound left to the finer check,
    // and the ones recomputed by StepPoints for lying near a whole number even so: what the
    // bounds cost.
    std::uint64_t tabled() const { return tabled_; }
    std::uint64_t refined() const { return refined_; }
    std::uint64_t recomputed() const { return recomputed_; }

private:
    // The table for increment d: cosine and sine of (i - 1) times each angle's increment.
    void prepareTable(double d);
    void plainBlock(double t0, double step, std::size_t n, std::size_t from, double* t, float* x,
                    float* y, std::int32_t* ix, std::int32_t* iy) const;
    // The points at the positions near_ lists (nearCount of them), which lie too close to a
    // whole number for the table: computed by StepPoints.
    void recomputeNear(std::size_t nearCount, const double* t, float* x, float* y, std::int32_t* ix,
                       std::int32_t* iy);

    StepPoints points_;
    bool guard_;
    bool usable_;
    double tableStep_ = 0;
    bool tableReady_ = false;
    std::vector<double> cosTheta_, sinTheta_, cosPhi_, sinPhi_;
    std::vector<std::uint16_t> near_; // positions left to StepPoints
    std::vector<double> nearT_;
    std::vector<float> nearX_, nearY_;
    double tableError_ = 0; // of the table's cosines and sines
    std::uint64_t tabled_ = 0;
    std::uint64_t refined_ = 0;
    std::uint64_t recomputed_ = 0;
};

} // namespace vyuneta
