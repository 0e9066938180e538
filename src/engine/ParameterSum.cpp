// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ParameterSum.h"

#include <bit>
#include <cmath>

namespace vyuneta {

namespace {

constexpr std::int64_t lowMantissa = std::int64_t{1} << 52;
constexpr std::int64_t highMantissa = std::int64_t{1} << 53;
// Below this magnitude every double is a whole multiple of the least subnormal, 2^-1074, and a
// sum that stays below it is exact.
constexpr double tinyBound = 0x1p-1021;

bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Doubles of one spacing: one binade of one sign (exponent e, spacing 2^(e - 52)), or the tiny
// range about zero, spacing 2^-1074 on both sides.
struct Spacing {
    bool tiny = false;
    bool negative = false;
    int exponent = 0;
    friend bool operator==(const Spacing&, const Spacing&) = default;
};

Spacing spacingOf(double x) {
    if (std::fabs(x) < tinyBound)
        return {true, false, 0};
    return {false, std::signbit(x), std::ilogb(x)};
}

std::uint64_t lesser(std::uint64_t a, std::uint64_t b) {
    return a < b ? a : b;
}

} // namespace

double advanceParameter(double t, const double step, std::uint64_t count) {
    while (count > 0) {
        const double next = t + step;
        --count;
        // t + step == t: t stays where it is for good (also infinity plus a finite step). A
        // NaN stays a NaN.
        if (sameBits(next, t) || std::isnan(next))
            return next;
        const Spacing spacing = spacingOf(t);
        if (count == 0 || !std::isfinite(next) || spacingOf(next) != spacing) {
            t = next;
            continue;
        }
        if (spacing.tiny) {
            // Exact sums: t_k = t + k * step, in units of 2^-1074, while they stay tiny.
            const auto m = static_cast<std::int64_t>(std::ldexp(next, 1074));
            const auto s = static_cast<std::int64_t>(std::ldexp(step, 1074));
            const std::int64_t room =
                s > 0 ? (highMantissa - 1 - m) / s : (m + highMantissa - 1) / -s;
            const std::uint64_t k = lesser(static_cast<std::uint64_t>(room), count);
            count -= k;
            t = std::ldexp(static_cast<double>(m + static_cast<std::int64_t>(k) * s), -1074);
            continue;
        }
        // Within one binade the sum is rounded to a whole number of spacings: the addition adds
        // the same number each time, except that a sum halfway between two doubles goes to the
        // one with an even mantissa, so that the very first addition may add one more or less.
        // From the second addition within the binade on, the increment is fixed.
        const double after = next + step;
        --count;
        if (sameBits(after, next))
            return after;
        if (count == 0 || spacingOf(after) != spacing) {
            t = after;
            continue;
        }
        const int shift = 52 - spacing.exponent;
        const double sign = spacing.negative ? -1.0 : 1.0;
        const auto m1 = static_cast<std::int64_t>(std::ldexp(sign * next, shift));
        const auto m2 = static_cast<std::int64_t>(std::ldexp(sign * after, shift));
        const std::int64_t d = m2 - m1; // in spacings, away from zero when positive
        // Keep every sum a whole spacing inside the binade, where the rounding is as above.
        const std::int64_t room = d > 0 ? (highMantissa - 2 - m2) / d : (m2 - lowMantissa - 1) / -d;
        const std::uint64_t k = room > 0 ? lesser(static_cast<std::uint64_t>(room), count) : 0;
        count -= k;
        t = sign * std::ldexp(static_cast<double>(m2 + static_cast<std::int64_t>(k) * d), -shift);
    }
    return t;
}

double parameterIncrement(double t, double step, double n) {
    const double end = t + step * n;
    if (!std::isfinite(end) || end == 0)
        return std::fabs(step);
    // Every double of a binade differs from its middle by an exact number of spacings.
    const double middle = std::ldexp(1.5, std::ilogb(end));
    return std::fabs((middle + step) - middle);
}

} // namespace vyuneta
