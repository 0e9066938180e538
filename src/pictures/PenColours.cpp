// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/PenColours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace vyuneta {

namespace {

using Rgb = std::array<double, 3>;

// Doubles, because the group means below fall between whole channel values.
Rgb rgbOf(Colour c) {
    return {double(c.red()), double(c.green()), double(c.blue())};
}

// The squared distance is enough, since it is only compared, never shown: from (0, 0, 0) to (3, 4,
// 0) it is 25, and taking the root would not change which point is nearer.
double squared(const Rgb& a, const Rgb& b) {
    double sum = 0;
    for (std::size_t i = 0; i < 3; ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return sum;
}

// The strict comparison gives a tie to the lower index, so the order of the centres decides it.
// With no centres the result is 0, which is no valid index; callers therefore pass at least one.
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

// Undoes the sRGB curve of each channel before weighting it. The three weights add up to 1, so
// black gives 0 and white 1.
double luminance(Colour c) {
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        // The curve is a straight line near black: channel 10 (0.0392) is divided by 12.92,
        // channel 11 (0.0431) already takes the power.
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

// The means of k groups of the weighted points, begun from the heaviest point and then the
// ones farthest from those chosen.
std::vector<Rgb> groupMeans(const std::vector<Rgb>& points, const std::vector<double>& weights,
                            std::size_t k) {
    const std::size_t n = points.size();
    // Needs at least one point. Of equally heavy points the first is taken, which keeps the result
    // repeatable.
    std::vector<Rgb> centres{points[static_cast<std::size_t>(
        std::max_element(weights.begin(), weights.end()) - weights.begin())]};
    // The squared distance of each point to its nearest centre so far. Because the minimum is
    // kept, each pass compares with the newest centre only.
    std::vector<double> gap(n, std::numeric_limits<double>::max());
    while (centres.size() < k) {
        std::size_t farthest = 0;
        double widest = -1;
        for (std::size_t i = 0; i < n; ++i) {
            gap[i] = std::min(gap[i], squared(points[i], centres.back()));
            if (gap[i] > widest) {
                widest = gap[i];
                farthest = i;
            }
        }
        // Every point already coincides with a centre, so there are fewer distinct points than k
        // and fewer than k centres come back.
        if (widest <= 0)
            break;
        centres.push_back(points[farthest]);
    }
    std::vector<std::uint32_t> group(n, 0);
    constexpr int rounds = 24;
    for (int round = 0; round < rounds; ++round) {
        // The first round must count as a move: the groups begin as all 0, so with k = 1 no point
        // would change group and the heaviest point would be returned instead of the mean.
        bool moved = round == 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t g = nearest(centres, points[i]);
            moved = moved || g != group[i];
            group[i] = g;
        }
        if (!moved)
            break;
        // Weighted means: channel values 0 of weight 3 and 100 of weight 1 give 25. A group
        // without weight keeps its old centre, which avoids a division by zero.
        std::vector<Rgb> sum(centres.size(), Rgb{0, 0, 0});
        std::vector<double> weight(centres.size(), 0);
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t c = 0; c < 3; ++c)
                sum[group[i]][c] += weights[i] * points[i][c];
            weight[group[i]] += weights[i];
        }
        for (std::size_t g = 0; g < centres.size(); ++g)
            if (weight[g] > 0)
                for (std::size_t c = 0; c < 3; ++c)
                    centres[g][c] = sum[g][c] / weight[g];
    }
    return centres;
}

} // namespace

// Taking the larger luminance as numerator makes the order of the arguments irrelevant. Black and
// white give 1.05 / 0.05 = 21.
double contrastRatio(Colour a, Colour b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

PenChoice givenPens(const std::vector<UsedColour>& used, const std::vector<Colour>& pens) {
    PenChoice choice;
    choice.pens = pens;
    std::vector<Rgb> inks;
    for (const Colour c : pens)
        inks.push_back(rgbOf(c));
    // Without pens there is nothing to point at, so penOf stays empty instead of holding one index
    // for each used colour.
    if (inks.empty())
        return choice;
    for (const UsedColour& u : used)
        choice.penOf.push_back(nearest(inks, rgbOf(u.colour)));
    return choice;
}

PenChoice choosePens(const std::vector<UsedColour>& used, int pens, Colour background) {
    // Past this check pens is at least 1, which the casts to an unsigned size below rely on.
    if (used.empty() || pens < 1)
        return {};
    // The colours that show, in the order given.
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < used.size(); ++i)
        if (contrastRatio(used[i].colour, background) >= visibleContrast)
            shown.push_back(i);
    if (shown.empty()) {
        const auto best = std::max_element(
            used.begin(), used.end(), [background](const UsedColour& a, const UsedColour& b) {
                return contrastRatio(a.colour, background) < contrastRatio(b.colour, background);
            });
        shown.push_back(static_cast<std::size_t>(best - used.begin()));
    }
    std::vector<Colour> chosen;
    if (shown.size() <= static_cast<std::size_t>(pens)) {
        for (const std::size_t i : shown)
            chosen.push_back(used[i].colour);
        // All the used colours are passed, not just those shown, so a colour too faint to be a pen
        // is still drawn with the nearest one.
        return givenPens(used, chosen);
    }
    std::vector<Rgb> points;
    std::vector<double> weights;
    for (const std::size_t i : shown) {
        points.push_back(rgbOf(used[i].colour));
        weights.push_back(static_cast<double>(used[i].weight));
    }
    // Each mean stands for the shown colour nearest it; two means may come to the same one.
    for (const Rgb& mean : groupMeans(points, weights, static_cast<std::size_t>(pens))) {
        // Two steps of indices: points runs parallel to shown, and shown holds places in used.
        // With shown = {0, 2, 5}, point 1 is used[2].
        const Colour pen = used[shown[nearest(points, mean)]].colour;
        // A pen found twice is added once, so fewer pens than asked for may result.
        if (std::find(chosen.begin(), chosen.end(), pen) == chosen.end())
            chosen.push_back(pen);
    }
    return givenPens(used, chosen);
}

} // namespace vyuneta
