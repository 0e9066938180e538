// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace vyuneta {

namespace {

// Copies the earlier formats first, so that a new one of the same name replaces the old bytes. The
// caller gets an object without an owner and must hand it on.
QMimeData* mimeDataOf(const QMap<QString, QByteArray>& formats, const QMimeData* before) {
    auto* data = new QMimeData;
    if (before) {
        for (const QString& format : before->formats())
            data->setData(format, before->data(format));
    }
    for (auto i = formats.constBegin(); i != formats.constEnd(); ++i)
        data->setData(i.key(), i.value());
    return data;
}

} // namespace

void QtClipboard::put(const QMap<QString, QByteArray>& formats) {
    placed_ = mimeDataOf(formats, nullptr);
    QGuiApplication::clipboard()->setMimeData(placed_);
}

bool QtClipboard::add(const QMap<QString, QByteArray>& formats) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Pointers are compared, not contents: once something else is on the clipboard, nothing is
    // added.
    if (!placed_ || clipboard->mimeData() != placed_.data())
        return false;
    // The copy is made before setMimeData(), which deletes the object copied from.
    placed_ = mimeDataOf(formats, placed_);
    clipboard->setMimeData(placed_);
    return true;
}

} // namespace vyuneta
