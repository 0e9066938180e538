// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/PdfWriter.h"

#include "engine/VectorShape.h"
#include "pictures/PictureInfo.h"
#include "pictures/TextOutput.h"
#include "pictures/VectorPaths.h"

#include <QIODevice>

#include <zlib.h>

#include <array>
#include <vector>

namespace vyuneta {

namespace {

using Kind = VectorShape::Kind;

constexpr double pointsPerPixel = 72.0 / 96.0; // .75, as the content stream says
// A quarter circle as a cubic curve: the control points at this fraction of the radius.
constexpr double kappa = 0.5522847498307936;
constexpr int digits = 3; // after the point, where a number is not whole

// Counts what goes to the device, for the cross-reference table.
class PdfFile {
public:
    explicit PdfFile(QIODevice& device) : device_(device) {}

    // The first short write sets a lasting failure and later writes do nothing. Callers may
    // therefore ignore the result and ask failed() once at the end.
    bool write(const char* data, std::size_t size) {
        if (failed_)
            return false;
        if (device_.write(data, static_cast<qint64>(size)) != static_cast<qint64>(size))
            failed_ = true;
        offset_ += size;
        return !failed_;
    }
    bool write(const QByteArray& text) {
        return write(text.constData(), static_cast<std::size_t>(text.size()));
    }
    // The offset is taken before the header, since the cross-reference table must point at the
    // object's number. Offsets are stored without that number, so objects have to be begun in the
    // order 1, 2, 3 and so on.
    void beginObject(int number) {
        offsets_.push_back(offset_);
        write(QByteArray::number(number) + " 0 obj\n");
    }
    std::size_t offset() const { return offset_; }
    const std::vector<std::size_t>& objectOffsets() const { return offsets_; }
    bool failed() const { return failed_; }

private:
    QIODevice& device_;
    // Counted from the first byte written here, so the offsets are right only if the device stood
    // at its start.
    std::size_t offset_ = 0;
    std::vector<std::size_t> offsets_;
    bool failed_ = false;
};

// Compresses the content stream into the file as it comes.
class Deflater {
public:
    explicit Deflater(PdfFile& file) : file_(file) {
        // When zlib cannot start, ok_ stays false and each later put() or finish() fails at once.
        ok_ = deflateInit(&stream_, Z_DEFAULT_COMPRESSION) == Z_OK;
    }
    ~Deflater() { deflateEnd(&stream_); }
    // The zlib state belongs to one object; a copy would end the same state twice.
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    bool put(const char* data, std::size_t size) { return run(data, size, Z_NO_FLUSH); }
    bool finish() { return run(nullptr, 0, Z_FINISH); }
    std::size_t written() const { return written_; }

private:
    // Feeds one piece to zlib and empties the output buffer into the file as often as it fills. A
    // failure is kept in ok_, so nothing follows a broken stream.
    bool run(const char* data, std::size_t size, int flush) {
        if (!ok_)
            return false;
        // zlib's input pointer may lack const, but deflate only reads from it.
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        stream_.avail_in = static_cast<uInt>(size);
        int status = Z_OK;
        do {
            stream_.next_out = out_.data();
            stream_.avail_out = static_cast<uInt>(out_.size());
            status = deflate(&stream_, flush);
            // Only a stream error counts. A buffer error merely says there was nothing left to do,
            // as when the previous round filled the buffer exactly; that round produces nothing
            // and the loop ends.
            if (status == Z_STREAM_ERROR) {
                ok_ = false;
                return false;
            }
            const std::size_t produced = out_.size() - stream_.avail_out;
            // Counts compressed bytes, which is what the stream's length entry needs.
            written_ += produced;
            if (produced > 0 &&
                !file_.write(reinterpret_cast<const char*>(out_.data()), produced)) {
                ok_ = false;
                return false;
            }
        } while (stream_.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
        return true;
    }

    PdfFile& file_;
    z_stream stream_{};
    std::array<Bytef, 1 << 16> out_{};
    std::size_t written_ = 0;
    bool ok_ = false;
};

// Turns the calls of drawStrokes into operators of the content stream. Coordinates stay in the
// picture's pixels: the matrix that writePdf puts first maps them to the page. Within a path the
// order is colour, points, then the painting operator.
class PdfPaths final : public PathFormat {
public:
    explicit PdfPaths(TextOutput& out) : out_(out) {}

    // The paths of one kind and pen share the graphics state of their group; each path sets
    // only its colour.
    void beginGroup(Kind kind, int penWidth) override {
        // Saves the graphics state, which endGroup restores. Without the pair the half-pixel shift
        // of one group would add to that of the next.
        out_ << "q\n";
        switch (kind) {
        // These are filled, so no line width or cap applies.
        case Kind::Pixel:
        case Kind::Disc:
            break;
        case Kind::PixelLine:
            // Whole pixel numbers, the line through the pixels' centres.
            out_ << "1 w 1 J 1 j 1 0 0 1 .5 .5 cm\n";
            break;
        case Kind::Segment:
            // Round caps and joins; with a round cap even a segment of no length leaves a dot.
            out_ << penWidth << " w 1 J 1 j\n";
            break;
        case Kind::Ring:
            out_ << penWidth << " w\n";
            break;
        }
    }
    void endGroup() override { out_ << "Q\n"; }
    // A sheet's curve: marked content of its own, which readers that know no such tag ignore.
    void beginCurve(int number) override { out_ << "/Curve" << number << " BMC\n"; }
    void endCurve() override { out_ << "EMC\n"; }

    void beginPath(Kind kind, Colour c) override {
        // Channels go from 0 to 255 down to 0 to 1, so 128 becomes about 0.502. The colour has to
        // come before the first point, as PDF allows no colour operator inside a path.
        for (const int channel : {c.red(), c.green(), c.blue()})
            out_.fixed(channel / 255.0, 4) << ' ';
        out_ << (filled(kind) ? "rg\n" : "RG\n");
    }
    // The fill operator uses the colour set by rg, the stroke operator that of RG; filled()
    // decides both, so they always agree.
    void endPath(Kind kind) override { out_ << (filled(kind) ? "f\n" : "S\n"); }

    void moveTo(PlanPoint at) override { point(at.x, at.y, "m\n"); }
    void lineTo(PlanPoint at) override { point(at.x, at.y, "l\n"); }
    // A square from the pixel's top left corner: pixel 3, 5 covers 3 to 4 across and 5 to 6 down,
    // so it needs no half-pixel shift.
    void pixel(PlanPoint at) override {
        number(at.x) << ' ';
        number(at.y) << " 1 1 re\n";
    }
    void circle(PlanPoint centre, float radius) override {
        const double x = centre.x, y = centre.y, r = radius;
        const double k = kappa * r;
        point(x + r, y, "m\n");
        // Each row holds two control points and the end point, which is where the next quarter
        // starts. For radius 10 about 0, 0 the first is 10 5.523, 5.523 10, 0 10.
        const std::array<std::array<double, 6>, 4> quarters{{
            {x + r, y + k, x + k, y + r, x, y + r},
            {x - k, y + r, x - r, y + k, x - r, y},
            {x - r, y - k, x - k, y - r, x, y - r},
            {x + k, y - r, x + r, y - k, x + r, y},
        }};
        for (const auto& q : quarters) {
            for (const double v : q)
                number(v) << ' ';
            out_ << "c\n";
        }
        // Closing joins the end to the start, so a stroked ring has no pair of line ends there.
        out_ << "h\n";
    }

private:
    static bool filled(Kind kind) { return kind == Kind::Pixel || kind == Kind::Disc; }

    TextOutput& number(double value) { return out_.fixed(value, digits); }

    void point(double x, double y, const char* op) {
        number(x) << ' ';
        number(y) << ' ' << op;
    }

    TextOutput& out_;
};

} // namespace

namespace {

// A text string of the document information: UTF-16 with its byte order mark, in hexadecimal,
// which holds any letter and needs no escapes.
QByteArray pdfText(const QString& text) {
    QByteArray utf16 = "\xfe\xff";
    // QString already holds UTF-16 units, so a letter beyond the first plane passes as its two
    // surrogates. The high byte goes first, to match the mark: "A" becomes <FEFF0041>.
    for (const QChar c : text) {
        utf16 += static_cast<char>(c.unicode() >> 8);
        utf16 += static_cast<char>(c.unicode() & 0xff);
    }
    return '<' + utf16.toHex().toUpper() + '>';
}

QByteArray xmlText(const QString& text) {
    // The HTML escapes of <, >, & and the double quote are valid in XML too.
    return text.toHtmlEscaped().toUtf8();
}

// The document information dictionary and the same as XMP metadata, which newer readers and
// archives read instead.
QByteArray infoDictionary(const PictureInfo& info) {
    // Empty fields and an invalid date are left out.
    QByteArray entries;
    if (!info.title.isEmpty())
        entries += " /Title " + pdfText(info.title);
    if (!info.description.isEmpty())
        entries += " /Subject " + pdfText(info.description);
    if (!info.producer.isEmpty())
        entries += " /Creator " + pdfText(info.producer) + " /Producer " + pdfText(info.producer);
    if (info.created.isValid())
        entries += " /CreationDate (D:" +
                   info.created.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
                   "Z)";
    return "<<" + entries + " >>";
}

QByteArray xmpPacket(const PictureInfo& info) {
    // XMP keeps title and description as lists of language alternatives; the one entry is marked
    // as the default.
    const auto alternative = [](const char* name, const QString& text) {
        return "<" + QByteArray(name) + "><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
               xmlText(text) + "</rdf:li></rdf:Alt></" + name + ">\n";
    };
    // The begin attribute holds the UTF-8 byte order mark, by which a reader knows the packet's
    // encoding.
    QByteArray packet = "<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                        "<rdf:Description rdf:about=\"\" "
                        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                        "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
                        "xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
                        "<dc:format>application/pdf</dc:format>\n";
    if (!info.title.isEmpty())
        packet += alternative("dc:title", info.title);
    if (!info.description.isEmpty())
        packet += alternative("dc:description", info.description);
    if (info.created.isValid())
        packet += "<xmp:CreateDate>" + info.created.toUTC().toString(Qt::ISODate).toLatin1() +
                  "</xmp:CreateDate>\n";
    if (!info.producer.isEmpty())
        packet += "<xmp:CreatorTool>" + xmlText(info.producer) +
                  "</xmp:CreatorTool>\n<pdf:Producer>" + xmlText(info.producer) +
                  "</pdf:Producer>\n";
    // The closing "r" marks the packet as read-only, so it carries no padding for edits in place.
    packet += "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"r\"?>";
    return packet;
}

} // namespace

std::optional<QString> writePdf(const VectorDrawing& drawing, QIODevice& device,
                                const PictureInfo& info, const VectorOptions& options) {
    const auto failure = [&device] { return writeFailure(device); };
    PdfFile file(device);
    const int w = drawing.width(), h = drawing.height();
    const auto points = [](int pixels) {
        return QByteArray::number(pixels * pointsPerPixel, 'f', 2);
    };
    const PageFit page = layoutPage(drawing, options);
    // 72 points to the inch: 210 mm become 595.28.
    const auto pagePoints = [](double mm) {
        return QByteArray::number(mm / mmPerInch * 72, 'f', 2);
    };
    const QByteArray mediaBox = page.onPaper
                                    ? pagePoints(page.widthMm) + ' ' + pagePoints(page.heightMm)
                                    : points(w) + ' ' + points(h);
    // The second line is a comment of four bytes above 127, the customary sign that the file is
    // binary.
    file.write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    // The seven object numbers are fixed by hand and named before their objects exist: the catalog
    // already points to 7. Adding an object means changing these references, the table's count and
    // /Size together.
    file.beginObject(1);
    file.write("<< /Type /Catalog /Pages 2 0 R /Metadata 7 0 R >>\nendobj\n");
    file.beginObject(2);
    file.write("<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n");
    file.beginObject(3);
    file.write("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + mediaBox +
               "] /Resources << >> /Contents 4 0 R >>\nendobj\n");
    file.beginObject(4);
    // The compressed length is known only after the stream has been written, so it is a reference
    // to object 5, which follows.
    file.write("<< /Length 5 0 R /Filter /FlateDecode >>\nstream\n");

    {
        // Text runs from out through the deflater into the file. Nothing else may write to the
        // file until both have finished, or plain bytes would land inside the compressed stream.
        Deflater deflater(file);
        TextOutput out(
            [&deflater](const char* data, std::size_t size) { return deflater.put(data, size); });
        // Pixels from the top left, y downwards, as in the picture.
        if (page.onPaper) {
            // Points per pixel: 0.3167 mm give about 0.898. The negative vertical scale turns the
            // picture's downward y into PDF's upward one, and the last number is the height of the
            // picture's top edge above the page's bottom.
            const double scale = page.mmPerPixel / mmPerInch * 72;
            out.fixed(scale, 6) << " 0 0 ";
            out.fixed(-scale, 6) << ' ';
            out.fixed(page.leftMm / mmPerInch * 72, 3) << ' ';
            out.fixed((page.heightMm - page.topMm) / mmPerInch * 72, 3) << " cm\n";
        } else {
            // For a height of 600 pixels, row 0 lands at 450 points and the lower edge at 0.
            out << ".75 0 0 -.75 0 " << points(h) << " cm\n";
        }
        const Colour back = drawing.background();
        // Three operands only; the rg that uses them is written in either branch below.
        for (const int channel : {back.red(), back.green(), back.blue()})
            out.fixed(channel / 255.0, 4) << ' ';
        if (page.onPaper) {
            // The part of the picture on the page; what the picture leaves out stays out.
            const PixelBox& shown = page.shown;
            out << "rg\n";
            for (const double v : {shown.left, shown.top, shown.width(), shown.height()})
                out.fixed(v, 3) << ' ';
            out << "re\nf\n";
            // The same rectangle again, now as the clip: W takes it and n ends the path without
            // painting. It is set outside the groups' saved states, so it holds for the strokes
            // that follow.
            for (const double v : {shown.left, shown.top, shown.width(), shown.height()})
                out.fixed(v, 3) << ' ';
            out << "re\nW n\n";
        } else {
            out << "rg\n0 0 " << w << ' ' << h << " re\nf\n";
        }
        PdfPaths paths(out);
        const bool whole = drawStrokes(drawing, penOptions(options, back), homeOf(page), paths);
        // The order matters: out first hands its last text to the deflater, which then writes the
        // end of the compressed data.
        if (!out.finish() || !deflater.finish())
            return failure();
        // Asked after the write checks, so a device failure is reported in preference to an
        // incomplete drawing.
        if (!whole)
            return incompleteDrawing();
        // The line break before endstream is not part of the data, and written() does not count
        // it.
        file.write("\nendstream\nendobj\n");
        file.beginObject(5);
        file.write(QByteArray::number(static_cast<qulonglong>(deflater.written())) + "\nendobj\n");
    }

    file.beginObject(6);
    // A copy, so the caller's information stays as it was. The dictionary and the XMP packet are
    // both made from it and say the same.
    PictureInfo described = info;
    described.description = describedWithPage(info.description, page);
    file.write(infoDictionary(described) + "\nendobj\n");
    const QByteArray xmp = xmpPacket(described);
    file.beginObject(7);
    // Left uncompressed, so programs can find the packet by scanning the file. Its size is already
    // known in bytes and stands here directly.
    file.write("<< /Type /Metadata /Subtype /XML /Length " + QByteArray::number(xmp.size()) +
               " >>\nstream\n" + xmp + "\nendstream\nendobj\n");

    // Taken before the table is written: startxref has to point at the word xref.
    const std::size_t xref = file.offset();
    // Entry 0 heads the list of free objects, which makes eight entries for seven objects. Each
    // entry must be exactly 20 bytes, hence the space before its line break.
    QByteArray table = "xref\n0 8\n0000000000 65535 f \n";
    // The offset is padded to ten digits: object 1 begins after the 15 header bytes, so its entry
    // starts with 0000000015.
    for (const std::size_t offset : file.objectOffsets())
        table += QByteArray::number(static_cast<qulonglong>(offset)).rightJustified(10, '0') +
                 " 00000 n \n";
    table += "trailer\n<< /Size 8 /Root 1 0 R /Info 6 0 R >>\nstartxref\n" +
             QByteArray::number(static_cast<qulonglong>(xref)) + "\n%%EOF\n";
    file.write(table);
    // This one check covers the writes above whose results were not looked at.
    if (file.failed())
        return failure();
    return std::nullopt;
}

} // namespace vyuneta
