// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/ColourVariation.h"
#include "curve/PictureSettings.h"
#include "curve/PlotRoutine.h"
#include "ui/Form1Controls.h"
#include "ui/Services.h"

#include <QWidget>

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
    const PlotSettings& plotSettings() const { return plot_.settings(); }
    // The settings of the controls as they stand: what the next plot draws.
    CurveSettings curveSettings() const;
    // The settings that drew the picture on the surface: those of the last plot, a timed one
    // as the untimed plot of as many steps.
    const PictureSettings& drawnWith() const { return drawnWith_; }
    const ModelTable& modelTable() const;

    // The plot routine: clears the surface and draws the curve of the controls' settings. While
    // it draws, the window answers its events but ignores the user's input, Escape aside, which
    // stops the plot; a close request or a new size also stops it and is carried out after it.
    void ris();
    bool plotRunning() const { return plotting_; }
    // Plots end early once the flag is set, as by Escape (the flag of a termination signal).
    void setPlotStopFlag(const std::atomic<bool>* stop) { externalStop_ = stop; }

    // The program's exit status once the window has closed: 1 where models of the run did not
    // reach the model file (they are then in a rescue file, see ModelCommands).
    int exitStatus() const;

    // The client size the window has when it is not maximised.
    QSize restoredClientSize() const;

    // Ctrl+Z and Ctrl+Shift+Z: the user's changes, as long as the window lives.
    EditHistory& history() { return *history_; }
    // The pictures in the model list.
    const ModelPreviews& modelPreviews() const { return *previews_; }

signals:
    // After every plot.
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
    void plotOnce();
    void stopPlot() { plotStop_.store(true, std::memory_order_relaxed); }
    // Passes a stop asked for from outside on to the plot.
    void followExternalStop();

    // Control reactions.
    void scrollBarValueChanged(const class QScrollBar* bar);
    void scrollReaction();
    void check1Click();
    void option4Click();
    void option5Click();
    void picture1Click();
    void picture2Click();
    void text1Change();

    Services services_;
    PlotRoutine plot_;
    Canvas* canvas_ = nullptr;
    Form1Controls c_;
    ColourMode variationMode_ = ColourMode::OneColour;
    std::unique_ptr<ModelCommands> models_;
    std::unique_ptr<ModelsAtExit> modelsAtExit_;
    PictureSettings drawnWith_;
    PlotActivity* activity_ = nullptr;
    PictureExport* pictureExport_ = nullptr;
    std::unique_ptr<EditHistory> history_;
    ModelPreviews* previews_ = nullptr;
    ShortcutTips* shortcutTips_ = nullptr;
    bool plotting_ = false;
    // What the running plot ends on: Escape, a close request, a new size, or the flag from
    // outside. Read by the plot engine's threads.
    std::atomic<bool> plotStop_{false};
    const std::atomic<bool>* externalStop_ = nullptr;
    // Asked for while a plot ran or a picture was saved, carried out once it has ended.
    bool resizePending_ = false;
    bool closePending_ = false;
};

} // namespace vyuneta
