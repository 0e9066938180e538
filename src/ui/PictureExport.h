// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Failure.h"
#include "curve/PictureSettings.h"
#include "pictures/PictureInfo.h"
#include "services/Dialogs.h"

#include <QObject>

#include <functional>
#include <memory>

class QImage;
class QProgressDialog;
class QThreadPool;
class QTimer;
class QWidget;

namespace vyuneta {

class ImageSurface;
class PicturePrinter;
class PlotRecording;
class UserSettings;

// The threads of picture work, apart from the plot's: a write may be stuck for good in a pipe
// that no one reads.
QThreadPool& pictureThreads();

// The surface's picture at the window's logical resolution, the size it has on the screen.
QImage screenPicture(const ImageSurface& surface, const QWidget& window);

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

// A file-type list stored as description and pattern pairs, every item separated from the
// next by a vertical bar, as Qt name filters "Description (pattern)".
QStringList nameFilters(const QString& fileTypes);

// The reactions of the picture row's save button Command5 and print button Command6. Both take
// the surface's persistent picture as it is at the click: neither redraws nor changes a
// control. The picture is encoded, written or printed beside the window's event loop; work that
// takes longer than busyDelay shows a box whose button "Стоп" or Escape stops it, writing
// nothing. A failure is told to the user in a message box.
class PictureExport final : public QObject {
    Q_OBJECT
public:
    // The window owns the object; its screen gives the picture its resolution. A PNG carries
    // the settings that drew the picture, as given by `drawnWith`, where there is one.
    // mayTakePicture is asked right before the picture is taken, once the dialogs have been
    // answered: the window ends its plot there, or says no when it is closing.
    PictureExport(Dialogs& dialogs, PicturePrinter& printer, const ImageSurface& surface,
                  QWidget* window, std::function<PictureSettings()> drawnWith = {},
                  std::function<bool()> mayTakePicture = {});
    ~PictureExport() override;

    // The chooser opens in the folder and on the type chosen last where the settings are given.
    void setMemory(UserSettings* memory) { memory_ = memory; }

    void command5Click();
    void command6Click();
    // Stops the work under way as its box's button does: nothing more is written, and the
    // window waits only for the record of the plots to be let go of, never for a write, which
    // may be stuck in a pipe that no one reads.
    void abandon();

signals:
    // From the moment the picture is taken to the end of its work: meanwhile the surface and
    // its record must not change.
    void savingStarted();
    void savingEnded();

private:
    struct Job;
    struct JobResult;
    // The picture at the screen's logical resolution, the size it has on the screen.
    QImage picture() const;
    void run(const std::shared_ptr<Job>& job);
    void jobEnded(const std::shared_ptr<Job>& job, const JobResult& outcome);
    void showBox();
    void closeBox();

    Dialogs& dialogs_;
    PicturePrinter& printer_;
    const ImageSurface& surface_;
    QWidget* window_;
    std::function<bool()> mayTakePicture_;
    std::function<PictureSettings()> drawnWith_;
    UserSettings* memory_ = nullptr;
    std::shared_ptr<Job> job_; // the work under way
    QProgressDialog* box_ = nullptr;
    QTimer* boxDelay_ = nullptr;
};

} // namespace vyuneta
