// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QWidget;

namespace vyuneta {

class ColourSwatch;
struct Twips;

// The main window's controls with their stored properties: places and sizes, texts, tooltips,
// colours, limits and tab order. The window owns them through Qt's parent chain.
struct Form1Controls {
    QScrollBar* Slider1 = nullptr;
    QScrollBar* Slider2 = nullptr;
    QScrollBar* Slider3 = nullptr;
    std::array<QScrollBar*, 3> HScroll1{};
    std::array<QLabel*, 3> Label2{};

    QGroupBox* Frame2 = nullptr; // "Рисовать": drawing style
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QButtonGroup* styleGroup = nullptr; // ids are the DrawStyle values
    QLineEdit* Text1 = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* Text7 = nullptr;

    QGroupBox* Frame1 = nullptr; // "Выбор цвета": colours
    QRadioButton* Option4 = nullptr;
    ColourSwatch* Picture1 = nullptr;
    QRadioButton* Option5 = nullptr;
    QButtonGroup* colourModeGroup = nullptr; // ids are the ColourMode values
    QLabel* Label3 = nullptr;
    ColourSwatch* Picture2 = nullptr;

    QGroupBox* Frame3 = nullptr; // "Другое": step, scale, steps, timed drawing
    QLabel* Label4 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* Text8 = nullptr;
    QCheckBox* Check1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* Label1 = nullptr;

    QGroupBox* Frame4 = nullptr; // "Сохранение": models and picture export
    QComboBox* Combo1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command5 = nullptr;

    QPushButton* Command4 = nullptr;
    QPushButton* Command1 = nullptr;

    // The canvas's context menu, checkable: the circle rolls inside the fixed one; the next plot
    // draws over the picture instead of clearing it.
    QAction* insideAction = nullptr;
    QAction* overAction = nullptr;
    QMenu* canvasMenu = nullptr;
};

// Creates every control on the window in its stored state, sized for the given resolution.
Form1Controls buildForm1Controls(QWidget* window, const Twips& twips);

} // namespace vyuneta
