// SPDX-License-Identifier: GPL-3.0-or-later
// The window's plot as a whole process, for timing against the renderer's: the real window
// (offscreen), its picture of the size given, one plot of the curve and steps given from the draw
// button to its end, then the program ends. Run it in a folder of its own (it reads and may
// write "Vyunet.dat" there), with QT_QPA_PLATFORM=offscreen:
//   vyuneta-window-plot A,B,C STEP STEPS WIDTHxHEIGHT
// It prints the plot's own seconds, from the click to the window's signal that it has ended.

#include "curve/Clock.h"
#include "files/QtFileAccess.h"
#include "platform/QtDialogs.h"
#include "platform/QtPrinter.h"
#include "ui/Form1Controls.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: vyuneta-window-plot A,B,C STEP STEPS WIDTHxHEIGHT\n");
        return 2;
    }
    const QStringList radii = args[1].split(u',');
    const QStringList size = args[4].split(u'x');
    if (radii.size() != 3 || size.size() != 2)
        return 2;
    vyuneta::SteadyClock clock;
    vyuneta::QtDialogs dialogs;
    vyuneta::QtPrinter printer;
    vyuneta::QtFileAccess files;
    vyuneta::MainWindow window(vyuneta::Services{dialogs, clock, printer, files});
    window.setMinimumSize(0, 0);
    window.resize(size[0].toInt(), size[1].toInt());
    const vyuneta::Form1Controls& c = window.controls();
    QElapsedTimer plot;
    bool clicked = false;
    const auto draw = [&] {
        c.Slider1->setValue(radii[0].toInt());
        c.Slider2->setValue(radii[1].toInt());
        c.Slider3->setValue(radii[2].toInt());
        c.Text4->setText(args[2]);
        c.Text8->setText(args[3]);
        clicked = true;
        plot.start();
        c.Command4->click();
    };
    QObject::connect(&window, &vyuneta::MainWindow::plotted, &app, [&] {
        if (!clicked) {
            // The first picture, at the window's start; the plot timed comes after it.
            QTimer::singleShot(0, &app, draw);
            return;
        }
        std::printf("%.4f\n", static_cast<double>(plot.nsecsElapsed()) / 1e9);
        QApplication::quit();
    });
    window.show();
    return QApplication::exec();
}
