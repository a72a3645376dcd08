#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QWidget;

namespace platform {

class PanelStatusBar;

// The hints of a window's status bar: while the pointer moves over a control
// (or any part of it) panel 1 shows the control's hint; over the free part of
// the window's surface it is emptied, or shows the standing hint. The panel is
// written only when its text changes.
class StatusHints : public QObject {
    Q_OBJECT
public:
    StatusHints(PanelStatusBar *bar, QWidget *surface);

    // An empty hint empties the panel over the control. The hint is the
    // control's accessible description too.
    void show(QWidget *control, const QString &hint);
    // A hint the free surface leaves standing (one not tied to the pointer).
    void keepOverSurface(const QString &hint) { m_kept = hint; }
    // A hint shown now, and wherever the pointer would empty the panel,
    // until it is withdrawn with an empty one (what to do in an empty table).
    void setStanding(const QString &hint);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWidget *widget);

    PanelStatusBar *m_bar;
    QWidget *m_surface;
    QHash<const QObject *, QString> m_hints;
    QString m_kept;
    QString m_standing;
};

} // namespace platform
