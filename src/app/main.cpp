// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"
#include "DisplayWatch.h"
#include "curve/Clock.h"
#include "files/QtFileAccess.h"
#include "platform/QtClipboard.h"
#include "platform/QtDialogs.h"
#include "platform/QtInstalledManual.h"
#include "platform/QtPrinter.h"
#include "platform/QtUserSettings.h"
#include "platform/TerminationSignals.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <csignal>
#include <optional>

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = vyuneta::answerCommandLine(argc, argv))
        return *status;
    std::optional<vyuneta::DisplayWatch> displayWatch(std::in_place);
    QApplication app(argc, argv);
    displayWatch.reset();
    // A picture saved into a pipe whose reader has gone gets an error to report instead of
    // ending the program with the session's models.
    std::signal(SIGPIPE, SIG_IGN);
    // The class of the window's WM_CLASS: ASCII, as window managers read that property as
    // Latin-1, and the menu entry's StartupWMClass. The window's title stays Russian.
    QApplication::setApplicationName(QStringLiteral("Vyuneta"));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.vyuneta"));

    // The interface is Russian, and so are Qt's own standard dialogs, with Russian dates and
    // numbers whatever the system's locale.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_ru"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    // The window description is laid out for the classic 8-point dialog font, narrower and
    // smaller than today's desktop defaults: every control uses one application font of that
    // size, Liberation Sans (Cyrillic, with those classic widths) where it is installed.
    QFont font = QApplication::font();
    if (QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")))
        font.setFamily(QStringLiteral("Liberation Sans"));
    font.setPointSize(8);
    QApplication::setFont(font);

    // Installed before the window loads the models, so that a stop request from then on ends
    // the program through the window's close.
    vyuneta::TerminationSignals endSignals;
    vyuneta::SteadyClock clock;
    vyuneta::QtDialogs dialogs;
    vyuneta::QtPrinter printer;
    vyuneta::QtFileAccess files;
    vyuneta::QtClipboard clipboard;
    vyuneta::QtUserSettings settings;
    vyuneta::QtInstalledManual manual;
    vyuneta::MainWindow window(
        vyuneta::Services{dialogs, clock, printer, files, &clipboard, &settings, &manual});
    dialogs.setParent(&window);
    window.showMaximized();
    // A stop request answered while a message at start was open, before the event loop ran,
    // ends the program now, as the close button would.
    if (vyuneta::TerminationSignals::requested()) {
        window.close();
        return window.exitStatus();
    }
    const int status = QApplication::exec();
    return status != 0 ? status : window.exitStatus();
}
