// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/PenColours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace vyuneta {

namespace {

using Rgb = std::array<double, 3>;

// Reduces a drawing's colours to a given number of pens. Colours become points in RGB space; the
// first centres are picked far apart, then moved to the weighted means of the colours nearest them
// until the groups settle. Nothing is random and ties go to the first, so the same input gives the
// same pens. The helpers convert between colours and points and find the nearest centre.
Rgb rgbOf(Colour c) {
    return {double(c.red()), double(c.green()), double(c.blue())};
}

double squared(const Rgb& a, const Rgb& b) {
    double sum = 0;
    for (std::size_t i = 0; i < 3; ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return sum;
}

// Of equally near centres the lowest index wins, as only a smaller distance replaces the best. The
// squared distance orders them as the true one would.
std::uint32_t nearest(const std::vector<Rgb>& centres, const Rgb& c) {
    std::uint32_t best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (std::uint32_t k = 0; k < centres.size(); ++k) {
        const double d = squared(centres[k], c);
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

Colour colourOf(const Rgb& c) {
    const auto channel = [](double v) {
        return static_cast<int>(std::clamp(std::nearbyint(v), 0.0, 255.0));
    };
    return Colour::fromRgb(channel(c[0]), channel(c[1]), channel(c[2]));
}

} // namespace

PenChoice choosePens(const std::vector<UsedColour>& used, int pens) {
    PenChoice choice;
    // Both lists stay empty here, so the caller must not look up a pen in them.
    if (used.empty() || pens < 1)
        return choice;
    const std::size_t n = used.size();
    if (n <= static_cast<std::size_t>(pens)) {
        for (std::uint32_t i = 0; i < n; ++i) {
            choice.pens.push_back(used[i].colour);
            choice.penOf.push_back(i);
        }
        return choice;
    }
    std::vector<Rgb> points(n);
    for (std::size_t i = 0; i < n; ++i)
        points[i] = rgbOf(used[i].colour);

    std::vector<Rgb> centres;
    const auto heaviest =
        std::max_element(used.begin(), used.end(), [](const UsedColour& a, const UsedColour& b) {
            return a.weight < b.weight;
        });
    centres.push_back(points[static_cast<std::size_t>(heaviest - used.begin())]);
    // Each colour's squared distance to its nearest centre so far. A round compares only with the
    // centre added last, as the earlier ones are already counted in.
    std::vector<double> gap(n, std::numeric_limits<double>::max());
    while (centres.size() < static_cast<std::size_t>(pens)) {
        std::size_t farthest = 0;
        double widest = -1;
        for (std::size_t i = 0; i < n; ++i) {
            gap[i] = std::min(gap[i], squared(points[i], centres.back()));
            if (gap[i] > widest) {
                widest = gap[i];
                farthest = i;
            }
        }
        // All the colours left coincide with a centre, which happens when the list repeats
        // colours: the pens are then fewer than asked for.
        if (widest <= 0)
            break;
        centres.push_back(points[farthest]);
    }

    std::vector<std::uint32_t> group(n, 0);
    constexpr int rounds = 24;
    for (int round = 0; round < rounds; ++round) {
        // The first round must count as a change: the groups start at 0, and if all the colours
        // belonged there the means would never be taken.
        bool moved = round == 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t g = nearest(centres, points[i]);
            moved = moved || g != group[i];
            group[i] = g;
        }
        if (!moved)
            break;
        std::vector<Rgb> sum(centres.size(), Rgb{0, 0, 0});
        std::vector<double> weight(centres.size(), 0);
        for (std::size_t i = 0; i < n; ++i) {
            const auto w = static_cast<double>(used[i].weight);
            for (std::size_t c = 0; c < 3; ++c)
                sum[group[i]][c] += w * points[i][c];
            weight[group[i]] += w;
        }
        // Greys 0 and 100 with weights 3 and 1 give 25. A group without weight keeps its centre,
        // which avoids dividing by zero.
        for (std::size_t k = 0; k < centres.size(); ++k)
            if (weight[k] > 0)
                for (std::size_t c = 0; c < 3; ++c)
                    centres[k][c] = sum[k][c] / weight[k];
    }
    // The pens' colours are whole channels: each colour goes to the nearest of those.
    for (const Rgb& c : centres)
        choice.pens.push_back(colourOf(c));
    std::vector<Rgb> whole;
    for (const Colour c : choice.pens)
        whole.push_back(rgbOf(c));
    // Rounding can shift a centre enough to change which one is nearest, so the groups of the last
    // round are not reused.
    for (std::size_t i = 0; i < n; ++i)
        choice.penOf.push_back(nearest(whole, points[i]));
    return choice;
}

} // namespace vyuneta
