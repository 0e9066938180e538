// SPDX-License-Identifier: GPL-3.0-or-later
// The messages of a program whose English file (vyuneta-render_en.ts beside this) lags behind
// them, for the test that shows the translation check refusing it. lupdate reads this file; it is
// never compiled.
#include <QCoreApplication>

class Words {
    Q_DECLARE_TR_FUNCTIONS(Words)
};

QString messages(int count) {
    return Words::tr("переведено") + Words::tr("новое") + Words::tr("недоделано") +
           Words::tr("пусто") + Words::tr("%n кадр", nullptr, count) +
           Words::tr("%n перо", nullptr, count) + Words::tr("%n шаг", nullptr, count);
}
