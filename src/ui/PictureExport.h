// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/PictureSettings.h"
#include "services/Dialogs.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <future>

class QImage;
class QWidget;

namespace vyuneta {

class ImageSurface;
class PicturePrinter;
struct EncodedPicture;

// The save-file chooser as the window stores it.
SaveChooserSettings pictureChooserSettings();

// The path a picture is written to: the chosen one, with the extension of the chosen file type
// added when the name has none.
QString savedPicturePath(const SaveChoice& choice, const QStringList& filters);

// The picture formats as a file-type list for nameFilters(): the types the program has always
// stored, then the others it writes.
QString pictureFileTypes();

// A file-type list stored as description and pattern pairs, every item separated from the
// next by a vertical bar, as Qt name filters "Description (pattern)".
QStringList nameFilters(const QString& fileTypes);

// The reactions of the picture row's save button Command5 and print button Command6. Both take
// the surface's persistent picture as it is at the click: neither redraws nor changes a
// control. A failure is told to the user in a message box.
class PictureExport final : public QObject {
    Q_OBJECT
public:
    // The window owns the object; its screen gives the picture its resolution. A PNG carries
    // the settings that drew the picture, as given by `drawnWith`, where there is one.
    PictureExport(Dialogs& dialogs, PicturePrinter& printer, const ImageSurface& surface,
                  QWidget* window, std::function<PictureSettings()> drawnWith = {});

    void command5Click();
    void command6Click();
    // While a picture is encoded beside the window: the surface and its record must not change.
    bool saving() const { return saving_; }

signals:
    void savingEnded();

private:
    // The picture at the screen's logical resolution, the size it has on the screen.
    QImage picture() const;
    // Keeps the window answering, with a box that tells the picture is being saved and whose
    // button sets stop, until the encoding has ended.
    void waitForEncoding(const std::future<EncodedPicture>& encoding, std::atomic<bool>& stop);

    Dialogs& dialogs_;
    PicturePrinter& printer_;
    const ImageSurface& surface_;
    QWidget* window_;
    std::function<PictureSettings()> drawnWith_;
    bool saving_ = false;
};

} // namespace vyuneta
