/*
 * Writes styled paragraphs as one RTF document in a single byte array. toRtf first collects the
 * colours, because the table in the header must be complete before any text refers to it by
 * number, then writes each paragraph with its runs in groups of their own. Style codes are made
 * once per distinct style and reused.
 */
#include "reports/RtfWriter.h"

#include <cmath>

namespace tempolog {
namespace {

// The numbers must match \f0 and \f1 in the font table toRtf writes.
int fontIndex(TextStyle::Face face)
{
    return face == TextStyle::Face::Serif ? 0 : 1;
}

// Colour 0 of the table is the "auto" entry; the report's colours follow.
QVector<quint32> colourTable(const QVector<StyledParagraph> &paragraphs)
{
    QVector<quint32> colours;
    const auto note = [&colours](quint32 rgb) {
        if (!colours.contains(rgb))
            colours.append(rgb);
    };
    for (const StyledParagraph &p : paragraphs) {
        // Noted for paragraphs with runs too, so each style looked up later finds its colour.
        note(p.emptyStyle.rgb);
        for (const StyledRun &run : p.runs)
            note(run.style.rgb);
    }
    return colours;
}

void appendText(QByteArray &out, const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u < 0x20) {
            out += ' '; // a line break inside a value would split the line
        } else if (u < 0x80) {
            out += char(u);
        } else {
            // Signed 16-bit, as RTF readers expect; a character beyond the
            // basic plane is its two surrogates. "?" for readers without Unicode.
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
}

// RTF counts font sizes in half points: bold upright serif of 16 points in the first colour gives
// \f0\fs32\b\i0\cf1. The closing space ends the last code and is not shown as text.
QByteArray styleWords(const TextStyle &style, const QVector<quint32> &colours)
{
    return "\\f" + QByteArray::number(fontIndex(style.face)) + "\\fs"
        + QByteArray::number(std::lround(style.points * 2)) + (style.bold ? "\\b" : "\\b0")
        + (style.italic ? "\\i" : "\\i0") + "\\cf"
        + QByteArray::number(colours.indexOf(style.rgb) + 1) + ' ';
}

// A report has a handful of styles and many lines: each style's words once.
class StyleWords {
public:
    explicit StyleWords(const QVector<quint32> &colours)
        : m_colours(colours)
    {
    }
    // The reference holds only until the next call, since appending may move the list; toRtf
    // copies the bytes at once.
    const QByteArray &operator()(const TextStyle &style)
    {
        for (const auto &[known, words] : m_words)
            if (known == style)
                return words;
        m_words.append({ style, styleWords(style, m_colours) });
        return m_words.last().second;
    }

private:
    // Not a copy: the colour list must outlive this object.
    const QVector<quint32> &m_colours;
    QVector<std::pair<TextStyle, QByteArray>> m_words;
};

} // namespace

QByteArray toRtf(const QVector<StyledParagraph> &paragraphs)
{
    const QVector<quint32> colours = colourTable(paragraphs);
    StyleWords words(colours);
    QByteArray out;
    out.reserve(paragraphs.size() * 120);
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n"
           "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}"
           "{\\f1\\fmodern\\fprq1\\fcharset0 Courier New;}}\r\n"
           "{\\colortbl;";
    for (const quint32 rgb : colours)
        out += "\\red" + QByteArray::number((rgb >> 16) & 0xFF) + "\\green"
            + QByteArray::number((rgb >> 8) & 0xFF) + "\\blue" + QByteArray::number(rgb & 0xFF)
            + ';';
    out += "}\r\n";
    for (const StyledParagraph &p : paragraphs) {
        out += p.centred ? "\\pard\\plain\\qc" : "\\pard\\plain\\ql";
        if (p.runs.isEmpty()) {
            // An empty line still gets its font and size, which set its height.
            out += words(p.emptyStyle);
        } else {
            out += ' ';
            for (const StyledRun &run : p.runs) {
                out += '{';
                out += words(run.style);
                appendText(out, run.text);
                out += '}';
            }
        }
        out += "\\par\r\n";
    }
    out += "}\r\n";
    return out;
}

} // namespace tempolog
