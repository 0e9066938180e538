// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/OptionChecks.h"

#include "curve/NumberText.h"
#include "curve/SettingRanges.h"
#include "curve/Words.h"
#include "pictures/HpglWriter.h"
#include "pictures/PictureFormats.h"
#include "pictures/PictureWriter.h"
#include "renderer/OptionWords.h"
#include "renderer/RenderOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vyuneta {

namespace {

// Whether a step count's text is above maxStepCount. The double it reads as cannot tell: every
// count up to one past 2^53 reads as 2^53 itself, so a text that reads as the bound is read again
// with the 64 bits of a long double, which hold each whole number there.
bool aboveMaxStepCount(const QString& text, double value) {
    // Any other value is decided by the double alone. An infinite one is above the bound, while
    // NaN compares as false here and is left to the finiteness test of checkNumbers.
    if (value != maxStepCount)
        return value > maxStepCount;
    // The text is rebuilt for strtold by the rules of numberFromText, so that both read the same
    // number. For example, 9007199254740993 is 2^53 + 1: as a double it equals the bound, and only
    // its digits show that it is above.
    QByteArray digits;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n')
            continue; // blanks are ignored wherever they stand, as numberFromText does
        // A decimal comma becomes a dot. A character outside ASCII becomes the byte 1, which no
        // number contains, so strtold stops there instead of reading on.
        digits += c == u',' ? '.' : static_cast<char>(c.unicode() < 128 ? c.unicode() : 1);
    }
    return std::strtold(digits.constData(), nullptr) > static_cast<long double>(maxStepCount);
}

// A vector picture's pens and paper asked for where there is no vector picture.
bool layoutWithoutVector(const RenderOptions& o) {
    // True also for a gallery or a bare list of points, as these have no output path. The path is
    // tested before outputFormat is asked. With --help or --version the answer is no, so the
    // layout rules below stay silent.
    return !o.help && !o.version &&
           (o.outputPath.isEmpty() || o.animationFrames > 0 || !isVectorFormat(outputFormat(o)));
}

// "-o ФАЙЛ.svg, .pdf, .hpgl, .plt": the names that give a picture for a plotter.
QString plotterFiles() {
    QStringList extensions;
    QStringList names;
    for (const PictureFormatEntry& entry : pictureFormats()) {
        // The message is built from the table of formats, so a format newly marked with
        // plotterOptions appears in it without a change here.
        if (!entry.plotterOptions)
            continue;
        names.append(QString::fromLatin1(entry.name).toUpper());
        for (const char* extension : entry.extensions)
            extensions.append(u'.' + QString::fromLatin1(extension));
    }
    // Only the first extension gets the option's name before it, which makes "-o ФАЙЛ.svg, .pdf"
    // out of the joined list. first() needs a list that is not empty: at least one format must be
    // marked for plotters and have an extension.
    extensions.first().prepend(Words::tr("-o ФАЙЛ"));
    return QStringLiteral("%1 (%2)").arg(listed(names), extensions.join(QStringLiteral(", ")));
}

// Shared by the layout options, which are all refused for the same reason; the name passed must be
// that of the rule it serves.
QString layoutMessage(const char* option) {
    return Words::tr("%1: перья и лист бывают только у картинки %2")
        .arg(QString::fromLatin1(option), plotterFiles());
}

// One rule for the options together: where fault holds, the option named is refused with the
// message. The first rule that fails is told.
struct Combination {
    // The name the refusal is filed under; several rules may share one.
    const char* option;
    // A plain function pointer, so the lambdas in the table cannot capture anything and must judge
    // by the options alone.
    bool (*fault)(const RenderOptions&);
    // Called only after fault has returned true for the same options. A message may therefore use
    // what its fault has tested, such as a paper that is present.
    QString (*message)(const RenderOptions&);
};

// The order is part of the behaviour, since checkCombinations stops at the first fault. The rules
// for layout options without a vector picture stand before those that ask for --paper: --fit with
// a PNG is told about the format first, not sent to add a sheet that would not help. A new rule
// belongs after the more basic ones it builds on.
const Combination combinations[] = {
    {"--then",
     [](const RenderOptions& o) {
         // A sheet of several curves is known by the curves before the current one, so a sheet
         // with one curve never fails here.
         return !o.earlierCurves.empty() &&
                (o.animationFrames > 0 || !o.galleryDir.isEmpty() || o.listModels);
     },
     [](const RenderOptions&) {
         return Words::tr("--then: лист из нескольких кривых бывает только картинкой -o "
                          "ФАЙЛ, не анимацией, галереей или списком моделей");
     }},
    {"--gif-transparent-index",
     [](const RenderOptions& o) { return o.gif.transparentIndex && !o.transparentBackground; },
     [](const RenderOptions&) {
         return Words::tr("--gif-transparent-index: прозрачными бывают только точки фона, "
                          "нужен и --transparent");
     }},
    {"--animate",
     [](const RenderOptions& o) {
         // A missing path is a fault of its own here, so --animate without -o gets this message
         // and not the general one at the end of the table.
         return o.animationFrames > 0 &&
                (o.outputPath.isEmpty() || pictureFormatFor(o.outputPath) != PictureFormat::Gif);
     },
     [](const RenderOptions&) {
         return Words::tr("--animate: анимация пишется в файл .gif, укажите -o ФАЙЛ.gif");
     }},
    {"--animate",
     [](const RenderOptions& o) { return o.animationFrames > 0 && o.transparentBackground; },
     [](const RenderOptions&) {
         return Words::tr("--animate: в анимации прозрачны только неизменные точки "
                          "кадров, --transparent с ней не сочетается");
     }},
    // Each of these writes something else than the one picture of -o, so the options that
    // shape that picture would be lost on it.
    {"--list-models",
     [](const RenderOptions& o) {
         return o.listModels &&
                (!o.outputPath.isEmpty() || !o.galleryDir.isEmpty() || o.printPoints);
     },
     [](const RenderOptions&) {
         return Words::tr("--list-models только выводит названия моделей; -o, --gallery и "
                          "--print-points с ним не сочетаются");
     }},
    {"--print-points",
     [](const RenderOptions& o) {
         return (o.animationFrames > 0 || !o.galleryDir.isEmpty()) && o.printPoints;
     },
     [](const RenderOptions&) {
         return Words::tr("--print-points выводит точки одной картинки, а не анимации или "
                          "галереи");
     }},
    {"--force", [](const RenderOptions& o) { return o.force && o.galleryDir.isEmpty(); },
     [](const RenderOptions&) {
         return Words::tr("--force разрешает заменять файлы только галерее (--gallery); -o "
                          "заменяет свой файл и без него");
     }},
    {"--gallery",
     [](const RenderOptions& o) { return !o.galleryDir.isEmpty() && !o.outputPath.isEmpty(); },
     [](const RenderOptions&) {
         return Words::tr("--gallery: галерея пишется в папку, -o с ней не нужен");
     }},
    {"-o", [](const RenderOptions& o) { return o.printPoints && writesToStandardOutput(o); },
     [](const RenderOptions&) {
         return Words::tr("-o -: в стандартный вывод уже идут точки --print-points; "
                          "картинку запишите в файл");
     }},
    {"--pens", [](const RenderOptions& o) { return o.vector.pens > 0 && layoutWithoutVector(o); },
     [](const RenderOptions&) { return layoutMessage("--pens"); }},
    {"--paper", [](const RenderOptions& o) { return o.vector.paper && layoutWithoutVector(o); },
     [](const RenderOptions&) { return layoutMessage("--paper"); }},
    {"--margin", [](const RenderOptions& o) { return o.marginGiven && layoutWithoutVector(o); },
     [](const RenderOptions&) { return layoutMessage("--margin"); }},
    {"--pen-colours",
     [](const RenderOptions& o) { return !o.vector.penColours.empty() && layoutWithoutVector(o); },
     [](const RenderOptions&) { return layoutMessage("--pen-colours"); }},
    {"--fit", [](const RenderOptions& o) { return o.fitGiven && layoutWithoutVector(o); },
     [](const RenderOptions&) { return layoutMessage("--fit"); }},
    {"--orientation",
     [](const RenderOptions& o) { return o.orientationGiven && layoutWithoutVector(o); },
     [](const RenderOptions&) { return layoutMessage("--orientation"); }},
    {"--pen-colours",
     [](const RenderOptions& o) {
         // No pen count is compared unless it is above zero. Four colours pass alone or with
         // --pens 4, and are refused with --pens 3.
         return !o.vector.penColours.empty() && o.vector.pens > 0 &&
                o.vector.pens != static_cast<int>(o.vector.penColours.size());
     },
     [](const RenderOptions& o) {
         return Words::tr("--pen-colours: цветов перьев %1, а --pens %2; укажите что-то одно")
             .arg(o.vector.penColours.size())
             .arg(o.vector.pens);
     }},
    {"--fit", [](const RenderOptions& o) { return o.fitGiven && !o.vector.paper; },
     [](const RenderOptions&) {
         return Words::tr("--fit: вписывают только в лист, укажите и --paper");
     }},
    {"--orientation", [](const RenderOptions& o) { return o.orientationGiven && !o.vector.paper; },
     [](const RenderOptions&) {
         return Words::tr("--orientation: так лежит только лист, укажите и --paper");
     }},
    {"--margin", [](const RenderOptions& o) { return o.marginGiven && !o.vector.paper; },
     [](const RenderOptions&) {
         return Words::tr("--margin: поля бывают только у листа, укажите и --paper");
     }},
    {"--margin",
     [](const RenderOptions& o) {
         // The margin is taken from both sides, so twice its width must be less than the shorter
         // side. On a sheet of 210x297 mm a margin of 104 leaves 2 mm and passes; 105 leaves
         // nothing and is refused. The value itself is tested, not marginGiven, so a margin nobody
         // gave counts too.
         return o.vector.paper && 2 * o.vector.marginMm >=
                                      std::min(o.vector.paper->widthMm, o.vector.paper->heightMm);
     },
     [](const RenderOptions& o) {
         return Words::tr("--margin: поля в %1 мм не оставляют места на листе %2x%3 мм")
             .arg(o.vector.marginMm)
             .arg(o.vector.paper->widthMm)
             .arg(o.vector.paper->heightMm);
     }},
    {"--paper",
     [](const RenderOptions& o) {
         // The longer side decides, whichever way the sheet is described. Other vector formats are
         // not held to this limit.
         return o.vector.paper && !layoutWithoutVector(o) &&
                outputFormat(o) == PictureFormat::Hpgl &&
                std::max(o.vector.paper->widthMm, o.vector.paper->heightMm) > hpglLargestPaperMm;
     },
     [](const RenderOptions& o) {
         // Twelve digits keep a small excess visible: 1000.0001 is written so, where six digits
         // would show 1000. The largest side is cut down to whole millimetres, so the size the
         // message advises is never above the limit.
         return Words::tr("--paper: лист %1x%2 мм не помещается в координаты HPGL: они не "
                          "больше %3 (40 на миллиметр), так что сторона листа не больше "
                          "%4 мм")
             .arg(QString::number(o.vector.paper->widthMm, 'g', 12),
                  QString::number(o.vector.paper->heightMm, 'g', 12))
             .arg(hpglLargestCoordinate)
             .arg(static_cast<qint64>(hpglLargestPaperMm));
     }},
    {"-o",
     [](const RenderOptions& o) {
         // The last rule, reached only when no other has failed: there is no picture, list,
         // gallery or output of points to make. --help and --version need none of these.
         return !o.help && !o.version && !o.printPoints && !o.listModels &&
                o.galleryDir.isEmpty() && o.outputPath.isEmpty();
     },
     [](const RenderOptions&) {
         return Words::tr("нечего делать: укажите -o ФАЙЛ, --print-points, --gallery ПАПКА "
                          "или --list-models");
     }},
};

} // namespace

// Goes through numberSettings with one index for the table and both arrays of origins, which
// therefore must keep the same order. The first bad number ends the check; numerator and
// denominator of the scale are tested separately, under the same option.
Outcome<> checkNumbers(const CurveSettings& curve, const NumberOrigins& origins) {
    for (std::size_t i = 0; i < numberSettings.size(); ++i) {
        const NumberSetting& setting = numberSettings[i];
        const QString& text = curve.*setting.text;
        const double value = numberFromText(text);
        // The bound belongs to the step count alone, found by comparing member pointers; the other
        // numbers need only be finite.
        const bool tooMany =
            setting.text == &CurveSettings::stepCount && aboveMaxStepCount(text, value);
        if (std::isfinite(value) && !tooMany)
            continue;
        const QString own = QString::fromLatin1(setting.option);
        // No origin is recorded for a text that no option has changed; the option that would set
        // it is named then.
        const QString option = origins.option[i].isEmpty() ? own : origins.option[i];
        // tooMany is asked first, so an infinite step count is reported as above the bound, not as
        // no finite number.
        const QString problem = tooMany ? Words::tr("больше %1").arg(qint64(maxStepCount))
                                        : Words::tr("не конечное число");
        // Without a source the value was written on the command line or is a default, so naming
        // the option is enough.
        if (origins.source[i].isEmpty())
            return refusal(option,
                           QStringLiteral("%1: %2 %3 %4")
                               .arg(option, Words::tr(setting.what), quoted(text), problem));
        // A number from a file is not the user's own typing, so the message also tells how to
        // override it. A bad scale in a model gives "--model: в модели «Имя» масштаб ...", with
        // the advice to put --scale after --model, since later options win.
        return refusal(option, Words::tr("%1: в %2 %3 %4 %5; задайте его параметром %6 после %1")
                                   .arg(option, origins.source[i], Words::tr(setting.what),
                                        quoted(text), problem, own));
    }
    return Done{};
}

// Expects the options in their final state, after all have been applied: a rule may depend on an
// option that stands later on the command line.
Outcome<> checkCombinations(const RenderOptions& options) {
    for (const Combination& rule : combinations)
        if (rule.fault(options))
            return refusal(QString::fromLatin1(rule.option), rule.message(options));
    return Done{};
}

} // namespace vyuneta
