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
class ImageSurface;
class ModelCommands;
class ModelsAtExit;
class ModelTable;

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

    // The plot routine: clears the surface and draws the curve of the controls' settings.
    void ris();
    // Plots end early once the flag is set (see PlotRoutine::setStopFlag).
    void setPlotStopFlag(const std::atomic<bool>* stop) { plot_.setStopFlag(stop); }

    // The program's exit status once the window has closed: 1 where models of the run did not
    // reach the model file (they are then in a rescue file, see ModelCommands).
    int exitStatus() const;

    // The client size the window has when it is not maximised.
    QSize restoredClientSize() const;

signals:
    // After every plot.
    void plotted();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void connectReactions();
    void layoutSideColumns();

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
};

} // namespace vyuneta
