// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Form1Controls.h"

#include "curve/ColourVariation.h"
#include "curve/PlotSettings.h"
#include "curve/SettingRanges.h"
#include "ui/ColourSwatch.h"
#include "ui/FocusScrollBar.h"
#include "ui/Frame.h"
#include "ui/OutlinedLabel.h"
#include "ui/Twips.h"
#include "ui/TypingLimit.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <utility>
#include <vector>

namespace vyuneta {

namespace {

class Builder {
public:
    // Only a reference is kept, so the twips must outlive the builder.
    explicit Builder(const Twips& twips) : twips_(twips) {}

    // Left and top count from the widget's parent, in twips, so a control in a frame is placed
    // relative to that frame. The widget comes back with its own type, which lets creation,
    // place() and tab() nest in one expression.
    template <class W>
    W* place(W* widget, const char* name, int left, int top, int width, int height) {
        widget->setObjectName(QString::fromLatin1(name));
        widget->setGeometry(twips_.rect(left, top, width, height));
        return widget;
    }

    // Remembers a control's place in the tab order.
    template <class W> W* tab(W* widget, int index) {
        // The index only ranks the control: gaps do no harm and the order of the calls does not
        // matter, but two equal indexes would leave their order open.
        tabOrder_.emplace_back(index, widget);
        return widget;
    }

    // Sorts by index, then links each control to the one before it. Indexes 0, 1, 2, 3 and 4 give
    // Option1, Option2, Option3, Text7, Option4, though Text1 was registered between them with 28.
    // It must run after the last tab() call, or later controls would miss their place in the
    // chain.
    void applyTabOrder() {
        std::sort(tabOrder_.begin(), tabOrder_.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 1; i < tabOrder_.size(); ++i)
            QWidget::setTabOrder(tabOrder_[i - 1].second, tabOrder_[i].second);
    }

private:
    const Twips& twips_;
    std::vector<std::pair<int, QWidget*>> tabOrder_;
};

// Fills the control's own rectangle with white; buttons fill with their button colour, so the
// colour is set for whichever role the control paints its ground with.
void setWhiteBackground(QWidget* widget) {
    widget->setAutoFillBackground(true);
    QPalette p = widget->palette();
    p.setColor(widget->backgroundRole(), Qt::white);
    widget->setPalette(p);
}

// The width a control shows of its text line: up to the left edge of a control placed after it
// in the same container that covers part of it from the right. A pixel row shared at the top or
// bottom edge, where the twips round into each other, leaves the text alone.
int visibleWidth(const QWidget* control) {
    const QRect own = control->geometry();
    // Cuts a quarter off the top and bottom. At 15 twips to a pixel, Label10 fills rows 56 to 72
    // and Text8 starts at row 72; the trimmed line covers rows 60 to 68, so the shared row does
    // not count as an overlap.
    const QRect textLine = own.adjusted(0, own.height() / 4, 0, -own.height() / 4);
    int width = own.width();
    bool after = false;
    // Children are listed in the order they were created, and a later sibling is drawn over an
    // earlier one, so only those after the control can hide its text. Children that are no
    // widgets, such as a button group, come out of the cast as null and are passed over.
    for (const QObject* child : control->parentWidget()->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (sibling == control)
            after = true;
        else if (after && sibling && sibling->geometry().intersects(textLine) &&
                 sibling->x() > own.x())
            width = std::min(width, sibling->x() - own.x());
    }
    return width;
}

// The largest point size, from the window's own down in half points, at which the text fits in
// the given width with a pixel to spare; the window's font is kept where it fits already.
void fitText(QWidget* widget, const QString& text, int room) {
    QFont font = widget->font();
    // The text must be narrower than the room, as an equal width leaves no pixel to spare. From 9
    // points the loop tries 8.5, 8 and so on, and stops at 5 even if the text is still too wide. A
    // font sized in pixels reports -1 points and is left as it is.
    while (font.pointSizeF() > 5.0 && QFontMetrics(font).horizontalAdvance(text) >= room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    if (font != widget->font())
        widget->setFont(font);
}

// Every caption shows whole at the stored sizes: a text too wide for its place gets a smaller
// size of the window's font.
void fitCaptions(const Form1Controls& c) {
    // The buttons are not fitted, nor is Option4, which has no caption.
    for (QLabel* l : {c.Label8, c.Label3, c.Label4, c.Label5, c.Label6, c.Label10, c.Label1})
        fitText(l, l->text(), visibleWidth(l));
    for (QRadioButton* o : {c.Option1, c.Option2, c.Option3, c.Option5}) {
        // The caption starts to the right of the round mark, so the mark and its spacing come off
        // the room: of 66 visible pixels, a mark and gap of 20 together would leave 46 for the
        // text.
        const int indicator =
            o->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, o) +
            o->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, o);
        fitText(o, o->text(), visibleWidth(o) - indicator);
    }
}

void setTextColour(QWidget* widget, QColor colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    widget->setPalette(p);
}

QScrollBar* scrollBar(QWidget* parent, Qt::Orientation orientation, SettingRange range) {
    auto* bar = new FocusScrollBar(orientation, parent);
    bar->setRange(range.minimum, range.maximum);
    // A bar starts at the low end of its range; other starting values must be set after the
    // controls are built.
    bar->setValue(range.minimum);
    bar->setSingleStep(1);
    bar->setPageStep(1); // a click in the track moves by 1, as an arrow click does
    // QScrollBar takes no keyboard focus by default; without this the bar's place in the tab order
    // would have no effect.
    bar->setFocusPolicy(Qt::StrongFocus);
    return bar;
}

QLineEdit* textBox(QWidget* parent, const QString& text, int maxLength, const QString& toolTip) {
    auto* box = new QLineEdit(text, parent);
    box->setAlignment(Qt::AlignCenter);
    // The box owns its validator, which goes away with it. The starting text was given to the
    // constructor before the validator existed, so it must keep to maxLength by itself.
    box->setValidator(new TypingLimit(maxLength, box));
    box->setToolTip(toolTip);
    return box;
}

QLabel* label(QWidget* parent, const QString& text) {
    return new QLabel(text, parent);
}

QRadioButton* option(QWidget* parent, const QString& caption, const QString& toolTip) {
    auto* button = new QRadioButton(caption, parent);
    button->setToolTip(toolTip);
    setWhiteBackground(button);
    return button;
}

// The frame is the parent of the controls built into it, so they move with it and are deleted with
// it.
QGroupBox* frame(QWidget* parent, const QString& caption) {
    auto* box = new Frame(caption, parent);
    setWhiteBackground(box);
    return box;
}

QPushButton* button(QWidget* parent, const QString& caption, const QString& toolTip) {
    auto* b = new QPushButton(caption, parent);
    b->setToolTip(toolTip);
    // Enter presses the focused button; elsewhere the window hands Enter to the draw button.
    b->setAutoDefault(true);
    return b;
}

QPushButton* pictureButton(QWidget* parent, const char* picture, const QString& toolTip) {
    QPushButton* b = button(parent, QString(), toolTip);
    // With an empty caption, the icon and the tooltip are all that tells the user what the button
    // does.
    b->setIcon(QIcon(QString::fromLatin1(picture)));
    b->setIconSize(QSize(16, 16));
    return b;
}

ColourSwatch* swatch(QWidget* parent, Colour colour, const QString& toolTip) {
    auto* s = new ColourSwatch(parent);
    s->setColour(colour);
    s->setToolTip(toolTip);
    return s;
}

} // namespace

// The result holds plain pointers: each control belongs to the window through its parent, so the
// struct may be copied freely but must not be used after the window is gone. Nothing is connected
// here, so the starting values set off no reactions. The order of creation matters within a
// container, because visibleWidth takes later siblings as lying on top.
Form1Controls buildForm1Controls(QWidget* window, const Twips& twips) {
    Form1Controls c;
    Builder b(twips);

    // The three bars stand 270 twips apart and are 255 wide, which leaves a gap of 15 twips, one
    // pixel at 96 dpi.
    c.Slider1 = b.tab(
        b.place(scrollBar(window, Qt::Vertical, fixedRadiusRange), "Slider1", 0, 0, 255, 6375), 25);
    c.Slider2 = b.tab(
        b.place(scrollBar(window, Qt::Vertical, rollingRadiusRange), "Slider2", 270, 0, 255, 6375),
        26);
    c.Slider3 = b.tab(
        b.place(scrollBar(window, Qt::Vertical, penDistanceRange), "Slider3", 540, 0, 255, 6375),
        27);

    const char* barNames[] = {"HScroll1(0)", "HScroll1(1)", "HScroll1(2)"};
    const char* labelNames[] = {"Label2(0)", "Label2(1)", "Label2(2)"};
    const QString labelTexts[] = {QStringLiteral("Красный"), QStringLiteral("Зелёный"),
                                  QStringLiteral("Синий")};
    const QColor labelColours[] = {QColor(255, 0, 0), QColor(0, 128, 0), QColor(0, 0, 192)};
    // The bars start 2400 twips apart and are 2415 wide, so neighbours share 15 twips and look
    // joined: the first ends at 3255, the second starts at 3240.
    const int barLefts[] = {840, 3240, 5640};
    for (int i = 0; i < 3; ++i) {
        QScrollBar* bar = scrollBar(window, Qt::Horizontal, colourBarRange);
        c.HScroll1[i] = b.tab(b.place(bar, barNames[i], barLefts[i], 0, 2415, 255), 33 + i);
        // A child hidden explicitly stays hidden when its window is shown, so the bar and its
        // label appear only once something shows them.
        bar->hide();
        QLabel* l = new OutlinedLabel(labelTexts[i], window);
        c.Label2[i] = b.place(l, labelNames[i], barLefts[i], 240, 2415, 255);
        l->setAlignment(Qt::AlignCenter);
        setTextColour(l, labelColours[i]);
        l->hide();
    }

    // "Рисовать": drawing style.
    c.Frame2 = b.place(frame(window, QStringLiteral("Рисовать")), "Frame2", 8040, 0, 1455, 1335);
    c.Option1 = b.tab(b.place(option(c.Frame2, QStringLiteral("Линиями"),
                                     QStringLiteral("Рисование вьюнеты линиями")),
                              "Option1", 120, 240, 1095, 255),
                      0);
    c.Option2 = b.tab(b.place(option(c.Frame2, QStringLiteral("Точками"),
                                     QStringLiteral("Рисование вьюнеты точками")),
                              "Option2", 120, 480, 1095, 255),
                      1);
    c.Option3 = b.tab(b.place(option(c.Frame2, QStringLiteral("Кружками"),
                                     QStringLiteral("Рисование вьюнеты кружками")),
                              "Option3", 120, 720, 1095, 255),
                      2);
    // Checked before the group exists; an exclusive group takes over a button that is already
    // checked when it is added, so checkedId() is right from the start.
    c.Option1->setChecked(true);
    c.styleGroup = new QButtonGroup(c.Frame2);
    // The ids are the DrawStyle values themselves, so checkedId() converts straight to the enum,
    // and ControlState::drawStyle holds the same numbers. Without explicit ids Qt would hand out
    // negative ones of its own.
    c.styleGroup->addButton(c.Option1, static_cast<int>(DrawStyle::Lines));
    c.styleGroup->addButton(c.Option2, static_cast<int>(DrawStyle::Points));
    c.styleGroup->addButton(c.Option3, static_cast<int>(DrawStyle::Circles));
    // Lies over the right end of Option1 and Option2: it starts at 1110 while they reach 1215,
    // which leaves their captions 990 twips. It has to be created after them for visibleWidth to
    // see that.
    c.Text1 = b.tab(b.place(textBox(c.Frame2, QStringLiteral("1"), 1,
                                    QStringLiteral("Толщина линии или точки")),
                            "Text1", 1110, 360, 255, 285),
                    28);
    c.Label8 = b.place(label(c.Frame2, QStringLiteral("Радиус:")), "Label8", 240, 960, 615, 255);
    c.Text7 =
        b.tab(b.place(textBox(c.Frame2, QStringLiteral("1"), 1, QStringLiteral("Радиус кружков")),
                      "Text7", 960, 960, 255, 285),
              3);

    // "Выбор цвета": colours.
    c.Frame1 =
        b.place(frame(window, QStringLiteral("Выбор цвета")), "Frame1", 8040, 1320, 1455, 1095);
    c.Option4 =
        b.tab(b.place(option(c.Frame1, QString(), QStringLiteral("Рисование вьюнеты одним цветом")),
                      "Option4", 120, 240, 255, 255),
              4);
    c.Option4->setChecked(true);
    c.Picture1 = b.tab(b.place(swatch(c.Frame1, black, QStringLiteral("Цвет вьюнеты")), "Picture1",
                               360, 240, 975, 255),
                       7);
    c.Option5 = b.tab(b.place(option(c.Frame1, QStringLiteral("Вариации"),
                                     QStringLiteral("Рисование вьюнетвы случайным цветом")),
                              "Option5", 120, 480, 1215, 255),
                      5);
    c.colourModeGroup = new QButtonGroup(c.Frame1);
    // As with the styles, the ids are the enum's values, which ControlState::colourMode stores.
    c.colourModeGroup->addButton(c.Option4, static_cast<int>(ColourMode::OneColour));
    c.colourModeGroup->addButton(c.Option5, static_cast<int>(ColourMode::Variations));
    c.Label3 = b.place(label(c.Frame1, QStringLiteral("Цвет фона:")), "Label3", 120, 720, 855, 255);
    c.Picture2 =
        b.tab(b.place(swatch(c.Frame1, white, QString()), "Picture2", 1080, 720, 255, 255), 40);

    // "Другое": step, scale, number of steps, timed drawing.
    c.Frame3 = b.place(frame(window, QStringLiteral("Другое")), "Frame3", 8040, 2400, 1455, 1695);
    c.Label4 = b.place(label(c.Frame3, QStringLiteral("Шаг:")), "Label4", 120, 240, 375, 255);
    c.Text4 = b.tab(b.place(textBox(c.Frame3, QStringLiteral("0.5"), 4,
                                    QStringLiteral("Шаг рисования вьюнеты")),
                            "Text4", 600, 240, 735, 285),
                    16);
    c.Label5 = b.place(label(c.Frame3, QStringLiteral("Маштаб:")), "Label5", 120, 600, 615, 255);
    c.Text5 =
        b.tab(b.place(textBox(c.Frame3, QStringLiteral("1"), 1, QStringLiteral("Маштаб вьюнеты")),
                      "Text5", 720, 600, 255, 285),
              15);
    // Text6 starts at 1080, inside this label's span of 1000 to 1135, so the colon has only 80
    // twips, a little over 5 pixels at 96 dpi. Text6 must therefore stay after it.
    c.Label6 = b.place(label(c.Frame3, QStringLiteral(":")), "Label6", 1000, 600, 135, 255);
    c.Text6 =
        b.tab(b.place(textBox(c.Frame3, QStringLiteral("1"), 1, QStringLiteral("Маштаб вьюнеты")),
                      "Text6", 1080, 600, 255, 285),
              14);
    c.Label10 =
        b.place(label(c.Frame3, QStringLiteral("Число циклов:")), "Label10", 120, 840, 1215, 255);
    c.Text8 = b.tab(b.place(textBox(c.Frame3, QStringLiteral("200"), 9,
                                    QStringLiteral("Число циклов для рисования вьюнеты")),
                            "Text8", 120, 1080, 1215, 285),
                    13);
    c.Check1 = b.tab(b.place(new QCheckBox(c.Frame3), "Check1", 120, 1440, 255, 195), 31);
    c.Check1->setToolTip(
        QStringLiteral("Поставте галочку если хотите чтобы вьюнета рисовалась некоторое время"));
    setWhiteBackground(c.Check1);
    // The box is 13 pixels high; the style's larger indicator would lose its bottom edge.
    c.Check1->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 13px; height: 13px; }"));
    c.Text2 = b.tab(
        b.place(textBox(c.Frame3, QStringLiteral("5"), 3, QString()), "Text2", 480, 1370, 495, 285),
        29);
    c.Label1 = b.place(label(c.Frame3, QStringLiteral("Сек.")), "Label1", 960, 1395, 375, 255);
    setWhiteBackground(c.Label1);

    // "Сохранение": models and picture export.
    c.Frame4 =
        b.place(frame(window, QStringLiteral("Сохранение")), "Frame4", 8040, 4080, 1455, 1575);
    // Built empty, so its currentIndex() is -1, the same value that ControlState::pickedModel
    // starts with.
    c.Combo1 = b.tab(b.place(new QComboBox(c.Frame4), "Combo1", 120, 240, 1215, 315), 24);
    c.Command2 =
        b.tab(b.place(pictureButton(c.Frame4, ":/pictures/floppy.xpm",
                                    QStringLiteral("Сохранить текущую вьюнету как модель")),
                      "Command2", 120, 600, 495, 375),
              23);
    c.Command3 = b.tab(b.place(pictureButton(c.Frame4, ":/pictures/cross.xpm",
                                             QStringLiteral("Удалить текущую модель вьюнеты")),
                               "Command3", 840, 600, 495, 375),
                       22);
    c.Command6 = b.tab(b.place(pictureButton(c.Frame4, ":/pictures/printer.xpm",
                                             QStringLiteral("Распечатать вьюнету")),
                               "Command6", 120, 1080, 495, 375),
                       41);
    // Shows the same picture as Command2; the tooltip tells saving the drawing from saving the
    // model.
    c.Command5 = b.tab(
        b.place(pictureButton(
                    c.Frame4, ":/pictures/floppy.xpm",
                    QStringLiteral("Сохранить изображение текущей вьюнеты в графический файл")),
                "Command5", 840, 1080, 495, 375),
        32);

    c.Command4 = b.tab(
        b.place(button(window, QStringLiteral("Нарисовать"), QStringLiteral("Нарисовать вьюнету")),
                "Command4", 8160, 5760, 1215, 255),
        11);
    c.Command4->setDefault(true);
    // Index 10 puts this button before Command4 with its 11, although it stands below it and is
    // created later.
    c.Command1 =
        b.tab(b.place(button(window, QStringLiteral("О программе"), QStringLiteral("Об авторе")),
                      "Command1", 8160, 6120, 1215, 255),
              10);

    // The window is the actions' parent because a menu does not take ownership of an action added
    // to it. A checkable action starts unchecked, which agrees with the false defaults of inside
    // and drawOver in ControlState.
    const auto checkable = [window](const QString& text, const char* name) {
        auto* action = new QAction(text, window);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        return action;
    };
    c.insideAction = checkable(QStringLiteral("Круг катится внутри"), "insideAction");
    c.insideAction->setToolTip(
        QStringLiteral("Круг радиуса B катится внутри неподвижного круга, а не снаружи"));
    c.overAction = checkable(QStringLiteral("Рисовать поверх"), "overAction");
    c.overAction->setToolTip(
        QStringLiteral("Следующая вьюнета рисуется поверх рисунка, а не на чистом листе"));
    c.canvasMenu = new QMenu(window);
    c.canvasMenu->setObjectName(QStringLiteral("canvasMenu"));
    // A QMenu does not show the tooltips of its actions unless told to, and the two texts above
    // would never be seen.
    c.canvasMenu->setToolTipsVisible(true);
    c.canvasMenu->setAccessibleName(QStringLiteral("Меню рисунка"));
    c.canvasMenu->addAction(c.insideAction);
    c.canvasMenu->addAction(c.overAction);

    // Both closing steps need the finished window: the tab chain links controls of different
    // frames, and fitting a caption depends on the siblings placed after it. A control added below
    // this point would get neither.
    b.applyTabOrder();
    fitCaptions(c);
    return c;
}

} // namespace vyuneta
