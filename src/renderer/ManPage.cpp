// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/ManPage.h"

#include "curve/Words.h"
#include "renderer/OptionTable.h"

#include <QStringList>

namespace vyuneta {

namespace {

// Text as troff prints it: a backslash doubled, a dot or an apostrophe at a line's start kept
// from being read as a request, minus signs of option names as hyphen-minus.
QString troff(const QString& text) {
    QString escaped = text;
    // Must come first, because the later replacements add backslashes of their own. In the other
    // order "-" would become "\-" and then "\e-", which prints a stray backslash.
    escaped.replace(u'\\', QStringLiteral("\\e"));
    escaped.replace(u'-', QStringLiteral("\\-"));
    // Only the first character of the text is looked at, so a caller passes a single line. "\&"
    // prints nothing and has no width, but it moves the dot or apostrophe away from the line's
    // start.
    if (escaped.startsWith(u'.') || escaped.startsWith(u'\''))
        escaped.prepend(QStringLiteral("\\&"));
    return escaped;
}

} // namespace

// Builds the page as one string, section after section. The fixed texts are already troff source
// and go in as they are; only words from the option table pass through troff(). troff reads a
// request only at the start of a line, so each piece ends with a line break, and a translation has
// to keep the breaks and backslashes of its original.
QString renderManPage(const QString& version, const QString& date) {
    QString page;
    page += QStringLiteral(".\\\" Generated from the option table of vyuneta-render.\n");
    // The page's words are ASCII in English, so that a C locale shows them as they are.
    page += QStringLiteral(".TH VYUNETA-RENDER 1 %1 \"%2\" \"%3\"\n")
                .arg(date, Words::tr("Вьюнета %1").arg(version), Words::tr("Команды пользователя"));
    page += Words::tr(".SH ИМЯ\nvyuneta\\-render \\- рисует вьюнет без окна\n");
    // The program's name is set by a request that takes a whole line, the rest by font escapes
    // within the line. Each "\fB" or "\fI" is closed by "\fR", or the font would run on into the
    // following text.
    page += Words::tr(".SH СИНТАКСИС\n.B vyuneta\\-render\n[\\fIпараметры\\fR] "
                      "[\\fB\\-o\\fR \\fIФАЙЛ\\fR]\n");
    // Sentences break around each request, and troff fills the pieces back into one paragraph.
    // ".BR" sets its arguments in bold and roman by turns and joins them without a blank, so
    // "vyuneta (1)," prints as the usual reference with its comma. Literals that end without a
    // line break continue the same source line and need their trailing blank.
    page += Words::tr(".SH ОПИСАНИЕ\n"
                      "Рисует эпитрохоиду (вьюнет) той же процедурой, что и окно программы\n"
                      ".BR vyuneta (1),\n"
                      "и записывает картинку в файл. Формат файла выбирается по его расширению.\n"
                      "Картинка PNG хранит настройки рисунка, и\n"
                      ".B \\-\\-from\n"
                      "рисует её снова.\n"
                      ".PP\n"
                      "Модели берутся из файла моделей программы (Vyunet.dat в текущей папке); "
                      "этот файл только читается.\n"
                      "Параметры применяются по порядку: параметры после\n"
                      ".B \\-\\-model\n"
                      "или\n"
                      ".B \\-\\-from\n"
                      "меняют отдельные настройки модели или картинки; после\n"
                      ".B \\-\\-\n"
                      "параметров нет.\n"
                      ".PP\n"
                      "В терминале долгое рисование показывает на стандартном выводе ошибок, "
                      "сколько сделано и сколько осталось: строкой, которая переписывается, а в "
                      "простом терминале (TERM=dumb или NO_COLOR) \\(em отдельными строками.\n"
                      ".PP\n"
                      "Сообщения, справка и эта страница \\(em на языке читателя: на русском при "
                      "русской локали (ru_*), иначе на английском.\n");
    // Between ".EX" and ".EE" lines are printed as they stand, without filling. The sample command
    // is split over two literals but has no break between them, so the reader sees one command
    // that can be copied whole; "\-" keeps its minus signs usable in a shell.
    page += Words::tr(".PP\n"
                      "С\n"
                      ".B \\-\\-inside\n"
                      "круг катится внутри неподвижного (гипотрохоида).\n"
                      ".B \\-\\-then\n"
                      "начинает следующую кривую того же листа: она рисуется поверх прежних, "
                      "каждая со своими параметрами кривой, а размер, фон и файл у листа "
                      "общие. Картинка PNG хранит весь лист:\n"
                      ".EX\n"
                      "vyuneta\\-render \\-\\-radii 96,36,30 \\-\\-colour c00000 \\-\\-then "
                      "\\-\\-inside \\-\\-radii 96,52,40 \\-\\-colour 0000c0 \\-o sheet.svg\n"
                      ".EE\n");
    page += Words::tr(".SH ПАРАМЕТРЫ\n");
    // The same table feeds --help, so an option added there appears in both.
    for (const OptionHelp& option : renderOptionTable()) {
        // ".TP" takes the next source line as the tag and what follows as the indented text. Names
        // and value therefore have to stay on one line: "-a, --all" with the value N gives
        // "\fB\-a\fR, \fB\-\-all\fR \fIN\fR".
        page += QStringLiteral(".TP\n");
        QStringList names;
        // The split relies on the table separating names by a comma and one blank. Each name is
        // set bold by itself, which leaves the commas in roman.
        for (const QString& name : option.names.split(QStringLiteral(", ")))
            names.append(QStringLiteral("\\fB%1\\fR").arg(troff(name)));
        page += names.join(QStringLiteral(", "));
        if (!option.valueName.isEmpty())
            page += QStringLiteral(" \\fI%1\\fR").arg(troff(option.valueName));
        // The help begins a source line, which is where the guard against a leading dot or
        // apostrophe in troff() matters.
        page += u'\n' + troff(option.help) + u'\n';
    }
    // The blank before the comma in ".BR \-\-models ," makes the comma a second argument, set in
    // roman and printed right after the bold name.
    page += Words::tr(".SH ФАЙЛЫ\n"
                      ".TP\n"
                      ".I Vyunet.dat\n"
                      "файл моделей окна программы в текущей папке (другой называет\n"
                      ".BR \\-\\-models ,\n"
                      "«\\-» \\(em стандартный ввод): текст в кодировке Windows\\-1251, "
                      "по строке на модель. Он только читается. Файл, прочитанный не до "
                      "конца, даёт модели до повреждённой записи, а на стандартный вывод "
                      "ошибок выводится, где чтение остановилось.\n");
    // These codes are also summed up at the end of renderUsage, so a change belongs in both texts.
    // The entry for 128 + N describes what EndingSignals.cpp does: the handler removes the
    // temporary file and raises the signal again, and once the last picture is in place it ignores
    // the signals it handles. The three signals named are those of its endingSignals list.
    page += Words::tr(".SH КОДЫ ВЫХОДА\n"
                      ".TP\n0\nготово\n"
                      ".TP\n1\nне удалось нарисовать или записать, не хватило памяти; "
                      "читатель канала ушёл (\\-o \\- | head, \\-\\-print\\-points "
                      "| head, закрытый FIFO): одна строка о том, что программа, читавшая "
                      "канал, закрыла его, вместо смерти от SIGPIPE\n"
                      ".TP\n2\nневерные параметры, нет файла моделей (также у "
                      "\\-\\-gallery) или модели, число шагов больше 2^53 из любого "
                      "источника, лист \\-\\-paper больше координат HPGL, картинка в "
                      "терминал\n"
                      ".TP\n128 + N\nпрервано сигналом N (SIGINT, SIGTERM или SIGHUP); "
                      "временный файл недописанной картинки удалён, прежний файл с её "
                      "именем не тронут. Сигнал, пришедший, когда последняя картинка уже "
                      "на месте, исход не меняет: 0\n");
    // The quotes keep the comma and blank together as one argument. Names and separators
    // alternate, so the names come out bold and the separators roman; a variable added to the list
    // needs its own quoted separator to keep that order.
    page += Words::tr(".SH ОКРУЖЕНИЕ\n"
                      ".TP\n.BR LANGUAGE \", \" LC_ALL \", \" LC_MESSAGES \", \" LANG\n"
                      "язык сообщений, справки и страницы: русский, если первый из них, "
                      "который задан, называет русский (ru_*), иначе английский.\n"
                      ".TP\n.B VYUNETA_SIMD=off\n"
                      "рисовать без векторных команд процессора (AVX2 и FMA), если "
                      "процессор, виртуальная машина или эмулятор ошибаются в них; "
                      "картинки те же, только медленнее.\n"
                      ".TP\n.B SOURCE_DATE_EPOCH\n"
                      "время (секунды с 1970 года), которое записывается в PDF как дата "
                      "создания, чтобы одни и те же настройки давали одинаковые файлы.\n"
                      ".TP\n.BR TERM \", \" NO_COLOR\n"
                      "простой терминал (TERM не задан или dumb, либо задан NO_COLOR) получает "
                      "ход рисования отдельными строками, без управляющих кодов.\n");
    // A line break ends each sample command, as nothing is filled here. The second command runs
    // over two literals and stays on one line.
    page += Words::tr(".SH ПРИМЕРЫ\n"
                      ".EX\n"
                      "vyuneta\\-render \\-\\-radii 50,50,50 \\-\\-steps 1000 \\-o curve.png\n"
                      "vyuneta\\-render \\-\\-model Простой \\-\\-size 1920x1080 "
                      "\\-\\-animate 100 \\-o curve.gif\n"
                      "vyuneta\\-render \\-\\-gallery models\n"
                      "vyuneta\\-render \\-\\-from curve.png \\-\\-pen 3 \\-o thick.png\n"
                      ".EE\n");
    page += Words::tr(".SH СМОТРИТЕ ТАКЖЕ\n.BR vyuneta (1)\n");
    return page;
}

} // namespace vyuneta
