// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MainWindow.h"

#include "curve/ColourVariation.h"
#include "curve/NumberText.h"
#include "curve/SettingRanges.h"
#include "services/Dialogs.h"
#include "ui/AboutDialog.h"
#include "ui/Canvas.h"
#include "ui/ColourSwatch.h"
#include "ui/ModelCommands.h"
#include "ui/ModelsAtExit.h"
#include "ui/PictureExport.h"
#include "ui/Twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace vyuneta {

namespace {

Twips screenTwips(const QWidget* widget) {
    return Twips{static_cast<double>(widget->logicalDpiX()),
                 static_cast<double>(widget->logicalDpiY())};
}

} // namespace

MainWindow::MainWindow(const Services& services, QWidget* parent)
    : QWidget(parent), services_(services), plot_(services.clock) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Вьюнета"));
    setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    canvas_ = new Canvas(this);
    canvas_->setObjectName(QStringLiteral("DrawingSurface"));
    c_ = buildForm1Controls(this, screenTwips(this));
    resize(restoredClientSize());
    connectReactions();
    models_->loadModelFile(); // the window's load reaction
    // Should the display go away, the program ends without a close: the models are written then.
    modelsAtExit_ =
        std::make_unique<ModelsAtExit>([this] { models_->writeModelFileWithoutDisplay(); });
    c_.Option1->setFocus();
}

MainWindow::~MainWindow() = default;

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
    models_ = std::make_unique<ModelCommands>(
        c_, services_.dialogs, services_.files, [this] { return curveSettings(); },
        [this] { ris(); });
    connect(c_.Command2, &QPushButton::clicked, this, [this] { models_->command2Click(); });
    // Only the user's pick applies a model, not a selection the program makes.
    connect(c_.Combo1, &QComboBox::activated, this,
            [this](int index) { models_->combo1Click(index); });
    connect(c_.Command3, &QPushButton::clicked, this, [this] { models_->command3Click(); });
    auto* pictureExport =
        new PictureExport(services_.dialogs, services_.printer, canvas_->surface(), this,
                          [this] { return drawnWith_; });
    connect(c_.Command5, &QPushButton::clicked, pictureExport, &PictureExport::command5Click);
    connect(c_.Command6, &QPushButton::clicked, pictureExport, &PictureExport::command6Click);
    connect(c_.Command1, &QPushButton::clicked, this, [this] { showAboutDialog(this); });
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    canvas_->setGeometry(rect());
    canvas_->resizeSurface(size());
    layoutSideColumns();
    ris();
}

void MainWindow::layoutSideColumns() {
    // The offsets are pixel counts, computed in single precision and tested strictly; the
    // client size is read afresh for every assignment.
    const auto clientWidth = [this] { return static_cast<float>(width()); };
    const auto clientHeight = [this] { return static_cast<float>(height()); };
    if (clientHeight() - 4.0f > 0.0f) {
        for (QScrollBar* bar : {c_.Slider1, c_.Slider2, c_.Slider3})
            bar->resize(bar->width(), static_cast<int>(clientHeight() - 4.0f));
    }
    if (clientWidth() - 96.0f > 0.0f) {
        for (QGroupBox* frame : {c_.Frame1, c_.Frame2, c_.Frame3, c_.Frame4})
            frame->move(static_cast<int>(clientWidth() - 96.0f), frame->y());
    }
    if (clientWidth() - 88.0f > 0.0f) {
        for (QPushButton* button : {c_.Command4, c_.Command1})
            button->move(static_cast<int>(clientWidth() - 88.0f), button->y());
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The unload reaction; closing is never cancelled.
    models_->writeModelFile();
    event->accept();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Enter that no focused button took draws the curve: the draw button is the default one.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        c_.Command4->click();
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
    const CurveSettings settings = curveSettings();
    plot_.ris(settings, canvas_->surface());
    drawnWith_ = {settings, surface().DrawWidth(), surface().BackColor()};
    if (settings.timed) {
        drawnWith_.curve.timed = false;
        drawnWith_.curve.stepCount = QString::number(plot_.stepsDrawn() - 1);
    }
    canvas_->update();
    emit plotted();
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
    surface().setAutoRedraw(!c_.Check1->isChecked());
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
    surface().setBackColor(c_.Picture2->colour());
    ris();
}

void MainWindow::text1Change() {
    const QString text = c_.Text1->text();
    if (text.isEmpty() || text == QStringLiteral("0"))
        return;
    // Only the digits 1 to 9 make a pen width; any other character keeps the current one.
    const double width = roundHalfEven(numberFromText(text));
    if (width >= penWidthRange.minimum && width <= penWidthRange.maximum)
        surface().setDrawWidth(static_cast<int>(width));
}

} // namespace vyuneta
