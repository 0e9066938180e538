// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/OptionWords.h"

#include "curve/NumberText.h"
#include "curve/Words.h"

#include <cmath>

namespace vyuneta {

// Reads the words given as option values, and builds the messages for those it refuses. A reader
// returns an Outcome with either the value or the Failure from refusal(), which carries the
// option's name beside the message. The number readers start from exactNumber() and then add their
// own conditions, while parts() only cuts a text whose pieces are read afterwards.
QString quoted(const QString& text) {
    // The quotation marks of the reader's language: ASCII ones in English.
    return Words::tr("«%1»").arg(text);
}

QString listed(const QStringList& words) {
    // One word stands alone and an empty list gives an empty text; only from two words on is there
    // a last one to set apart.
    if (words.size() < 2)
        return words.join(QString());
    return words.first(words.size() - 1).join(QStringLiteral(", ")) + Words::tr(" или ") +
           words.last();
}

Failure refusal(const QString& option, const QString& message) {
    return {FailureKind::Refused, option, message};
}

Outcome<int> wholeNumber(const QString& option, const QString& text, int low, int high,
                         const QString& what) {
    const std::optional<double> value = exactNumber(text);
    // 5.0 equals its floor and passes, 5.5 doesn't. The limits are compared as doubles, so the
    // cast below can't overflow.
    if (!value || *value != std::floor(*value) || *value < low || *value > high)
        return refusal(option, Words::tr("%1: %2: ожидается целое число от %3 до %4, а не %5")
                                   .arg(option, what)
                                   .arg(low)
                                   .arg(high)
                                   .arg(quoted(text)));
    return static_cast<int>(*value);
}

Outcome<int> wholeNumber(const QString& option, const QString& text, SettingRange range,
                         const QString& what) {
    return wholeNumber(option, text, range.minimum, range.maximum, what);
}

Outcome<QString> plotNumber(const QString& option, const QString& text) {
    const std::optional<double> value = exactNumber(text);
    // Both readings must give the same number, or the plot would draw another value than the one
    // checked here.
    if (!value || numberFromText(text) != *value)
        return refusal(option, Words::tr("%1: %2 не число").arg(option, quoted(text)));
    return text;
}

Outcome<double> millimetres(const QString& option, const QString& text) {
    const std::optional<double> mm = exactNumber(text);
    if (!mm || *mm < 0)
        return refusal(option,
                       Words::tr("%1: ожидается ширина полей в миллиметрах, число не меньше "
                                 "нуля, а не %2")
                           .arg(option, quoted(text)));
    return *mm;
}

Outcome<QStringList> parts(const QString& option, const QString& text, QChar separator, int count,
                           const QString& form) {
    // Empty parts count, so 1,,2 has three. Ignoring case matters for the x of a size.
    const QStringList list = text.split(separator, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    if (list.size() != count)
        return refusal(option,
                       Words::tr("%1: ожидается %2, а не %3").arg(option, form, quoted(text)));
    return list;
}

Outcome<Colour> colourValue(const QString& option, const QString& text) {
    const QString hex = text.startsWith(u'#') ? text.mid(1) : text;
    bool ok = hex.size() == 6;
    // Checking each digit rules out signs and spaces and means toUInt() can't fail.
    for (const QChar c : hex)
        ok = ok &&
             ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
    if (!ok)
        return refusal(option,
                       Words::tr("%1: ожидается цвет RRGGBB из шести шестнадцатеричных цифр, "
                                 "например ff8000, а не %2")
                           .arg(option, quoted(text)));
    // ff8000 splits into 255, 128 and 0.
    const uint rgb = hex.toUInt(nullptr, 16);
    return Colour::fromRgb(static_cast<int>((rgb >> 16) & 0xffu),
                           static_cast<int>((rgb >> 8) & 0xffu), static_cast<int>(rgb & 0xffu));
}

} // namespace vyuneta
