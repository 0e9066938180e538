// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ManualText.h"

#include <QStringList>

namespace vyuneta {

namespace {

// The text of a line with its escapes: \fB, \fI, \fR and \fP switch the font, \- \(em \(en
// \e and \& are characters, anything else escaped is kept as it stands.
QString inlineHtml(const QString& text) {
    QString out;
    QString open; // the closing tag of the font in use
    // The open tag is closed before the next one starts, so font tags never nest: \fBa\fIb\fR
    // gives <b>a</b><i>b</i>. An empty tag means the plain font, and a call with nothing open adds
    // nothing.
    const auto font = [&](const QString& tag) {
        out += open;
        open.clear();
        if (!tag.isEmpty()) {
            out += u'<' + tag + u'>';
            open = QStringLiteral("</") + tag + u'>';
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A backslash that ends the text has nothing to escape and is kept as a character. This
        // check also makes the read of the next character below stay in range.
        if (ch != u'\\' || i + 1 == text.size()) {
            if (ch == u'<')
                out += QStringLiteral("&lt;");
            else if (ch == u'>')
                out += QStringLiteral("&gt;");
            else if (ch == u'&')
                out += QStringLiteral("&amp;");
            else
                out += ch;
            continue;
        }
        const QChar next = text.at(++i);
        // The bounds checks here and for \( need the whole escape to be present. A cut-off one
        // falls through to the last branch, so a final \f leaves just the f.
        if (next == u'f' && i + 1 < text.size()) {
            const QChar which = text.at(++i);
            // Both \fR and \fP arrive here as an empty tag: \fP goes back to the plain font, not
            // to the font used before.
            font(which == u'B'   ? QStringLiteral("b")
                 : which == u'I' ? QStringLiteral("i")
                                 : QString());
        } else if (next == u'(' && i + 2 < text.size()) {
            const QString name = text.mid(i + 1, 2);
            i += 2;
            if (name == QStringLiteral("em"))
                out += QChar(0x2014);
            else if (name == QStringLiteral("en"))
                out += QChar(0x2013);
            else if (name == QStringLiteral("lq"))
                out += QChar(0x201c);
            else if (name == QStringLiteral("rq"))
                out += QChar(0x201d);
            else
                out += name;
        } else if (next == u'-') {
            out += u'-';
        } else if (next == u'e' || next == u'\\') {
            out += u'\\';
        } else if (next == u'&' || next == u'"') {
            // \& adds no character at all, while \" drops the rest of the text. The break still
            // reaches the closing call below, so an open font gets its end tag.
            if (next == u'"')
                break; // a comment to the line's end
        } else {
            out += next;
        }
    }
    font({});
    return out;
}

// The words of a request's arguments: blanks part them, double quotes hold blanks in.
QStringList arguments(const QString& text) {
    QStringList words;
    QString word;
    // any records that a quote was seen, so that "" counts as an empty word while a run of blanks
    // yields none. For example, "a b" c gives the two words a b and c, and a quote left open runs
    // to the end of the text.
    bool quoted = false, any = false;
    for (const QChar ch : text) {
        if (ch == u'"') {
            quoted = !quoted;
            any = true;
        } else if (ch == u' ' && !quoted) {
            if (any || !word.isEmpty())
                words.append(word);
            word.clear();
            any = false;
        } else {
            word += ch;
        }
    }
    if (any || !word.isEmpty())
        words.append(word);
    return words;
}

// .B, .I and the alternating .BR, .RB, .IR, .RI, .BI, .IB.
QString fontRequestHtml(const QString& request, const QStringList& words) {
    const auto tagOf = [](QChar f) {
        return f == u'B' ? QStringLiteral("b") : f == u'I' ? QStringLiteral("i") : QString();
    };
    QString out;
    for (qsizetype i = 0; i < words.size(); ++i) {
        // A one-letter request uses its font for each word, a two-letter one takes its letters in
        // turn by the word's position. The index stays in range because manualHtml passes on just
        // the one- and two-letter requests of its list.
        const QString tag = tagOf(request.at(request.size() == 1 ? 0 : i % 2));
        const QString word = inlineHtml(words.at(i));
        out += tag.isEmpty() ? word : u'<' + tag + u'>' + word + QStringLiteral("</") + tag + u'>';
        // Alternating fonts are set without a gap and a single font with blanks: .BR ls (1)
        // becomes <b>ls</b>(1), while .B a b becomes <b>a</b> <b>b</b>.
        if (request.size() == 1 && i + 1 < words.size())
            out += u' ';
    }
    return out;
}

} // namespace

// Works line by line: text gathers in paragraph until a request ends it, and headings, list tags
// and finished paragraphs go straight to html. Anything that writes a heading, a list start or a
// list end therefore has to flush the paragraph first, or the text would land after it.
QString manualHtml(const QString& roff) {
    QString html;
    QString paragraph;
    bool inList = false;
    // Whether the text becomes <dd> or <p> depends on inList at the moment of the call, so this
    // must run before endList and before inList is set for a new list. An empty paragraph leaves
    // no element behind.
    const auto endParagraph = [&] {
        if (!paragraph.isEmpty())
            html += (inList ? QStringLiteral("<dd>") : QStringLiteral("<p>")) + paragraph +
                    (inList ? QStringLiteral("</dd>") : QStringLiteral("</p>")) + u'\n';
        paragraph.clear();
    };
    const auto endList = [&] {
        if (inList)
            html += QStringLiteral("</dl>\n");
        inList = false;
    };
    bool tagLine = false; // the next line is a tagged paragraph's tag
    for (const QString& line : roff.split(u'\n')) {
        // Whole-line comments go before anything is parsed. The form that starts with an
        // apostrophe is not a request to the code below and would otherwise leave a lone
        // apostrophe in the text.
        if (line.startsWith(QStringLiteral(".\\\"")) || line.startsWith(QStringLiteral("'\\\"")))
            continue;
        QString text;
        if (line.startsWith(u'.')) {
            // For .SH NAME the blank is at 3, so the request is the two characters from 1 and the
            // arguments begin at 4. Without a blank the length of -1 takes the rest of the line
            // and there are no words.
            const qsizetype blank = line.indexOf(u' ');
            const QString request = line.mid(1, blank < 0 ? -1 : blank - 1);
            const QStringList words = arguments(blank < 0 ? QString() : line.mid(blank + 1));
            if (request == QStringLiteral("TH")) {
                // A missing name or section gives an empty string through value(). Both texts go
                // in with one arg call, so a %2 within the name is not taken for a place marker.
                html += QStringLiteral("<h1>%1(%2)</h1>\n")
                            .arg(inlineHtml(words.value(0)).toLower(), words.value(1));
                continue;
            }
            if (request == QStringLiteral("SH") || request == QStringLiteral("SS")) {
                endParagraph();
                endList();
                html += QStringLiteral("<h2>%1</h2>\n").arg(inlineHtml(words.join(u' ')));
                continue;
            }
            if (request == QStringLiteral("PP") || request == QStringLiteral("P") ||
                request == QStringLiteral("LP")) {
                endParagraph();
                endList();
                continue;
            }
            if (request == QStringLiteral("TP") || request == QStringLiteral("TQ")) {
                endParagraph();
                // Tagged paragraphs in a row share one <dl>, which stays open until a heading, a
                // paragraph request or the end of the page.
                if (!inList)
                    html += QStringLiteral("<dl>\n");
                inList = true;
                tagLine = true;
                continue;
            }
            if (request == QStringLiteral("br")) {
                paragraph += QStringLiteral("<br>");
                continue;
            }
            static const QStringList fonts = {"B", "I", "BR", "RB", "IR", "RI", "BI", "IB"};
            // An unknown request leaves before tagLine is looked at, so it does not use up the tag
            // that .TP is waiting for.
            if (!fonts.contains(request))
                continue;
            text = fontRequestHtml(request, words);
        } else {
            text = inlineHtml(line);
        }
        // The first line after .TP that gets this far is the tag, whether it is plain text or a
        // font request such as .B. The lines after it gather as the description.
        if (tagLine) {
            html += QStringLiteral("<dt>") + text + QStringLiteral("</dt>\n");
            tagLine = false;
            continue;
        }
        if (text.isEmpty())
            continue;
        paragraph += (paragraph.isEmpty() ? QString() : QStringLiteral(" ")) + text;
    }
    // The last paragraph has no request after it to end it. It is flushed while inList still
    // holds, so that a description ends up inside its list.
    endParagraph();
    endList();
    return html;
}

} // namespace vyuneta
