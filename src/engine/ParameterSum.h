// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace vyuneta {

// The value t reaches after count additions of step, each rounded to double exactly as
// `for (...) t += step;` rounds it, found without making every addition: while the sums stay
// among doubles of one spacing, each addition moves t by the same whole number of that spacing,
// so a long stretch of additions is one multiplication. A handful of additions are made one by
// one where the spacing changes, a few thousand at most for any t and step.
double advanceParameter(double t, double step, std::uint64_t count);

// What one addition of step adds to t among the doubles of the spacing that t + n step has
// (n a real count): the increment that a long stretch of additions there repeats, up to its
// sign.
double parameterIncrement(double t, double step, double n);

} // namespace vyuneta
