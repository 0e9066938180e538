// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the model list: how long the window's list takes to get the pictures of a full
// table of models, beside the event loop, and how long one picture takes on one thread.
//
//   vyuneta-model-previews [COUNT]   (COUNT models, 201 by default; 0 draws none)
//
// The models vary their radii, step and number of steps as users' models do, each different, so
// that no picture comes from the cache.
#include "models/ModelRow.h"
#include "ui/ModelPreviews.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vyuneta;

namespace {

ModelRow model(int i) {
    const QString steps[] = {QStringLiteral("200"), QStringLiteral("1000"), QStringLiteral("5000"),
                             QStringLiteral("1e9")};
    const QString stepSizes[] = {QStringLiteral("0.5"), QStringLiteral("0.1"),
                                 QStringLiteral("0.05"), QStringLiteral("1.3")};
    return ModelRow{QStringLiteral("Модель %1").arg(i),
                    QString::number(1 + (i * 37) % 500),
                    QString::number((i * 53) % 500),
                    QString::number((i * 71) % 500),
                    stepSizes[i % 4],
                    QStringLiteral("1"),
                    QStringLiteral("1"),
                    steps[(i / 4) % 4],
                    {}};
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(0, std::atoi(argv[1])) : 201;
    std::vector<ModelRow> models;
    for (int i = 0; i < count; ++i)
        models.push_back(model(i));
    if (count == 0)
        return 0;

    // One picture after another on this thread.
    std::vector<double> each;
    for (const ModelRow& m : models) {
        QElapsedTimer timer;
        timer.start();
        const QImage picture = drawModelPreview(m);
        each.push_back(timer.nsecsElapsed() / 1e6);
        if (picture.isNull())
            return 1;
    }
    std::vector<double> sorted = each;
    std::sort(sorted.begin(), sorted.end());

    // The list's way: all of them beside the event loop, on the pool's threads.
    QComboBox list;
    for (const ModelRow& m : models)
        list.addItem(m.modelName);
    QElapsedTimer whole;
    whole.start();
    ModelPreviews previews(&list, [&](int i) { return models.at(static_cast<std::size_t>(i)); });
    QObject::connect(&previews, &ModelPreviews::allDrawn, &app, &QCoreApplication::quit);
    QApplication::exec();
    const double wall = whole.nsecsElapsed() / 1e6;

    std::printf("%d pictures of %d x %d pixels\n", count, previewSide, previewSide);
    std::printf("one picture, one thread: min %.2f ms, median %.2f ms, max %.2f ms\n",
                sorted.front(), sorted[sorted.size() / 2], sorted.back());
    std::printf("all, one after another: %.1f ms\n", [&] {
        double sum = 0;
        for (double t : each)
            sum += t;
        return sum;
    }());
    std::printf("all in the list, beside the event loop: %.1f ms\n", wall);
    return 0;
}
