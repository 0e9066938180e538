// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileName.h"

#include <dirent.h>

#include <memory>

namespace vyuneta {

namespace {

// Converts file names between raw bytes and QString, standing each byte outside valid UTF-8 in as
// escapeBase plus its value. fileNameFromBytes makes these escapes, fileNameBytes turns them back,
// and shownFileName replaces them for display. recoveredFileName works the other way round,
// searching folders for the real name behind replacement characters.
constexpr char16_t escapeBase = 0xDC00;
constexpr char16_t replacement = 0xFFFD;

bool isEscape(char16_t c) {
    return c >= 0xDC80 && c <= 0xDCFF;
}

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at the start of the bytes, 0 where there is none.
int sequenceLength(QByteArrayView bytes) {
    // The bytes must not be empty, as the lead byte is read before any size check.
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80)
        return 1;
    int length = 0;
    char32_t low = 0; // the smallest code point of that length: shorter forms are not UTF-8
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        low = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        low = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        low = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    char32_t code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if (!isContinuation(at(i)))
            return 0;
        code = (code << 6) | (at(i) & 0x3F);
    }
    // C0 AF gives 0x2F, below 0x80, and is refused as too long a form. ED B2 80 would decode to
    // U+DC80, which must stay free for escapes.
    if (code < low || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString fileNameFromBytes(QByteArrayView bytes) {
    QString name;
    name.reserve(bytes.size());
    while (!bytes.isEmpty()) {
        const int length = sequenceLength(bytes);
        if (length == 0) {
            // Bytes below 0x80 are valid by themselves, so only 0x80 to 0xFF get here: E9 becomes
            // U+DCE9. One byte is consumed and decoding resumes at the next.
            name += QChar(char16_t(escapeBase + static_cast<unsigned char>(bytes[0])));
            bytes = bytes.sliced(1);
        } else {
            name += QString::fromUtf8(bytes.first(length));
            bytes = bytes.sliced(length);
        }
    }
    return name;
}

QByteArray fileNameBytes(QStringView name) {
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype plain = 0; // the start of the text not yet converted
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // A low surrogate after a high one is half of a pair, not an escaped byte.
        if (!isEscape(c) || (i > 0 && name[i - 1].isHighSurrogate()))
            continue;
        bytes += name.sliced(plain, i - plain).toUtf8();
        bytes += static_cast<char>(c - escapeBase);
        plain = i + 1;
    }
    bytes += name.sliced(plain).toUtf8();
    return bytes;
}

QString shownFileName(QStringView name) {
    QString shown = name.toString();
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (isEscape(shown[i].unicode()) && !(i > 0 && shown[i - 1].isHighSurrogate()))
            shown[i] = QChar(replacement);
    return shown;
}

QStringList argumentsOf(int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(fileNameFromBytes(QByteArrayView(argv[i])));
    return arguments;
}

QString recoveredFileName(const QString& path) {
    if (!path.contains(QChar(replacement)))
        return path;
    const QStringList parts = path.split(u'/');
    QString result;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString taken = part;
        if (part.contains(QChar(replacement))) {
            // The folder is built from the parts already recovered, so that it can be opened under
            // its real name. For an absolute path the first part is empty, and the second is then
            // looked up in "/".
            const QByteArray folder = i == 0 ? QByteArray(".") : fileNameBytes(result);
            const std::unique_ptr<DIR, int (*)(DIR*)> listing(
                ::opendir(folder.isEmpty() ? "/" : folder.constData()), ::closedir);
            int matches = 0;
            while (listing) {
                const dirent* entry = ::readdir(listing.get());
                if (!entry)
                    break;
                const QByteArrayView real(entry->d_name);
                // Decoding the real name the lossy way shows whether it would look like this part.
                // Counting goes on after the first match, because a second one makes the choice
                // ambiguous.
                if (QString::fromUtf8(real) == part && ++matches == 1)
                    taken = fileNameFromBytes(real);
            }
            // Also covers a folder that could not be opened, which leaves no matches.
            if (matches != 1)
                taken = part;
        }
        if (i > 0)
            result += u'/';
        result += taken;
    }
    return result;
}

} // namespace vyuneta
