// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/ModelFileFormat.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace vyuneta {

namespace {

constexpr char codePage[] = "windows-1251";
constexpr char utf8ByteOrderMark[] = "\xEF\xBB\xBF";

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// A field reader over the raw bytes. The separators (quote, comma, CR, LF, space) are single
// ASCII bytes in Windows-1251, so the fields are cut out before they are decoded.
class RecordReader {
public:
    // A UTF-8 text starts after its byte order mark.
    RecordReader(const QByteArray& bytes, bool utf8)
        : bytes_(bytes), pos_(utf8 ? qsizetype{3} : 0), utf8_(utf8),
          decoder_(utf8 ? QStringDecoder(QStringDecoder::Utf8, decoderFlags)
                        : QStringDecoder(codePage, decoderFlags)) {}

    enum class Field { Read, Broken, Undecodable };

    // Reads one record of nine fields into `row`.
    Field record(ModelRow& row) {
        for (QString ModelRow::*field : modelRowFields) {
            QByteArray raw;
            if (const Field f = nextField(raw); f != Field::Read)
                return f;
            row.*field = decoder_.decode(raw);
            if (decoder_.hasError())
                return Field::Undecodable;
            if (utf8_) {
                QStringEncoder encoder(codePage);
                [[maybe_unused]] const QByteArray encoded = encoder.encode(row.*field);
                if (encoder.hasError())
                    return Field::Undecodable;
            }
        }
        return Field::Read;
    }

    // Blank lines and spaces between records belong to no record.
    void skipBlanks() {
        while (!atEnd() && (peek() == ' ' || isLineEnd(peek())))
            ++pos_;
    }

    bool atEnd() const { return pos_ >= bytes_.size(); }

private:
    char peek() const { return bytes_[pos_]; }

    void skipSpaces() {
        while (!atEnd() && peek() == ' ')
            ++pos_;
    }

    // CR LF counts as one line end, and so do a lone CR and a lone LF.
    void consumeSeparator() {
        if (atEnd())
            return;
        const char c = bytes_[pos_++];
        if (c == '\r' && !atEnd() && peek() == '\n')
            ++pos_;
    }

    Field nextField(QByteArray& raw) {
        skipSpaces();
        if (atEnd())
            return Field::Broken; // no field can start at the end of the text
        if (peek() == '"') {
            const qsizetype close = bytes_.indexOf('"', pos_ + 1);
            if (close < 0)
                return Field::Broken; // the text ends inside the quotes
            raw = bytes_.mid(pos_ + 1, close - pos_ - 1);
            pos_ = close + 1;
            skipSpaces();
            // Anything but a separator after the closing quote would be lost on the next
            // rewrite, so such a record is not read.
            if (!atEnd() && peek() != ',' && !isLineEnd(peek()))
                return Field::Broken;
            consumeSeparator();
            return Field::Read;
        }
        const qsizetype start = pos_;
        while (!atEnd() && peek() != ',' && !isLineEnd(peek()))
            ++pos_;
        raw = bytes_.mid(start, pos_ - start);
        // A quote inside an unquoted field could not be written back.
        if (raw.contains('"'))
            return Field::Broken;
        consumeSeparator();
        return Field::Read;
    }

    // Each field is decoded on its own: a UTF-8 sequence cut by a quote must not run on into
    // the next field, and a byte order mark inside a field is a character of it.
    static constexpr QStringDecoder::Flags decoderFlags =
        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;

    const QByteArray& bytes_;
    qsizetype pos_ = 0;
    bool utf8_ = false;
    QStringDecoder decoder_;
};

} // namespace

ModelRecords readModelRecords(const QByteArray& bytes, int capacity) {
    ModelRecords result;
    result.utf8 = bytes.startsWith(utf8ByteOrderMark);
    RecordReader reader(bytes, result.utf8);
    reader.skipBlanks();
    if (reader.atEnd()) {
        result.end = RecordsEnd::NoRecords;
        return result;
    }
    while (true) {
        if (result.rows.size() == capacity) {
            result.end = RecordsEnd::TooManyRecords;
            return result;
        }
        ModelRow row;
        switch (reader.record(row)) {
        case RecordReader::Field::Read:
            break;
        case RecordReader::Field::Broken:
            result.end = RecordsEnd::BrokenRecord;
            return result;
        case RecordReader::Field::Undecodable:
            result.end = RecordsEnd::Undecodable;
            return result;
        }
        result.rows.append(row);
        reader.skipBlanks();
        if (reader.atEnd()) {
            result.end = RecordsEnd::Complete;
            return result;
        }
    }
}

std::optional<QByteArray> writeModelRecords(const QList<ModelRow>& records) {
    QStringEncoder encoder(codePage);
    QByteArray bytes;
    for (const ModelRow& row : records) {
        for (QString ModelRow::*field : modelRowFields) {
            if (field != modelRowFields.front())
                bytes += ',';
            bytes += '"';
            bytes += encoder.encode(row.*field);
            bytes += '"';
        }
        bytes += "\r\n";
    }
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

TextCheck checkModelText(const QString& text) {
    QStringEncoder encoder(codePage);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"')
            return {TextProblem::DoubleQuote, QString(c)};
        if (c == u'\r' || c == u'\n')
            return {TextProblem::LineEnd, QString(c)};
        // A character beyond the basic plane is two UTF-16 units and is tested whole.
        const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        const QByteArray encoded = encoder.encode(character); // encodes only when converted
        if (encoder.hasError())
            return {TextProblem::NotInCodePage, character};
        i += length - 1;
    }
    return {};
}

} // namespace vyuneta
