// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>

namespace vyuneta::test {

// Gives tests the bytes and folder listings they compare against; a fixture that won't open stops
// the run through qFatal(), while contents() answers with a marker text, so a comparison can show
// it.
QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(VYUNETA_TEST_DATA "/") + QString::fromUtf8(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll();
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Zero or less gives no bytes; two gives m0 and m1.
QByteArray modelRecords(int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "\"m" + QByteArray::number(i) +
                 "\",\"1\",\"2\",\"3\",\"0.5\",\"1\",\"1\",\"200\",\"\"\r\n";
    return bytes;
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace vyuneta::test
