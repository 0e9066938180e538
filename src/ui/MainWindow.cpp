// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MainWindow.h"

#include "curve/ColourVariation.h"
#include "curve/NumberText.h"
#include "curve/SettingRanges.h"
#include "services/Dialogs.h"
#include "ui/AboutDialog.h"
#include "ui/AccessibleNames.h"
#include "ui/Canvas.h"
#include "ui/ColourSwatch.h"
#include "ui/EditHistory.h"
#include "ui/HelpWindow.h"
#include "ui/ModelCommands.h"
#include "ui/ModelPreviews.h"
#include "ui/ModelsAtExit.h"
#include "ui/PictureCopy.h"
#include "ui/PictureExport.h"
#include "ui/PlotActivity.h"
#include "ui/ShortcutTips.h"
#include "ui/Twips.h"
#include "ui/WindowShortcuts.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>

#include <utility>

namespace vyuneta {

namespace {

// The resize rule's offsets from the client area's right and bottom edges, in pixels.
constexpr float frameOffset = 96.0f;
constexpr float buttonOffset = 88.0f;
constexpr float sliderMargin = 4.0f;

Twips screenTwips(const QWidget* widget) {
    return Twips{static_cast<double>(widget->logicalDpiX()),
                 static_cast<double>(widget->logicalDpiY())};
}

} // namespace

MainWindow::MainWindow(const Services& services, QWidget* parent)
    : QWidget(parent), services_(services) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Вьюнета"));
    setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    canvas_ = new Canvas(this);
    canvas_->setObjectName(QStringLiteral("DrawingSurface"));
    c_ = buildForm1Controls(this, screenTwips(this));
    nameControls(c_);
    canvas_->setAccessibleName(QStringLiteral("Рисунок вьюнеты"));
    activity_ = new PlotActivity(this, canvas_, services.clock);
    // However small the window is made, the right-hand column stays whole: as high as its
    // lowest button ends with the scroll bars' margin below, as wide as the radius bars with
    // the column beside them.
    setMinimumSize(c_.Slider3->geometry().right() + 1 + static_cast<int>(frameOffset),
                   c_.Command1->geometry().bottom() + 1 + static_cast<int>(sliderMargin));
    resize(restoredClientSize());
    connectReactions();
    models_->loadModelFile(); // the window's load reaction
    history_->start();
    // Should the display go away, the program ends without a close: the models are written then.
    modelsAtExit_ =
        std::make_unique<ModelsAtExit>([this] { request(WindowState::Request::DisplayLost); });
    c_.Option1->setFocus();
}

MainWindow::~MainWindow() {
    // The plot draws on the canvas, which goes with the window; its end tells no one.
    activity_->disconnect(this);
    activity_->finish();
}

int MainWindow::exitStatus() const {
    return models_->modelsUnsaved() ? 1 : 0;
}

ImageSurface& MainWindow::surface() {
    return canvas_->surface();
}

const ModelTable& MainWindow::modelTable() const {
    return models_->table();
}

QSize MainWindow::restoredClientSize() const {
    const Twips twips = screenTwips(this);
    return QSize(twips.x(9480), twips.y(6435));
}

void MainWindow::connectReactions() {
    for (QScrollBar* bar :
         {c_.Slider1, c_.Slider2, c_.Slider3, c_.HScroll1[0], c_.HScroll1[1], c_.HScroll1[2]})
        connect(bar, &QScrollBar::valueChanged, this, [this, bar] { scrollBarValueChanged(bar); });
    for (QScrollBar* bar : {c_.Slider1, c_.Slider2, c_.Slider3})
        connect(bar, &QScrollBar::valueChanged, this, [this] { describeRadiusBars(c_); });
    connect(c_.Check1, &QCheckBox::toggled, this, &MainWindow::check1Click);
    connect(c_.Command4, &QPushButton::clicked, this, &MainWindow::ris);
    // An option's Click runs when it becomes selected, by mouse or by keyboard.
    connect(c_.Option4, &QRadioButton::toggled, this, [this](bool selected) {
        if (selected)
            option4Click();
    });
    connect(c_.Option5, &QRadioButton::toggled, this, [this](bool selected) {
        if (selected)
            option5Click();
    });
    connect(c_.Picture1, &ColourSwatch::clicked, this, &MainWindow::picture1Click);
    connect(c_.Picture2, &ColourSwatch::clicked, this, &MainWindow::picture2Click);
    connect(c_.Text1, &QLineEdit::textChanged, this, &MainWindow::text1Change);
    // The canvas menu: the right button over the picture, and from any control the Menu key
    // and Shift+F10, which open it over the picture's centre.
    connect(canvas_, &Canvas::menuRequested, this, &MainWindow::showCanvasMenu);
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                [this] { showCanvasMenu(canvas_->mapToGlobal(canvas_->rect().center())); });
    // The user's ticks react; those a model or an undo sets only show in the title.
    connect(c_.insideAction, &QAction::triggered, this, &MainWindow::insideClick);
    for (QAction* action : {c_.insideAction, c_.overAction})
        connect(action, &QAction::toggled, this, &MainWindow::showSwitchesInTitle);
    models_ = std::make_unique<ModelCommands>(
        c_, services_.dialogs, services_.files, [this] { return curveSettings(); },
        [this] { ris(); });
    connect(c_.Command2, &QPushButton::clicked, this, [this] { models_->command2Click(); });
    // Only the user's pick applies a model, not a selection the program makes.
    connect(c_.Combo1, &QComboBox::activated, this,
            [this](int index) { models_->combo1Click(index); });
    connect(c_.Command3, &QPushButton::clicked, this, [this] { models_->command3Click(); });
    pictureExport_ = new PictureExport(
        services_.dialogs, services_.printer, canvas_->surface(), this,
        [this] { return drawnWith_; }, [this] { return request(WindowState::Request::Save).save; });
    connect(c_.Command5, &QPushButton::clicked, pictureExport_, &PictureExport::command5Click);
    connect(c_.Command6, &QPushButton::clicked, pictureExport_, &PictureExport::command6Click);
    connect(pictureExport_, &PictureExport::savingStarted, this,
            [this] { state_.set(WindowState::Activity::Saving); });
    connect(pictureExport_, &PictureExport::savingEnded, this, &MainWindow::saveEnded);
    connect(activity_, &PlotActivity::ended, this, &MainWindow::plotEnded);
    connect(c_.Command1, &QPushButton::clicked, this, [this] { showAboutDialog(this); });
    connectDesktopHabits();
}

namespace {

// The same keys on every desktop, whatever its own scheme says.
QList<QKeySequence> undoKeys() {
    return {QKeySequence(Qt::CTRL | Qt::Key_Z)};
}
QList<QKeySequence> redoKeys() {
    return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)};
}

// Lets the undo and redo keys of a text box reach the window's history, which undoes the box's
// typing first, instead of the box's own.
class UndoKeysToWindow final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
            if (undoKeys().contains(pressed) || redoKeys().contains(pressed)) {
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void MainWindow::connectDesktopHabits() {
    auto* shortcuts = new WindowShortcuts(this);
    shortcutTips_ = new ShortcutTips(this);
    const QKeySequence save(Qt::CTRL | Qt::Key_S), print(Qt::CTRL | Qt::Key_P),
        draw(Qt::CTRL | Qt::Key_Return);
    shortcuts->add(save, [this] { c_.Command5->click(); });
    shortcuts->add(print, [this] { c_.Command6->click(); });
    shortcuts->add(draw, [this] { c_.Command4->click(); });
    shortcuts->add(QKeySequence(Qt::CTRL | Qt::Key_Enter), [this] { c_.Command4->click(); });
    shortcutTips_->show(c_.Command5, save);
    shortcutTips_->show(c_.Command6, print);
    shortcutTips_->show(c_.Command4, draw);
    shortcuts->add(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });
    shortcuts->add(QKeySequence(Qt::Key_F1), [this] {
        if (services_.manual)
            showManual(*services_.manual, this);
        else
            showAboutDialog(this);
    });
    pictureCopy_ = std::make_unique<PictureCopy>(
        canvas_->surface(), this, [this] { return drawnWith_; },
        [this] { return request(WindowState::Request::Save).save; });
    shortcuts->add(QKeySequence(Qt::CTRL | Qt::Key_C), [this] {
        if (services_.clipboard)
            pictureCopy_->copy(*services_.clipboard);
    });
    pictureExport_->setMemory(services_.settings);

    history_ = std::make_unique<EditHistory>(EditHooks{
        [this] { return captureControls(c_); },
        [this](const ControlState& state) {
            restoreControls(state, c_);
            // The background follows Picture2 only where a reaction set it from there.
            look_.backColor = c_.Picture2->colour();
            passLook();
        },
        [this] { ris(); }, [this](int i, const ModelRow& m) { models_->insertModel(i, m); },
        [this](int i) { models_->removeModel(i); }});
    for (const QKeySequence& keys : undoKeys())
        shortcuts->add(keys, [this] { history_->undo(); });
    for (const QKeySequence& keys : redoKeys())
        shortcuts->add(keys, [this] { history_->redo(); });
    auto* undoKeys = new UndoKeysToWindow(this);
    for (QLineEdit* box : {c_.Text1, c_.Text2, c_.Text4, c_.Text5, c_.Text6, c_.Text7, c_.Text8})
        box->installEventFilter(undoKeys);
    for (QScrollBar* bar :
         {c_.Slider1, c_.Slider2, c_.Slider3, c_.HScroll1[0], c_.HScroll1[1], c_.HScroll1[2]}) {
        connect(bar, &QScrollBar::sliderPressed, this, [this] { history_->beginDrag(); });
        connect(bar, &QScrollBar::sliderReleased, this, [this] { history_->endDrag(); });
        connect(bar, &QScrollBar::valueChanged, this, [this] { history_->noteChange(); });
    }
    connect(c_.styleGroup, &QButtonGroup::idToggled, this, [this] { history_->noteChange(); });
    connect(c_.colourModeGroup, &QButtonGroup::idToggled, this, [this] { history_->noteChange(); });
    connect(c_.Check1, &QCheckBox::toggled, this, [this] { history_->noteChange(); });
    for (QAction* option : {c_.insideAction, c_.overAction})
        connect(option, &QAction::toggled, this, [this] { history_->noteChange(); });
    models_->setChangeListener([this](const ModelCommands::Change& change) {
        if (change.saved)
            history_->modelSaved(change.index, change.model);
        else
            history_->modelDeleted(change.index, change.model, change.pickedBefore);
    });

    c_.Combo1->setItemDelegate(new ModelListDelegate(c_.Combo1->itemDelegate(), c_.Combo1));
    previews_ = new ModelPreviews(
        c_.Combo1, [this](int i) { return models_->table().row(i); }, this);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    canvas_->setGeometry(rect());
    request(WindowState::Request::Resize);
}

WindowState::Answer MainWindow::request(WindowState::Request request) {
    const WindowState::Answer answer = state_.take(request);
    if (answer.endPlot)
        activity_->finish();
    if (answer.stopSave)
        pictureExport_->abandon();
    if (answer.layout)
        layoutSideColumns();
    if (answer.redrawAfterSave)
        redrawAfterSave_ = true;
    if (answer.redraw)
        startPlot();
    if (answer.writeModels) {
        // Without a display no box can ask what to do with models that could not be written.
        if (request == WindowState::Request::DisplayLost)
            models_->writeModelFileWithoutDisplay();
        else
            models_->writeModelFile(); // the unload reaction
    }
    return answer;
}

void MainWindow::layoutSideColumns() {
    // The offsets are pixel counts, computed in single precision and tested strictly; the
    // client size is read afresh for every assignment.
    const auto clientWidth = [this] { return static_cast<float>(width()); };
    const auto clientHeight = [this] { return static_cast<float>(height()); };
    if (clientHeight() - sliderMargin > 0.0f) {
        for (QScrollBar* bar : {c_.Slider1, c_.Slider2, c_.Slider3})
            bar->resize(bar->width(), static_cast<int>(clientHeight() - sliderMargin));
    }
    if (clientWidth() - frameOffset > 0.0f) {
        for (QGroupBox* frame : {c_.Frame1, c_.Frame2, c_.Frame3, c_.Frame4})
            frame->move(static_cast<int>(clientWidth() - frameOffset), frame->y());
    }
    if (clientWidth() - buttonOffset > 0.0f) {
        for (QPushButton* button : {c_.Command4, c_.Command1})
            button->move(static_cast<int>(clientWidth() - buttonOffset), button->y());
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing is never cancelled.
    request(WindowState::Request::Close);
    pictureCopy_->letGoOfRecord();
    event->accept();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Enter that no focused button took draws the curve: the draw button is the default one.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        c_.Command4->click();
        return;
    }
    // Escape that no control took stops a running plot.
    if (event->key() == Qt::Key_Escape) {
        activity_->stop();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The one place where the controls become settings.
CurveSettings MainWindow::curveSettings() const {
    CurveSettings s;
    s.fixedRadius = c_.Slider1->value();
    s.rollingRadius = c_.Slider2->value();
    s.penDistance = c_.Slider3->value();
    s.rolling = c_.insideAction->isChecked() ? Rolling::Inside : Rolling::Outside;
    s.paramStep = c_.Text4->text();
    s.scaleNumerator = c_.Text5->text();
    s.scaleDenominator = c_.Text6->text();
    s.circleRadius = c_.Text7->text();
    s.stepCount = c_.Text8->text();
    s.timedSeconds = c_.Text2->text();
    s.drawStyle = static_cast<DrawStyle>(c_.styleGroup->checkedId());
    s.curveColour = c_.Picture1->colour();
    s.timed = c_.Check1->isChecked();
    s.variationMode = variationMode_;
    for (int i = 0; i < 3; ++i)
        s.colourBars[i] = c_.HScroll1[i]->value();
    return s;
}

void MainWindow::ris() {
    request(WindowState::Request::NewPlot);
}

void MainWindow::startPlot() {
    pictureCopy_->letGoOfRecord();
    // What the user changed since the last step, read by this plot, is a step undone by a plot.
    history_->notePlot();
    if (canvas_->surface().Image().size() != size())
        canvas_->resizeSurface(size());
    passLook();
    plotting_ = curveSettings();
    // Drawing over: the picture's curves stay under the new one. The same curve again (a
    // resize, the draw button once more) adds nothing to the sheet.
    plottingUnder_.clear();
    if (c_.overAction->isChecked() && pictureDrawn_) {
        plottingUnder_ = drawnWith_.earlierCurves;
        const SheetCurve last{drawnWith_.curve, drawnWith_.penWidth};
        if (!(last == SheetCurve{plotting_, look_.drawWidth}))
            plottingUnder_.push_back(last);
    }
    drawnWith_ = {plotting_, look_.drawWidth, look_.backColor, false, plottingUnder_};
    pictureDrawn_ = true;
    state_.set(WindowState::Activity::Plotting);
    activity_->start(plottingUnder_, plotting_, look_.drawWidth);
}

void MainWindow::plotEnded() {
    if (state_.activity() == WindowState::Activity::Plotting)
        state_.set(WindowState::Activity::Idle);
    // Stopped among the sheet's curves underneath: the picture ends with the one it stopped in.
    const std::size_t begun = activity_->curvesBegun();
    if (begun >= 1 && begun <= plottingUnder_.size()) {
        const SheetCurve& last = plottingUnder_[begun - 1];
        drawnWith_.curve = last.curve;
        drawnWith_.penWidth = last.penWidth;
        drawnWith_.earlierCurves.assign(plottingUnder_.begin(),
                                        plottingUnder_.begin() +
                                            static_cast<std::ptrdiff_t>(begun - 1));
    }
    // A timed or stopped plot's picture is that of the steps it drew.
    if (drawnWith_.curve.timed || activity_->stopped()) {
        drawnWith_.curve.timed = false;
        drawnWith_.curve.stepCount = QString::number(activity_->stepsDrawn() - 1);
    }
    passLook();
    emit plotted();
}

void MainWindow::saveEnded() {
    if (state_.activity() == WindowState::Activity::Saving)
        state_.set(WindowState::Activity::Idle);
    if (std::exchange(redrawAfterSave_, false))
        request(WindowState::Request::NewPlot);
}

void MainWindow::passLook() {
    if (activity_->running())
        return;
    ImageSurface& s = canvas_->surface();
    s.setDrawWidth(look_.drawWidth);
    s.setBackColor(look_.backColor);
    s.setAutoRedraw(look_.autoRedraw);
}

void MainWindow::scrollBarValueChanged(const QScrollBar* bar) {
    // Only a thumb drag is a Scroll; arrow and track clicks, keys and values the program sets
    // change the value without redrawing.
    if (bar->isSliderDown())
        scrollReaction();
}

void MainWindow::scrollReaction() {
    if (c_.Check1->isChecked())
        c_.Check1->setChecked(false); // runs check1Click at once
    ris();
}

void MainWindow::check1Click() {
    look_.autoRedraw = !c_.Check1->isChecked();
    passLook();
}

void MainWindow::option4Click() {
    variationMode_ = ColourMode::OneColour;
    for (int i = 0; i < 3; ++i) {
        c_.HScroll1[i]->hide();
        c_.Label2[i]->hide();
    }
}

void MainWindow::option5Click() {
    variationMode_ = ColourMode::Variations;
    for (int i = 0; i < 3; ++i) {
        c_.HScroll1[i]->show();
        c_.Label2[i]->show();
    }
}

void MainWindow::picture1Click() {
    // A cancelled chooser keeps the swatch's colour.
    if (const auto chosen = services_.dialogs.chooseColour(c_.Picture1->colour()))
        c_.Picture1->setColour(*chosen);
    ris();
}

void MainWindow::picture2Click() {
    if (const auto chosen = services_.dialogs.chooseColour(c_.Picture2->colour()))
        c_.Picture2->setColour(*chosen);
    look_.backColor = c_.Picture2->colour();
    passLook();
    ris();
}

void MainWindow::insideClick() {
    // The other curve of the same radii: redrawn as a radius change is.
    scrollReaction();
}

void MainWindow::showCanvasMenu(QPoint globalPos) {
    // Beside the event loop, as every window of the program.
    c_.canvasMenu->popup(globalPos);
}

void MainWindow::showSwitchesInTitle() {
    QStringList on;
    if (c_.insideAction->isChecked())
        on.append(QStringLiteral("круг катится внутри"));
    if (c_.overAction->isChecked())
        on.append(QStringLiteral("рисовать поверх"));
    const QString caption = QStringLiteral("Вьюнета");
    const QString title =
        on.isEmpty() ? caption : QStringLiteral("%1 — %2").arg(caption, on.join(u", "));
    // A running plot shows it with its progress, and keeps it when it ends.
    if (activity_->running())
        activity_->setTitle(title);
    else
        setWindowTitle(title);
}

void MainWindow::text1Change() {
    const QString text = c_.Text1->text();
    if (text.isEmpty() || text == QStringLiteral("0"))
        return;
    // Only the digits 1 to 9 make a pen width; any other character keeps the current one.
    const double width = roundHalfEven(numberFromText(text));
    if (width >= penWidthRange.minimum && width <= penWidthRange.maximum) {
        look_.drawWidth = static_cast<int>(width);
        passLook();
    }
}

} // namespace vyuneta
