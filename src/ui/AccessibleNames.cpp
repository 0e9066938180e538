// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AccessibleNames.h"

#include "ui/ColourSwatch.h"
#include "ui/Form1Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace vyuneta {

namespace {

// Gives the main window's controls the names and descriptions that assistive technology reads.
// nameControls takes visible captions and tooltips where they say enough and spells out Russian
// text where a control has none, linking some captions to the field they stand for. The radius
// bars are different because their description contains the current value: describeRadiusBars
// writes it, once from nameControls and again on later calls. It builds the tooltip from the
// accessible name, so the names must be set first.
void name(QWidget* widget, const QString& name, const QString& description = QString()) {
    widget->setAccessibleName(name);
    // An omitted description or an empty tooltip leaves the widget's existing description in place
    // instead of clearing it.
    if (!description.isEmpty())
        widget->setAccessibleDescription(description);
}

// A caption says what its control is: the label names it, for keyboard users too.
void label(QLabel* label, QWidget* control) {
    label->setBuddy(control);
}

} // namespace

void nameControls(const Form1Controls& c) {
    name(c.Slider1, QStringLiteral("Радиус A"));
    name(c.Slider2, QStringLiteral("Радиус B"));
    name(c.Slider3, QStringLiteral("Расстояние C"));
    // Has to follow the three names above, since each tooltip begins with the bar's accessible
    // name.
    describeRadiusBars(c);
    const QString colours[] = {QStringLiteral("Красный"), QStringLiteral("Зелёный"),
                               QStringLiteral("Синий")};
    // The adjectives are declined to agree with the noun in the sentence below, so they cannot be
    // derived from the names in colours; both arrays share the index of the bars.
    const QString shares[] = {QStringLiteral("красной"), QStringLiteral("зелёной"),
                              QStringLiteral("синей")};
    for (int i = 0; i < 3; ++i) {
        // For i = 1 the description reads "Период зелёной составляющей в вариациях цвета".
        name(c.HScroll1[i], colours[i],
             QStringLiteral("Период %1 составляющей в вариациях цвета").arg(shares[i]));
        name(c.Label2[i], colours[i]);
    }

    name(c.Frame2, c.Frame2->title());
    name(c.Option1, c.Option1->text(), c.Option1->toolTip());
    name(c.Option2, c.Option2->text(), c.Option2->toolTip());
    name(c.Option3, c.Option3->text(), c.Option3->toolTip());
    name(c.Text1, QStringLiteral("Толщина линии или точки"));
    name(c.Label8, c.Label8->text());
    label(c.Label8, c.Text7);
    name(c.Text7, QStringLiteral("Радиус кружков"));

    name(c.Frame1, c.Frame1->title());
    // This radio button is built without a caption, so taking its text would leave it nameless.
    name(c.Option4, QStringLiteral("Одним цветом"), c.Option4->toolTip());
    name(c.Picture1, QStringLiteral("Цвет вьюнеты"),
         QStringLiteral("Пробел или Enter — выбрать цвет вьюнеты"));
    name(c.Option5, c.Option5->text(), QStringLiteral("Рисование вьюнеты меняющимся цветом"));
    name(c.Label3, c.Label3->text());
    label(c.Label3, c.Picture2);
    name(c.Picture2, QStringLiteral("Цвет фона"),
         QStringLiteral("Пробел или Enter — выбрать цвет фона"));

    name(c.Frame3, c.Frame3->title());
    name(c.Label4, c.Label4->text());
    label(c.Label4, c.Text4);
    name(c.Text4, QStringLiteral("Шаг"), c.Text4->toolTip());
    name(c.Label5, c.Label5->text());
    label(c.Label5, c.Text5);
    name(c.Text5, QStringLiteral("Масштаб, числитель"), c.Text5->toolTip());
    // The caption is only the colon between the two scale fields. A label has a single buddy, and
    // Label5 already points to the numerator, so the denominator relies on its own name.
    name(c.Label6, c.Label6->text());
    name(c.Text6, QStringLiteral("Масштаб, знаменатель"), c.Text6->toolTip());
    name(c.Label10, c.Label10->text());
    label(c.Label10, c.Text8);
    name(c.Text8, QStringLiteral("Число циклов"), c.Text8->toolTip());
    name(c.Check1, QStringLiteral("Рисовать некоторое время"),
         QStringLiteral("Вьюнета рисуется столько секунд, сколько указано рядом"));
    name(c.Text2, QStringLiteral("Секунды рисования"));
    name(c.Label1, c.Label1->text());

    name(c.Frame4, c.Frame4->title());
    name(c.Combo1, QStringLiteral("Модели"), QStringLiteral("Сохранённые модели вьюнеты"));
    // The four buttons from here on show only an icon, so their names are written out and the
    // tooltip serves as the description.
    name(c.Command2, QStringLiteral("Сохранить модель"), c.Command2->toolTip());
    name(c.Command3, QStringLiteral("Удалить модель"), c.Command3->toolTip());
    name(c.Command6, QStringLiteral("Распечатать"), c.Command6->toolTip());
    name(c.Command5, QStringLiteral("Сохранить изображение"), c.Command5->toolTip());

    name(c.Command4, c.Command4->text(), c.Command4->toolTip());
    name(c.Command1, c.Command1->text(), c.Command1->toolTip());
}

void describeRadiusBars(const Form1Controls& c) {
    const auto describe = [](QScrollBar* bar, const QString& meaning) {
        // With value 40 the first bar is described as "радиус неподвижного круга: 40", and its
        // tooltip puts "Радиус A — " in front of that.
        const QString text = QStringLiteral("%1: %2").arg(meaning).arg(bar->value());
        bar->setAccessibleDescription(text);
        bar->setToolTip(QStringLiteral("%1 — %2").arg(bar->accessibleName(), text));
    };
    describe(c.Slider1, QStringLiteral("радиус неподвижного круга"));
    describe(c.Slider2, QStringLiteral("радиус катящегося круга"));
    describe(c.Slider3, QStringLiteral("расстояние пера от центра катящегося круга"));
}

} // namespace vyuneta
