// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/SvgWriter.h"

#include "engine/VectorShape.h"
#include "pictures/PictureInfo.h"
#include "pictures/TextOutput.h"
#include "pictures/VectorPaths.h"

#include <QIODevice>

namespace vyuneta {

namespace {

using Kind = VectorShape::Kind;

class SvgPaths final : public PathFormat {
public:
    explicit SvgPaths(TextOutput& out) : out_(out) {}

    // Each pen a layer of the top level, where drawing editors and plotter tools look for
    // them, named by its number and colour.
    void beginPen(int number, Colour colour) override {
        pen_ = number;
        out_ << "<g inkscape:groupmode=\"layer\" id=\"pen" << number << "\" inkscape:label=\""
             << number << " – #";
        out_.hexColour(colour.value) << "\">\n";
    }
    void endPen() override {
        out_ << "</g>\n";
        pen_ = 0;
    }
    // A sheet's curve: named by its pen too where it lies in one, so that names stay unique.
    void beginCurve(int number) override {
        out_ << "<g id=\"";
        if (pen_ != 0)
            out_ << "pen" << pen_ << '-';
        out_ << "curve" << number << "\">\n";
    }
    void endCurve() override { out_ << "</g>\n"; }

    // The paths of one kind and pen share a group that holds their common attributes; each
    // path gives only its colour.
    void beginGroup(Kind kind, int penWidth) override {
        out_ << "<g";
        switch (kind) {
        case Kind::Pixel:
        case Kind::Disc:
            break;
        case Kind::PixelLine:
            // Whole pixel numbers, the line through the pixels' centres.
            out_ << " fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\""
                    " transform=\"translate(.5 .5)\"";
            break;
        case Kind::Segment:
            out_ << " fill=\"none\" stroke-width=\"" << penWidth
                 << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
            break;
        case Kind::Ring:
            out_ << " fill=\"none\" stroke-width=\"" << penWidth << '"';
            break;
        }
        out_ << ">\n";
    }
    void endGroup() override { out_ << "</g>\n"; }

    void beginPath(Kind kind, Colour colour) override {
        if (kind == Kind::Pixel || kind == Kind::Disc)
            out_ << "<path fill=\"#";
        else
            out_ << "<path stroke=\"#";
        out_.hexColour(colour.value) << "\" d=\"";
    }
    void endPath(Kind) override { out_ << "\"/>\n"; }

    void moveTo(PlanPoint at) override { point('M', at); }
    void lineTo(PlanPoint at) override { point('L', at); }
    void pixel(PlanPoint at) override {
        out_ << 'M' << static_cast<int>(at.x) << ' ' << static_cast<int>(at.y) << "h1v1h-1z";
    }
    void circle(PlanPoint centre, float radius) override {
        // Two half circles from the leftmost point.
        out_ << 'M';
        out_.shortest(centre.x - radius) << ' ';
        out_.shortest(centre.y);
        for (const char* sweep : {"0 1 0 ", "0 1 0 -"}) {
            out_ << 'a';
            out_.shortest(radius) << ' ';
            out_.shortest(radius) << ' ' << sweep;
            out_.shortest(2 * radius) << " 0";
        }
        out_ << 'z';
    }

    // XML readers refuse an attribute of more than ten million bytes unless told otherwise: a
    // long stroke goes on in further paths well before that.
    std::size_t maxCallsInPath() const override { return 65536; }

private:
    void point(char command, PlanPoint at) {
        out_ << command;
        out_.shortest(at.x) << ' ';
        out_.shortest(at.y);
    }

    TextOutput& out_;
    int pen_ = 0; // the pen whose layer is open
};

} // namespace

namespace {

// Text as XML character data.
QByteArray xmlText(const QString& text) {
    return text.toHtmlEscaped().toUtf8();
}

} // namespace

std::optional<QString> writeSvg(const VectorDrawing& drawing, QIODevice& device,
                                const PictureInfo& info, const VectorOptions& options) {
    TextOutput out([&device](const char* data, std::size_t size) {
        return device.write(data, static_cast<qint64>(size)) == static_cast<qint64>(size);
    });
    const int w = drawing.width(), h = drawing.height();
    const PenOptions pens = penOptions(options, drawing.background());
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
    if (pens.pens > 0 || !pens.given.empty())
        out << " xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\"";
    const PageFit page = layoutPage(drawing, options);
    if (page.onPaper) {
        // The page in millimetres, the drawing still in its pixels inside it.
        const double perPixel = page.mmPerPixel;
        out << " width=\"";
        out.fixed(page.widthMm, 3) << "mm\" height=\"";
        out.fixed(page.heightMm, 3) << "mm\" viewBox=\"";
        out.fixed(-page.leftMm / perPixel, 3) << ' ';
        out.fixed(-page.topMm / perPixel, 3) << ' ';
        out.fixed(page.widthMm / perPixel, 3) << ' ';
        out.fixed(page.heightMm / perPixel, 3) << "\">\n";
    } else {
        out << " width=\"" << w << "\" height=\"" << h << "\" viewBox=\"0 0 " << w << ' ' << h
            << "\">\n";
    }
    if (!info.title.isEmpty())
        out << "<title>" << xmlText(info.title) << "</title>\n";
    const QString description = describedWithPage(info.description, page);
    if (!description.isEmpty())
        out << "<desc>" << xmlText(description) << "</desc>\n";
    // Without a stroke of its own the rectangle takes a reader's default, which is a black
    // frame in some. On paper it is the part of the picture on the page. A transparent
    // background is left unpainted.
    if (!info.transparentBackground) {
        if (page.onPaper) {
            out << "<rect x=\"";
            out.fixed(page.shown.left, 3) << "\" y=\"";
            out.fixed(page.shown.top, 3) << "\" width=\"";
            out.fixed(page.shown.width(), 3) << "\" height=\"";
            out.fixed(page.shown.height(), 3) << '"';
        } else {
            out << "<rect width=\"" << w << "\" height=\"" << h << '"';
        }
        out << " fill=\"#";
        out.hexColour(drawing.background().value) << "\" stroke=\"none\"/>\n";
    }
    SvgPaths paths(out);
    const bool whole = drawStrokes(drawing, pens, homeOf(page), paths);
    out << "</svg>\n";
    return vectorPictureFailure(out, device, whole);
}

} // namespace vyuneta
