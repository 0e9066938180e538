// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/RenderOptions.h"

#include "curve/NumberText.h"
#include "curve/SettingRanges.h"
#include "models/ModelSettings.h"
#include "pictures/HpglWriter.h"
#include "pictures/PictureWriter.h"
#include "renderer/ModelSource.h"
#include "renderer/OptionSuggestion.h"
#include "renderer/PictureSource.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace vyuneta {

namespace {

constexpr int maxFrames = 10000;
constexpr int maxPens = 16;
// The largest step count: 2^53, the last count up to which every step number is a whole double,
// so that the curve's parameter is still followed step by step. Larger counts such as 1e300,
// written with an exponent, would draw for ever, with nothing but a signal to stop them.
constexpr double maxStepCount = 9007199254740992.0;

// Whether a step count's text is above maxStepCount. The double it reads as cannot tell: every
// count up to one past 2^53 reads as 2^53 itself, so a text that reads as the bound is read again
// with the 64 bits of a long double, which hold each whole number there.
bool aboveMaxStepCount(const QString& text, double value) {
    if (value != maxStepCount)
        return value > maxStepCount;
    QByteArray digits;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n')
            continue; // blanks are ignored wherever they stand, as numberFromText does
        digits += c == u',' ? '.' : static_cast<char>(c.unicode() < 128 ? c.unicode() : 1);
    }
    return std::strtold(digits.constData(), nullptr) > static_cast<long double>(maxStepCount);
}

// Thrown inside the parser only, caught by parseRenderOptions.
struct Rejected {
    RenderOptionsError error;
};

[[noreturn]] void reject(const QString& option, const QString& message) {
    throw Rejected{{option, message}};
}

QString quoted(const QString& text) {
    return QStringLiteral("«%1»").arg(text);
}

// A whole number in [low, high]; what names the value in the message.
int wholeNumber(const QString& option, const QString& text, int low, int high,
                const QString& what) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        reject(option, QStringLiteral("%1: %2: ожидается целое число от %3 до %4, а не %5")
                           .arg(option, what)
                           .arg(low)
                           .arg(high)
                           .arg(quoted(text)));
    return value;
}

int wholeNumber(const QString& option, const QString& text, SettingRange range,
                const QString& what) {
    return wholeNumber(option, text, range.minimum, range.maximum, what);
}

// Text for a box that the plot reads as a number. It goes to the plot as it is, so it must be
// a finite number that the plot's own lenient reading takes whole; a decimal comma reads as a
// point, as in the window.
QString numberText(const QString& option, const QString& text) {
    bool ok = false;
    const double value = QString(text).replace(u',', u'.').toDouble(&ok);
    if (!ok || !std::isfinite(value) || numberFromText(text) != value)
        reject(option, QStringLiteral("%1: %2 не число").arg(option, quoted(text)));
    return text;
}

QStringList parts(const QString& option, const QString& text, QChar separator, int count,
                  const QString& form) {
    const QStringList list = text.split(separator, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    if (list.size() != count)
        reject(option, QStringLiteral("%1: ожидается %2, а не %3").arg(option, form, quoted(text)));
    return list;
}

Colour colourValue(const QString& option, const QString& text) {
    const QString hex = text.startsWith(u'#') ? text.mid(1) : text;
    bool ok = hex.size() == 6;
    for (const QChar c : hex)
        ok = ok &&
             ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
    if (!ok)
        reject(option, QStringLiteral("%1: ожидается цвет RRGGBB из шести шестнадцатеричных цифр, "
                                      "например ff8000, а не %2")
                           .arg(option, quoted(text)));
    const uint rgb = hex.toUInt(nullptr, 16);
    return Colour::fromRgb(static_cast<int>((rgb >> 16) & 0xffu),
                           static_cast<int>((rgb >> 8) & 0xffu), static_cast<int>(rgb & 0xffu));
}

void setSize(RenderOptions& o, const QString& option, const QString& text) {
    const QStringList wh =
        parts(option, text, u'x', 2, QStringLiteral("ШИРИНАxВЫСОТА, например 632x429"));
    o.width = wholeNumber(option, wh[0], 1, maxRenderSide, QStringLiteral("ширина"));
    o.height = wholeNumber(option, wh[1], 1, maxRenderSide, QStringLiteral("высота"));
}

void setRadii(RenderOptions& o, const QString& option, const QString& text) {
    const QStringList abc =
        parts(option, text, u',', 3, QStringLiteral("три целых числа A,B,C через запятую"));
    o.curve.fixedRadius = wholeNumber(option, abc[0], fixedRadiusRange, QStringLiteral("A"));
    o.curve.rollingRadius = wholeNumber(option, abc[1], rollingRadiusRange, QStringLiteral("B"));
    o.curve.penDistance = wholeNumber(option, abc[2], penDistanceRange, QStringLiteral("C"));
}

void setScale(RenderOptions& o, const QString& option, const QString& text) {
    const QStringList nd =
        parts(option, text, u':', 2, QStringLiteral("два числа N:D, например 3:2"));
    o.curve.scaleNumerator = numberText(option, nd[0]);
    o.curve.scaleDenominator = numberText(option, nd[1]);
}

const std::map<QString, DrawStyle>& styles() {
    static const std::map<QString, DrawStyle> names{
        {QStringLiteral("lines"), DrawStyle::Lines},
        {QStringLiteral("points"), DrawStyle::Points},
        {QStringLiteral("circles"), DrawStyle::Circles}};
    return names;
}

void setStyle(RenderOptions& o, const QString& option, const QString& text) {
    const auto it = styles().find(text);
    if (it == styles().end())
        reject(option, QStringLiteral("%1: ожидается lines, points или circles, а не %2")
                           .arg(option, quoted(text)));
    o.curve.drawStyle = it->second;
}

void setVariations(RenderOptions& o, const QString& option, const QString& text) {
    const QStringList rgb =
        parts(option, text, u',', 3, QStringLiteral("три положения полос R,G,B через запятую"));
    const QString names[] = {QStringLiteral("красная полоса"), QStringLiteral("зелёная полоса"),
                             QStringLiteral("синяя полоса")};
    for (int i = 0; i < 3; ++i)
        o.curve.colourBars[static_cast<std::size_t>(i)] =
            wholeNumber(option, rgb[i], colourBarRange, names[i]);
    o.curve.variationMode = ColourMode::Variations;
}

const std::map<QString, PictureFormat>& formats() {
    static const std::map<QString, PictureFormat> names{
        {QStringLiteral("png"), PictureFormat::Png},
        {QStringLiteral("jpeg"), PictureFormat::Jpeg},
        {QStringLiteral("jpg"), PictureFormat::Jpeg},
        {QStringLiteral("gif"), PictureFormat::Gif},
        {QStringLiteral("wmf"), PictureFormat::Wmf},
        {QStringLiteral("bmp"), PictureFormat::Bmp},
        {QStringLiteral("svg"), PictureFormat::Svg},
        {QStringLiteral("pdf"), PictureFormat::Pdf},
        {QStringLiteral("hpgl"), PictureFormat::Hpgl},
        {QStringLiteral("plt"), PictureFormat::Hpgl}};
    return names;
}

const QStringList& galleryFormats() {
    static const QStringList types{"png", "jpg", "jpeg", "gif", "wmf", "bmp"};
    return types;
}

void setFormat(RenderOptions& o, const QString& option, const QString& text) {
    const auto it = formats().find(text.toLower());
    if (it == formats().end())
        reject(option,
               QStringLiteral("%1: ожидается png, jpeg, gif, wmf, bmp, svg, pdf или hpgl, а не %2")
                   .arg(option, quoted(text)));
    o.format = it->second;
}

void setPaper(RenderOptions& o, const QString& option, const QString& text) {
    o.vector.paper = paperNamed(text);
    if (!o.vector.paper)
        reject(option, QStringLiteral("%1: ожидается A4, A3, Letter или ШxВmm, например 400x300mm, "
                                      "а не %2")
                           .arg(option, quoted(text)));
}

void setMargin(RenderOptions& o, const QString& option, const QString& text) {
    bool ok = false;
    const double mm = text.toDouble(&ok);
    if (!ok || !std::isfinite(mm) || mm < 0)
        reject(option, QStringLiteral("%1: ожидается ширина полей в миллиметрах, число не меньше "
                                      "нуля, а не %2")
                           .arg(option, quoted(text)));
    o.vector.marginMm = mm;
    o.marginGiven = true;
}

using Setter = std::function<void(RenderOptions&, const QString& option, const QString& value)>;

// What a setter may need beyond its own value.
struct ParseContext {
    std::optional<GalleryModel> galleryModel;
};
// Returns what it read the settings from, as the messages name it ("модели «Имя»"), or nothing
// when it set none.
using Loader = std::function<QString(RenderOptions&, const QString& option, const QString& value,
                                     const ParseContext& context)>;

struct OptionEntry {
    QString name;
    QString valueName; // empty for an option without a value
    QString help;
    Setter set;
    Loader load = {}; // instead of set, for an option that reads a file
};

void applyPictureSettings(RenderOptions& o, const PictureSettings& s) {
    o.curve = s.curve;
    o.penWidth = s.penWidth;
    o.background = s.background;
    o.transparentBackground = s.transparentBackground;
    if (s.transparentBackground && !o.gif.transparentIndex)
        o.gif.transparentIndex = 255;
}

QString modelOrigin(const QString& name) {
    return QStringLiteral("модели %1").arg(quoted(name));
}

QString loadModel(RenderOptions& o, const QString& option, const QString& name,
                  const ParseContext&) {
    const ModelList list = readModelList(o.modelsPath);
    if (!list.error.isEmpty())
        reject(option, QStringLiteral("%1: %2").arg(option, list.error));
    for (const ModelRow& model : list.models) {
        if (model.modelName == name) {
            applyModel(model, o.curve);
            o.modelName = name;
            return modelOrigin(name);
        }
    }
    QString message = unknownModelMessage(name, o.modelsPath, list.models);
    if (!list.cutShort.isEmpty())
        message += QStringLiteral("\n(%1)").arg(list.cutShort);
    reject(option, message);
}

QString loadGallery(RenderOptions& o, const QString& option, const QString& dir,
                    const ParseContext& context) {
    if (dir.isEmpty())
        reject(option, QStringLiteral("%1: нужно имя папки").arg(option));
    o.galleryDir = dir;
    if (!context.galleryModel)
        return {};
    const ModelList list = readModelList(o.modelsPath);
    if (!list.error.isEmpty())
        reject(option, QStringLiteral("%1: %2").arg(option, list.error));
    if (context.galleryModel->row >= list.models.size())
        return {};
    const ModelRow& model = list.models[context.galleryModel->row];
    applyModel(model, o.curve);
    return modelOrigin(model.modelName);
}

QString loadPicture(RenderOptions& o, const QString& option, const QString& path,
                    const ParseContext&) {
    const PictureSource source = readPictureSource(path);
    if (!source.settings)
        reject(option, QStringLiteral("%1: %2").arg(option, source.error));
    applyPictureSettings(o, *source.settings);
    o.width = std::min(source.size.width(), maxRenderSide);
    o.height = std::min(source.size.height(), maxRenderSide);
    return QStringLiteral("картинке %1").arg(quoted(QDir::toNativeSeparators(path)));
}

// A text of the settings that the plot reads as a number, and the option that sets it.
struct NumberSetting {
    QString CurveSettings::*text;
    const char* option;
    const char* what; // what the number is, in the messages
};

const std::array<NumberSetting, 5> numberSettings{{
    {&CurveSettings::paramStep, "--step", "шаг"},
    {&CurveSettings::scaleNumerator, "--scale", "масштаб"},
    {&CurveSettings::scaleDenominator, "--scale", "масштаб"},
    {&CurveSettings::circleRadius, "--circle-radius", "радиус окружностей"},
    {&CurveSettings::stepCount, "--steps", "число шагов"},
}};

// Where each of those texts last came from: the option that set it, and what it read them
// from when it read a file (empty for a value on the command line itself).
struct NumberOrigins {
    std::array<QString, numberSettings.size()> option;
    std::array<QString, numberSettings.size()> source;
};

// The checks of the option values, for the settings of every source: a model or a picture
// may hold any text, and an infinite step count, say, would draw for ever.
void checkNumbers(const CurveSettings& curve, const NumberOrigins& origins) {
    for (std::size_t i = 0; i < numberSettings.size(); ++i) {
        const NumberSetting& setting = numberSettings[i];
        const QString& text = curve.*setting.text;
        const double value = numberFromText(text);
        const bool tooMany =
            setting.text == &CurveSettings::stepCount && aboveMaxStepCount(text, value);
        if (std::isfinite(value) && !tooMany)
            continue;
        const QString own = QString::fromLatin1(setting.option);
        const QString option = origins.option[i].isEmpty() ? own : origins.option[i];
        const QString problem = tooMany ? QStringLiteral("больше %1").arg(qint64(maxStepCount))
                                        : QStringLiteral("не конечное число");
        if (origins.source[i].isEmpty())
            reject(option,
                   QStringLiteral("%1: %2 %3 %4")
                       .arg(option, QString::fromUtf8(setting.what), quoted(text), problem));
        reject(option, QStringLiteral("%1: в %2 %3 %4 %5; задайте его параметром %6 после %1")
                           .arg(option, origins.source[i], QString::fromUtf8(setting.what),
                                quoted(text), problem, own));
    }
}

const std::vector<OptionEntry>& optionEntries() {
    static const std::vector<OptionEntry> entries{
        {QStringLiteral("--size"), QStringLiteral("ШxВ"),
         QStringLiteral("размер картинки в пикселях, ширина и высота от 1 до 16384; больший "
                        "размер не принимается (632x429)"),
         setSize},
        {QStringLiteral("--radii"), QStringLiteral("A,B,C"),
         QStringLiteral("радиусы: A от %1 до %2, B и C от %3 до %4 (1,0,0)")
             .arg(fixedRadiusRange.minimum)
             .arg(fixedRadiusRange.maximum)
             .arg(rollingRadiusRange.minimum)
             .arg(rollingRadiusRange.maximum),
         setRadii},
        {QStringLiteral("--step"), QStringLiteral("S"), QStringLiteral("шаг параметра (0.5)"),
         [](RenderOptions& o, const QString& opt, const QString& v) {
             o.curve.paramStep = numberText(opt, v);
         }},
        {QStringLiteral("--scale"), QStringLiteral("N:D"), QStringLiteral("масштаб (1:1)"),
         setScale},
        {QStringLiteral("--steps"), QStringLiteral("K"),
         QStringLiteral("число шагов, как в окне: после начальной точки K+1 шагов; K не больше "
                        "9007199254740992, то есть 2^53 (200)"),
         [](RenderOptions& o, const QString& opt, const QString& v) {
             o.curve.stepCount = numberText(opt, v);
         }},
        {QStringLiteral("--style"), QStringLiteral("СТИЛЬ"),
         QStringLiteral("lines, points или circles: линии, точки или окружности (lines)"),
         setStyle},
        {QStringLiteral("--circle-radius"), QStringLiteral("R"),
         QStringLiteral("радиус окружностей в стиле circles (1)"),
         [](RenderOptions& o, const QString& opt, const QString& v) {
             o.curve.circleRadius = numberText(opt, v);
         }},
        {QStringLiteral("--pen"), QStringLiteral("W"),
         QStringLiteral("толщина линии, от %1 до %2 (1)")
             .arg(penWidthRange.minimum)
             .arg(penWidthRange.maximum),
         [](RenderOptions& o, const QString& opt, const QString& v) {
             o.penWidth = wholeNumber(opt, v, penWidthRange, QStringLiteral("толщина"));
         }},
        {QStringLiteral("--colour"), QStringLiteral("RRGGBB"),
         QStringLiteral("цвет кривой (000000)"),
         [](RenderOptions& o, const QString& opt, const QString& v) {
             o.curve.curveColour = colourValue(opt, v);
         }},
        {QStringLiteral("--background"), QStringLiteral("RRGGBB"),
         QStringLiteral("цвет фона (ffffff)"),
         [](RenderOptions& o, const QString& opt, const QString& v) {
             o.background = colourValue(opt, v);
         }},
        {QStringLiteral("--transparent"),
         {},
         QStringLiteral("точки цвета фона прозрачны (PNG, GIF)"),
         [](RenderOptions& o, const QString&, const QString&) {
             o.transparentBackground = true;
             if (!o.gif.transparentIndex)
                 o.gif.transparentIndex = 255;
         }},
        {QStringLiteral("--gif-transparent-index"), QStringLiteral("N"),
         QStringLiteral("номер прозрачного цвета в палитре GIF, от 0 до 255 (255)"),
         [](RenderOptions& o, const QString& opt, const QString& v) {
             o.gif.transparentIndex = wholeNumber(opt, v, 0, 255, QStringLiteral("номер"));
         }},
        {QStringLiteral("--gif-interlace"),
         {},
         QStringLiteral("GIF с чередованием строк"),
         [](RenderOptions& o, const QString&, const QString&) { o.gif.interlaced = true; }},
        {QStringLiteral("--variations"), QStringLiteral("R,G,B"),
         QStringLiteral("переливы цвета; положения красной, зелёной и синей полос, от %1 до %2")
             .arg(colourBarRange.minimum)
             .arg(colourBarRange.maximum),
         setVariations},
        {QStringLiteral("--print-points"),
         {},
         QStringLiteral("вывести начальную точку и точку каждого шага, по строке «x y»"),
         [](RenderOptions& o, const QString&, const QString&) { o.printPoints = true; }},
        {QStringLiteral("--models"), QStringLiteral("ФАЙЛ"),
         QStringLiteral("файл моделей; он только читается (Vyunet.dat в текущей папке)"),
         [](RenderOptions& o, const QString& opt, const QString& v) {
             if (v.isEmpty())
                 reject(opt, QStringLiteral("%1: нужно имя файла").arg(opt));
             o.modelsPath = v;
         }},
        {QStringLiteral("--model"),
         QStringLiteral("ИМЯ"),
         QStringLiteral("нарисовать модель из файла моделей, как окно при её выборе в списке; "
                        "параметры после --model меняют её настройки"),
         {},
         loadModel},
        {QStringLiteral("--list-models"),
         {},
         QStringLiteral("вывести названия моделей, по одному в строке"),
         [](RenderOptions& o, const QString&, const QString&) { o.listModels = true; }},
        {QStringLiteral("--gallery"),
         QStringLiteral("ПАПКА"),
         QStringLiteral("нарисовать каждую модель в свой файл в папке и лист index.png "
                        "с уменьшенными картинками и названиями"),
         {},
         loadGallery},
        {QStringLiteral("--gallery-format"), QStringLiteral("ТИП"),
         QStringLiteral("формат картинок галереи: png, jpg, jpeg, gif, wmf или bmp (png)"),
         [](RenderOptions& o, const QString& opt, const QString& v) {
             if (!galleryFormats().contains(v.toLower()))
                 reject(opt,
                        QStringLiteral("%1: ожидается png, jpg, jpeg, gif, wmf или bmp, а не %2")
                            .arg(opt, quoted(v)));
             o.gallerySuffix = v.toLower();
         }},
        {QStringLiteral("--force"),
         {},
         QStringLiteral("галерея заменяет прежние обычные файлы с именами своих картинок; "
                        "по ссылкам она не пишет никогда"),
         [](RenderOptions& o, const QString&, const QString&) { o.force = true; }},
        {QStringLiteral("--from"),
         QStringLiteral("КАРТИНКА.png"),
         QStringLiteral("взять размер и настройки из картинки PNG, записанной программой; "
                        "параметры после --from меняют их"),
         {},
         loadPicture},
        {QStringLiteral("--animate"), QStringLiteral("N"),
         QStringLiteral("записать в .gif анимацию из N кадров, от 1 до 10000: кадр k показывает "
                        "рисунок после k/N шагов"),
         [](RenderOptions& o, const QString& opt, const QString& v) {
             o.animationFrames = wholeNumber(opt, v, 1, maxFrames, QStringLiteral("число кадров"));
         }},
        {QStringLiteral("--frame-delay"), QStringLiteral("МС"),
         QStringLiteral("время показа кадра анимации в миллисекундах, от 10 до 655350 (40)"),
         [](RenderOptions& o, const QString& opt, const QString& v) {
             o.frameDelay = wholeNumber(opt, v, 10, 655350, QStringLiteral("время"));
         }},
        {QStringLiteral("--quiet"),
         {},
         QStringLiteral("не показывать ход долгого рисования в терминале"),
         [](RenderOptions& o, const QString&, const QString&) { o.quiet = true; }},
        {QStringLiteral("-o"), QStringLiteral("ФАЙЛ"),
         QStringLiteral(
             "записать картинку: .png, .jpg, .jpeg, .gif, .wmf, .svg, .pdf, .hpgl, .plt, "
             "иначе BMP; "
             "«-» — в стандартный вывод (PNG, если --format не называет другой)"),
         [](RenderOptions& o, const QString& opt, const QString& v) {
             if (v.isEmpty())
                 reject(opt, QStringLiteral("%1: нужно имя файла").arg(opt));
             o.outputPath = v;
         }},
        {QStringLiteral("--format"), QStringLiteral("ФОРМАТ"),
         QStringLiteral(
             "png, jpeg, gif, wmf, bmp, svg, pdf или hpgl, что бы ни стояло в имени файла"),
         setFormat},
        {QStringLiteral("--pens"), QStringLiteral("N"),
         QStringLiteral(
             "для плоттера: свести цвета к N перьям, от 1 до 16, каждое перо — свой слой "
             "SVG и свой номер SP в HPGL (SVG, PDF, HPGL; в HPGL без --pens — одно перо)"),
         [](RenderOptions& o, const QString& opt, const QString& v) {
             o.vector.pens = wholeNumber(opt, v, 1, maxPens, QStringLiteral("число перьев"));
         }},
        {QStringLiteral("--paper"), QStringLiteral("ЛИСТ"),
         QStringLiteral("лист A4, A3, Letter или ШxВmm: рисунок вписан в него с полями, по центру "
                        "(SVG, PDF, HPGL; без него — 96 точек на дюйм)"),
         setPaper},
        {QStringLiteral("--margin"), QStringLiteral("ММ"),
         QStringLiteral("поля листа --paper в миллиметрах (10)"), setMargin},
        {QStringLiteral("--help"),
         {},
         QStringLiteral("показать этот список"),
         [](RenderOptions& o, const QString&, const QString&) { o.help = true; }},
        {QStringLiteral("--version"),
         {},
         QStringLiteral("показать название и версию программы"),
         [](RenderOptions& o, const QString&, const QString&) { o.version = true; }},
    };
    return entries;
}

// The one-letter names of options that every command-line tool has.
const std::map<QString, QString>& shortNames() {
    static const std::map<QString, QString> names{
        {QStringLiteral("--help"), QStringLiteral("-h")},
        {QStringLiteral("--version"), QStringLiteral("-V")}};
    return names;
}

const OptionEntry* findSpec(const QString& name) {
    for (const OptionEntry& entry : optionEntries()) {
        const auto shortName = shortNames().find(entry.name);
        if (entry.name == name || (shortName != shortNames().end() && shortName->second == name))
            return &entry;
    }
    return nullptr;
}

QStringList optionNames() {
    QStringList names;
    for (const OptionEntry& entry : optionEntries())
        names.append(entry.name);
    return names;
}

struct Token {
    const OptionEntry* entry;
    QString name;
    QString value;
};

std::vector<Token> tokens(const QStringList& arguments) {
    std::vector<Token> result;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // "--" ends the options: what follows is no option, and the renderer takes nothing else.
        if (!optionsEnded && argument == u"--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded)
            reject(argument, QStringLiteral("Лишний аргумент %1 после «--»: картинку записывает "
                                            "-o ФАЙЛ")
                                 .arg(quoted(argument)));
        QString name = argument;
        std::optional<QString> value;
        const qsizetype equals = argument.indexOf(u'=');
        if (argument.startsWith(QStringLiteral("--")) && equals > 0) {
            name = argument.left(equals);
            value = argument.mid(equals + 1);
        }
        const OptionEntry* entry = findSpec(name);
        if (!entry) {
            if (!argument.startsWith(u'-'))
                reject(argument, QStringLiteral("Лишний аргумент %1: картинку записывает -o ФАЙЛ")
                                     .arg(quoted(argument)));
            if (const std::optional<QString> nearest = nearestOption(name, optionNames()))
                reject(name, QStringLiteral("%1: нет такого параметра; может быть, %2?")
                                 .arg(name, *nearest));
            reject(name, QStringLiteral("%1: нет такого параметра; список параметров: "
                                        "vyuneta-render --help")
                             .arg(name));
        }
        if (entry->valueName.isEmpty()) {
            if (value)
                reject(name, QStringLiteral("Параметр %1 не принимает значения").arg(name));
        } else if (!value) {
            if (i + 1 >= arguments.size())
                reject(
                    name,
                    QStringLiteral("Параметру %1 нужно значение %2").arg(name, entry->valueName));
            value = arguments[++i];
        }
        result.push_back({entry, name, value.value_or(QString())});
    }
    return result;
}

RenderOptions parse(const QStringList& arguments, const ParseContext& context) {
    RenderOptions o;
    const std::vector<Token> list = tokens(arguments);
    // The data file is known before any model is taken from it, wherever it is named.
    for (const Token& token : list)
        if (token.entry->name == QStringLiteral("--models"))
            token.entry->set(o, token.name, token.value);
    NumberOrigins origins;
    for (const Token& token : list) {
        const CurveSettings before = o.curve;
        QString source;
        if (token.entry->load)
            source = token.entry->load(o, token.name, token.value, context);
        else
            token.entry->set(o, token.name, token.value);
        for (std::size_t i = 0; i < numberSettings.size(); ++i) {
            const auto text = numberSettings[i].text;
            if (o.curve.*text != before.*text) {
                origins.option[i] = token.name;
                origins.source[i] = source;
            }
        }
    }
    checkNumbers(o.curve, origins);
    if (o.gif.transparentIndex && !o.transparentBackground)
        reject(QStringLiteral("--gif-transparent-index"),
               QStringLiteral("--gif-transparent-index: прозрачными бывают только точки фона, "
                              "нужен и --transparent"));
    if (o.animationFrames > 0) {
        if (o.outputPath.isEmpty() || pictureFormatFor(o.outputPath) != PictureFormat::Gif)
            reject(QStringLiteral("--animate"),
                   QStringLiteral("--animate: анимация пишется в файл .gif, укажите -o ФАЙЛ.gif"));
        if (o.transparentBackground)
            reject(QStringLiteral("--animate"),
                   QStringLiteral("--animate: в анимации прозрачны только неизменные точки "
                                  "кадров, --transparent с ней не сочетается"));
    }
    // Each of these writes something else than the one picture of -o, so the options that
    // shape that picture would be lost on it.
    if (o.listModels && (!o.outputPath.isEmpty() || !o.galleryDir.isEmpty() || o.printPoints))
        reject(QStringLiteral("--list-models"),
               QStringLiteral("--list-models только выводит названия моделей; -o, --gallery и "
                              "--print-points с ним не сочетаются"));
    if ((o.animationFrames > 0 || !o.galleryDir.isEmpty()) && o.printPoints)
        reject(QStringLiteral("--print-points"),
               QStringLiteral("--print-points выводит точки одной картинки, а не анимации или "
                              "галереи"));
    if (o.force && o.galleryDir.isEmpty())
        reject(QStringLiteral("--force"),
               QStringLiteral("--force разрешает заменять файлы только галерее (--gallery); -o "
                              "заменяет свой файл и без него"));
    if (!o.galleryDir.isEmpty() && !o.outputPath.isEmpty())
        reject(QStringLiteral("--gallery"),
               QStringLiteral("--gallery: галерея пишется в папку, -o с ней не нужен"));
    if (o.printPoints && writesToStandardOutput(o))
        reject(QStringLiteral("-o"), QStringLiteral("-o -: в стандартный вывод уже идут точки "
                                                    "--print-points; картинку запишите в файл"));
    const bool laidOut = o.vector.pens > 0 || o.vector.paper || o.marginGiven;
    if (laidOut && !o.help && !o.version &&
        (o.outputPath.isEmpty() || o.animationFrames > 0 || !isVectorFormat(outputFormat(o)))) {
        const QString option = o.vector.pens > 0 ? QStringLiteral("--pens")
                               : o.vector.paper  ? QStringLiteral("--paper")
                                                 : QStringLiteral("--margin");
        reject(option, QStringLiteral("%1: перья и лист бывают только у картинки SVG, PDF или HPGL "
                                      "(-o ФАЙЛ.svg, .pdf, .hpgl, .plt)")
                           .arg(option));
    }
    if (o.marginGiven && !o.vector.paper)
        reject(QStringLiteral("--margin"),
               QStringLiteral("--margin: поля бывают только у листа, укажите и --paper"));
    if (o.vector.paper &&
        2 * o.vector.marginMm >= std::min(o.vector.paper->widthMm, o.vector.paper->heightMm))
        reject(QStringLiteral("--margin"),
               QStringLiteral("--margin: поля в %1 мм не оставляют места на листе %2x%3 мм")
                   .arg(o.vector.marginMm)
                   .arg(o.vector.paper->widthMm)
                   .arg(o.vector.paper->heightMm));
    if (o.vector.paper && outputFormat(o) == PictureFormat::Hpgl &&
        std::max(o.vector.paper->widthMm, o.vector.paper->heightMm) > hpglLargestPaperMm)
        reject(QStringLiteral("--paper"),
               QStringLiteral("--paper: лист %1x%2 мм не помещается в координаты HPGL: они не "
                              "больше %3 (40 на миллиметр), так что сторона листа не больше %4 мм")
                   .arg(QString::number(o.vector.paper->widthMm, 'g', 12),
                        QString::number(o.vector.paper->heightMm, 'g', 12))
                   .arg(hpglLargestCoordinate)
                   .arg(static_cast<qint64>(hpglLargestPaperMm)));
    if (!o.help && !o.version && !o.printPoints && !o.listModels && o.galleryDir.isEmpty() &&
        o.outputPath.isEmpty())
        reject(QStringLiteral("-o"),
               QStringLiteral("Нечего делать: укажите -o ФАЙЛ, --print-points, --gallery ПАПКА "
                              "или --list-models"));
    return o;
}

} // namespace

PictureSettings pictureSettingsOf(const RenderOptions& options) {
    return {options.curve, options.penWidth, options.background, options.transparentBackground};
}

RenderOptionsResult parseRenderOptions(const QStringList& arguments,
                                       std::optional<GalleryModel> galleryModel) {
    try {
        return {parse(arguments, ParseContext{galleryModel}), {}};
    } catch (const Rejected& rejected) {
        return {std::nullopt, rejected.error};
    }
}

QList<OptionHelp> renderOptionTable() {
    QList<OptionHelp> table;
    for (const OptionEntry& entry : optionEntries()) {
        OptionHelp help{entry.name, entry.valueName, entry.help};
        if (const auto shortName = shortNames().find(entry.name); shortName != shortNames().end())
            help.names = shortName->second + QStringLiteral(", ") + entry.name;
        if (entry.name == u"--style")
            for (const auto& style : styles())
                help.choices.append(style.first);
        if (entry.name == u"--format")
            for (const auto& format : formats())
                help.choices.append(format.first);
        if (entry.name == u"--gallery-format")
            help.choices = galleryFormats();
        table.append(help);
    }
    return table;
}

bool writesToStandardOutput(const RenderOptions& options) {
    return options.outputPath == u"-";
}

PictureFormat outputFormat(const RenderOptions& options) {
    if (options.format)
        return *options.format;
    return writesToStandardOutput(options) ? PictureFormat::Png
                                           : pictureFormatFor(options.outputPath);
}

std::optional<QString> outputFormatNote(const RenderOptions& options) {
    if (options.format || options.outputPath.isEmpty() || writesToStandardOutput(options) ||
        pictureFormatFor(options.outputPath) != PictureFormat::Bmp)
        return std::nullopt;
    const QString suffix = QFileInfo(options.outputPath).suffix();
    if (suffix.compare(QStringLiteral("bmp"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    if (suffix.isEmpty())
        return QStringLiteral("у имени %1 нет расширения: записан BMP")
            .arg(quoted(QFileInfo(options.outputPath).fileName()));
    return QStringLiteral("расширение %1 не знакомо: записан BMP").arg(quoted(u'.' + suffix));
}

} // namespace vyuneta
