#pragma once

#include "reports/Report.h"

#include <QString>
#include <QVector>

namespace tempolog {

// The report as rich text: one paragraph per line, each a run of pieces in
// one style. The viewer, the saved file and the printed page all take it.
struct TextStyle {
    enum class Face { Serif, Monospace }; // Times New Roman, Courier New
    Face face = Face::Monospace;
    double points = 10;
    bool bold = false;
    bool italic = false;
    quint32 rgb = 0x000000;

    bool operator==(const TextStyle &) const = default;
};

struct StyledRun {
    QString text;
    TextStyle style;
};

struct StyledParagraph {
    bool centred = false;
    QVector<StyledRun> runs; // none for an empty line
    TextStyle emptyStyle; // the style an empty line is set in
};

inline constexpr quint32 kTitleBlue = 0x0000FF;

// The styles of the finished report, line kind by line kind: the title
// centred in blue 16 pt bold, the rules and the range in 12 pt bold with
// "Task Hours: " in 14 pt, the print date bold and italic (all Times New
// Roman); the heading, subtotals and total bold, a project's subtotal bold
// and italic, the entries and the note regular (all Courier New 10 pt). The
// markers are gone.
QVector<StyledParagraph> styleReport(const Report &report);

} // namespace tempolog
