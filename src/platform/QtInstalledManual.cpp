// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtInstalledManual.h"

#include <QCoreApplication>
#include <QFile>

#include <zlib.h>

namespace vyuneta {

namespace {

// A manual page is some tens of kilobytes; anything far larger is not one.
constexpr qint64 pageBound = 4 * 1024 * 1024;

} // namespace

std::optional<QByteArray> gunzipped(const QByteArray& packed) {
    z_stream stream{};
    // 16 + the window bits: a gzip header, not a zlib one.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    stream.avail_in = static_cast<uInt>(packed.size());
    QByteArray out;
    int status = Z_OK;
    char buffer[16384];
    // Each turn unpacks at most one buffer, and the bound is tested before each, so the result can
    // pass it by less than 16 KB. Input that is empty or cut short ends the loop too: inflate()
    // can then make no progress and returns an error instead of Z_OK.
    while (status == Z_OK && out.size() <= pageBound) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, static_cast<qsizetype>(sizeof buffer - stream.avail_out));
    }
    // Freed before the status is looked at, so that both returns below release it.
    inflateEnd(&stream);
    // A stream stopped by the bound still has Z_OK here and is refused like a broken one.
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

QtInstalledManual::QtInstalledManual(QStringList folders) : folders_(std::move(folders)) {
    if (folders_.isEmpty()) {
        const QString share = QCoreApplication::applicationDirPath() + QStringLiteral("/../share");
        folders_ = {share + QStringLiteral("/man/ru"), share + QStringLiteral("/man")};
    }
}

std::optional<QString> QtInstalledManual::page() {
    for (const QString& folder : folders_) {
        QFile file(folder + QStringLiteral("/man1/vyuneta.1.gz"));
        // This bounds the packed size before the file is read into memory; gunzipped() bounds the
        // unpacked size. A file that fails any step gives way to the next folder.
        if (!file.open(QIODevice::ReadOnly) || file.size() > pageBound)
            continue;
        if (const auto text = gunzipped(file.readAll()))
            return QString::fromUtf8(*text);
    }
    return std::nullopt;
}

} // namespace vyuneta
