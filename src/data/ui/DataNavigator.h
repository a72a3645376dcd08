#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace tempolog {

class DataView;

// The navigator bar of a data view: buttons to the first, previous, next and
// last record ("MoveFirst", "MovePrevious", "MoveNext", "MoveLast") with a
// caption between them, and the same moves on keys anywhere in its window
// (Ctrl+Home, PageUp, PageDown, Ctrl+End). It moves the view and never adds
// rows; the window sets the caption. The buttons take no focus, so the box
// being edited keeps it, and the keys reach the view from every box.
class DataNavigator : public QWidget {
    Q_OBJECT
public:
    explicit DataNavigator(DataView &view, QWidget *parent = nullptr);

    QString caption() const;
    void setCaption(const QString &caption);
    // The record caption: "3 of 12" on a stored row, "6 of 6" on a new
    // record among five, empty with no record. A count that fails leaves the
    // caption as it was: it is only a help.
    void showPosition(const DataView &view);

private:
    struct Move;
    QToolButton *addMove(const Move &move, DataView &view);
    QLabel *m_caption = nullptr;
};

} // namespace tempolog
