// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/HpglWriter.h"

#include "engine/VectorShape.h"
#include "pictures/TextOutput.h"
#include "pictures/VectorPaths.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>

namespace vyuneta {

namespace {

using Kind = VectorShape::Kind;

constexpr double unitsPerMm = hpglUnitsPerMm;
// A filled disc is drawn as rings this far apart, about the line of a fine plotter pen.
constexpr double fillSpacingMm = 0.3;
// Points in one PD command; readers take long ones, but a short line is kinder to a plotter's
// buffer.
constexpr int pointsPerCommand = 64;

class HpglPaths final : public PathFormat {
public:
    HpglPaths(TextOutput& out, const PageFit& page) : out_(out), page_(page) {}

    void beginPen(int number, Colour) override {
        out_ << "SP" << number << ";\n";
        penChosen_ = true;
    }
    void endPen() override {}
    void beginGroup(Kind kind, int) override {
        if (!penChosen_)
            beginPen(1, {});
        // One-pixel lines and pixels lie between pixel numbers: they are drawn at the centres.
        offset_ = kind == Kind::PixelLine || kind == Kind::Pixel ? 0.5 : 0.0;
        kind_ = kind;
    }
    void endGroup() override {}
    void beginPath(Kind, Colour) override {}
    void endPath(Kind) override { endLine(); }

    void moveTo(PlanPoint at) override {
        endLine();
        out_ << "PU";
        coordinates(at);
        out_ << ';';
    }
    void lineTo(PlanPoint at) override {
        out_ << (points_ == 0 ? "PD" : ",");
        coordinates(at);
        if (++points_ == pointsPerCommand)
            endLine();
    }
    void pixel(PlanPoint at) override {
        moveTo(at);
        dot();
    }
    void circle(PlanPoint centre, float radius) override {
        moveTo(centre);
        out_ << '\n';
        const double r = radius * page_.mmPerPixel * unitsPerMm;
        // A ring is its line; a disc is filled with rings, a dot at its middle.
        const bool disc = kind_ == Kind::Disc;
        const double step = fillSpacingMm * unitsPerMm;
        for (double ring = r; ring > 0.5; ring -= step) {
            out_ << "CI";
            number(ring) << ";";
            if (!disc)
                break;
        }
        if (disc)
            dot();
        out_ << '\n';
    }

    void finish() {
        endLine();
        out_ << "PU;SP0;\n";
    }

private:
    // Readers draw nothing of a line from a point to itself, but a dot where the pen goes down
    // without moving.
    void dot() { out_ << "PD;PU;\n"; }

    void endLine() {
        if (points_ > 0)
            out_ << ";\n";
        points_ = 0;
    }

    void coordinates(PlanPoint at) {
        const double x = page_.leftMm + (at.x + offset_) * page_.mmPerPixel;
        const double y = page_.topMm + (at.y + offset_) * page_.mmPerPixel;
        number(x * unitsPerMm) << ',';
        number((page_.heightMm - y) * unitsPerMm);
    }

    TextOutput& number(double units) {
        // Whole plotter units, within what a plotter's integers hold.
        const double whole = std::clamp(std::nearbyint(units), -1.0 - hpglLargestCoordinate,
                                        double{hpglLargestCoordinate});
        return out_ << static_cast<int>(whole);
    }

    TextOutput& out_;
    PageFit page_;
    double offset_ = 0;
    Kind kind_ = Kind::Pixel;
    int points_ = 0;
    bool penChosen_ = false;
};

} // namespace

std::optional<QString> writeHpgl(const VectorDrawing& drawing, QIODevice& device,
                                 const VectorOptions& options) {
    TextOutput out([&device](const char* data, std::size_t size) {
        return device.write(data, static_cast<qint64>(size)) == static_cast<qint64>(size);
    });
    out << "IN;\n";
    const PageFit page = layoutPage(drawing, options);
    // The page, which way it lies and the scale, as a comment that readers pass over.
    out << "CO\"" << pageDescription(page).toUtf8() << "\";\n";
    // The strokes lie within the picture and the margins; the plotter's window says so too.
    const auto units = [](double mm) { return static_cast<int>(std::nearbyint(mm * unitsPerMm)); };
    const PixelBox& box = page.drawable;
    const auto x = [&](double px) { return units(page.leftMm + px * page.mmPerPixel); };
    const auto y = [&](double px) {
        return units(page.heightMm - page.topMm - px * page.mmPerPixel);
    };
    out << "IW" << x(box.left) << ',' << y(box.bottom) << ',' << x(box.right) << ',' << y(box.top)
        << ";\n";
    HpglPaths paths(out, page);
    PenOptions pens = penOptions(options, drawing.background());
    pens.pens = std::max(pens.pens, 1);
    const bool whole = drawStrokes(drawing, pens, homeOf(page), paths);
    paths.finish();
    return vectorPictureFailure(out, device, whole);
}

} // namespace vyuneta
