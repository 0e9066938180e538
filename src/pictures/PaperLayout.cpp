// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/PaperLayout.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace vyuneta {

// Turns a paper's name into its size in millimetres and works out how large a drawing comes out on
// it and where it lies. The result of paperNamed reaches fitOnPage through the options; without a
// paper the page takes the drawing's own size. A PageFit leaves as plain numbers in millimetres,
// for the writer to convert to its own units.
std::optional<Paper> paperNamed(const QString& name) {
    const QString lower = name.toLower();
    if (lower == u"a4")
        return Paper{210, 297, true};
    if (lower == u"a3")
        return Paper{297, 420, true};
    if (lower == u"letter")
        return Paper{215.9, 279.4, true};
    static const QRegularExpression size(
        QStringLiteral("^([0-9]+(?:\\.[0-9]+)?)x([0-9]+(?:\\.[0-9]+)?)mm$"));
    const QRegularExpressionMatch match = size.match(lower);
    if (!match.hasMatch())
        return std::nullopt;
    const double w = match.captured(1).toDouble(), h = match.captured(2).toDouble();
    if (!(w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h)))
        return std::nullopt;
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
    // A square drawing counts as upright. A4 turns to 297 by 210 for a drawing of 640 by 480.
    if (paper.turnable && (w > h) != (paper.widthMm > paper.heightMm))
        std::swap(paper.widthMm, paper.heightMm);
    fit.onPaper = true;
    fit.widthMm = paper.widthMm;
    fit.heightMm = paper.heightMm;
    // The drawing's width in millimetres, held by whichever side runs out first: 640 by 480 on
    // turned A4 with margins of 10 has 277 across but 190 * 640 / 480 = 253.3 by height, so 253.3.
    // Margins that eat the sheet give 0, not a negative scale.
    const double room = std::max(0.0, std::min(paper.widthMm - 2 * options.marginMm,
                                               (paper.heightMm - 2 * options.marginMm) * w / h));
    fit.mmPerPixel = room / w;
    fit.leftMm = (paper.widthMm - w * fit.mmPerPixel) / 2;
    fit.topMm = (paper.heightMm - h * fit.mmPerPixel) / 2;
    return fit;
}

} // namespace vyuneta
