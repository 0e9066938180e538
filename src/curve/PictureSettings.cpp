// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve/PictureSettings.h"

#include "curve/SettingRanges.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <array>

namespace vyuneta {

namespace {

// Turns picture settings into one line of text and back. The text is a row of key=value fields
// parted by blanks, with a bare "then" between the curves of a sheet, the lowest curve first.
// Writing goes through curveFields and appendFields; reading hands the fields one by one to
// readLine, which changes a single settings object, and stops at the first field it cannot take.
// Both directions share the style table and the "then" word, so a change to either affects texts
// already written.
const std::array<std::pair<DrawStyle, QString>, 3> styleNames{{
    {DrawStyle::Lines, QStringLiteral("lines")},
    {DrawStyle::Points, QStringLiteral("points")},
    {DrawStyle::Circles, QStringLiteral("circles")},
}};

// Two hex digits a channel, padded with zeros: red 255, green 128, blue 0 gives "ff8000".
QString colourText(Colour c) {
    return QStringLiteral("%1%2%3")
        .arg(c.red(), 2, 16, QChar(u'0'))
        .arg(c.green(), 2, 16, QChar(u'0'))
        .arg(c.blue(), 2, 16, QChar(u'0'));
}

std::optional<Colour> colourFrom(const QString& text) {
    bool ok = text.size() == 6;
    const uint rgb = text.toUInt(&ok, 16);
    // toUInt has overwritten ok, so the length is tested here; otherwise "fff" would pass and read
    // as 000fff, a light blue-green without red.
    if (!ok || text.size() != 6)
        return std::nullopt;
    return Colour::fromRgb(static_cast<int>((rgb >> 16) & 0xffu),
                           static_cast<int>((rgb >> 8) & 0xffu), static_cast<int>(rgb & 0xffu));
}

// Whole numbers separated by commas, each within its range.
template <std::size_t N>
std::optional<std::array<int, N>> numbers(const QString& text,
                                          const std::array<SettingRange, N>& ranges) {
    // Empty parts are kept, so "1,,3" counts as three and then fails at the empty one in toInt.
    const QStringList parts = text.split(u',');
    if (parts.size() != static_cast<qsizetype>(N))
        return std::nullopt;
    std::array<int, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        bool ok = false;
        values[i] = parts[static_cast<qsizetype>(i)].toInt(&ok);
        if (!ok || !ranges[i].contains(values[i]))
            return std::nullopt;
    }
    return values;
}

// Reads one line into the settings; false when its value cannot be read.
bool readLine(const QString& key, const QString& value, PictureSettings& s) {
    CurveSettings& c = s.curve;
    if (key == u"radii") {
        // A negative B, also -0, is the inside curve's.
        QStringList parts = value.split(u',');
        // The sign is taken from the text because a whole number cannot hold -0. It is cut off
        // before the range check: "100,-50,30" is checked as 100, 50, 30 and sets Rolling::Inside.
        const bool inside = parts.size() == 3 && parts[1].startsWith(u'-');
        if (inside)
            parts[1].remove(0, 1);
        // The curve is changed only after all three numbers have passed, so radii are never half
        // set.
        const auto abc =
            numbers<3>(parts.join(u','), {fixedRadiusRange, rollingRadiusRange, penDistanceRange});
        if (!abc)
            return false;
        c.fixedRadius = (*abc)[0];
        c.rollingRadius = (*abc)[1];
        c.penDistance = (*abc)[2];
        c.rolling = inside ? Rolling::Inside : Rolling::Outside;
    } else if (key == u"step") {
        // Step, scale, step count and circle radius are kept as the text given, with no check
        // here, so even an empty value is accepted.
        c.paramStep = value;
    } else if (key == u"scale-numerator") {
        c.scaleNumerator = value;
    } else if (key == u"scale-denominator") {
        c.scaleDenominator = value;
    } else if (key == u"steps") {
        c.stepCount = value;
    } else if (key == u"circle-radius") {
        c.circleRadius = value;
    } else if (key == u"style") {
        // The match is exact, capitals included: "Lines" is refused.
        const auto it = std::find_if(styleNames.begin(), styleNames.end(),
                                     [&](const auto& entry) { return entry.second == value; });
        if (it == styleNames.end())
            return false;
        c.drawStyle = it->first;
    } else if (key == u"pen") {
        const auto pen = numbers<1>(value, {penWidthRange});
        if (!pen)
            return false;
        // The pen width belongs to the picture, not to CurveSettings, so whoever starts a new
        // curve has to reset it separately.
        s.penWidth = (*pen)[0];
    } else if (key == u"colour" || key == u"background") {
        const std::optional<Colour> colour = colourFrom(value);
        if (!colour)
            return false;
        (key == u"colour" ? c.curveColour : s.background) = *colour;
    } else if (key == u"colours") {
        if (value != u"one" && value != u"variations")
            return false;
        c.variationMode = value == u"one" ? ColourMode::OneColour : ColourMode::Variations;
    } else if (key == u"variations") {
        const auto bars = numbers<3>(value, {colourBarRange, colourBarRange, colourBarRange});
        if (!bars)
            return false;
        c.colourBars = *bars;
    } else if (key == u"transparent") {
        if (value != u"yes" && value != u"no")
            return false;
        s.transparentBackground = value == u"yes";
    }
    // A key that no branch knows also ends here, so its field is passed over without an error.
    return true;
}

// The fields of one curve; the background, given, in its place among them.
QList<std::pair<QString, QString>> curveFields(const CurveSettings& c, int penWidth,
                                               std::optional<Colour> background) {
    QString style;
    // Searches the table in the opposite direction to readLine; a new style needs an entry there
    // to be both written and read back.
    for (const auto& [value, name] : styleNames)
        if (value == c.drawStyle)
            style = name;
    QList<std::pair<QString, QString>> fields{
        {QStringLiteral("radii"), QStringLiteral("%1,%2,%3")
                                      .arg(c.fixedRadius)
                                      .arg(rollingRadiusText(c.rollingRadius, c.rolling))
                                      .arg(c.penDistance)},
        {QStringLiteral("step"), c.paramStep},
        {QStringLiteral("scale-numerator"), c.scaleNumerator},
        {QStringLiteral("scale-denominator"), c.scaleDenominator},
        {QStringLiteral("steps"), c.stepCount},
        {QStringLiteral("style"), style},
        {QStringLiteral("circle-radius"), c.circleRadius},
        {QStringLiteral("pen"), QString::number(penWidth)},
        {QStringLiteral("colour"), colourText(c.curveColour)},
    };
    // Only the last curve is given a background, since the sheet has just one.
    if (background)
        fields.append({QStringLiteral("background"), colourText(*background)});
    fields.append({QStringLiteral("colours"), c.variationMode == ColourMode::Variations
                                                  ? QStringLiteral("variations")
                                                  : QStringLiteral("one")});
    fields.append({QStringLiteral("variations"), QStringLiteral("%1,%2,%3")
                                                     .arg(c.colourBars[0])
                                                     .arg(c.colourBars[1])
                                                     .arg(c.colourBars[2])});
    return fields;
}

// Percent-encoding keeps a blank inside a value from splitting the field: a step of "0 5" is
// written as step=0%205. The encoded text is plain ASCII, so Latin-1 loses nothing.
void appendFields(const QList<std::pair<QString, QString>>& fields, QStringList& text) {
    for (const auto& [key, value] : fields)
        text.append(key + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value, "+,:")));
}

// Has no "=", so it cannot be mistaken for a setting.
const QString thenField = QStringLiteral("then");

} // namespace

QString pictureSettingsText(const PictureSettings& s) {
    QStringList text;
    // Each earlier curve is closed by its own "then", so two of them give two separators and the
    // fields after the last one describe the top curve.
    for (const SheetCurve& earlier : s.earlierCurves) {
        appendFields(curveFields(earlier.curve, earlier.penWidth, std::nullopt), text);
        text.append(thenField);
    }
    QList<std::pair<QString, QString>> fields = curveFields(s.curve, s.penWidth, s.background);
    // Written only when set; without the field the reader leaves the default in place.
    if (s.transparentBackground)
        fields.append({QStringLiteral("transparent"), QStringLiteral("yes")});
    appendFields(fields, text);
    return text.join(u' ');
}

// Fields may come in any order within a curve, and where a key is repeated the later value wins.
// Blank text gives the default settings. On failure the partly filled settings are dropped and the
// caller gets only the Failure.
Outcome<PictureSettings> pictureSettingsFromText(const QString& text) {
    PictureSettings s;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& field : text.split(blanks, Qt::SkipEmptyParts)) {
        // The curve read so far lies under the next one, which begins with its own settings.
        if (field == thenField) {
            s.earlierCurves.push_back({s.curve, s.penWidth});
            // The next curve starts from defaults and inherits nothing from the one below, so a
            // setting left out after "then" does not carry over. Background and transparency are
            // left alone, as they belong to the whole sheet.
            s.curve = CurveSettings{};
            s.penWidth = 1;
            continue;
        }
        const qsizetype equals = field.indexOf(u'=');
        // Refuses a field without "=" (-1) and one with an empty key (0). The split is at the
        // first "=", and the value is decoded only after it, so an encoded "=" or blank cannot
        // disturb it. The failure carries the field as it was written, still encoded, and leaves
        // the sentence to the caller.
        if (equals <= 0 ||
            !readLine(field.left(equals),
                      QUrl::fromPercentEncoding(field.mid(equals + 1).toLatin1()), s))
            return Failure{FailureKind::Refused, field, {}};
    }
    return s;
}

} // namespace vyuneta
