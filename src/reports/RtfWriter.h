#pragma once

#include "reports/StyledReport.h"

#include <QByteArray>
#include <QVector>

namespace tempolog {

// The paragraphs as a Rich Text Format file: a font table (Times New Roman,
// Courier New), a colour table, and per piece its font, size, weight,
// slant and colour; centred paragraphs; characters outside ASCII as RTF
// Unicode escapes. The file is plain ASCII.
QByteArray toRtf(const QVector<StyledParagraph> &paragraphs);

} // namespace tempolog
