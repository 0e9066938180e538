// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/ColourVariation.h"
#include "curve/PictureSettings.h"
#include "ui/Form1Controls.h"
#include "ui/Services.h"
#include "ui/WindowState.h"

#include <QWidget>

#include <QPoint>

#include <atomic>
#include <memory>

namespace vyuneta {

class Canvas;
class EditHistory;
class ImageSurface;
class ModelPreviews;
class ShortcutTips;
class ModelCommands;
class ModelsAtExit;
class ModelTable;
class PictureCopy;
class PictureExport;
class PlotActivity;

// The main window Form1: the drawing surface under its controls, the resize rule, and the
// reactions that steer the plot.
class MainWindow final : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(const Services& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    const Form1Controls& controls() const { return c_; }
    ImageSurface& surface();
    ColourMode variationMode() const { return variationMode_; }
    // The settings of the controls as they stand: what the next plot draws.
    CurveSettings curveSettings() const;
    // The settings that drew the picture on the surface: those of the last plot, a timed one
    // as the untimed plot of as many steps.
    const PictureSettings& drawnWith() const { return drawnWith_; }
    const ModelTable& modelTable() const;

    // The plot routine: clears the surface and draws the curve of the controls' settings, on
    // the engine's threads while the window goes on answering. A plot running then ends first,
    // as does one on a new size, a close or a save; Escape stops it.
    void ris();

    // The program's exit status once the window has closed: 1 where models of the run did not
    // reach the model file (they are then in a rescue file, see ModelCommands).
    int exitStatus() const;

    // The client size the window has when it is not maximised.
    QSize restoredClientSize() const;

    // Ctrl+Z and Ctrl+Shift+Z: the user's changes, as long as the window lives.
    EditHistory& history() { return *history_; }
    // The pictures in the model list.
    const ModelPreviews& modelPreviews() const { return *previews_; }
    // Ctrl+C's copy of the picture.
    PictureCopy& pictureCopy() { return *pictureCopy_; }

signals:
    // After every plot, once it has ended.
    void plotted();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void connectReactions();
    // The keys of the desktop's habits, the undo history and the model list's pictures.
    void connectDesktopHabits();
    void layoutSideColumns();
    // Carries out what the state says the request does now.
    WindowState::Answer request(WindowState::Request request);
    void startPlot();
    void plotEnded();
    void saveEnded();
    // The surface's pen, background and persistent drawing as the reactions set them, given to
    // the surface whenever no plot draws on it.
    void passLook();

    // Control reactions.
    void scrollBarValueChanged(const class QScrollBar* bar);
    void scrollReaction();
    void check1Click();
    void option4Click();
    void option5Click();
    void picture1Click();
    void picture2Click();
    void text1Change();
    void insideClick();
    // The canvas menu at the place of the screen; the Menu key and Shift+F10 open it too.
    void showCanvasMenu(QPoint globalPos);
    // The window's title, with the canvas menu's switches that are on.
    void showSwitchesInTitle();

    Services services_;
    Canvas* canvas_ = nullptr;
    Form1Controls c_;
    ColourMode variationMode_ = ColourMode::OneColour;
    std::unique_ptr<ModelCommands> models_;
    std::unique_ptr<ModelsAtExit> modelsAtExit_;
    PlotActivity* activity_ = nullptr;
    PictureExport* pictureExport_ = nullptr;
    // Goes before the canvas, whose record of the plots its SVG reads.
    std::unique_ptr<PictureCopy> pictureCopy_;
    std::unique_ptr<EditHistory> history_;
    ModelPreviews* previews_ = nullptr;
    ShortcutTips* shortcutTips_ = nullptr;
    WindowState state_;
    bool redrawAfterSave_ = false;
    // What the running plot was started with, the sheet's curves it draws first, and what drew
    // the picture (with «Рисовать поверх» a sheet of every curve since it was last cleared).
    CurveSettings plotting_;
    std::vector<SheetCurve> plottingUnder_;
    PictureSettings drawnWith_;
    bool pictureDrawn_ = false;
    struct Look {
        int drawWidth = 1;
        Colour backColor = white;
        bool autoRedraw = true;
    } look_;
};

} // namespace vyuneta
