// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve/NumberText.h"

#include <QString>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace vyuneta {

namespace {

bool isIgnored(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The accepted characters of the text, with the ignored ones dropped, as long as they can
// still extend a number.
std::string numberPrefix(const QString& text) {
    std::string out;
    enum class Stage { Sign, Mantissa, Fraction, ExponentSign, Exponent };
    Stage stage = Stage::Sign;
    bool mantissaDigits = false;
    std::size_t beforeExponent = 0;
    for (const QChar c : text) {
        if (isIgnored(c))
            continue;
        if (stage == Stage::Sign) {
            stage = Stage::Mantissa;
            if (c == u'+' || c == u'-') {
                out += static_cast<char>(c.unicode());
                continue;
            }
        }
        if (stage == Stage::Mantissa || stage == Stage::Fraction) {
            if (isDigit(c)) {
                mantissaDigits = true;
                out += static_cast<char>(c.unicode());
                continue;
            }
            // A comma is a decimal point as well, the way Russian users write numbers.
            if ((c == u'.' || c == u',') && stage == Stage::Mantissa) {
                stage = Stage::Fraction;
                out += '.';
                continue;
            }
            if ((c == u'e' || c == u'E') && mantissaDigits) {
                beforeExponent = out.size();
                stage = Stage::ExponentSign;
                out += 'e';
                continue;
            }
            break;
        }
        if (stage == Stage::ExponentSign) {
            stage = Stage::Exponent;
            if (c == u'+' || c == u'-') {
                out += static_cast<char>(c.unicode());
                continue;
            }
        }
        if (stage == Stage::Exponent && isDigit(c)) {
            out += static_cast<char>(c.unicode());
            continue;
        }
        break;
    }
    if (!mantissaDigits)
        return {};
    // An exponent marker without digits is not part of the number.
    if (stage == Stage::ExponentSign || (stage == Stage::Exponent && !isDigit(QChar(out.back()))))
        out.resize(beforeExponent);
    return out;
}

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

} // namespace

std::optional<double> exactNumber(const QString& text) {
    QString point = text.trimmed();
    point.replace(u',', u'.');
    if (point.count(u'.') > 1)
        return std::nullopt;
    bool ok = false;
    const double value = point.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double numberFromText(const QString& text) {
    const std::string prefix = numberPrefix(text);
    if (prefix.empty())
        return 0.0;
    // strtod in the C locale: "." is the decimal point whatever the user's locale; overflow
    // gives an infinity and underflow a value at or near zero, as strtod defines.
    return strtod_l(prefix.c_str(), nullptr, cLocale());
}

} // namespace vyuneta
