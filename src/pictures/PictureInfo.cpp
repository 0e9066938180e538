// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/PictureInfo.h"

#include "curve/PictureSettings.h"
#include "curve/ProgramVersion.h"

namespace vyuneta {

PictureInfo pictureInfo(const PictureSettings& settings, const QString& modelName,
                        const QDateTime& created) {
    const CurveSettings& c = settings.curve;
    const QString summary = QStringLiteral("Вьюнета A=%1, B=%2, C=%3, шаг %4, шагов %5")
                                .arg(c.fixedRadius)
                                .arg(c.rollingRadius)
                                .arg(c.penDistance)
                                .arg(c.paramStep, c.stepCount);
    // Filled by position, in the order of PictureInfo's members. The first three are all strings,
    // so swapping two of them there would still compile and mix up the texts here.
    return {modelName.isEmpty() ? summary : modelName, pictureSettingsText(settings),
            QStringLiteral("Вьюнета %1").arg(programVersion()), created,
            settings.transparentBackground};
}

QDateTime pictureCreationTime() {
    bool ok = false;
    // An unset, empty or non-numeric variable leaves ok false, and the clock is used, as it is for
    // a negative number. "0" is accepted and gives the start of 1970. Both branches are in UTC.
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    return ok && epoch >= 0 ? QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC)
                            : QDateTime::currentDateTimeUtc();
}

} // namespace vyuneta
