#include "reports/RtfWriter.h"

#include <cmath>

namespace tempolog {
namespace {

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

void appendStyle(QByteArray &out, const TextStyle &style, const QVector<quint32> &colours)
{
    out += "\\f" + QByteArray::number(fontIndex(style.face));
    out += "\\fs" + QByteArray::number(std::lround(style.points * 2));
    out += style.bold ? "\\b" : "\\b0";
    out += style.italic ? "\\i" : "\\i0";
    out += "\\cf" + QByteArray::number(colours.indexOf(style.rgb) + 1);
    out += ' ';
}

} // namespace

QByteArray toRtf(const QVector<StyledParagraph> &paragraphs)
{
    const QVector<quint32> colours = colourTable(paragraphs);
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n"
                     "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}"
                     "{\\f1\\fmodern\\fprq1\\fcharset0 Courier New;}}\r\n"
                     "{\\colortbl;";
    for (const quint32 rgb : colours)
        out += "\\red" + QByteArray::number((rgb >> 16) & 0xFF) + "\\green" +
               QByteArray::number((rgb >> 8) & 0xFF) + "\\blue" + QByteArray::number(rgb & 0xFF) +
               ';';
    out += "}\r\n";
    for (const StyledParagraph &p : paragraphs) {
        out += p.centred ? "\\pard\\plain\\qc" : "\\pard\\plain\\ql";
        if (p.runs.isEmpty()) {
            appendStyle(out, p.emptyStyle, colours);
        } else {
            out += ' ';
            for (const StyledRun &run : p.runs) {
                out += '{';
                appendStyle(out, run.style, colours);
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
