// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/OptionTable.h"

#include "curve/SettingRanges.h"
#include "curve/Words.h"
#include "pictures/PaperLayout.h"
#include "pictures/PenColours.h"
#include "pictures/PictureFormats.h"
#include "renderer/OptionWords.h"
#include "renderer/RenderOptions.h"

#include <map>

namespace vyuneta {

namespace {

// Turns the words of the renderer's command line into changes of RenderOptions, from one table of
// options. Each entry has a reader that checks its text with the helpers of OptionWords and gives
// either a refusal or an Assignment, so the options stay untouched until the caller runs the
// Assignment. The Assignments have to run in the order of the words: --then stores and resets what
// earlier ones wrote, and a later word replaces an earlier one's value. The lookup by name, the
// list of names and the help table all walk the same static entries, so they can't disagree about
// which options exist.
constexpr int maxFrames = 10000;
// Bounds both the number given to --pens and the count of colours in --pen-colours, and appears in
// the help of each.
constexpr int maxPens = 16;
constexpr int shortestFrame = 10;    // milliseconds
// 65535, the largest number of 16 bits, times the 10 milliseconds in a hundredth.
constexpr int longestFrame = 655350; // what a GIF's delay holds, in hundredths of a second

// One map serves the reader of --style and the choices of the help table. It is sorted by its
// keys, so the choices come out as circles, lines, points. The words are also written out by hand
// in the refusal of readStyle() and in the help of --style, which must follow a change here.
const std::map<QString, DrawStyle>& styles() {
    static const std::map<QString, DrawStyle> names{
        {QStringLiteral("lines"), DrawStyle::Lines},
        {QStringLiteral("points"), DrawStyle::Points},
        {QStringLiteral("circles"), DrawStyle::Circles}};
    return names;
}

// "SVG, PDF, HPGL": the formats that --pens and --paper apply to.
QString plotterFormats() {
    QStringList names;
    // A format is listed when its entry has plotterOptions set, so the help texts that use this
    // list follow the table of formats.
    for (const PictureFormatEntry& entry : pictureFormats())
        if (entry.plotterOptions)
            names.append(QString::fromLatin1(entry.name).toUpper());
    return names.join(QStringLiteral(", "));
}

// Builds the help of -o from the extensions themselves: each gets its dot, so png is shown as
// .png, and they are joined with commas.
QString outputHelp() {
    QStringList extensions;
    for (const QString& extension : pictureExtensions())
        extensions.append(u'.' + extension);
    return Words::tr("записать картинку: %1, иначе BMP; «-» — в стандартный вывод (PNG, если "
                     "--format не называет другой)")
        .arg(extensions.join(QStringLiteral(", ")));
}

// An option that only switches something on.
template <class F> auto flag(F set) {
    // The reader looks at neither the option nor the text, so it can't refuse. The set function is
    // copied into it because the reader stays in the static table after flag() returns.
    return [set](const QString&, const QString&) -> Outcome<Assignment> { return Assignment(set); };
}

// Width and height are both checked before an Assignment is made, so a bad height can't leave a
// new width behind. When both are bad, the message is about the width.
Outcome<Assignment> readSize(const QString& option, const QString& text) {
    // parts() ignores case, so 632X429 is cut like 632x429. A text such as 1x2x3 gives three parts
    // and is refused here.
    const auto wh = parts(option, text, u'x', 2, Words::tr("ШИРИНАxВЫСОТА, например 632x429"));
    if (!wh)
        return wh.failure();
    const auto w = wholeNumber(option, (*wh)[0], 1, maxRenderSide, Words::tr("ширина"));
    if (!w)
        return w.failure();
    const auto h = wholeNumber(option, (*wh)[1], 1, maxRenderSide, Words::tr("высота"));
    if (!h)
        return h.failure();
    // The numbers are captured by value, since the Assignment runs after this function's locals
    // are gone.
    return Assignment([w = *w, h = *h](RenderOptions& o) {
        o.width = w;
        o.height = h;
    });
}

// Each radius has its own range and its own letter in the message. The first bad one ends the
// reading, and the three are stored together or not at all.
Outcome<Assignment> readRadii(const QString& option, const QString& text) {
    // The comma separates the radii, so it can't also be a decimal comma here: 1,5,0,0 makes four
    // parts and is refused.
    const auto abc = parts(option, text, u',', 3, Words::tr("три целых числа A,B,C через запятую"));
    if (!abc)
        return abc.failure();
    const auto a = wholeNumber(option, (*abc)[0], fixedRadiusRange, QStringLiteral("A"));
    if (!a)
        return a.failure();
    const auto b = wholeNumber(option, (*abc)[1], rollingRadiusRange, QStringLiteral("B"));
    if (!b)
        return b.failure();
    const auto c = wholeNumber(option, (*abc)[2], penDistanceRange, QStringLiteral("C"));
    if (!c)
        return c.failure();
    return Assignment([a = *a, b = *b, c = *c](RenderOptions& o) {
        o.curve.fixedRadius = a;
        o.curve.rollingRadius = b;
        o.curve.penDistance = c;
    });
}

// A text of the settings that the plot reads as a number.
Outcome<Assignment> readPlotNumber(const QString& option, const QString& text,
                                   QString CurveSettings::*setting) {
    // plotNumber() gives back the text, not a double, because these settings are kept as text.
    const auto number = plotNumber(option, text);
    if (!number)
        return number.failure();
    // The pointer to member picks the field, which lets --step, --steps and --circle-radius share
    // this reader. The entries bind it as the third argument.
    return Assignment([setting, number = *number](RenderOptions& o) { o.curve.*setting = number; });
}

// 3:2 stores the text 3 as the numerator and 2 as the denominator. Both sides must pass
// plotNumber() before either is stored, and a lone 3 is refused by parts().
Outcome<Assignment> readScale(const QString& option, const QString& text) {
    const auto nd = parts(option, text, u':', 2, Words::tr("два числа N:D, например 3:2"));
    if (!nd)
        return nd.failure();
    const auto n = plotNumber(option, (*nd)[0]);
    if (!n)
        return n.failure();
    const auto d = plotNumber(option, (*nd)[1]);
    if (!d)
        return d.failure();
    return Assignment([n = *n, d = *d](RenderOptions& o) {
        o.curve.scaleNumerator = n;
        o.curve.scaleDenominator = d;
    });
}

Outcome<Assignment> readStyle(const QString& option, const QString& text) {
    // The match is exact and minds case: lines is found, Lines is refused.
    const auto it = styles().find(text);
    if (it == styles().end())
        return refusal(option, Words::tr("%1: ожидается lines, points или circles, а не %2")
                                   .arg(option, quoted(text)));
    return Assignment([style = it->second](RenderOptions& o) { o.curve.drawStyle = style; });
}

// Reads the three bar positions in the order red, green, blue. The option also switches the mode
// to Variations, so giving the positions is enough to turn the colour changes on.
Outcome<Assignment> readVariations(const QString& option, const QString& text) {
    const auto rgb =
        parts(option, text, u',', 3, Words::tr("три положения полос R,G,B через запятую"));
    if (!rgb)
        return rgb.failure();
    // The names stand in the order of the parts, so that a refusal tells which of the three bars
    // was out of range.
    const QString names[] = {Words::tr("красная полоса"), Words::tr("зелёная полоса"),
                             Words::tr("синяя полоса")};
    std::array<int, 3> bars{};
    // The first bad bar returns at once, and the array filled so far is dropped with it.
    for (int i = 0; i < 3; ++i) {
        const auto bar = wholeNumber(option, (*rgb)[i], colourBarRange, names[i]);
        if (!bar)
            return bar.failure();
        bars[static_cast<std::size_t>(i)] = *bar;
    }
    // The array is copied into the Assignment whole, and the mode is set in the same step, so the
    // two can't come apart.
    return Assignment([bars](RenderOptions& o) {
        o.curve.colourBars = bars;
        o.curve.variationMode = ColourMode::Variations;
    });
}

// A whole number for one member of the options.
template <class Member> auto readWhole(Member member, int low, int high, const char* what) {
    // The reader outlives this call in the static table, so everything is captured by value. Of
    // what, only the pointer is copied: it must point to a string literal or other static text.
    // The entries wrap it in QT_TRANSLATE_NOOP so that the translation tools find it, and the
    // translation itself happens at each read.
    return [member, low, high, what](const QString& option,
                                     const QString& text) -> Outcome<Assignment> {
        const auto value = wholeNumber(option, text, low, high, Words::tr(what));
        if (!value)
            return value.failure();
        // member returns a reference into the options passed to it, so the assignment writes to
        // the field itself, whether it lies in RenderOptions or in a part of it such as vector.
        return Assignment([member, value = *value](RenderOptions& o) { member(o) = value; });
    };
}

// member is a plain function pointer. The lambdas bound to it in the table convert to one only
// because they capture nothing; a lambda with a capture would not compile there.
Outcome<Assignment> readColour(const QString& option, const QString& text,
                               Colour& (*member)(RenderOptions&)) {
    const auto colour = colourValue(option, text);
    if (!colour)
        return colour.failure();
    return Assignment([member, colour = *colour](RenderOptions& o) { member(o) = colour; });
}

Outcome<Assignment> readFileName(const QString& option, const QString& text,
                                 QString& (*member)(RenderOptions&)) {
    // Only an empty name is refused. Nothing is opened here, and any other text, the - of -o
    // included, goes into the options as it was typed.
    if (text.isEmpty())
        return refusal(option, Words::tr("%1: нужно имя файла").arg(option));
    return Assignment([member, text](RenderOptions& o) { member(o) = text; });
}

Outcome<Assignment> readFormat(const QString& option, const QString& text) {
    const std::optional<PictureFormat> format = pictureFormatNamed(text);
    // The words in the refusal come from pictureFormatWords(), the same list that the help of
    // --format and its choices show.
    if (!format)
        return refusal(option, Words::tr("%1: ожидается %2, а не %3")
                                   .arg(option, listed(pictureFormatWords()), quoted(text)));
    return Assignment([format](RenderOptions& o) { o.format = format; });
}

Outcome<Assignment> readGalleryFormat(const QString& option, const QString& text) {
    // The suffix is compared and stored in lower case, so PNG becomes png. The refusal still
    // quotes the text as the user typed it.
    const QString lower = text.toLower();
    if (!galleryExtensions().contains(lower))
        return refusal(option, Words::tr("%1: ожидается %2, а не %3")
                                   .arg(option, listed(galleryExtensions()), quoted(text)));
    return Assignment([lower](RenderOptions& o) { o.gallerySuffix = lower; });
}

Outcome<Assignment> readPaper(const QString& option, const QString& text) {
    // paperNamed() decides what is a sheet, and an empty result is the refusal. The names in the
    // message are written by hand, so a new sheet size has to be added there too.
    const std::optional<Paper> paper = paperNamed(text);
    if (!paper)
        return refusal(option, Words::tr("%1: ожидается A4, A3, Letter или ШxВmm, например "
                                         "400x300mm, а не %2")
                                   .arg(option, quoted(text)));
    return Assignment([paper](RenderOptions& o) { o.vector.paper = paper; });
}

Outcome<Assignment> readMargin(const QString& option, const QString& text) {
    const auto mm = millimetres(option, text);
    if (!mm)
        return mm.failure();
    // marginGiven records that the user chose a margin. The number alone couldn't show it, since a
    // typed 10 equals the default that the help names.
    return Assignment([mm = *mm](RenderOptions& o) {
        o.vector.marginMm = mm;
        o.marginGiven = true;
    });
}

// Sorted by key, so messages and choices give canvas before drawing.
const std::map<QString, PaperFit>& fits() {
    static const std::map<QString, PaperFit> names{{QStringLiteral("drawing"), PaperFit::Drawing},
                                                   {QStringLiteral("canvas"), PaperFit::Canvas}};
    return names;
}

// The reader of --orientation and its choices in the help table both come from this map, in the
// order auto, landscape, portrait.
const std::map<QString, PaperOrientation>& orientations() {
    static const std::map<QString, PaperOrientation> names{
        {QStringLiteral("auto"), PaperOrientation::Auto},
        {QStringLiteral("landscape"), PaperOrientation::Landscape},
        {QStringLiteral("portrait"), PaperOrientation::Portrait}};
    return names;
}

// Looks the text up exactly as typed, case included. The refusal lists the keys of the same map,
// so a word added to the map is accepted and named in the message without a change here: for --fit
// the list reads canvas, then drawing.
template <class Value>
Outcome<Value> namedValue(const QString& option, const QString& text,
                          const std::map<QString, Value>& names) {
    const auto it = names.find(text);
    if (it != names.end())
        return it->second;
    QStringList words;
    for (const auto& name : names)
        words.append(name.first);
    return refusal(option,
                   Words::tr("%1: ожидается %2, а не %3").arg(option, listed(words), quoted(text)));
}

// A choice among named values of the paper's layout, and that it was made.
template <class Value>
auto readNamed(const std::map<QString, Value>& (*names)(), Value VectorOptions::*field,
               bool RenderOptions::*given) {
    // Captures the pointers by value, as the reader is kept in the table after readNamed()
    // returns. The map is fetched through its function when a value is read, not when the table is
    // built.
    return [=](const QString& option, const QString& text) -> Outcome<Assignment> {
        const auto value = namedValue(option, text, names());
        if (!value)
            return value.failure();
        // The value and its flag are set together, so the flag is true only when the user made the
        // choice, even if the chosen value equals the default.
        return Assignment([=, value = *value](RenderOptions& o) {
            o.vector.*field = value;
            o.*given = true;
        });
    };
}

Outcome<Assignment> readPenColours(const QString& option, const QString& text) {
    // split() keeps empty parts, so in ff0000,,00ff00 the middle word is empty and colourValue()
    // refuses it. An empty text gives one empty word and is refused the same way, so the list
    // stored is never empty.
    const QStringList words = text.split(u',');
    // The count is checked before any colour is read: 16 words go on, 17 are refused whatever they
    // say.
    if (words.size() > maxPens)
        return refusal(option, Words::tr("%1: перьев не больше %2, а цветов %3")
                                   .arg(option)
                                   .arg(maxPens)
                                   .arg(words.size()));
    std::vector<Colour> colours;
    for (const QString& word : words) {
        const auto colour = colourValue(option, word);
        if (!colour)
            return colour.failure();
        // The order of the words is kept, because a pen's number is its place in the list: the
        // first colour is pen 1.
        colours.push_back(*colour);
    }
    return Assignment([colours](RenderOptions& o) { o.vector.penColours = colours; });
}

Outcome<Assignment> readGallery(const QString& option, const QString& dir) {
    // Only the empty name is refused. The folder is neither looked for nor made at this point.
    if (dir.isEmpty())
        return refusal(option, Words::tr("%1: нужно имя папки").arg(option));
    return Assignment([dir](RenderOptions& o) { o.galleryDir = dir; });
}

// --model and --from: their files are read once every word has been.
Outcome<Assignment> readSourceName(const QString&, const QString&) {
    // The Assignment changes nothing, but the reader still has to return one. The source in the
    // option's entry, Model or Picture, tells the caller that there is a file to take settings
    // from.
    return Assignment([](RenderOptions&) {});
}

// The one-letter names of options that every command-line tool has.
const std::map<QString, QString>& shortNames() {
    // The keys must be spelled like the names in the table, since the lookups go by an entry's
    // name. -o isn't here because it is the name of its own entry.
    static const std::map<QString, QString> names{
        {QStringLiteral("--help"), QStringLiteral("-h")},
        {QStringLiteral("--version"), QStringLiteral("-V")}};
    return names;
}

} // namespace

// The order of the entries is the order of the help table and of optionNames(). Readers with a
// third argument are bound with std::bind, which leaves the option and the text to be passed at
// the call.
const std::vector<OptionEntry>& optionEntries() {
    using namespace std::placeholders;
    // Built once, at the first call. The help texts are translated then and kept, so the language
    // must be set before it, while refusals are translated each time they are made. The vector is
    // const and lasts as long as the program, so pointers into it stay valid.
    static const std::vector<OptionEntry> entries{
        {QStringLiteral("--size"), Words::tr("ШxВ"),
         Words::tr("размер картинки в пикселях, ширина и высота от 1 до %1; больший "
                   "размер не принимается (632x429)")
             .arg(maxRenderSide),
         readSize},
        {QStringLiteral("--radii"), QStringLiteral("A,B,C"),
         Words::tr("радиусы: A от %1 до %2, B и C от %3 до %4 (1,0,0)")
             .arg(fixedRadiusRange.minimum)
             .arg(fixedRadiusRange.maximum)
             .arg(rollingRadiusRange.minimum)
             .arg(rollingRadiusRange.maximum),
         readRadii},
        {QStringLiteral("--inside"),
         {},
         Words::tr("круг радиуса B катится внутри неподвижного круга радиуса A, а не "
                   "снаружи (гипотрохоида)"),
         flag([](RenderOptions& o) { o.curve.rolling = Rolling::Inside; })},
        {QStringLiteral("--step"), QStringLiteral("S"), Words::tr("шаг параметра (0.5)"),
         std::bind(readPlotNumber, _1, _2, &CurveSettings::paramStep)},
        {QStringLiteral("--scale"), QStringLiteral("N:D"), Words::tr("масштаб (1:1)"), readScale},
        {QStringLiteral("--steps"), QStringLiteral("K"),
         Words::tr("число шагов, как в окне: после начальной точки K+1 шагов; K не больше "
                   "%1, то есть 2^53 (200)")
             .arg(qint64(maxStepCount)),
         std::bind(readPlotNumber, _1, _2, &CurveSettings::stepCount)},
        {QStringLiteral("--style"), Words::tr("СТИЛЬ"),
         Words::tr("lines, points или circles: линии, точки или окружности (lines)"), readStyle},
        {QStringLiteral("--circle-radius"), QStringLiteral("R"),
         Words::tr("радиус окружностей в стиле circles (1)"),
         std::bind(readPlotNumber, _1, _2, &CurveSettings::circleRadius)},
        {QStringLiteral("--pen"), QStringLiteral("W"),
         Words::tr("толщина линии, от %1 до %2 (1)")
             .arg(penWidthRange.minimum)
             .arg(penWidthRange.maximum),
         readWhole([](RenderOptions& o) -> int& { return o.penWidth; }, penWidthRange.minimum,
                   penWidthRange.maximum, QT_TRANSLATE_NOOP("Words", "толщина"))},
        {QStringLiteral("--colour"), QStringLiteral("RRGGBB"), Words::tr("цвет кривой (000000)"),
         std::bind(readColour, _1, _2,
                   [](RenderOptions& o) -> Colour& { return o.curve.curveColour; })},
        {QStringLiteral("--background"), QStringLiteral("RRGGBB"), Words::tr("цвет фона (ffffff)"),
         std::bind(readColour, _1, _2, [](RenderOptions& o) -> Colour& { return o.background; })},
        {QStringLiteral("--transparent"),
         {},
         Words::tr("точки цвета фона прозрачны (PNG, GIF)"),
         flag([](RenderOptions& o) {
             o.transparentBackground = true;
             // 255 is filled in only when no index has been set. With --gif-transparent-index 3
             // the result is 3 in either order: given before, it is kept here; given after, it
             // replaces the 255.
             if (!o.gif.transparentIndex)
                 o.gif.transparentIndex = 255;
         })},
        {QStringLiteral("--gif-transparent-index"), QStringLiteral("N"),
         Words::tr("номер прозрачного цвета в палитре GIF, от 0 до 255 (255)"),
         [](const QString& option, const QString& text) -> Outcome<Assignment> {
             // A GIF palette has at most 256 colours, so its indexes end at 255.
             const auto index = wholeNumber(option, text, 0, 255, Words::tr("номер"));
             if (!index)
                 return index.failure();
             // Sets the index alone: transparentBackground is left to --transparent.
             return Assignment(
                 [index = *index](RenderOptions& o) { o.gif.transparentIndex = index; });
         }},
        {QStringLiteral("--gif-interlace"),
         {},
         Words::tr("GIF с чередованием строк"),
         flag([](RenderOptions& o) { o.gif.interlaced = true; })},
        {QStringLiteral("--variations"), QStringLiteral("R,G,B"),
         Words::tr("переливы цвета; положения красной, зелёной и синей полос, от %1 до %2")
             .arg(colourBarRange.minimum)
             .arg(colourBarRange.maximum),
         readVariations},
        {QStringLiteral("--print-points"),
         {},
         Words::tr("вывести начальную точку и точку каждого шага, по строке «x y»"),
         flag([](RenderOptions& o) { o.printPoints = true; })},
        {QStringLiteral("--models"), Words::tr("ФАЙЛ"),
         Words::tr("файл моделей; он только читается (Vyunet.dat в текущей папке)"),
         std::bind(readFileName, _1, _2,
                   [](RenderOptions& o) -> QString& { return o.modelsPath; })},
        {QStringLiteral("--model"), Words::tr("ИМЯ"),
         Words::tr("нарисовать модель из файла моделей, как окно при её выборе в списке; "
                   "параметры после --model меняют её настройки"),
         readSourceName, SettingsSource::Model},
        {QStringLiteral("--then"),
         {},
         Words::tr("начать следующую кривую того же листа: она рисуется поверх прежних, "
                   "как в окне с «Рисовать поверх», и берёт параметры кривой (радиусы, "
                   "--inside, шаг, масштаб, стиль, перо, цвет, --model) заново; размер, фон "
                   "и вывод у листа общие"),
         flag([](RenderOptions& o) {
             // The finished curve goes to the list with its own pen width before either is reset,
             // because the next two lines overwrite both. A curve of width 3 is thus kept with its
             // 3, while the next one starts at 1.
             o.earlierCurves.push_back({o.curve, o.penWidth});
             // Fresh settings bring back the defaults for everything kept in curve: radii, step,
             // scale, style, colour and colour bars. The size, background and output lie outside
             // it and stay shared by the sheet.
             o.curve = CurveSettings{};
             // The pen width isn't part of CurveSettings, so it needs a reset of its own. The 1
             // has to match the default that the help of --pen names.
             o.penWidth = 1;
         })},
        {QStringLiteral("--list-models"),
         {},
         Words::tr("вывести названия моделей, по одному в строке"),
         flag([](RenderOptions& o) { o.listModels = true; })},
        {QStringLiteral("--gallery"), Words::tr("ПАПКА"),
         Words::tr("нарисовать каждую модель в свой файл в папке и лист index.png "
                   "с уменьшенными картинками и названиями"),
         readGallery, SettingsSource::Gallery},
        {QStringLiteral("--gallery-format"), Words::tr("ТИП"),
         Words::tr("формат картинок галереи: %1 (png)").arg(listed(galleryExtensions())),
         readGalleryFormat},
        {QStringLiteral("--force"),
         {},
         Words::tr("галерея заменяет прежние обычные файлы с именами своих картинок; "
                   "по ссылкам она не пишет никогда"),
         flag([](RenderOptions& o) { o.force = true; })},
        {QStringLiteral("--from"), Words::tr("КАРТИНКА.png"),
         Words::tr("взять размер и настройки из картинки PNG, записанной программой; "
                   "параметры после --from меняют их"),
         readSourceName, SettingsSource::Picture},
        {QStringLiteral("--animate"), QStringLiteral("N"),
         Words::tr("записать в .gif анимацию из N кадров, от 1 до %1: кадр k показывает "
                   "рисунок после k/N шагов")
             .arg(maxFrames),
         readWhole([](RenderOptions& o) -> int& { return o.animationFrames; }, 1, maxFrames,
                   QT_TRANSLATE_NOOP("Words", "число кадров"))},
        {QStringLiteral("--frame-delay"), Words::tr("МС"),
         Words::tr("время показа кадра анимации в миллисекундах, от %1 до %2 (40)")
             .arg(shortestFrame)
             .arg(longestFrame),
         readWhole([](RenderOptions& o) -> int& { return o.frameDelay; }, shortestFrame,
                   longestFrame, QT_TRANSLATE_NOOP("Words", "время"))},
        {QStringLiteral("--quiet"),
         {},
         Words::tr("не показывать ход долгого рисования в терминале"),
         flag([](RenderOptions& o) { o.quiet = true; })},
        {QStringLiteral("-o"), Words::tr("ФАЙЛ"), outputHelp(),
         std::bind(readFileName, _1, _2,
                   [](RenderOptions& o) -> QString& { return o.outputPath; })},
        {QStringLiteral("--format"), Words::tr("ФОРМАТ"),
         Words::tr("%1, что бы ни стояло в имени файла").arg(listed(pictureFormatWords())),
         readFormat},
        {QStringLiteral("--pens"), QStringLiteral("N"),
         Words::tr("для плоттера: свести цвета к N перьям, от 1 до %1, каждое перо — свой слой "
                   "SVG и свой номер SP в HPGL (%2; в HPGL без --pens — одно перо). Перья — цвета "
                   "самого рисунка, заметные на фоне: контраст с фоном не меньше %3:1, как его "
                   "считают правила доступности веба (WCAG) по относительной яркости; где такого "
                   "цвета нет, перо — самый контрастный цвет. Каждый цвет рисует ближайшее перо")
             .arg(maxPens)
             .arg(plotterFormats())
             .arg(visibleContrast),
         readWhole([](RenderOptions& o) -> int& { return o.vector.pens; }, 1, maxPens,
                   QT_TRANSLATE_NOOP("Words", "число перьев"))},
        {QStringLiteral("--paper"), Words::tr("ЛИСТ"),
         Words::tr("лист A4, A3, Letter или ШxВmm: рисунок вписан в него с полями, по центру "
                   "(%1; без него — 96 точек на дюйм)")
             .arg(plotterFormats()),
         readPaper},
        {QStringLiteral("--margin"), Words::tr("ММ"),
         Words::tr("поля листа --paper в миллиметрах (10)"), readMargin},
        {QStringLiteral("--pen-colours"), Words::tr("RRGGBB,…"),
         Words::tr("цвета перьев плоттера по их номерам, от 1 до %1 через запятую: каждый "
                   "цвет рисунка рисует ближайшее из них (%2)")
             .arg(maxPens)
             .arg(plotterFormats()),
         readPenColours},
        {QStringLiteral("--fit"), Words::tr("ЧТО"),
         Words::tr("что вписать в поля листа --paper: drawing — сам рисунок, его края "
                   "по крайним линиям, canvas — всю картинку с пустым местом (drawing)"),
         readNamed(fits, &VectorOptions::fit, &RenderOptions::fitGiven)},
        {QStringLiteral("--orientation"), Words::tr("КАК"),
         Words::tr("как лежит лист --paper: portrait — книжный, landscape — альбомный, "
                   "auto — как то, что в него вписано (auto); записано в файле"),
         readNamed(orientations, &VectorOptions::orientation, &RenderOptions::orientationGiven)},
        {QStringLiteral("--help"),
         {},
         Words::tr("показать этот список"),
         flag([](RenderOptions& o) { o.help = true; })},
        {QStringLiteral("--version"),
         {},
         Words::tr("показать название и версию программы"),
         flag([](RenderOptions& o) { o.version = true; })},
    };
    return entries;
}

// The name must match in full and in case; the beginning of a name finds nothing. The pointer is
// into the static table, so the caller doesn't own it and may keep it.
const OptionEntry* findOption(const QString& name) {
    for (const OptionEntry& entry : optionEntries()) {
        const auto shortName = shortNames().find(entry.name);
        // An entry answers to its own name or to its short one: -h matches no entry's name but is
        // the short name of --help, so that entry is returned.
        if (entry.name == name || (shortName != shortNames().end() && shortName->second == name))
            return &entry;
    }
    return nullptr;
}

// Takes the names in the table's order. -o is among them, as it is an entry's name, but -h and -V
// are not, since they are kept apart in shortNames().
QStringList optionNames() {
    QStringList names;
    for (const OptionEntry& entry : optionEntries())
        names.append(entry.name);
    return names;
}

// Copies each entry's texts into a row and adds the words its value can take. The choices are
// picked by comparing names, so an option renamed in the table must be renamed here too, or its
// choices would be left empty without an error.
QList<OptionHelp> renderOptionTable() {
    QList<OptionHelp> table;
    for (const OptionEntry& entry : optionEntries()) {
        OptionHelp help{entry.name, entry.valueName, entry.help};
        // Only options with a short name get the pair, as in -h, --help; the others keep the plain
        // name given above.
        if (const auto shortName = shortNames().find(entry.name); shortName != shortNames().end())
            help.names = shortName->second + QStringLiteral(", ") + entry.name;
        // The words come from the map that readStyle() searches, so each one offered is one it
        // accepts.
        if (entry.name == u"--style")
            for (const auto& style : styles())
                help.choices.append(style.first);
        if (entry.name == u"--format")
            help.choices = pictureFormatWords();
        // The same list that readGalleryFormat() checks against.
        if (entry.name == u"--gallery-format")
            help.choices = galleryExtensions();
        if (entry.name == u"--paper")
            help.choices = paperNames();
        if (entry.name == u"--fit")
            for (const auto& fit : fits())
                help.choices.append(fit.first);
        if (entry.name == u"--orientation")
            for (const auto& orientation : orientations())
                help.choices.append(orientation.first);
        // The row is copied into the table, so its names and choices must be complete by now.
        table.append(help);
    }
    return table;
}

} // namespace vyuneta
