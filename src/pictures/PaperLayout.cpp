// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/PaperLayout.h"

#include "curve/NumberText.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace vyuneta {

std::optional<Paper> paperNamed(const QString& name) {
    const QString lower = name.toLower();
    if (lower == u"a4")
        return Paper{210, 297, true};
    if (lower == u"a3")
        return Paper{297, 420, true};
    if (lower == u"letter")
        return Paper{215.9, 279.4, true};
    // "WxHmm", each number as the renderer reads every number, with a decimal point or comma.
    if (!lower.endsWith(u"mm"))
        return std::nullopt;
    const QStringList sides = lower.chopped(2).split(u'x');
    if (sides.size() != 2)
        return std::nullopt;
    const std::optional<double> width = exactNumber(sides[0]), height = exactNumber(sides[1]);
    if (!width || !height || !(*width > 0 && *height > 0))
        return std::nullopt;
    const double w = *width, h = *height;
    return Paper{w, h, false};
}

PageFit fitOnPage(int width, int height, const VectorOptions& options) {
    PageFit fit;
    const double w = std::max(width, 1), h = std::max(height, 1);
    if (!options.paper) {
        fit.mmPerPixel = mmPerInch / 96.0;
        fit.widthMm = w * fit.mmPerPixel;
        fit.heightMm = h * fit.mmPerPixel;
        return fit;
    }
    Paper paper = *options.paper;
    if (paper.turnable && (w > h) != (paper.widthMm > paper.heightMm))
        std::swap(paper.widthMm, paper.heightMm);
    fit.onPaper = true;
    fit.widthMm = paper.widthMm;
    fit.heightMm = paper.heightMm;
    const double room = std::max(0.0, std::min(paper.widthMm - 2 * options.marginMm,
                                               (paper.heightMm - 2 * options.marginMm) * w / h));
    fit.mmPerPixel = room / w;
    fit.leftMm = (paper.widthMm - w * fit.mmPerPixel) / 2;
    fit.topMm = (paper.heightMm - h * fit.mmPerPixel) / 2;
    return fit;
}

} // namespace vyuneta
