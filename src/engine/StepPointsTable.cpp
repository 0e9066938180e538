// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/StepPointsTable.h"

#include "engine/StepPointsTableAvx2.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

namespace vyuneta {

namespace {

// The unit roundoff of doubles, and what the library's sine and cosine and the table's entries
// may each be off by (a unit in the last place of a value below 1 is 1.1e-16; the table adds one
// rounding to it).
constexpr double unit = 0x1p-53;
constexpr double valueError = 2.5e-16;
// What the first point's cosines and sines may be off by: the vector code's, or the library's
// beyond the vector code's range.
constexpr double anchorError = 4e-15;
constexpr double anchorRange = 0x1p45;
// Beyond this bound so many floors are left open that the block is cheaper the plain way.
constexpr double largestBound = 1e-2;
// Beyond this coarse bound so many floors are left open that every point of the block takes the
// finer check at once.
constexpr double coarseLimit = 0.1;

// True when a and b are doubles of the same spacing: finite, of one sign and exponent, above the
// tiny range, and b is not the least double of its binade, where a sum on its way down would
// have been rounded among the finer doubles below.
bool sameSpacing(double a, double b) {
    const auto ea = std::bit_cast<std::uint64_t>(a) >> 52;
    const auto eb = std::bit_cast<std::uint64_t>(b) >> 52;
    const auto exponent = ea & 0x7ffu;
    const bool leastOfBinade =
        (std::bit_cast<std::uint64_t>(b) & ((std::uint64_t{1} << 52) - 1)) == 0;
    return ea == eb && exponent > 2 && exponent < 0x7ff && !leastOfBinade;
}

// hi + lo = a * b exactly.
struct Exact {
    double hi;
    double lo;
};
Exact product(double a, double b) {
    const double hi = a * b;
    return {hi, std::fma(a, b, -hi)};
}

} // namespace

StepPointsTable::StepPointsTable(const StepPoints& points, Guard guard)
    : points_(points), guard_(guard == Guard::On), usable_(points.vectorized()) {
    const std::size_t size = maxSteps + 1 + padding;
    cosTheta_.assign(size, 0);
    sinTheta_.assign(size, 0);
    cosPhi_.assign(size, 0);
    sinPhi_.assign(size, 0);
    near_.resize(size);
    nearT_.resize(size + 8);
    nearX_.resize(size + 8);
    nearY_.resize(size + 8);
}

bool StepPointsTable::serves(const StepPoints& points) const {
    const avx2::PointConstants& a = points_.constants();
    const avx2::PointConstants& b = points.constants();
    return points_.vectorized() == points.vectorized() && a.a == b.a && a.b == b.b && a.c == b.c &&
           a.inside == b.inside &&
           std::bit_cast<std::uint64_t>(a.scale) == std::bit_cast<std::uint64_t>(b.scale) &&
           std::bit_cast<std::uint32_t>(a.width) == std::bit_cast<std::uint32_t>(b.width) &&
           std::bit_cast<std::uint32_t>(a.height) == std::bit_cast<std::uint32_t>(b.height);
}

void StepPointsTable::prepareTable(double d) {
    if (tableReady_ && std::bit_cast<std::uint64_t>(d) == std::bit_cast<std::uint64_t>(tableStep_))
        return;
    const avx2::PointConstants& k = points_.constants();
    // The angles' increments per step, B d / A and ((A + B) / A) d, as double-doubles.
    const Exact bd = product(k.db, d);
    const double alphaHi = bd.hi / k.da;
    const double alphaLo = (std::fma(-alphaHi, k.da, bd.hi) + bd.lo) / k.da;
    const Exact beta = product(k.sumOverA, d);
    // j (hi + lo) = xh + xl; cosine and sine of xh from the library, turned on by xl to the
    // second order. Far along a curve with a large step xh is large and so is xl (up to half a
    // spacing of xh): what the third order leaves goes into the table's error.
    double largestXl = 0, largestPart = 0;
    const auto fill = [&](double hi, double lo, double j, double& c, double& s) {
        const double xh = j * hi;
        const double xl = std::fma(j, hi, -xh) + j * lo;
        const double ch = std::cos(xh);
        const double sh = std::sin(xh);
        const double half = 0.5 * xl * xl;
        c = std::fma(-sh, xl, std::fma(-ch, half, ch));
        s = std::fma(ch, xl, std::fma(-sh, half, sh));
        largestXl = std::max(largestXl, std::fabs(xl));
        largestPart = std::max({largestPart, std::fabs(xl), std::fabs(j * lo)});
    };
    for (std::size_t i = 0; i <= maxSteps; ++i) {
        const double j = static_cast<double>(i) - 1.0;
        fill(alphaHi, alphaLo, j, cosTheta_[i], sinTheta_[i]);
        fill(beta.hi, beta.lo, j, cosPhi_[i], sinPhi_[i]);
        // The inside curve's second term turns the other way, by -psi: the same entries with
        // the sine's sign changed, exactly.
        if (k.inside)
            sinPhi_[i] = -sinPhi_[i];
    }
    // The library's error and the entry's rounding, the third order of the turn by xl and the
    // rounding of xl itself, and what the increments' double-doubles may miss, over the block.
    const double largestAngle =
        static_cast<double>(maxSteps) * std::max(std::fabs(alphaHi), std::fabs(beta.hi));
    tableError_ = valueError + largestXl * largestXl * largestXl / 6 + 2 * unit * largestPart +
                  4 * unit * unit * largestAngle;
    tableStep_ = d;
    tableReady_ = true;
}

void StepPointsTable::plainBlock(double t0, double step, std::size_t n, std::size_t from, double* t,
                                 float* x, float* y, std::int32_t* ix, std::int32_t* iy) const {
    t[0] = t0;
    for (std::size_t i = 1; i <= n; ++i)
        t[i] = t[i - 1] + step;
    points_.compute(t + from, n + 1 - from, x + from, y + from, ix + from, iy + from);
}

namespace {

// How closely a block's points are known, and so which floors are left open.
struct BlockBounds {
    double bound = 0;     // of the points turned by the table
    double fineBound = 0; // of those turned on by the plain formula's roundings of the angles
    avx2::TurnSize turns = avx2::TurnSize::Small;
};

// The bounds for a block from t0 over t1 to tn, or nothing where they are too wide for the table
// to pay.
std::optional<BlockBounds> blockBounds(const avx2::PointConstants& k, double tableError, double t0,
                                       double t1, double tn) {
    // Everything that may separate a coordinate from the plain formula's. The coarse bound:
    // each angle formula rounds twice (B t / A) or once (((A + B) / A) t), at the step and at
    // the block's first, and turning the first point by the table compounds the library's and
    // the table's errors; then the roundings of the products and sums of both ways. Doubled,
    // for safety, and widened by the roundings of adding it.
    const double tMax = std::max({std::fabs(t0), std::fabs(t1), std::fabs(tn)}) * (1 + 1e-12);
    const double thetaMax = std::fabs(k.db / k.da) * tMax * (1 + 1e-12);
    const double phiMax = std::fabs(k.sumOverA) * tMax * (1 + 1e-12);
    const double sum = std::fabs(k.sum), c = std::fabs(k.dc);
    // Per unit of radius: the library's error in the plain formula, and the first point's and
    // the table's errors carried through the rotation, whose cosine and sine add up to at most
    // the square root of 2.
    const double valueErrors = valueError + 1.5 * (anchorError + tableError);
    const double error = sum * (4.0001 * unit * thetaMax + valueErrors) +
                         c * (2.0001 * unit * phiMax + valueErrors) + 20 * unit * (sum + c);
    BlockBounds b;
    b.bound = 2 * error + 8 * unit * (sum + c + 1);
    // The fine bound, for the points turned on by the difference between the plain formula's
    // angles and the table's, known up to a few roundings of roundings: instead of the angles'
    // roundings only what the turn leaves, the series' remainder or the full sine's error, and
    // the roundings of the turn, both turned terms counting twice.
    const double thetaTurn = 4.0001 * unit * thetaMax;
    const double phiTurn = 2.0001 * unit * phiMax;
    const double largestTurn = std::max(thetaTurn, phiTurn);
    if (largestTurn > 0x1p40)
        return std::nullopt;
    b.turns = largestTurn <= 1e-4  ? avx2::TurnSize::Tiny
              : largestTurn <= 0.1 ? avx2::TurnSize::Small
                                   : avx2::TurnSize::Large;
    // What the series leave of the turn (their remainders, which alternate, are below the first
    // term left out) or the full sine's error, and the roundings of evaluating them.
    const auto turnError = [turns = b.turns](double most) {
        const double m2 = most * most, m4 = m2 * m2;
        switch (turns) {
        case avx2::TurnSize::Tiny:
            return m4 / 24 + m4 * most / 120 + 4 * unit * (1 + most);
        case avx2::TurnSize::Small:
            return m4 * m4 / 40320 + m4 * m4 * most / 362880 + 4 * unit * (1 + most);
        case avx2::TurnSize::Large:
            break;
        }
        return 4e-15 + 2 * unit * most;
    };
    const double rotationErrors = 2 * (1.5 * (anchorError + tableError) + 4 * unit);
    const double fineError =
        sum * (valueError + rotationErrors + turnError(thetaTurn) + 20 * unit * unit * thetaMax) +
        c * (valueError + rotationErrors + turnError(phiTurn) + 4 * unit * unit * phiMax) +
        24 * unit * (sum + c);
    b.fineBound = 2 * fineError + 8 * unit * (sum + c + 1);
    if (b.fineBound > largestBound)
        return std::nullopt;
    return b;
}

// What the vector code needs to turn a block's first point, t1, by the table of increment d
// (block) and to turn it on by the plain formula's roundings of the angles (offsets).
struct BlockTurn {
    avx2::TurnedBlock block;
    avx2::AngleOffsets offsets;
};

BlockTurn blockTurn(const avx2::PointConstants& k, const BlockBounds& bounds, bool guard, double t1,
                    double d) {
    // The block's first point as the plain formula computes it, before the floor.
    const double theta1 = (k.db * t1) / k.da;
    const double phi1 = k.sumOverA * t1;
    BlockTurn turn;
    avx2::TurnedBlock& block = turn.block;
    double anchor[4];
    if (std::fabs(theta1) < anchorRange && std::fabs(phi1) < anchorRange) {
        avx2::sinCosPair(theta1, phi1, anchor);
    } else {
        anchor[0] = std::cos(theta1);
        anchor[1] = std::sin(theta1);
        anchor[2] = std::cos(phi1);
        anchor[3] = std::sin(phi1);
    }
    block.p = k.sum * anchor[0];
    block.q = k.sum * anchor[1];
    block.r = k.dcx * anchor[2];
    block.s = k.dcy * anchor[3];
    block.bound = guard ? bounds.bound : 0.0;
    block.t1 = t1;
    block.d = d;
    block.scale = k.scale;
    block.cx = k.cx;
    block.cy = k.cy;
    avx2::AngleOffsets& offsets = turn.offsets;
    offsets.da = k.da;
    offsets.db = k.db;
    offsets.inverseA = 1 / k.da;
    offsets.sumOverA = k.sumOverA;
    const double product = k.db * t1;
    offsets.thetaOffset = (std::fma(k.db, t1, -product) + std::fma(-theta1, k.da, product)) / k.da;
    offsets.phiOffset = std::fma(k.sumOverA, t1, -phi1);
    offsets.phiSense = k.inside ? -1.0 : 1.0;
    offsets.turns = bounds.turns;
    offsets.bound = bounds.fineBound;
    return turn;
}

} // namespace

void StepPointsTable::compute(double t0, double step, std::size_t n, std::size_t from, double* t,
                              float* x, float* y, std::int32_t* ix, std::int32_t* iy) {
    if (!usable_ || n < 3) {
        plainBlock(t0, step, n, from, t, x, y, ix, iy);
        return;
    }
    // From the first addition on, every sum within one spacing is rounded to the same whole
    // number of spacings more (a sum halfway between two doubles going to the even one, which
    // then stays even); the first addition may differ, so d is taken from the second.
    const double t1 = t0 + step;
    const double d = (t1 + step) - t1;
    const double tn = std::fma(static_cast<double>(n - 1), d, t1);
    if (!sameSpacing(t0, t1) || !sameSpacing(t1, tn) || !sameSpacing(t0, tn)) {
        plainBlock(t0, step, n, from, t, x, y, ix, iy);
        return;
    }
    const avx2::PointConstants& k = points_.constants();
    prepareTable(d);
    const std::optional<BlockBounds> bounds = blockBounds(k, tableError_, t0, t1, tn);
    if (!bounds) {
        plainBlock(t0, step, n, from, t, x, y, ix, iy);
        return;
    }
    BlockTurn turn = blockTurn(k, *bounds, guard_, t1, d);
    turn.block.cosTheta = cosTheta_.data();
    turn.block.sinTheta = sinTheta_.data();
    turn.block.cosPhi = cosPhi_.data();
    turn.block.sinPhi = sinPhi_.data();

    // t0 itself lies on the grid unless the first addition differed.
    const bool firstOnGrid = t1 - d == t0;
    const std::size_t first = from == 0 && firstOnGrid ? 0 : 1;
    // Where the coarse bound leaves most floors open, every point takes the finer turn at once.
    const bool fineOnly = guard_ && bounds->bound > coarseLimit;
    std::size_t nearCount =
        fineOnly ? avx2::refinedPoints(turn.block, turn.offsets, nullptr, first, n + 1, t, x, y, ix,
                                       iy, near_.data())
                 : avx2::turnedPoints(turn.block, first, n + 1, t, x, y, ix, iy, near_.data());
    t[0] = t0;
    if (from == 0 && first == 1)
        points_.compute(t, 1, x, y, ix, iy);
    tabled_ += n + 1 - first;
    if (nearCount == 0)
        return;
    if (guard_ && !fineOnly) {
        refined_ += nearCount;
        nearCount = avx2::refinedPoints(turn.block, turn.offsets, near_.data(), 0, nearCount, t, x,
                                        y, ix, iy, near_.data());
        if (nearCount == 0)
            return;
    }
    recomputeNear(nearCount, t, x, y, ix, iy);
}

void StepPointsTable::recomputeNear(std::size_t nearCount, const double* t, float* x, float* y,
                                    std::int32_t* ix, std::int32_t* iy) {
    recomputed_ += nearCount;
    for (std::size_t e = 0; e < nearCount; ++e)
        nearT_[e] = t[near_[e]];
    // In whole groups of eight, which the vector code takes at once; a lone value it would
    // leave to the library.
    const std::size_t groups = (nearCount + 7) / 8 * 8;
    std::fill(nearT_.begin() + static_cast<std::ptrdiff_t>(nearCount),
              nearT_.begin() + static_cast<std::ptrdiff_t>(groups), t[near_[nearCount - 1]]);
    points_.compute(nearT_.data(), groups, nearX_.data(), nearY_.data());
    for (std::size_t e = 0; e < nearCount; ++e) {
        const std::size_t i = near_[e];
        x[i] = nearX_[e];
        y[i] = nearY_[e];
        ix[i] = pixelOf(x[i]);
        iy[i] = pixelOf(y[i]);
    }
}

} // namespace vyuneta
