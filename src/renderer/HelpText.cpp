// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/HelpText.h"

#include "curve/SettingRanges.h"
#include "curve/Words.h"
#include "renderer/OptionTable.h"

#include <algorithm>

namespace vyuneta {

namespace {

constexpr int narrowestHelp = 40;
// Where the help of an option starts on a wide terminal; a narrower one gives the names a third.
constexpr int widestNameColumn = 30;

QString wrapped(const QString& text, int columns) {
    return wrapWords(text, columns).join(u'\n') + u'\n';
}

} // namespace

QStringList wrapWords(const QString& text, int width) {
    QStringList lines{QString()};
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (!lines.last().isEmpty() && lines.last().size() + 1 + word.size() > width)
            lines.append(QString());
        if (!lines.last().isEmpty())
            lines.last() += u' ';
        lines.last() += word;
    }
    return lines;
}

QString renderUsage(int columns) {
    columns = std::max(columns, narrowestHelp);
    const int nameColumn = std::min(widestNameColumn, columns / 3);
    QString text =
        wrapped(Words::tr("Использование: vyuneta-render [параметры] [-o ФАЙЛ]"), columns) +
        wrapped(Words::tr("Рисует вьюнет так же, как окно программы, без экрана."), columns) +
        u'\n';
    for (const OptionHelp& option : renderOptionTable()) {
        QString head = QStringLiteral("  ") + option.names;
        if (!option.valueName.isEmpty())
            head += u' ' + option.valueName;
        const QStringList lines = wrapWords(option.help, columns - nameColumn);
        const QString indent(nameColumn, u' ');
        // A name too long for its column stands on a line of its own, the help below it.
        if (head.size() + 1 < nameColumn)
            text += head.leftJustified(nameColumn) + lines.join(u'\n' + indent) + u'\n';
        else
            text += head + u'\n' + indent + lines.join(u'\n' + indent) + u'\n';
    }
    text +=
        u'\n' + wrapped(Words::tr("Наибольшая картинка — %1x%1 точек. Коды выхода: "
                                  "0 готово, 1 не удалось нарисовать или записать (и не хватило "
                                  "памяти, и читатель канала ушёл), 2 неверные параметры.")
                            .arg(maxRenderSide),
                        columns);
    return text;
}

} // namespace vyuneta
