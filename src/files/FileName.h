// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace vyuneta {

// File names are bytes to the system, UTF-8 by convention but any bytes but '/' and NUL in
// fact. A QString holds such a name without loss: each byte that is not part of valid UTF-8
// stands as one of the code points U+DC80 to U+DCFF (unpaired low surrogates, which no UTF-8
// text decodes to), so that a name given as bytes reaches the system as the same bytes.
QString fileNameFromBytes(QByteArrayView bytes);
QByteArray fileNameBytes(QStringView name);

// A name, or a text naming files, as the user reads it: every byte that is not UTF-8 shows as
// the replacement character U+FFFD.
QString shownFileName(QStringView name);

// The program's arguments after its name, each kept byte for byte as above.
QStringList argumentsOf(int argc, const char* const* argv);

// A path as a chooser built on Qt's own file listing returns it: Qt shows a name that is not
// UTF-8 with replacement characters, and its path would name another file. Each part that has
// one is matched against the real names of its folder; where exactly one real name shows so,
// that name's bytes are taken. Anything else is returned as it is.
QString recoveredFileName(const QString& path);

} // namespace vyuneta
