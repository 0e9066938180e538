// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/ModelSource.h"

#include "curve/Words.h"
#include "files/FileName.h"
#include "files/QtFileAccess.h"
#include "models/ModelFileFormat.h"
#include "models/ModelTable.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace vyuneta {

namespace {

// The standard input, read to its end (up to the bound of a file) the first time it is asked
// for: a pipe cannot be read twice.
FileContents standardInput() {
    // The lambda runs on the first call only, and its result is kept whether it succeeded or
    // failed: a second reading of the input meets the same bytes or the same error.
    static const FileContents contents = [] {
        QFile input;
        if (!input.open(stdin, QIODevice::ReadOnly))
            return FileContents{
                ReadStatus::Failed, {}, {FailureKind::Failed, {}, input.errorString()}, {}};
        QByteArray bytes;
        const qint64 limit = QtFileAccess::defaultReadLimit;
        // The loop goes on at exactly the limit, because only one more read tells an input that
        // ends there from a longer one. The first ends with an empty chunk and is accepted; the
        // second passes the limit and is refused below.
        while (bytes.size() <= limit) {
            const QByteArray chunk = input.read(qint64{1} << 16);
            // An empty chunk means the end or an error alike; the ferror test after the loop tells
            // them apart.
            if (chunk.isEmpty())
                break;
            bytes += chunk;
        }
        // The first bytes are kept in the result, but the status is Failed, so readModelList
        // refuses the input instead of taking part of it.
        if (bytes.size() > limit)
            return FileContents{ReadStatus::Failed,
                                bytes.left(limit),
                                {FailureKind::Failed, {}, Words::tr("он больше 128 МиБ")},
                                {}};
        if (std::ferror(stdin))
            return FileContents{
                ReadStatus::Failed, bytes, {FailureKind::Failed, {}, input.errorString()}, {}};
        return FileContents{ReadStatus::Read, bytes, {}, {}};
    }();
    return contents;
}

// Where the reading stopped, in the words the user reads.
QString cutShortMessage(const QString& shown, const ModelRecords& records) {
    // The record that stopped the reading comes right after those read: with 3 rows the message
    // names record 4 and says that 3 models were taken.
    const qsizetype read = records.rows.size();
    QString why;
    switch (records.end) {
    case RecordsEnd::Complete:
    case RecordsEnd::NoRecords:
        // Empty text is how ModelList says that the file was read whole; a file without records
        // counts as such.
        return {};
    case RecordsEnd::BrokenRecord:
        why = Words::tr("запись %1 обрывается или не читается; взяты модели до неё (%2)")
                  .arg(read + 1)
                  .arg(read);
        break;
    case RecordsEnd::Undecodable:
        why = Words::tr("в записи %1 текст не в кодировке Windows-1251; взяты модели до неё "
                        "(%2)")
                  .arg(read + 1)
                  .arg(read);
        break;
    case RecordsEnd::TooManyRecords:
        // One arg() call fills both places of %1.
        why = Words::tr("в нём больше %1 моделей; взяты первые %1").arg(read);
        break;
    }
    // Both texts go in with one call, so a percent sign in the file's name is not taken for a
    // place to fill.
    return Words::tr("файл моделей «%1» прочитан не до конца: %2").arg(shown, why);
}

} // namespace

Outcome<ModelList> readModelList(const QString& path) {
    // The window's own reading: a pipe or a device is not read, and a file is read up to a bound.
    const bool standard = path == QStringView(standardInputName);
    const FileContents file = standard ? standardInput() : QtFileAccess().read(path);
    const QString shown = standard ? path : QDir::toNativeSeparators(shownFileName(path));
    switch (file.status) {
    case ReadStatus::Read:
        break;
    case ReadStatus::Missing:
        // The failure carries the path as given, while the message shows the readable form of it.
        return Failure{FailureKind::Refused, path, Words::tr("нет файла моделей «%1»").arg(shown)};
    case ReadStatus::Failed:
    case ReadStatus::Special:
        return Failure{
            FailureKind::Refused, path,
            Words::tr("не удалось прочитать файл моделей «%1»: %2").arg(shown, file.failure.text)};
    }
    const ModelRecords records = readModelRecords(file.bytes, ModelTable::rowCount);
    // A list cut short is still a success: the models before the stop can be used, and the caller
    // decides whether to mention cutShort.
    return ModelList{records.rows, cutShortMessage(shown, records)};
}

QString unknownModelMessage(const QString& name, const QString& path,
                            const QList<ModelRow>& models) {
    QString message = Words::tr("--model: в файле «%1» нет модели «%2»")
                          .arg(QDir::toNativeSeparators(shownFileName(path)), name);
    if (models.isEmpty())
        return message + Words::tr("; в нём нет ни одной модели");
    message += Words::tr("; есть модели:");
    for (const ModelRow& model : models)
        message += QStringLiteral("\n  ") + model.modelName;
    return message;
}

} // namespace vyuneta
