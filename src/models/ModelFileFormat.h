// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "models/ModelRow.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace vyuneta {

// The bytes of the data file: Windows-1251 text, one record per line of nine double-quoted
// fields joined by commas, CR LF after each record. A file that a text editor saved as UTF-8
// with a byte order mark in front is read as UTF-8; it is always written in Windows-1251.

// How reading the records ended.
enum class RecordsEnd {
    Complete,       // every record of the text was read
    NoRecords,      // the text holds no field at all (empty, or only blanks and line ends)
    BrokenRecord,   // a record is cut short or cannot be read; it and the rest are left out
    Undecodable,    // a field is not Windows-1251 text; its record and the rest are left out
    TooManyRecords, // more records follow the ones that fill the table
};

struct ModelRecords {
    QList<ModelRow> rows; // the complete records, in file order
    RecordsEnd end = RecordsEnd::Complete;
    bool utf8 = false; // the text began with UTF-8's byte order mark and was read as UTF-8
};

// Reads records, nine fields each and without regard to lines, until the text ends, a record
// cannot be read, or `capacity` records have been read and more follow. CR LF, LF and CR all
// end a line. In a UTF-8 text a field that Windows-1251 cannot hold counts as undecodable, so
// that every record read can be written back.
ModelRecords readModelRecords(const QByteArray& bytes, int capacity);

// The file holding the given records; nothing when a text is not Windows-1251.
std::optional<QByteArray> writeModelRecords(const QList<ModelRow>& records);

// Why a text cannot be kept in the data file.
enum class TextProblem {
    None,
    DoubleQuote,   // the format has no way to hold one inside a field
    LineEnd,       // CR or LF
    NotInCodePage, // a character that Windows-1251 does not have
};

struct TextCheck {
    TextProblem problem = TextProblem::None;
    QString character; // the first character that cannot be kept
};

TextCheck checkModelText(const QString& text);

} // namespace vyuneta
