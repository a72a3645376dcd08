/*
 * Gives each report line one paragraph, in the same order, its style chosen by the line's kind
 * alone. styleReport walks the lines and paragraphOf makes the choice, drawing on two helpers for
 * the common styles. The text itself is carried over unchanged.
 */
#include "reports/StyledReport.h"

namespace tempolog {
namespace {

using Face = TextStyle::Face;
using Kind = ReportLineKind;

// Bold and black whatever the arguments; the blue title therefore spells out its own style.
TextStyle serif(double points, bool italic = false)
{
    return TextStyle { Face::Serif, points, true, italic, 0 };
}

// The size is fixed, so characters keep one width from line to line.
TextStyle monospace(bool bold, bool italic = false)
{
    return TextStyle { Face::Monospace, 10, bold, italic, 0 };
}

StyledParagraph paragraphOf(const ReportLine &line)
{
    StyledParagraph p;
    switch (line.kind) {
    case Kind::Title:
        p.centred = true;
        p.runs = { { line.text, TextStyle { Face::Serif, 16, true, false, kTitleBlue } } };
        break;
    case Kind::Rule:
        p.runs = { { line.text, serif(12) } };
        break;
    case Kind::Range:
        // Cut by length, not by search: the text must begin with kRangeLead. With the 12
        // characters of "Task Hours: ", the first run takes those and the second starts at index
        // 12.
        p.runs = { { line.text.left(kRangeLead.size()), serif(14) },
            { line.text.mid(kRangeLead.size()), serif(12) } };
        break;
    case Kind::PrintDate:
        p.runs = { { line.text, serif(12, true) } };
        break;
    case Kind::Heading:
    case Kind::Subtotal:
    case Kind::Total:
        p.runs = { { line.text, monospace(true) } };
        break;
    case Kind::ProjectSubtotal: // a sum one level in
        p.runs = { { line.text, monospace(true, true) } };
        break;
    case Kind::Detail:
    case Kind::Note:
        p.runs = { { line.text, monospace(false) } };
        break;
    case Kind::Empty:
        // With no run to carry a style, the empty line keeps its own here.
        p.emptyStyle = monospace(false);
        break;
    }
    return p;
}

} // namespace

QVector<StyledParagraph> styleReport(const Report &report)
{
    QVector<StyledParagraph> paragraphs;
    paragraphs.reserve(report.lines.size());
    for (const ReportLine &line : report.lines)
        paragraphs.append(paragraphOf(line));
    return paragraphs;
}

} // namespace tempolog
