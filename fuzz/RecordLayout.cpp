// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordLayout.h"

#include "models/ModelTable.h"

#include <QStringDecoder>

#include <fuzzer/FuzzedDataProvider.h>

namespace vyuneta::fuzz {

namespace {

enum class Separator { Comma, CrLf, Lf, Cr, None };

QByteArray bytesOf(Separator separator) {
    switch (separator) {
    case Separator::Comma:
        return ",";
    case Separator::CrLf:
        return "\r\n";
    case Separator::Lf:
        return "\n";
    case Separator::Cr:
        return "\r";
    case Separator::None:
        break;
    }
    return {};
}

bool isLineEnd(Separator separator) {
    return separator == Separator::CrLf || separator == Separator::Lf || separator == Separator::Cr;
}

// Spaces and line ends, which belong to no record when they stand between records.
QByteArray blanks(FuzzedDataProvider& choices) {
    static constexpr const char* pieces[] = {" ", "\r\n", "\n", "\r"};
    QByteArray text;
    for (int count = choices.ConsumeIntegralInRange(0, 3); count > 0; --count)
        text += pieces[choices.ConsumeIntegralInRange(0, 3)];
    return text;
}

bool fitsUnquoted(const QByteArray& text) {
    for (const char c : text) {
        if (c == '"' || c == ',' || c == '\r' || c == '\n')
            return false;
    }
    return !text.startsWith(' ');
}

} // namespace

LaidOutFile layOutFile(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider choices(data, size);
    QStringDecoder decoder("windows-1251");
    LaidOutFile file;
    file.bytes = blanks(choices);
    while (choices.remaining_bytes() > 0 && file.rows.size() < ModelTable::rowCount) {
        const bool lastRecord = choices.ConsumeBool();
        QByteArray record;
        ModelRow row;
        bool endsInCr = file.bytes.endsWith('\r');
        bool endsInText = false; // an unquoted field without a separator at the very end
        for (QString ModelRow::*field : modelRowFields) {
            const bool first = field == modelRowFields.front();
            const bool ninth = field == modelRowFields.back();
            QByteArray text = QByteArray::fromStdString(choices.ConsumeRandomLengthString(12));
            const int spacesBefore = choices.ConsumeIntegralInRange(0, 2);
            Separator separator = static_cast<Separator>(choices.ConsumeIntegralInRange(0, 3));
            if (ninth && lastRecord && choices.ConsumeBool())
                separator = Separator::None;

            // An unquoted field must not hold a separator or a quote, nor start with the spaces
            // that are skipped before it; an empty one is unquoted only where the reader can
            // tell it from blank text: not at a record's start before a line end, not at the end
            // of the text, and not between a CR and an LF, which make one line end together.
            // Nor may it put UTF-8's byte order mark at the start of the file, which would then
            // be read as UTF-8 ("п»ї" in Windows-1251; the program's own files always start with
            // a quote).
            const bool empty = text.isEmpty();
            const bool atFileStart = file.bytes.isEmpty() && record.isEmpty() && spacesBefore == 0;
            const bool quoted =
                choices.ConsumeBool() || !fitsUnquoted(text) ||
                (atFileStart && text.startsWith("\xEF\xBB\xBF")) ||
                (empty && first && isLineEnd(separator)) ||
                (empty && separator == Separator::None) ||
                (empty && spacesBefore == 0 && endsInCr && separator == Separator::Lf);
            if (quoted)
                text.replace('"', QByteArray());

            record += QByteArray(spacesBefore, ' ');
            if (quoted) {
                record += '"' + text + '"';
                record += QByteArray(choices.ConsumeIntegralInRange(0, 2), ' ');
            } else {
                record += text;
            }
            record += bytesOf(separator);
            endsInCr = record.endsWith('\r');
            endsInText = !quoted && separator == Separator::None;

            row.*field = decoder.decode(text);
        }
        if (decoder.hasError())
            break; // the reader would stop here; the file ends before this record
        file.rows.append(row);
        file.bytes += record;
        // Blanks after an unquoted field that has no separator would belong to it.
        if (!endsInText)
            file.bytes += blanks(choices);
        if (lastRecord)
            break;
    }
    return file;
}

} // namespace vyuneta::fuzz
