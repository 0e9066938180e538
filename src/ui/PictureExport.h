// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/PictureSettings.h"
#include "pictures/PictureInfo.h"
#include "services/Dialogs.h"

#include <QMap>
#include <QObject>

#include <chrono>

#include <atomic>
#include <functional>
#include <future>

class QImage;
class QWidget;

namespace vyuneta {

class Clipboard;
class ImageSurface;
class PicturePrinter;
class UserSettings;
class PlotRecording;
struct EncodedPicture;

// The save-file chooser as the window stores it.
SaveChooserSettings pictureChooserSettings();

// The path a picture is written to: the chosen one, with the extension of the chosen file type
// added when the name has none.
QString savedPicturePath(const SaveChoice& choice, const QStringList& filters);

// The picture formats as a file-type list for nameFilters(): the types the program has always
// stored, then the others it writes.
QString pictureFileTypes();

// The chooser's settings with the folder and the file type the user chose last, as the user's
// settings keep them; the stored ones where they keep none, or a type no longer offered.
SaveChooserSettings recalledChooserSettings(SaveChooserSettings settings,
                                            const UserSettings& memory);
// Keeps the folder of the path written and its file type for the next chooser: the type of its
// extension where the list has one, else the type chosen in the list.
void rememberChoice(const QString& path, int filter, const QStringList& filters,
                    UserSettings& memory);

// The picture as the clipboard takes it: "image/png", the pixels as the PNG file has them, and
// "image/svg+xml" where the drawing's shapes can be made within the time given (the shapes of
// a plot of millions of steps take far longer, and the clipboard then holds the PNG alone).
QMap<QString, QByteArray> clipboardFormats(const QImage& picture, const PlotRecording* recording,
                                           const PictureInfo& info,
                                           std::chrono::milliseconds vectorTime);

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

    // The chooser opens in the folder and on the type chosen last where the settings are given.
    void setMemory(UserSettings* memory) { memory_ = memory; }

    void command5Click();
    void command6Click();
    // Ctrl+C: the picture on the clipboard as the PNG file would have it, and as SVG.
    void copyPicture(Clipboard& clipboard);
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
    UserSettings* memory_ = nullptr;
    bool saving_ = false;
};

} // namespace vyuneta
