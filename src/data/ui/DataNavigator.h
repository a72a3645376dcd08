#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace tempolog {

class DataView;

// The navigator bar of a data view: buttons to the first, previous, next and
// last record ("MoveFirst", "MovePrevious", "MoveNext", "MoveLast") with a
// caption between them. It moves the view and never adds
// rows; the window sets the caption. The buttons take no focus, so the box
// being edited keeps it.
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
    QToolButton *addButton(const char *name, const QString &text, const QString &accessibleName,
        DataView &view, bool (DataView::*move)());
    QLabel *m_caption = nullptr;
};

} // namespace tempolog
