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

class SvgPaths {
public:
    explicit SvgPaths(TextOutput& out) : out_(out) {}

    void add(const VectorShape& shape) {
        if (!open_ || !samePath(last_, shape) || shapesInPath_ == maxShapesInPath) {
            close();
            begin(shape);
        }
        switch (shape.kind) {
        case Kind::Pixel:
            out_ << 'M' << static_cast<int>(shape.x0) << ' ' << static_cast<int>(shape.y0)
                 << "h1v1h-1z";
            break;
        case Kind::PixelLine:
        case Kind::Segment:
            if (!(started_ && continuesLine(last_, shape)))
                point('M', shape.x0, shape.y0);
            point('L', shape.x1, shape.y1);
            break;
        case Kind::Disc:
        case Kind::Ring:
            // Two half circles from the leftmost point.
            out_ << 'M';
            out_.shortest(shape.x0 - shape.radius) << ' ';
            out_.shortest(shape.y0);
            for (const char* sweep : {"0 1 0 ", "0 1 0 -"}) {
                out_ << 'a';
                out_.shortest(shape.radius) << ' ';
                out_.shortest(shape.radius) << ' ' << sweep;
                out_.shortest(2 * shape.radius) << " 0";
            }
            out_ << 'z';
            break;
        }
        last_ = shape;
        started_ = true;
        ++shapesInPath_;
    }

    void close() {
        if (open_)
            out_ << "\"/>\n";
        open_ = false;
    }

    void finish() {
        close();
        if (grouped_)
            out_ << "</g>\n";
        grouped_ = false;
    }

private:
    // The paths of one kind and pen share a group that holds their common attributes; each
    // path gives only its colour.
    void begin(const VectorShape& shape) {
        if (!grouped_ || last_.kind != shape.kind || last_.penWidth != shape.penWidth) {
            if (grouped_)
                out_ << "</g>\n";
            group(shape);
            grouped_ = true;
        }
        if (shape.kind == Kind::Pixel || shape.kind == Kind::Disc)
            out_ << "<path fill=\"#";
        else
            out_ << "<path stroke=\"#";
        out_.hexColour(shape.colour.value) << "\" d=\"";
        open_ = true;
        started_ = false;
        shapesInPath_ = 0;
    }

    void group(const VectorShape& shape) {
        out_ << "<g";
        switch (shape.kind) {
        case Kind::Pixel:
        case Kind::Disc:
            break;
        case Kind::PixelLine:
            // Whole pixel numbers, the line through the pixels' centres.
            out_ << " fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\""
                    " transform=\"translate(.5 .5)\"";
            break;
        case Kind::Segment:
            out_ << " fill=\"none\" stroke-width=\"" << shape.penWidth
                 << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
            break;
        case Kind::Ring:
            out_ << " fill=\"none\" stroke-width=\"" << shape.penWidth << '"';
            break;
        }
        out_ << ">\n";
    }

    void point(char command, float x, float y) {
        out_ << command;
        out_.shortest(x) << ' ';
        out_.shortest(y);
    }

    // Readers limit the length of an attribute: a long stretch is split into several paths.
    static constexpr int maxShapesInPath = 4096;

    TextOutput& out_;
    VectorShape last_;
    int shapesInPath_ = 0;
    bool grouped_ = false;
    bool open_ = false;
    bool started_ = false;
};

} // namespace

namespace {

// Text as XML character data.
QByteArray xmlText(const QString& text) {
    return text.toHtmlEscaped().toUtf8();
}

} // namespace

std::optional<QString> writeSvg(const VectorDrawing& drawing, QIODevice& device,
                                const PictureInfo& info) {
    TextOutput out([&device](const char* data, std::size_t size) {
        return device.write(data, static_cast<qint64>(size)) == static_cast<qint64>(size);
    });
    const int w = drawing.width(), h = drawing.height();
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << w
        << "\" height=\"" << h << "\" viewBox=\"0 0 " << w << ' ' << h << "\">\n";
    if (!info.title.isEmpty())
        out << "<title>" << xmlText(info.title) << "</title>\n";
    if (!info.description.isEmpty())
        out << "<desc>" << xmlText(info.description) << "</desc>\n";
    // Without a stroke of its own the rectangle takes a reader's default, which is a black
    // frame in some.
    out << "<rect width=\"" << w << "\" height=\"" << h << "\" fill=\"#";
    out.hexColour(drawing.background().value) << "\" stroke=\"none\"/>\n";
    SvgPaths paths(out);
    const bool whole =
        drawing.forEachShape([&paths](const VectorShape& shape) { paths.add(shape); });
    paths.finish();
    out << "</svg>\n";
    if (!out.finish())
        return QStringLiteral("ошибка записи: %1").arg(device.errorString());
    if (!whole)
        return incompleteDrawing();
    return std::nullopt;
}

} // namespace vyuneta
