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
    <message>
        <source>%1 (Вьюнета) %2
Лицензия GPLv3+: GNU GPL версии 3 или новее &lt;https://gnu.org/licenses/gpl.html&gt;.
Это свободная программа: её можно изменять и распространять.
Никаких гарантий в пределах, допускаемых законом.
</source>
        <translation>%1 (Vyuneta) %2
Licence GPLv3+: GNU GPL version 3 or later &lt;https://gnu.org/licenses/gpl.html&gt;.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.
</translation>
    </message>
    <message>
        <source>нет прав на чтение файла</source>
        <translation>no right to read the file</translation>
    </message>
    <message>
        <source>это папка, а не файл</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>ошибка чтения: диск не отдал данные</source>
        <translation>read error: the disk did not give the data</translation>
    </message>
    <message>
        <source>ошибка чтения (%1)</source>
        <translation>read error (%1)</translation>
    </message>
    <message>
        <source>это канал (FIFO), а не обычный файл</source>
        <translation>it is a pipe (FIFO), not a regular file</translation>
    </message>
    <message>
        <source>это устройство, а не обычный файл</source>
        <translation>it is a device, not a regular file</translation>
    </message>
    <message>
        <source>это не обычный файл</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>файл всё время меняется: его пишет другая программа</source>
        <translation>the file keeps changing: another program is writing it</translation>
    </message>
    <message>
        <source>файл длиннее %1 байт и прочитан не до конца</source>
        <translation>the file is longer than %1 bytes and was not read to its end</translation>
    </message>
    <message>
        <source>файл моделей дольше %1 с занят другим окном программы, которое его записывает</source>
        <translation>the model file has been held for more than %1 s by another window of the program, which is writing it</translation>
    </message>
    <message>
        <source>это дисковое устройство, а не файл; его нельзя заменить</source>
        <translation>it is a disk device, not a file; it cannot be replaced</translation>
    </message>
    <message>
        <source>это не обычный файл (сокет или другой особый файл); его нельзя заменить</source>
        <translation>it is not a regular file (a socket or another special file); it cannot be replaced</translation>
    </message>
    <message>
        <source>файл сменился во время записи; попробуйте ещё раз</source>
        <translation>the file changed while it was written; try again</translation>
    </message>
    <message>
        <source>файл изменила другая программа</source>
        <translation>another program changed the file</translation>
    </message>
    <message>
        <source>файл с таким именем уже есть</source>
        <translation>a file of that name exists already</translation>
    </message>
    <message>
        <source>файл доступен только для чтения, и он не заменён</source>
        <translation>the file is read-only, and it was not replaced</translation>
    </message>
    <message>
        <source>у файла есть другие имена (жёсткие ссылки: %1); новый файл на его месте разделил бы их, поэтому он не заменён</source>
        <translation>the file has other names (hard links: %1); a new file in its place would part them, so it was not replaced</translation>
    </message>
    <message>
        <source>не указано имя файла</source>
        <translation>no file name given</translation>
    </message>
    <message>
        <source>ошибка файловой системы</source>
        <translation>file system error</translation>
    </message>
    <message>
        <source>не хватает места на диске</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>файл слишком велик для этого диска</source>
        <translation>the file is too large for this disk</translation>
    </message>
    <message>
        <source>нет права записи</source>
        <translation>no right to write</translation>
    </message>
    <message>
        <source>нет права записи в папку «%1»</source>
        <translation>no right to write into the folder "%1"</translation>
    </message>
    <message>
        <source>диск доступен только для чтения</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>нет такой папки</source>
        <translation>no such folder</translation>
    </message>
    <message>
        <source>нет папки «%1»</source>
        <translation>no folder "%1"</translation>
    </message>
    <message>
        <source>часть пути не папка, а файл</source>
        <translation>a part of the path is a file, not a folder</translation>
    </message>
    <message>
        <source>«%1» не папка, а файл</source>
        <translation>"%1" is a file, not a folder</translation>
    </message>
    <message>
        <source>слишком длинное имя файла</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>символические ссылки пути ведут по кругу</source>
        <translation>the symbolic links of the path go round in a circle</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода: диск не принял данные</source>
        <translation>input/output error: the disk did not take the data</translation>
    </message>
    <message>
        <source>канал никто не читает (или устройства нет)</source>
        <translation>nobody reads the pipe (or the device is not there)</translation>
    </message>
    <message>
        <source>программа, читавшая канал, закрыла его</source>
        <translation>the program that read the pipe has closed it</translation>
    </message>
    <message>
        <source>файл занят другой программой</source>
        <translation>another program holds the file</translation>
    </message>
    <message>
        <source>открыто слишком много файлов</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>не хватает памяти</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>новый файл оказался на другом диске и не встал на место прежнего</source>
        <translation>the new file landed on another disk and could not take the place of the old one</translation>
    </message>
    <message>
        <source>ошибка файловой системы (%1)</source>
        <translation>file system error (%1)</translation>
    </message>
    <message>
        <source>картинка GIF может быть не больше %1 точек в ширину и в высоту</source>
        <translation>a GIF picture can be at most %1 pixels wide and high</translation>
    </message>
    <message>
        <source>кадры анимации должны быть одного размера</source>
        <translation>the frames of an animation must be of one size</translation>
    </message>
    <message>
        <source>в анимации нет ни одного кадра</source>
        <translation>the animation has no frame</translation>
    </message>
    <message>
        <source>ошибка записи</source>
        <translation>write error</translation>
    </message>
    <message>
        <source>ошибка GIF: %1</source>
        <translation>GIF error: %1</translation>
    </message>
    <message>
        <source>прозрачный цвет GIF должен иметь номер от 0 до 255</source>
        <translation>the transparent colour of a GIF must have an index from 0 to 255</translation>
    </message>
    <message>
        <source>формат %1 не поддерживается</source>
        <translation>the format %1 is not supported</translation>
    </message>
    <message>
        <source>не удалось закодировать картинку в формате %1</source>
        <translation>could not encode the picture as %1</translation>
    </message>
    <message>
        <source>картинка пуста</source>
        <translation>the picture is empty</translation>
    </message>
    <message>
        <source>нет записи рисунка для векторного формата</source>
        <translation>no record of the drawing for a vector format</translation>
    </message>
    <message>
        <source>Не удалось записать файл «%1»: %2.</source>
        <translation>Could not write the file "%1": %2.</translation>
    </message>
    <message>
        <source>не хватает памяти, чтобы закодировать картинку в формате PNG</source>
        <translation>out of memory to encode the picture as PNG</translation>
    </message>
    <message>
        <source>не удалось закодировать картинку в формате PNG</source>
        <translation>could not encode the picture as PNG</translation>
    </message>
    <message>
        <source>не удалось прочитать запись рисунка из временного файла</source>
        <translation>could not read the record of the drawing back from its temporary file</translation>
    </message>
    <message>
        <source>ошибка записи: %1</source>
        <translation>write error: %1</translation>
    </message>
    <message>
        <source>метафайл может быть не больше %1 точек в ширину и в высоту</source>
        <translation>a metafile can be at most %1 pixels wide and high</translation>
    </message>
    <message>
        <source>не хватает памяти для картинки %1x%2</source>
        <translation>out of memory for a picture of %1x%2</translation>
    </message>
    <message>
        <source>все имена до «%1-%2.%3» заняты</source>
        <translation>every name up to "%1-%2.%3" is taken</translation>
    </message>
    <message>
        <source>«%1» уже есть в папке и не заменён: %2 в «%3»</source>
        <translation>"%1" is in the folder already and was not replaced: %2 went into "%3"</translation>
    </message>
    <message>
        <source>не удалось создать папку «%1»: %2</source>
        <translation>could not make the folder "%1": %2</translation>
    </message>
    <message>
        <source>картинка модели «%1» записана</source>
        <translation>the picture of the model "%1" was written</translation>
    </message>
    <message>
        <source>лист записан</source>
        <translation>the contact sheet was written</translation>
    </message>
    <message>
        <source>он больше 128 МиБ</source>
        <translation>it is larger than 128 MiB</translation>
    </message>
    <message>
        <source>запись %1 обрывается или не читается; взяты модели до неё (%2)</source>
        <translation>record %1 breaks off or cannot be read; the models before it are taken (%2)</translation>
    </message>
    <message>
        <source>в записи %1 текст не в кодировке Windows-1251; взяты модели до неё (%2)</source>
        <translation>the text of record %1 is not in the Windows-1251 encoding; the models before it are taken (%2)</translation>
    </message>
    <message>
        <source>в нём больше %1 моделей; взяты первые %1</source>
        <translation>it holds more than %1 models; the first %1 are taken</translation>
    </message>
    <message>
        <source>файл моделей «%1» прочитан не до конца: %2</source>
        <translation>the model file "%1" was not read to its end: %2</translation>
    </message>
    <message>
        <source>нет файла моделей «%1»</source>
        <translation>no model file "%1"</translation>
    </message>
    <message>
        <source>не удалось прочитать файл моделей «%1»: %2</source>
        <translation>could not read the model file "%1": %2</translation>
    </message>
    <message>
        <source>--model: в файле «%1» нет модели «%2»</source>
        <translation>--model: the file "%1" has no model "%2"</translation>
    </message>
    <message>
        <source>; в нём нет ни одной модели</source>
        <translation>; it holds no model at all</translation>
    </message>
    <message>
        <source>; есть модели:</source>
        <translation>; its models are:</translation>
    </message>
    <message>
        <source>-o ФАЙЛ</source>
        <translation>-o FILE</translation>
    </message>
    <message>
        <source>%1: перья и лист бывают только у картинки %2</source>
        <translation>%1: only a picture in %2 has pens and paper</translation>
    </message>
    <message>
        <source>--gif-transparent-index: прозрачными бывают только точки фона, нужен и --transparent</source>
        <translation>--gif-transparent-index: only the background can be transparent; --transparent is needed too</translation>
    </message>
    <message>
        <source>--animate: анимация пишется в файл .gif, укажите -o ФАЙЛ.gif</source>
        <translation>--animate: an animation is written to a .gif file; give -o FILE.gif</translation>
    </message>
    <message>
        <source>--animate: в анимации прозрачны только неизменные точки кадров, --transparent с ней не сочетается</source>
        <translation>--animate: in an animation only the unchanged pixels of a frame are transparent; --transparent does not go with it</translation>
    </message>
    <message>
        <source>--list-models только выводит названия моделей; -o, --gallery и --print-points с ним не сочетаются</source>
        <translation>--list-models only prints the names of the models; -o, --gallery and --print-points do not go with it</translation>
    </message>
    <message>
        <source>--print-points выводит точки одной картинки, а не анимации или галереи</source>
        <translation>--print-points prints the points of one picture, not of an animation or a gallery</translation>
    </message>
    <message>
        <source>--force разрешает заменять файлы только галерее (--gallery); -o заменяет свой файл и без него</source>
        <translation>--force lets only a gallery (--gallery) replace files; -o replaces its file without it</translation>
    </message>
    <message>
        <source>--gallery: галерея пишется в папку, -o с ней не нужен</source>
        <translation>--gallery: a gallery is written into a folder; -o is not needed with it</translation>
    </message>
    <message>
        <source>-o -: в стандартный вывод уже идут точки --print-points; картинку запишите в файл</source>
        <translation>-o -: the points of --print-points go to the standard output already; write the picture into a file</translation>
    </message>
    <message>
        <source>--margin: поля бывают только у листа, укажите и --paper</source>
        <translation>--margin: only a sheet of paper has margins; give --paper too</translation>
    </message>
    <message>
        <source>--margin: поля в %1 мм не оставляют места на листе %2x%3 мм</source>
        <translation>--margin: margins of %1 mm leave no room on a sheet of %2x%3 mm</translation>
    </message>
    <message>
        <source>больше %1</source>
        <translation>larger than %1</translation>
    </message>
    <message>
        <source>не конечное число</source>
        <translation>not a finite number</translation>
    </message>
    <message>
        <source>%1: в %2 %3 %4 %5; задайте его параметром %6 после %1</source>
        <translation>%1: in %2, %3 %4 is %5; set it with the option %6 after %1</translation>
    </message>
    <message>
        <source>шаг</source>
        <translation>the step</translation>
    </message>
    <message>
        <source>масштаб</source>
        <translation>the scale</translation>
    </message>
    <message>
        <source>радиус окружностей</source>
        <translation>the circle radius</translation>
    </message>
    <message>
        <source>число шагов</source>
        <translation>the number of steps</translation>
    </message>
    <message>
        <source>%1: нет такого параметра; может быть, %2?</source>
        <translation>%1: no such option; perhaps %2?</translation>
    </message>
    <message>
        <source>%1: нет такого параметра; список параметров: vyuneta-render --help</source>
        <translation>%1: no such option; the list of options: vyuneta-render --help</translation>
    </message>
    <message>
        <source>модели %1</source>
        <translation>the model %1</translation>
    </message>
    <message>
        <source>картинке %1</source>
        <translation>the picture %1</translation>
    </message>
    <message>
        <source>записать картинку: %1, иначе BMP; «-» — в стандартный вывод (PNG, если --format не называет другой)</source>
        <translation>write the picture: %1, otherwise BMP; "-" to the standard output (PNG unless --format names another)</translation>
    </message>
    <message>
        <source>ШИРИНАxВЫСОТА, например 632x429</source>
        <translation>WIDTHxHEIGHT, such as 632x429</translation>
    </message>
    <message>
        <source>ширина</source>
        <translation>width</translation>
    </message>
    <message>
        <source>высота</source>
        <translation>height</translation>
    </message>
    <message>
        <source>три целых числа A,B,C через запятую</source>
        <translation>three whole numbers A,B,C with commas between</translation>
    </message>
    <message>
        <source>два числа N:D, например 3:2</source>
        <translation>two numbers N:D, such as 3:2</translation>
    </message>
    <message>
        <source>%1: ожидается lines, points или circles, а не %2</source>
        <translation>%1: lines, points or circles expected, not %2</translation>
    </message>
    <message>
        <source>три положения полос R,G,B через запятую</source>
        <translation>three bar positions R,G,B with commas between</translation>
    </message>
    <message>
        <source>красная полоса</source>
        <translation>red bar</translation>
    </message>
    <message>
        <source>зелёная полоса</source>
        <translation>green bar</translation>
    </message>
    <message>
        <source>синяя полоса</source>
        <translation>blue bar</translation>
    </message>
    <message>
        <source>%1: нужно имя файла</source>
        <translation>%1: a file name is needed</translation>
    </message>
    <message>
        <source>%1: ожидается %2, а не %3</source>
        <translation>%1: %2 expected, not %3</translation>
    </message>
    <message>
        <source>%1: ожидается A4, A3, Letter или ШxВmm, например 400x300mm, а не %2</source>
        <translation>%1: A4, A3, Letter or WxHmm expected, such as 400x300mm, not %2</translation>
    </message>
    <message>
        <source>%1: нужно имя папки</source>
        <translation>%1: a folder name is needed</translation>
    </message>
    <message>
        <source>ШxВ</source>
        <translation>WxH</translation>
    </message>
    <message>
        <source>размер картинки в пикселях, ширина и высота от 1 до %1; больший размер не принимается (632x429)</source>
        <translation>the picture size in pixels, width and height from 1 to %1; a larger size is refused (632x429)</translation>
    </message>
    <message>
        <source>радиусы: A от %1 до %2, B и C от %3 до %4 (1,0,0)</source>
        <translation>the radii: A from %1 to %2, B and C from %3 to %4 (1,0,0)</translation>
    </message>
    <message>
        <source>шаг параметра (0.5)</source>
        <translation>the step of the curve parameter (0.5)</translation>
    </message>
    <message>
        <source>масштаб (1:1)</source>
        <translation>the scale (1:1)</translation>
    </message>
    <message>
        <source>число шагов, как в окне: после начальной точки K+1 шагов; K не больше %1, то есть 2^53 (200)</source>
        <translation>the number of steps, as in the window: K+1 steps after the starting point; K at most %1, which is 2^53 (200)</translation>
    </message>
    <message>
        <source>СТИЛЬ</source>
        <translation>STYLE</translation>
    </message>
    <message>
        <source>lines, points или circles: линии, точки или окружности (lines)</source>
        <translation>lines, points or circles (lines)</translation>
    </message>
    <message>
        <source>радиус окружностей в стиле circles (1)</source>
        <translation>the radius of the circles of the style circles (1)</translation>
    </message>
    <message>
        <source>толщина линии, от %1 до %2 (1)</source>
        <translation>the line width, from %1 to %2 (1)</translation>
    </message>
    <message>
        <source>толщина</source>
        <translation>the width</translation>
    </message>
    <message>
        <source>цвет кривой (000000)</source>
        <translation>the colour of the curve (000000)</translation>
    </message>
    <message>
        <source>цвет фона (ffffff)</source>
        <translation>the background colour (ffffff)</translation>
    </message>
    <message>
        <source>точки цвета фона прозрачны (PNG, GIF)</source>
        <translation>the pixels of the background colour are transparent (PNG, GIF)</translation>
    </message>
    <message>
        <source>номер прозрачного цвета в палитре GIF, от 0 до 255 (255)</source>
        <translation>the index of the transparent colour in a GIF palette, from 0 to 255 (255)</translation>
    </message>
    <message>
        <source>номер</source>
        <translation>the index</translation>
    </message>
    <message>
        <source>GIF с чередованием строк</source>
        <translation>an interlaced GIF</translation>
    </message>
    <message>
        <source>переливы цвета; положения красной, зелёной и синей полос, от %1 до %2</source>
        <translation>colours varying along the curve; the positions of the red, green and blue bars, from %1 to %2</translation>
    </message>
    <message>
        <source>вывести начальную точку и точку каждого шага, по строке «x y»</source>
        <translation>print the starting point and the point of every step, one line "x y" each</translation>
    </message>
    <message>
        <source>ФАЙЛ</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>файл моделей; он только читается (Vyunet.dat в текущей папке)</source>
        <translation>the model file; it is only read (Vyunet.dat in the current folder)</translation>
    </message>
    <message>
        <source>ИМЯ</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>нарисовать модель из файла моделей, как окно при её выборе в списке; параметры после --model меняют её настройки</source>
        <translation>draw a model of the model file, as the window does when it is chosen in the list; options after --model change its settings</translation>
    </message>
    <message>
        <source>вывести названия моделей, по одному в строке</source>
        <translation>print the names of the models, one a line</translation>
    </message>
    <message>
        <source>ПАПКА</source>
        <translation>FOLDER</translation>
    </message>
    <message>
        <source>нарисовать каждую модель в свой файл в папке и лист index.png с уменьшенными картинками и названиями</source>
        <translation>draw every model into a file of its own in the folder, and a contact sheet index.png of small pictures with their names</translation>
    </message>
    <message>
        <source>ТИП</source>
        <translation>TYPE</translation>
    </message>
    <message>
        <source>формат картинок галереи: %1 (png)</source>
        <translation>the format of the gallery's pictures: %1 (png)</translation>
    </message>
    <message>
        <source>галерея заменяет прежние обычные файлы с именами своих картинок; по ссылкам она не пишет никогда</source>
        <translation>the gallery replaces earlier regular files of its pictures' names; it never writes through a link</translation>
    </message>
    <message>
        <source>КАРТИНКА.png</source>
        <translation>PICTURE.png</translation>
    </message>
    <message>
        <source>взять размер и настройки из картинки PNG, записанной программой; параметры после --from меняют их</source>
        <translation>take the size and the settings from a PNG picture that the program wrote; options after --from change them</translation>
    </message>
    <message>
        <source>записать в .gif анимацию из N кадров, от 1 до %1: кадр k показывает рисунок после k/N шагов</source>
        <translation>write an animation of N frames into a .gif, from 1 to %1: frame k shows the drawing after k/N of the steps</translation>
    </message>
    <message>
        <source>число кадров</source>
        <translation>the number of frames</translation>
    </message>
    <message>
        <source>МС</source>
        <translation>MS</translation>
    </message>
    <message>
        <source>время показа кадра анимации в миллисекундах, от %1 до %2 (40)</source>
        <translation>how long each frame of an animation shows, in milliseconds, from %1 to %2 (40)</translation>
    </message>
    <message>
        <source>время</source>
        <translation>the time</translation>
    </message>
    <message>
        <source>не показывать ход долгого рисования в терминале</source>
        <translation>show no progress of a long render on the terminal</translation>
    </message>
    <message>
        <source>ФОРМАТ</source>
        <translation>FORMAT</translation>
    </message>
    <message>
        <source>%1, что бы ни стояло в имени файла</source>
        <translation>%1, whatever the file name says</translation>
    </message>
    <message>
        <source>число перьев</source>
        <translation>the number of pens</translation>
    </message>
    <message>
        <source>ЛИСТ</source>
        <translation>PAPER</translation>
    </message>
    <message>
        <source>лист A4, A3, Letter или ШxВmm: рисунок вписан в него с полями, по центру (%1; без него — 96 точек на дюйм)</source>
        <translation>a sheet A4, A3, Letter or WxHmm: the drawing is fitted into it within margins, centred (%1; without it 96 pixels to the inch)</translation>
    </message>
    <message>
        <source>ММ</source>
        <translation>MM</translation>
    </message>
    <message>
        <source>поля листа --paper в миллиметрах (10)</source>
        <translation>the margins of the --paper sheet in millimetres (10)</translation>
    </message>
    <message>
        <source>показать этот список</source>
        <translation>show this list</translation>
    </message>
    <message>
        <source>показать название и версию программы</source>
        <translation>show the program's name and version</translation>
    </message>
    <message>
        <source> или </source>
        <translation> or </translation>
    </message>
    <message>
        <source>%1: %2: ожидается целое число от %3 до %4, а не %5</source>
        <translation>%1: %2: a whole number from %3 to %4 expected, not %5</translation>
    </message>
    <message>
        <source>%1: %2 не число</source>
        <translation>%1: %2 is not a number</translation>
    </message>
    <message>
        <source>%1: ожидается ширина полей в миллиметрах, число не меньше нуля, а не %2</source>
        <translation>%1: the width of the margins in millimetres expected, a number not below zero, not %2</translation>
    </message>
    <message>
        <source>%1: ожидается цвет RRGGBB из шести шестнадцатеричных цифр, например ff8000, а не %2</source>
        <translation>%1: a colour RRGGBB of six hexadecimal digits expected, such as ff8000, not %2</translation>
    </message>
    <message>
        <source>нет такого файла</source>
        <translation>no such file</translation>
    </message>
    <message>
        <source>это не картинка PNG</source>
        <translation>it is not a PNG picture</translation>
    </message>
    <message>
        <source>данные картинки повреждены или не дописаны</source>
        <translation>the picture's data are damaged or cut short</translation>
    </message>
    <message>
        <source>данные картинки не читаются</source>
        <translation>the picture's data cannot be read</translation>
    </message>
    <message>
        <source>это не обычный файл (канал или устройство)</source>
        <translation>it is not a regular file (a pipe or a device)</translation>
    </message>
    <message>
        <source>файл сменился во время чтения; попробуйте ещё раз</source>
        <translation>the file changed while it was read; try again</translation>
    </message>
    <message>
        <source>в картинке «%1» нет настроек рисунка</source>
        <translation>the picture "%1" holds no drawing settings</translation>
    </message>
    <message>
        <source>в настройках картинки «%1» не читается строка «%2»</source>
        <translation>the line "%2" of the settings of the picture "%1" cannot be read</translation>
    </message>
    <message>
        <source>картинка «%1» не читается: %2</source>
        <translation>the picture "%1" cannot be read: %2</translation>
    </message>
    <message>
        <source>%1 с</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 мин %2 с</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1 ч %2 мин</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>vyuneta-render: %1%, осталось %2</source>
        <translation>vyuneta-render: %1%, %2 left</translation>
    </message>
    <message>
        <source>у имени %1 нет расширения: записан BMP</source>
        <translation>the name %1 has no extension: BMP written</translation>
    </message>
    <message>
        <source>расширение %1 не знакомо: записан BMP</source>
        <translation>the extension %1 is not known: BMP written</translation>
    </message>
    <message>
        <source>не удалось вывести названия: %1</source>
        <translation>could not print the names: %1</translation>
    </message>
    <message>
        <source>не хватает памяти, чтобы нарисовать и записать картинку; уменьшите --size</source>
        <translation>out of memory to draw and write the picture; make --size smaller</translation>
    </message>
    <message>
        <source>внутренняя ошибка</source>
        <translation>internal error</translation>
    </message>
    <message>
        <source>прежние обычные файлы галерея заменяет с --force</source>
        <translation>the gallery replaces earlier regular files with --force</translation>
    </message>
    <message>
        <source>не удалось вывести точки: %1</source>
        <translation>could not print the points: %1</translation>
    </message>
    <message>
        <source>-o -: стандартный вывод — терминал, картинку в него не выводим; перенаправьте вывод в файл или программу (&gt; ФАЙЛ, | программа)</source>
        <translation>-o -: the standard output is a terminal, which gets no picture; send the output into a file or a program (&gt; FILE, | program)</translation>
    </message>
    <message>
        <source>нечего делать: укажите -o ФАЙЛ, --print-points, --gallery ПАПКА или --list-models</source>
        <translation>nothing to do: give -o FILE, --print-points, --gallery FOLDER or --list-models</translation>
    </message>
    <message>
        <source>лишний аргумент %1: картинку записывает -o ФАЙЛ</source>
        <translation>an argument too many, %1: -o FILE writes the picture</translation>
    </message>
    <message>
        <source>лишний аргумент %1 после «--»: картинку записывает -o ФАЙЛ</source>
        <translation>an argument too many, %1, after "--": -o FILE writes the picture</translation>
    </message>
    <message>
        <source>%1: параметр не принимает значения</source>
        <translation>%1: the option takes no value</translation>
    </message>
    <message>
        <source>%1: нужно значение %2</source>
        <translation>%1: the value %2 is needed</translation>
    </message>
    <message>
        <source>не удалось вывести картинку в стандартный вывод: %1</source>
        <translation>could not write the picture to the standard output: %1</translation>
    </message>
    <message>
        <source>--then: лист из нескольких кривых бывает только картинкой -o ФАЙЛ, не анимацией, галереей или списком моделей</source>
        <translation>--then: a sheet of several curves can only be a picture -o FILE, not an animation, a gallery or a list of models</translation>
    </message>
    <message>
        <source>%1: картинка задаёт весь лист со всеми его кривыми; поставьте %1 перед --then</source>
        <translation>%1: a picture sets the whole sheet with all its curves; put %1 before --then</translation>
    </message>
    <message>
        <source>круг радиуса B катится внутри неподвижного круга радиуса A, а не снаружи (гипотрохоида)</source>
        <translation>the circle of radius B rolls inside the fixed circle of radius A, not outside it (a hypotrochoid)</translation>
    </message>
    <message>
        <source>начать следующую кривую того же листа: она рисуется поверх прежних, как в окне с «Рисовать поверх», и берёт параметры кривой (радиусы, --inside, шаг, масштаб, стиль, перо, цвет, --model) заново; размер, фон и вывод у листа общие</source>
        <translation>start the next curve of the same sheet: it is drawn over the ones before, as in the window with drawing over ticked, and takes the curve's options (radii, --inside, step, scale, style, pen, colour, --model) afresh; the size, the background and the output are the sheet's</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>"%1"</translation>
    </message>
    <message>
        <source>--pen-colours: цветов перьев %1, а --pens %2; укажите что-то одно</source>
        <translation>--pen-colours: %1 pen colours, but --pens %2; give one of the two</translation>
    </message>
    <message>
        <source>--fit: вписывают только в лист, укажите и --paper</source>
        <translation>--fit: only a sheet is fitted into; give --paper too</translation>
    </message>
    <message>
        <source>--orientation: так лежит только лист, укажите и --paper</source>
        <translation>--orientation: only a sheet lies one way or the other; give --paper too</translation>
    </message>
    <message>
        <source>%1: перьев не больше %2, а цветов %3</source>
        <translation>%1: at most %2 pens, but %3 colours</translation>
    </message>
    <message>
        <source>для плоттера: свести цвета к N перьям, от 1 до %1, каждое перо — свой слой SVG и свой номер SP в HPGL (%2; в HPGL без --pens — одно перо). Перья — цвета самого рисунка, заметные на фоне: контраст с фоном не меньше %3:1, как его считают правила доступности веба (WCAG) по относительной яркости; где такого цвета нет, перо — самый контрастный цвет. Каждый цвет рисует ближайшее перо</source>
        <translation>for plotters: bring the colours down to N pens, from 1 to %1, each pen an SVG layer and an SP number in HPGL of its own (%2; HPGL without --pens has one pen). The pens are colours of the drawing itself that show on the background: a contrast with it of at least %3:1, as the web's accessibility rules (WCAG) reckon it by relative luminance; where no colour has that, the pen is the colour of most contrast. Every colour is drawn by the nearest pen</translation>
    </message>
    <message>
        <source>цвета перьев плоттера по их номерам, от 1 до %1 через запятую: каждый цвет рисунка рисует ближайшее из них (%2)</source>
        <translation>the colours of the plotter's pens by their numbers, from 1 to %1 with commas between: every colour of the drawing is drawn by the nearest of them (%2)</translation>
    </message>
    <message>
        <source>ЧТО</source>
        <translation>WHAT</translation>
    </message>
    <message>
        <source>что вписать в поля листа --paper: drawing — сам рисунок, его края по крайним линиям, canvas — всю картинку с пустым местом (drawing)</source>
        <translation>what to fit within the margins of the --paper sheet: drawing, the drawing itself, its edges at its outermost lines; canvas, the whole picture with its empty room (drawing)</translation>
    </message>
    <message>
        <source>КАК</source>
        <translation>HOW</translation>
    </message>
    <message>
        <source>как лежит лист --paper: portrait — книжный, landscape — альбомный, auto — как то, что в него вписано (auto); записано в файле</source>
        <translation>how the --paper sheet lies: portrait, landscape, or auto, as what is fitted into it (auto); written into the file</translation>
    </message>
    <message>
        <source>лист %1x%2 мм, %3; %4 в поля, масштаб 1 пиксель = %5 мм</source>
        <translation>a sheet of %1x%2 mm, %3; %4 within the margins, at 1 pixel = %5 mm</translation>
    </message>
    <message>
        <source>альбомный</source>
        <translation>landscape</translation>
    </message>
    <message>
        <source>книжный</source>
        <translation>portrait</translation>
    </message>
    <message>
        <source>рисунок вписан по своим краям</source>
        <translation>the drawing fitted by its own edges</translation>
    </message>
    <message>
        <source>картинка вписана целиком</source>
        <translation>the whole picture fitted</translation>
    </message>
    <message>
        <source>RRGGBB,…</source>
        <translation>RRGGBB,...</translation>
    </message>
    <message>
        <source>Наибольшая картинка — %1x%1 точек. Коды выхода: 0 готово, 1 не удалось нарисовать или записать (и не хватило памяти, и читатель канала ушёл), 2 неверные параметры.</source>
        <translation>The largest picture is %1x%1 pixels. Exit status: 0 done, 1 the picture could not be drawn or written (also when memory ran short or the reader of a pipe went away), 2 wrong options.</translation>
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
the picture could not be drawn or written, or memory ran short; the reader of a pipe went away (\-o \- | head, \-\-print\-points | head, a closed FIFO): one line saying that the program that read the pipe has closed it, instead of death by SIGPIPE
.TP
2
wrong options, no model file (also for \-\-gallery) or no such model, a step count above 2^53 from any source, a \-\-paper sheet larger than the coordinates of HPGL, a picture onto a terminal
.TP
128 + N
stopped by the signal N (SIGINT, SIGTERM or SIGHUP); the temporary file of the unfinished picture is removed, and an earlier file of its name is left as it was. A signal that comes when the last picture is in place already does not change the outcome: 0
</translation>
    </message>
    <message>
        <source>--paper: лист %1x%2 мм не помещается в координаты HPGL: они не больше %3 (40 на миллиметр), так что сторона листа не больше %4 мм</source>
        <translation>--paper: a sheet of %1x%2 mm does not fit into the coordinates of HPGL: they go up to %3 (40 to the millimetre), so a side of the sheet is at most %4 mm</translation>
    </message>
    <message>
        <source>картинка «%1» %2x%3 — PNG с 16 битами на канал; такие --from читает до %4 мегапикселей, а 8-битные, какие пишет программа, до %5x%5</source>
        <translation>the picture "%1" of %2x%3 is a PNG of 16 bits a channel; --from reads those up to %4 megapixels, and 8-bit ones, which the program writes, up to %5x%5</translation>
    </message>
</context>
</TS>
