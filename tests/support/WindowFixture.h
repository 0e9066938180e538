// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window driven headless: fakes of every service it uses, and waits for the work it
// does beside its event loop (plots, picture saves and prints) to end.

#include "support/Fakes.h"
#include "ui/MainWindow.h"
#include "ui/PictureExport.h"

#include <QObject>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace vyuneta::test {

struct WindowFixture {
    FakeClock clock;
    FakeDialogs dialogs;
    FakePrinter printer;
    FakeFiles files = FakeFiles::holding(QStringLiteral("Vyunet.dat"), {});
    std::unique_ptr<MainWindow> window;

    MainWindow& open() {
        window = std::make_unique<MainWindow>(Services{dialogs, clock, printer, files});
        return *window;
    }
    void close() { window.reset(); }
};

// A window test's base: the fixture, and its parts under the names the tests use.
class WindowTest : public QObject {
protected:
    WindowFixture fixture_;
    FakeClock& clock_ = fixture_.clock;
    FakeDialogs& dialogs_ = fixture_.dialogs;
    FakePrinter& printer_ = fixture_.printer;
    FakeFiles& files_ = fixture_.files;
    std::unique_ptr<MainWindow>& window_ = fixture_.window;
};

// Runs the action, then lets the window's event loop run until as many plots as given have
// ended; false after ten seconds.
inline bool plotsEnd(MainWindow& window, const std::function<void()>& action, int plots = 1) {
    QSignalSpy ended(&window, &MainWindow::plotted);
    action();
    return QTest::qWaitFor([&] { return ended.count() >= plots; }, 10000);
}

// Shows the window and waits for its first plot to end.
inline bool showAndPlot(MainWindow& window) {
    return plotsEnd(window, [&window] {
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    });
}

// Runs the action, then lets the event loop run until the save or print it started has ended;
// false after ten seconds. An action that starts none ends at once.
inline bool exportEnds(MainWindow& window, const std::function<void()>& action) {
    auto* exporter = window.findChild<PictureExport*>();
    if (!exporter)
        return false;
    QSignalSpy started(exporter, &PictureExport::savingStarted);
    QSignalSpy ended(exporter, &PictureExport::savingEnded);
    action();
    return QTest::qWaitFor([&] { return ended.count() >= started.count(); }, 10000);
}

} // namespace vyuneta::test
