/*
 * Turns the renderer's command line into one set of options, or into an error that names the
 * offending option. A single table drives both the parser and the help text: the parser looks up a
 * name there and calls the entry's setter, which checks the value and stores it. A bad value
 * throws from any depth, and the public entry point turns that into the returned error. Rules that
 * join several options are checked after the last argument, so they do not depend on the order in
 * which options were given.
 */
#include "tools/RenderOptions.h"

#include "curve/NumberText.h"

#include <QStringList>

#include <cmath>
#include <functional>
#include <map>

namespace vyuneta {

namespace {

// The window's ranges: the scroll bars and the width box.
constexpr int maxRadius = 500;
constexpr int minBar = 1;
constexpr int maxBar = 100;
constexpr int minPen = 1;
constexpr int maxPen = 9;

// Thrown inside the parser only, caught by parseRenderOptions.
struct Rejected {
    RenderOptionsError error;
};

// Never returns, so the checks below need no else branch: code after a failed check is not
// reached.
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
    // Text that is not a whole number, such as 50.5, fails through ok; the bounds themselves are
    // allowed. The typed text is put into the message last, so a %1 inside it is not taken for a
    // placeholder.
    if (!ok || value < low || value > high)
        reject(option, QStringLiteral("%1: %2: ожидается целое число от %3 до %4, а не %5")
                           .arg(option, what)
                           .arg(low)
                           .arg(high)
                           .arg(quoted(text)));
    return value;
}

// Text for a box that the plot reads as a number. It goes to the plot as it is, so it must be
// a finite number that the plot's own lenient reading takes whole.
QString numberText(const QString& option, const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || numberFromText(text) != value)
        reject(option, QStringLiteral("%1: %2 не число").arg(option, quoted(text)));
    return text;
}

QStringList parts(const QString& option, const QString& text, QChar separator, int count,
                  const QString& form) {
    // Empty parts are kept so that they count: 1,2,,3 makes four parts and is refused, instead of
    // passing as three. Ignoring case lets 632X429 work like 632x429.
    const QStringList list = text.split(separator, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    if (list.size() != count)
        reject(option, QStringLiteral("%1: ожидается %2, а не %3").arg(option, form, quoted(text)));
    return list;
}

Colour colourValue(const QString& option, const QString& text) {
    const QString hex = text.startsWith(u'#') ? text.mid(1) : text;
    // The length and the digits are checked by hand because toUInt is more lenient: +12345 has six
    // characters and would be read as a number.
    bool ok = hex.size() == 6;
    for (const QChar c : hex)
        ok = ok &&
             ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
    if (!ok)
        reject(option, QStringLiteral("%1: ожидается цвет RRGGBB из шести шестнадцатеричных цифр, "
                                      "например ff8000, а не %2")
                           .arg(option, quoted(text)));
    // For ff8000 the shifts give red 255, green 128 and blue 0. The digits were checked above, so
    // the conversion needs no ok flag.
    const uint rgb = hex.toUInt(nullptr, 16);
    return Colour::fromRgb(static_cast<int>((rgb >> 16) & 0xffu),
                           static_cast<int>((rgb >> 8) & 0xffu), static_cast<int>(rgb & 0xffu));
}

// 632x429 gives width 632 and height 429. Each side must be from 1 to maxRenderSide, so an empty
// picture cannot be asked for.
void setSize(RenderOptions& o, const QString& option, const QString& text) {
    const QStringList wh =
        parts(option, text, u'x', 2, QStringLiteral("ШИРИНАxВЫСОТА, например 632x429"));
    o.width = wholeNumber(option, wh[0], 1, maxRenderSide, QStringLiteral("ширина"));
    o.height = wholeNumber(option, wh[1], 1, maxRenderSide, QStringLiteral("высота"));
}

// A starts at 1, while B and C may be 0. Fields are written one at a time, but a refusal of a
// later part throws and the half-filled options are dropped with it.
void setRadii(RenderOptions& o, const QString& option, const QString& text) {
    const QStringList abc =
        parts(option, text, u',', 3, QStringLiteral("три целых числа A,B,C через запятую"));
    o.controls.slider1 = wholeNumber(option, abc[0], 1, maxRadius, QStringLiteral("A"));
    o.controls.slider2 = wholeNumber(option, abc[1], 0, maxRadius, QStringLiteral("B"));
    o.controls.slider3 = wholeNumber(option, abc[2], 0, maxRadius, QStringLiteral("C"));
}

// Both halves are checked as numbers but stored as the text that was typed, as the window's boxes
// hold it.
void setScale(RenderOptions& o, const QString& option, const QString& text) {
    const QStringList nd =
        parts(option, text, u':', 2, QStringLiteral("два числа N:D, например 3:2"));
    o.controls.text5 = numberText(option, nd[0]);
    o.controls.text6 = numberText(option, nd[1]);
}

// Names must match exactly, in lower case, unlike those of --format.
void setStyle(RenderOptions& o, const QString& option, const QString& text) {
    static const std::map<QString, DrawStyle> styles{
        {QStringLiteral("lines"), DrawStyle::Lines},
        {QStringLiteral("points"), DrawStyle::Points},
        {QStringLiteral("circles"), DrawStyle::Circles}};
    const auto it = styles.find(text);
    if (it == styles.end())
        reject(option, QStringLiteral("%1: ожидается lines, points или circles, а не %2")
                           .arg(option, quoted(text)));
    o.controls.style = it->second;
}

void setVariations(RenderOptions& o, const QString& option, const QString& text) {
    const QStringList rgb =
        parts(option, text, u',', 3, QStringLiteral("три положения полос R,G,B через запятую"));
    const QString names[] = {QStringLiteral("красная полоса"), QStringLiteral("зелёная полоса"),
                             QStringLiteral("синяя полоса")};
    for (int i = 0; i < 3; ++i)
        o.controls.hscroll1[static_cast<std::size_t>(i)] =
            wholeNumber(option, rgb[i], minBar, maxBar, names[i]);
    // Giving the bar positions is also what turns the varying colours on. --colour does not touch
    // the mode, so it cannot switch them off, whichever comes first.
    o.controls.variationMode = ColourMode::Variations;
}

void setFormat(RenderOptions& o, const QString& option, const QString& text) {
    static const std::map<QString, PictureFormat> formats{
        {QStringLiteral("png"), PictureFormat::Png},  {QStringLiteral("jpeg"), PictureFormat::Jpeg},
        {QStringLiteral("jpg"), PictureFormat::Jpeg}, {QStringLiteral("gif"), PictureFormat::Gif},
        {QStringLiteral("wmf"), PictureFormat::Wmf},  {QStringLiteral("bmp"), PictureFormat::Bmp}};
    // Lower-cased first, so PNG and png are the same; jpg and jpeg lead to one format.
    const auto it = formats.find(text.toLower());
    if (it == formats.end())
        reject(option, QStringLiteral("%1: ожидается png, jpeg, gif, wmf или bmp, а не %2")
                           .arg(option, quoted(text)));
    o.format = it->second;
}

using Setter = std::function<void(RenderOptions&, const QString& option, const QString& value)>;

// One row of the table. The parser uses the name, the presence of a value name and the setter; the
// help text uses the name, the value name and the help.
struct OptionEntry {
    QString name;
    QString valueName; // empty for an option without a value
    QString help;
    Setter set;
};

// Built on the first call and never changed afterwards, so pointers to its entries stay valid. The
// order here is the order of the printed list.
const std::vector<OptionEntry>& optionEntries() {
    static const std::vector<OptionEntry> entries{
        {QStringLiteral("--size"), QStringLiteral("ШxВ"),
         QStringLiteral("размер картинки в пикселях, ширина и высота от 1 до 16384; больший "
                        "размер не принимается (632x429)"),
         setSize},
        {QStringLiteral("--radii"), QStringLiteral("A,B,C"),
         QStringLiteral("радиусы: A от 1 до 500, B и C от 0 до 500 (1,0,0)"), setRadii},
        {QStringLiteral("--step"), QStringLiteral("S"), QStringLiteral("шаг параметра (0.5)"),
         [](RenderOptions& o, const QString& opt, const QString& v) {
             o.controls.text4 = numberText(opt, v);
         }},
        {QStringLiteral("--scale"), QStringLiteral("N:D"), QStringLiteral("масштаб (1:1)"),
         setScale},
        {QStringLiteral("--steps"), QStringLiteral("K"),
         QStringLiteral("число шагов, как в окне: после начальной точки K+1 шагов (200)"),
         [](RenderOptions& o, const QString& opt, const QString& v) {
             o.controls.text8 = numberText(opt, v);
         }},
        {QStringLiteral("--style"), QStringLiteral("СТИЛЬ"),
         QStringLiteral("lines, points или circles: линии, точки или окружности (lines)"),
         setStyle},
        {QStringLiteral("--circle-radius"), QStringLiteral("R"),
         QStringLiteral("радиус окружностей в стиле circles (1)"),
         [](RenderOptions& o, const QString& opt, const QString& v) {
             o.controls.text7 = numberText(opt, v);
         }},
        {QStringLiteral("--pen"), QStringLiteral("W"),
         QStringLiteral("толщина линии, от 1 до 9 (1)"),
         [](RenderOptions& o, const QString& opt, const QString& v) {
             o.penWidth = wholeNumber(opt, v, minPen, maxPen, QStringLiteral("толщина"));
         }},
        {QStringLiteral("--colour"), QStringLiteral("RRGGBB"),
         QStringLiteral("цвет кривой (000000)"),
         [](RenderOptions& o, const QString& opt, const QString& v) {
             o.controls.picture1 = colourValue(opt, v);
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
             // Keeps an index given earlier by --gif-transparent-index, and one given later
             // overwrites the 255, so the two options work in either order.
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
         QStringLiteral("переливы цвета; положения красной, зелёной и синей полос, от 1 до 100"),
         setVariations},
        {QStringLiteral("--print-points"),
         {},
         QStringLiteral("вывести начальную точку и точку каждого шага, по строке «x y»"),
         [](RenderOptions& o, const QString&, const QString&) { o.printPoints = true; }},
        {QStringLiteral("-o"), QStringLiteral("ФАЙЛ"),
         QStringLiteral("записать картинку: .png, .jpg, .jpeg, .gif, .wmf, иначе BMP; «-» — в "
                        "стандартный вывод (PNG, если --format не называет другой)"),
         [](RenderOptions& o, const QString& opt, const QString& v) {
             // An empty argument can be passed in quotes. Refusing it here gives a clearer message
             // than the check for nothing to do at the end.
             if (v.isEmpty())
                 reject(opt, QStringLiteral("%1: нужно имя файла").arg(opt));
             o.outputPath = v;
         }},
        {QStringLiteral("--format"), QStringLiteral("ФОРМАТ"),
         QStringLiteral("png, jpeg, gif, wmf или bmp, что бы ни стояло в имени файла"), setFormat},
        {QStringLiteral("--help"),
         {},
         QStringLiteral("показать этот список"),
         [](RenderOptions& o, const QString&, const QString&) { o.help = true; }},
    };
    return entries;
}

// The name must match in full; abbreviations are not recognised. Null means an unknown option.
const OptionEntry* findSpec(const QString& name) {
    for (const OptionEntry& entry : optionEntries())
        if (entry.name == name)
            return &entry;
    return nullptr;
}

RenderOptions parse(const QStringList& arguments) {
    RenderOptions o;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        QString name = argument;
        std::optional<QString> value;
        const qsizetype equals = argument.indexOf(u'=');
        // Splits --size=632x429 into --size and 632x429 at the first equals sign, so a value may
        // contain more of them. Options with one dash are not split: -o=a.png is looked up whole
        // and refused as unknown.
        if (argument.startsWith(QStringLiteral("--")) && equals > 0) {
            name = argument.left(equals);
            value = argument.mid(equals + 1);
        }
        const OptionEntry* entry =
            findSpec(name == QStringLiteral("-h") ? QStringLiteral("--help") : name);
        if (!entry) {
            // A word without a leading dash is most likely a file name, so the message points to
            // -o.
            if (!argument.startsWith(u'-'))
                reject(argument, QStringLiteral("Лишний аргумент %1: картинку записывает -o ФАЙЛ")
                                     .arg(quoted(argument)));
            reject(name, QStringLiteral("Неизвестный параметр %1; список параметров: "
                                        "vyuneta-render --help")
                             .arg(quoted(name)));
        }
        if (entry->valueName.isEmpty()) {
            // Even --transparent= is refused: the value is then present, though empty.
            if (value)
                reject(name, QStringLiteral("Параметр %1 не принимает значения").arg(name));
        } else if (!value) {
            if (i + 1 >= arguments.size())
                reject(
                    name,
                    QStringLiteral("Параметру %1 нужно значение %2").arg(name, entry->valueName));
            // The next argument is taken whatever it looks like, which lets -o - and --step -0.5
            // work. The increment keeps the loop from reading it again as an option.
            value = arguments[++i];
        }
        // When an option is repeated, its setter runs again and the last value stays. Options
        // without a value get an empty string, which their setters ignore.
        entry->set(o, name, value.value_or(QString()));
    }
    // --transparent may come after the index, so this can be judged only when all arguments are
    // read.
    if (o.gif.transparentIndex && !o.transparentBackground)
        reject(QStringLiteral("--gif-transparent-index"),
               QStringLiteral("--gif-transparent-index: прозрачными бывают только точки фона, "
                              "нужен и --transparent"));
    // Points and picture bytes would be mixed in one stream, so only one of them may go there.
    if (o.printPoints && writesToStandardOutput(o))
        reject(QStringLiteral("-o"), QStringLiteral("-o -: в стандартный вывод уже идут точки "
                                                    "--print-points; картинку запишите в файл"));
    // --help alone is a complete request. The checks above still apply to it, and so does any bad
    // argument beside it.
    if (!o.help && !o.printPoints && o.outputPath.isEmpty())
        reject(QStringLiteral("-o"),
               QStringLiteral("Нечего делать: укажите -o ФАЙЛ или --print-points"));
    return o;
}

} // namespace

// The exception stops here. On success the error is left empty; on refusal there are no options at
// all, so a caller cannot pick up half-read ones.
RenderOptionsResult parseRenderOptions(const QStringList& arguments) {
    try {
        return {parse(arguments), {}};
    } catch (const Rejected& rejected) {
        return {std::nullopt, rejected.error};
    }
}

bool writesToStandardOutput(const RenderOptions& options) {
    // Only a lone dash counts; a file really named that way can be written as ./-.
    return options.outputPath == u"-";
}

PictureFormat outputFormat(const RenderOptions& options) {
    // --format wins over the file name: -o a.png --format gif writes a GIF. Standard output has no
    // name to judge by, so it falls back to PNG.
    if (options.format)
        return *options.format;
    return writesToStandardOutput(options) ? PictureFormat::Png
                                           : pictureFormatFor(options.outputPath);
}

QString renderUsage() {
    QString text = QStringLiteral("Использование: vyuneta-render [параметры] [-o ФАЙЛ]\n"
                                  "Рисует вьюнет так же, как окно программы, без экрана.\n\n");
    for (const OptionEntry& entry : optionEntries()) {
        QString head = entry.name;
        if (!entry.valueName.isEmpty())
            head += u' ' + entry.valueName;
        // The table holds only the long name, as the parser turns -h into --help before the
        // lookup; the short form is added for display.
        if (entry.name == QStringLiteral("--help"))
            head = QStringLiteral("-h, --help");
        // Pads the option to 28 characters so the descriptions line up. A longer one would not be
        // cut, only push its description to the right.
        text += QStringLiteral("  %1%2\n").arg(head.leftJustified(28), entry.help);
    }
    text += QStringLiteral(
        "\nНаибольшая картинка — 16384x16384 точек. Коды выхода: 0 готово, 1 не удалось "
        "нарисовать или записать (и не хватило памяти), 2 неверные параметры.\n");
    return text;
}

} // namespace vyuneta
