/*
 * Reads RTF in one pass when the reader is constructed and keeps the result as paragraphs of
 * styled pieces. The main loop splits the input into braces, control words and plain characters;
 * control words change the current state, and characters go to the font table, the colour table or
 * the current paragraph by that state's destination. An opening brace saves the state and the
 * closing one brings it back. The tables must come before the text that uses them, because fonts
 * and colours are looked up as each character arrives.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>
#include <cctype>

namespace testing {

// A small reader of Rich Text Format, written apart from the program's
// writer, that tells what a word processor would show: paragraphs, their
// alignment, and pieces of text with their font, size, weight, slant and
// colour.
struct RtfPiece {
    QString text;
    QString font;
    double points = 12;
    bool bold = false;
    bool italic = false;
    quint32 rgb = 0;
};

struct RtfParagraph {
    bool centred = false;
    QVector<RtfPiece> pieces;
    QString text() const
    {
        QString t;
        for (const RtfPiece &p : pieces)
            t += p.text;
        return t;
    }
};

class RtfReader {
public:
    explicit RtfReader(const QByteArray &rtf)
        : m_in(rtf)
    {
        read();
    }
    const QVector<RtfParagraph> &paragraphs() const { return m_paragraphs; }
    bool wellFormed() const { return m_wellFormed; }

private:
    // What a brace group saves and restores. Alignment is not part of it: m_centred outlives the
    // group that set it.
    struct State {
        int font = 0;
        int halfPoints = 24;
        bool bold = false;
        bool italic = false;
        int colour = 0;
        enum { Body, FontTable, ColourTable, Skip } destination = Body;
    };

    void read()
    {
        // Well formed here means this header and matching braces; an unknown control word does not
        // count against it.
        m_wellFormed = m_in.startsWith("{\\rtf1");
        QVector<State> stack;
        State s;
        int depth = 0;
        for (qsizetype i = 0; i < m_in.size();) {
            const char c = m_in[i];
            if (c == '{') {
                // The group starts with a copy of the outer style, so in "{\b x} y" only the x is
                // bold.
                stack.append(s);
                ++depth;
                ++i;
            } else if (c == '}') {
                if (s.destination == State::FontTable && !m_fontName.isEmpty())
                    finishFont();
                // A closing brace without a partner ends the reading; the paragraphs finished so
                // far stay available.
                if (stack.isEmpty()) {
                    m_wellFormed = false;
                    return;
                }
                s = stack.takeLast();
                --depth;
                ++i;
            } else if (c == '\\') {
                i = controlAt(i + 1, s);
            } else if (c == '\r' || c == '\n') {
                // Line breaks in the source are not text in RTF; \par ends a paragraph.
                ++i;
            } else {
                text(QChar::fromLatin1(c), s);
                ++i;
            }
        }
        m_wellFormed = m_wellFormed && depth == 0;
    }

    // Starts at the character after the backslash and returns the position where reading goes on.
    qsizetype controlAt(qsizetype i, State &s)
    {
        const char c = i < m_in.size() ? m_in[i] : '\0';
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            if (c == '*')
                s.destination = State::Skip;
            else if (c == '\'')
                return text(QChar::fromLatin1(char(m_in.mid(i + 1, 2).toInt(nullptr, 16))), s),
                       i + 3;
            else
                text(QChar::fromLatin1(c), s);
            return i + 1;
        }
        qsizetype j = i;
        while (j < m_in.size() && std::isalpha(static_cast<unsigned char>(m_in[j])))
            ++j;
        const QByteArray word = m_in.mid(i, j - i);
        qsizetype k = j;
        if (k < m_in.size()
            && (m_in[k] == '-' || std::isdigit(static_cast<unsigned char>(m_in[k]))))
            ++k;
        while (k < m_in.size() && std::isdigit(static_cast<unsigned char>(m_in[k])))
            ++k;
        const bool hasValue = k > j;
        // \fs28 splits into "fs" and 28. A word without a number gets 1, and hasValue tells it
        // from a written 1.
        const int value = hasValue ? m_in.mid(j, k - j).toInt() : 1;
        // One space after a control word belongs to the word; a second one would be text.
        if (k < m_in.size() && m_in[k] == ' ')
            ++k;
        k = apply(word, hasValue, value, s, k);
        return k;
    }

    qsizetype apply(const QByteArray &word, bool hasValue, int value, State &s, qsizetype next)
    {
        if (word == "fonttbl")
            s.destination = State::FontTable;
        else if (word == "colortbl")
            s.destination = State::ColourTable;
        else if (word == "f")
            s.font = value;
        else if (word == "fs")
            s.halfPoints = value;
        else if (word == "b")
            s.bold = !hasValue || value != 0;
        else if (word == "i")
            s.italic = !hasValue || value != 0;
        else if (word == "cf")
            s.colour = value;
        else if (word == "red")
            m_colour = (m_colour & 0x00FFFF) | quint32(value) << 16;
        else if (word == "green")
            m_colour = (m_colour & 0xFF00FF) | quint32(value) << 8;
        else if (word == "blue")
            m_colour = (m_colour & 0xFFFF00) | quint32(value);
        else if (word == "plain") {
            // Resets the character style to font 0, 12 points, but leaves destination and
            // alignment alone.
            s.font = 0;
            s.halfPoints = 24;
            s.bold = s.italic = false;
            s.colour = 0;
        } else if (word == "pard")
            m_centred = false;
        else if (word == "qc")
            m_centred = true;
        else if (word == "ql")
            m_centred = false;
        else if (word == "par")
            endParagraph();
        else if (word == "tab")
            text(QLatin1Char('\t'), s);
        else if (word == "u") {
            // RTF writes the code as a signed 16-bit number, so -4 stands for 65532.
            text(QChar(char16_t(value < 0 ? value + 65536 : value)), s);
            return next + 1; // the one fallback character
        }
        return next;
    }

    void text(QChar c, const State &s)
    {
        if (s.destination == State::FontTable) {
            if (c == QLatin1Char(';'))
                finishFont(s.font);
            else
                m_fontName += c;
            return;
        }
        if (s.destination == State::ColourTable) {
            // A semicolon ends an entry, even one without colour words: a table that opens with
            // ";" gets 0 as its entry 0, and \cf1 then finds the first colour named.
            if (c == QLatin1Char(';')) {
                m_colours.append(m_colour);
                m_colour = 0;
            }
            return;
        }
        if (s.destination == State::Skip)
            return;
        // A font number not in the table gives an empty name, an unknown colour 0.
        RtfPiece piece { QString(c), m_fonts.value(s.font), s.halfPoints / 2.0, s.bold, s.italic,
            m_colours.value(s.colour) };
        QVector<RtfPiece> &pieces = m_current.pieces;
        // Neighbours of equal style are joined, so the count of pieces does not depend on how many
        // control words stand between them.
        if (!pieces.isEmpty() && sameStyle(pieces.last(), piece))
            pieces.last().text += c;
        else
            pieces.append(piece);
    }

    void finishFont(int index = -1)
    {
        m_fonts.insert(index < 0 ? m_lastFont : index, m_fontName.trimmed());
        m_lastFont = index;
        m_fontName.clear();
    }

    static bool sameStyle(const RtfPiece &a, const RtfPiece &b)
    {
        return a.font == b.font && a.points == b.points && a.bold == b.bold && a.italic == b.italic
            && a.rgb == b.rgb;
    }

    void endParagraph()
    {
        // The alignment in force at the \par counts for the whole paragraph, and a paragraph
        // enters the list only here.
        m_current.centred = m_centred;
        m_paragraphs.append(m_current);
        m_current = {};
    }

    QByteArray m_in;
    bool m_wellFormed = false;
    QVector<RtfParagraph> m_paragraphs;
    RtfParagraph m_current;
    bool m_centred = false;
    QHash<int, QString> m_fonts;
    QString m_fontName;
    int m_lastFont = 0;
    QVector<quint32> m_colours; // entry 0 is "auto"
    quint32 m_colour = 0;
};

} // namespace testing
