#pragma once

#include "data/InputMask.h"

#include <QLineEdit>

namespace tempolog {

// A masked edit box: a line edit that takes one digit at every "#" of its
// mask and shows the mask's other characters fixed, with "_" for the
// positions not yet typed.
class MaskedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedEdit(const QString &pattern, QWidget *parent = nullptr);

    const InputMask &inputFormat() const { return m_mask; }
    // The value to store: with the literals; null when no digit was typed.
    QVariant storedValue() const;
    bool isBlank() const { return storedValue().isNull(); }

    // A box for telephone numbers: entered while blank with the caret at its
    // start, the caret steps past the opening parenthesis.
    void setStepsPastOpeningLiteral(bool steps) { m_stepsPastOpening = steps; }

    // The width at which a complete value shows whole at the box's font.
    int widthForMask() const;
    // Makes the box at least that wide; it keeps its place and never narrows.
    void widenToMask();

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    InputMask m_mask;
    bool m_stepsPastOpening = false;
};

} // namespace tempolog
