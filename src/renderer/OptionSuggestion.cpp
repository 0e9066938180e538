// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/OptionSuggestion.h"

#include <algorithm>
#include <vector>

namespace vyuneta {

namespace {

// Letters to insert, delete or replace, and neighbours to swap, to turn one text into the other.
int editDistance(const QString& a, const QString& b) {
    const qsizetype n = a.size(), m = b.size();
    std::vector<std::vector<int>> d(static_cast<std::size_t>(n + 1),
                                    std::vector<int>(static_cast<std::size_t>(m + 1)));
    const auto at = [&d](qsizetype i, qsizetype j) -> int& {
        return d[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    };
    for (qsizetype i = 0; i <= n; ++i)
        at(i, 0) = static_cast<int>(i);
    for (qsizetype j = 0; j <= m; ++j)
        at(0, j) = static_cast<int>(j);
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            const int change = a[i - 1] == b[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    }
    return at(n, m);
}

// The name without its leading dashes, so that "-size" and "size" find "--size" too.
QString bare(const QString& name) {
    qsizetype start = 0;
    while (start < name.size() && name[start] == u'-')
        ++start;
    return name.mid(start);
}

} // namespace

std::optional<QString> nearestOption(const QString& typed, const QStringList& names) {
    const QString word = bare(typed);
    if (word.isEmpty())
        return std::nullopt;
    // One slip in a short name, two in a longer one; more is another word. A letter or two is
    // too little to guess from.
    const int nearEnough = word.size() <= 2 ? 0 : word.size() < 5 ? 1 : 2;
    std::optional<QString> best;
    int bestDistance = nearEnough + 1;
    for (const QString& name : names) {
        const int distance = editDistance(word, bare(name));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = name;
        }
    }
    if (best)
        return best;
    QStringList starting;
    for (const QString& name : names)
        if (bare(name).startsWith(word))
            starting.append(name);
    if (starting.size() == 1)
        return starting.first();
    return std::nullopt;
}

} // namespace vyuneta
