// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/PaperLayout.h"

#include "curve/NumberText.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vyuneta {

QStringList paperNames() {
    return {QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("Letter")};
}

std::optional<Paper> paperNamed(const QString& name) {
    // Lower case also covers the separator and the unit, so "400X300MM" is read like "400x300mm".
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
    // "210,5x297mm" loses its last two letters and splits into "210,5" and "297". "400mm" gives
    // one part and "10x20x30mm" three; both are refused.
    const QStringList sides = lower.chopped(2).split(u'x');
    if (sides.size() != 2)
        return std::nullopt;
    const std::optional<double> width = exactNumber(sides[0]), height = exactNumber(sides[1]);
    // Written as a negated "greater than", so that a NaN is refused along with zero and negative
    // sides.
    if (!width || !height || !(*width > 0 && *height > 0))
        return std::nullopt;
    const double w = *width, h = *height;
    // A typed size is not turnable: under Auto it lies just as its sides were given.
    return Paper{w, h, false};
}

namespace {

PixelBox intersection(const PixelBox& a, const PixelBox& b) {
    PixelBox box{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    // Boxes that do not meet would give a negative size. Spans 0 to 10 and 20 to 30 give left 20
    // and right 10; right is raised to 20, an empty box.
    box.right = std::max(box.right, box.left);
    box.bottom = std::max(box.bottom, box.top);
    return box;
}

// The paper as it lies for what is fitted.
Paper turned(Paper paper, PaperOrientation orientation, const PixelBox& fitted) {
    // The paper's own lie is the default, which Auto keeps for a size that is not turnable.
    bool landscape = paper.widthMm > paper.heightMm;
    switch (orientation) {
    case PaperOrientation::Auto:
        // A square counts as not wider than high, so a named size then lies upright.
        if (paper.turnable)
            landscape = fitted.width() > fitted.height();
        break;
    case PaperOrientation::Portrait:
        landscape = false;
        break;
    case PaperOrientation::Landscape:
        landscape = true;
        break;
    }
    // The sides are swapped only when the wanted lie differs from the present one: A4 at 210 by
    // 297 becomes 297 by 210 for landscape.
    if (landscape != (paper.widthMm > paper.heightMm))
        std::swap(paper.widthMm, paper.heightMm);
    return paper;
}

} // namespace

PageFit fitOnPage(int width, int height, const VectorOptions& options,
                  const std::optional<PixelBox>& ink) {
    PageFit fit;
    // A side of zero counts as one pixel, so the page without paper has an extent.
    const double w = std::max(width, 1), h = std::max(height, 1);
    const PixelBox picture{0, 0, w, h};
    if (!options.paper) {
        // 800 pixels become about 211.67 mm. The offsets stay zero, as page and picture coincide.
        fit.mmPerPixel = mmPerInch / 96.0;
        fit.widthMm = w * fit.mmPerPixel;
        fit.heightMm = h * fit.mmPerPixel;
        fit.landscape = w > h;
        fit.shown = fit.drawable = picture;
        return fit;
    }
    // A drawing without ink, or whose ink is a single point, has nothing to scale up to.
    const bool byInk =
        options.fit == PaperFit::Drawing && ink && (ink->width() > 0 || ink->height() > 0);
    const PixelBox fitted = byInk ? *ink : picture;
    const Paper paper = turned(*options.paper, options.orientation, fitted);
    fit.onPaper = true;
    // Records the fit that was used, which is the canvas when the drawing fit was asked for but
    // had no ink to go by.
    fit.fit = byInk ? PaperFit::Drawing : PaperFit::Canvas;
    fit.widthMm = paper.widthMm;
    fit.heightMm = paper.heightMm;
    fit.landscape = paper.widthMm > paper.heightMm;
    // Margins wider than the sheet leave no room, rather than a negative scale.
    const double roomW = std::max(0.0, paper.widthMm - 2 * options.marginMm);
    const double roomH = std::max(0.0, paper.heightMm - 2 * options.marginMm);
    // A line across or down the page is bounded by its length alone.
    double scale = std::numeric_limits<double>::max();
    // The tighter side decides. A4 landscape with 10 mm margins has room for 277 by 190 mm; 800 by
    // 600 pixels would allow 0.346 across and 0.317 down, so 0.317 is taken.
    if (fitted.width() > 0)
        scale = roomW / fitted.width();
    if (fitted.height() > 0)
        scale = std::min(scale, roomH / fitted.height());
    // With no room the scale would be zero; the floor keeps the divisions by it below, and in the
    // home position, finite.
    fit.mmPerPixel = std::max(scale, 1e-9);
    // Centres the fitted box, then steps back to the picture's own corner. In the example above, a
    // box starting at pixel 100 gives 21.83 - 31.67 = -9.83 mm: the corner may lie off the page.
    fit.leftMm =
        (paper.widthMm - fitted.width() * fit.mmPerPixel) / 2 - fitted.left * fit.mmPerPixel;
    fit.topMm =
        (paper.heightMm - fitted.height() * fit.mmPerPixel) / 2 - fitted.top * fit.mmPerPixel;
    // The inverse of the layout: millimetres on the page back to the picture's pixels.
    const auto pixels = [&](double mm, double offset) { return (mm - offset) / fit.mmPerPixel; };
    const PixelBox page{pixels(0, fit.leftMm), pixels(0, fit.topMm),
                        pixels(paper.widthMm, fit.leftMm), pixels(paper.heightMm, fit.topMm)};
    const PixelBox margins{pixels(options.marginMm, fit.leftMm),
                           pixels(options.marginMm, fit.topMm),
                           pixels(paper.widthMm - options.marginMm, fit.leftMm),
                           pixels(paper.heightMm - options.marginMm, fit.topMm)};
    // Scaling the ink up can push the picture's empty room past the paper's edge, so both boxes
    // are cut to what the picture and the sheet have in common.
    fit.shown = intersection(picture, page);
    fit.drawable = intersection(picture, margins);
    return fit;
}

QString pageDescription(const PageFit& page) {
    QString text = QStringLiteral("paper=%1x%2mm orientation=%3")
                       .arg(page.widthMm, 0, 'g', 6)
                       .arg(page.heightMm, 0, 'g', 6)
                       .arg(page.landscape ? u"landscape" : u"portrait");
    if (page.onPaper)
        text +=
            QStringLiteral(" fit=%1").arg(page.fit == PaperFit::Drawing ? u"drawing" : u"canvas");
    return text + QStringLiteral(" scale=%1mm/px").arg(page.mmPerPixel, 0, 'g', 6);
}

QString describedWithPage(const QString& description, const PageFit& page) {
    // Without paper the description passes through unchanged.
    if (!page.onPaper)
        return description;
    return description.isEmpty() ? pageDescription(page)
                                 : description + u' ' + pageDescription(page);
}

} // namespace vyuneta
