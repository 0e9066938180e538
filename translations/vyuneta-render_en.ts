<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>Words</name>
    <message>
        <source>Использование: vyuneta-render [параметры] [-o ФАЙЛ]</source>
        <translation>Usage: vyuneta-render [options] [-o FILE]</translation>
    </message>
    <message>
        <source>Рисует вьюнет так же, как окно программы, без экрана.</source>
        <translation>Draws an epitrochoid as the program's window does, without a screen.</translation>
    </message>
    <message>
        <source>Наибольшая картинка — %1x%1 точек. Коды выхода: 0 готово, 1 не удалось нарисовать или записать (и не хватило памяти, и читатель канала ушёл), 2 неверные параметры.</source>
        <translation>The largest picture is %1x%1 pixels. Exit status: 0 done, 1 the picture could not be drawn or written (or memory ran short, or the reader of a pipe went away), 2 wrong options.</translation>
    </message>
    <message>
        <source>Вьюнета %1</source>
        <translation>Vyuneta %1</translation>
    </message>
    <message>
        <source>Команды пользователя</source>
        <translation>User Commands</translation>
    </message>
    <message>
        <source>.SH ИМЯ
vyuneta\-render \- рисует вьюнет без окна
</source>
        <translation>.SH NAME
vyuneta\-render \- draw epitrochoids without a window
</translation>
    </message>
    <message>
        <source>.SH СИНТАКСИС
.B vyuneta\-render
[\fIпараметры\fR] [\fB\-o\fR \fIФАЙЛ\fR]
</source>
        <translation>.SH SYNOPSIS
.B vyuneta\-render
[\fIoptions\fR] [\fB\-o\fR \fIFILE\fR]
</translation>
    </message>
    <message>
        <source>.SH ОПИСАНИЕ
Рисует эпитрохоиду (вьюнет) той же процедурой, что и окно программы
.BR vyuneta (1),
и записывает картинку в файл. Формат файла выбирается по его расширению.
Картинка PNG хранит настройки рисунка, и
.B \-\-from
рисует её снова.
.PP
Модели берутся из файла моделей программы (Vyunet.dat в текущей папке); этот файл только читается.
Параметры применяются по порядку: параметры после
.B \-\-model
или
.B \-\-from
меняют отдельные настройки модели или картинки; после
.B \-\-
параметров нет.
.PP
В терминале долгое рисование показывает на стандартном выводе ошибок, сколько сделано и сколько осталось: строкой, которая переписывается, а в простом терминале (TERM=dumb или NO_COLOR) \(em отдельными строками.
.PP
Сообщения, справка и эта страница \(em на языке читателя: на русском при русской локали (ru_*), иначе на английском.
</source>
        <translation>.SH DESCRIPTION
Draws an epitrochoid with the same plot routine as the program's window
.BR vyuneta (1),
and writes the picture to a file. The file's format is chosen by its extension.
A PNG picture keeps the settings that drew it, and
.B \-\-from
draws it again.
.PP
The models come from the program's model file (Vyunet.dat in the current folder); that file is only read.
The options apply in their order: options after
.B \-\-model
or
.B \-\-from
change single settings of the model or the picture; after
.B \-\-
there are no options.
.PP
On a terminal, a long render shows on the standard error how much is done and how long it still takes: as one line that is rewritten, and on a plain terminal (TERM=dumb or NO_COLOR) as lines of their own.
.PP
The messages, the help and this page are in the reader's language: Russian under a Russian locale (ru_*), English otherwise.
</translation>
    </message>
    <message>
        <source>.PP
С
.B \-\-inside
круг катится внутри неподвижного (гипотрохоида).
.B \-\-then
начинает следующую кривую того же листа: она рисуется поверх прежних, каждая со своими параметрами кривой, а размер, фон и файл у листа общие. Картинка PNG хранит весь лист:
.EX
vyuneta\-render \-\-radii 96,36,30 \-\-colour c00000 \-\-then \-\-inside \-\-radii 96,52,40 \-\-colour 0000c0 \-o sheet.svg
.EE
</source>
        <translation>.PP
With
.B \-\-inside
the circle rolls inside the fixed one (a hypotrochoid).
.B \-\-then
starts the next curve of the same sheet: it is drawn over the ones before, each with curve options of its own, while the sheet's size, background and file are shared. A PNG picture keeps the whole sheet:
.EX
vyuneta\-render \-\-radii 96,36,30 \-\-colour c00000 \-\-then \-\-inside \-\-radii 96,52,40 \-\-colour 0000c0 \-o sheet.svg
.EE
</translation>
    </message>
    <message>
        <source>.SH ПАРАМЕТРЫ
</source>
        <translation>.SH OPTIONS
</translation>
    </message>
    <message>
        <source>.SH ФАЙЛЫ
.TP
.I Vyunet.dat
файл моделей окна программы в текущей папке (другой называет
.BR \-\-models ,
«\-» \(em стандартный ввод): текст в кодировке Windows\-1251, по строке на модель. Он только читается. Файл, прочитанный не до конца, даёт модели до повреждённой записи, а на стандартный вывод ошибок выводится, где чтение остановилось.
</source>
        <translation>.SH FILES
.TP
.I Vyunet.dat
the model file of the program's window in the current folder (another is named by
.BR \-\-models ,
"\-" being the standard input): text in the Windows\-1251 encoding, one line a model. It is only read. A file that can be read only in part gives the models up to the damaged record, and the standard error tells where the reading stopped.
</translation>
    </message>
    <message>
        <source>.SH КОДЫ ВЫХОДА
.TP
0
готово
.TP
1
не удалось нарисовать или записать, не хватило памяти; читатель канала ушёл (\-o \- | head, \-\-print\-points | head, закрытый FIFO): одна строка о том, что программа, читавшая канал, закрыла его, вместо смерти от SIGPIPE
.TP
2
неверные параметры, нет файла моделей (также у \-\-gallery) или модели, число шагов больше 2^53 из любого источника, лист \-\-paper больше координат HPGL, картинка в терминал
.TP
128 + N
прервано сигналом N (SIGINT, SIGTERM или SIGHUP); временный файл недописанной картинки удалён, прежний файл с её именем не тронут. Сигнал, пришедший, когда последняя картинка уже на месте, исход не меняет: 0
</source>
        <translation>.SH EXIT STATUS
.TP
0
done
.TP
1
the picture could not be drawn or written, or memory ran short; or the reader of a pipe went away (\-o \- | head, \-\-print\-points | head, a FIFO closed): one line saying that the program reading the pipe closed it, instead of death by SIGPIPE
.TP
2
wrong options, no model file (for \-\-gallery too) or model, a step count above 2^53 from any source, a \-\-paper beyond HPGL's coordinates, a picture onto a terminal
.TP
128 + N
stopped by the signal N (SIGINT, SIGTERM or SIGHUP); the temporary file of the unfinished picture is removed, and an earlier file of its name is left as it was. A signal that comes once the last picture is in place changes nothing: 0
</translation>
    </message>
    <message>
        <source>.SH ОКРУЖЕНИЕ
.TP
.BR LANGUAGE ", " LC_ALL ", " LC_MESSAGES ", " LANG
язык сообщений, справки и страницы: русский, если первый из них, который задан, называет русский (ru_*), иначе английский.
.TP
.B VYUNETA_SIMD=off
рисовать без векторных команд процессора (AVX2 и FMA), если процессор, виртуальная машина или эмулятор ошибаются в них; картинки те же, только медленнее.
.TP
.B SOURCE_DATE_EPOCH
время (секунды с 1970 года), которое записывается в PDF как дата создания, чтобы одни и те же настройки давали одинаковые файлы.
.TP
.BR TERM ", " NO_COLOR
простой терминал (TERM не задан или dumb, либо задан NO_COLOR) получает ход рисования отдельными строками, без управляющих кодов.
</source>
        <translation>.SH ENVIRONMENT
.TP
.BR LANGUAGE ", " LC_ALL ", " LC_MESSAGES ", " LANG
the language of the messages, the help and the page: Russian where the first of them that is set names Russian (ru_*), English otherwise.
.TP
.B VYUNETA_SIMD=off
draw without the processor's vector instructions (AVX2 and FMA), for a processor, a virtual machine or an emulator that gets them wrong; the pictures are the same, only slower.
.TP
.B SOURCE_DATE_EPOCH
the time (seconds since 1970) written into a PDF as its creation date, so that the same settings give identical files.
.TP
.BR TERM ", " NO_COLOR
a plain terminal (TERM unset or dumb, or NO_COLOR set) gets the progress of a render as lines of their own, without control codes.
</translation>
    </message>
    <message>
        <source>.SH ПРИМЕРЫ
.EX
vyuneta\-render \-\-radii 50,50,50 \-\-steps 1000 \-o curve.png
vyuneta\-render \-\-model Простой \-\-size 1920x1080 \-\-animate 100 \-o curve.gif
vyuneta\-render \-\-gallery models
vyuneta\-render \-\-from curve.png \-\-pen 3 \-o thick.png
.EE
</source>
        <translation>.SH EXAMPLES
.EX
vyuneta\-render \-\-radii 50,50,50 \-\-steps 1000 \-o curve.png
vyuneta\-render \-\-model Rose \-\-size 1920x1080 \-\-animate 100 \-o curve.gif
vyuneta\-render \-\-gallery models
vyuneta\-render \-\-from curve.png \-\-pen 3 \-o thick.png
.EE
</translation>
    </message>
    <message>
        <source>.SH СМОТРИТЕ ТАКЖЕ
.BR vyuneta (1)
</source>
        <translation>.SH SEE ALSO
.BR vyuneta (1)
</translation>
    </message>
</context>
</TS>
