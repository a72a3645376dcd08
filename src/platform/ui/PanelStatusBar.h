#pragma once

#include <QString>
#include <QTimer>
#include <QVector>
#include <QWidget>

namespace platform {

class Clock;

// A status bar of fixed panels: text panels the program writes, and time and
// date panels that keep themselves current from the clock. Reports presses
// and clicks with positions in twips, as the windows' handlers expect.
class PanelStatusBar : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Text, Time, Date };
    struct Panel {
        Kind kind = Kind::Text;
        int widthTwips = 900;
        bool stretch = false; // takes up the bar's spare width, never below widthTwips
        Qt::Alignment alignment = Qt::AlignLeft;
        QString text;
    };

    PanelStatusBar(const Clock &clock, QVector<Panel> panels, QWidget *parent = nullptr);
    // The bar of the record windows: hints (2700 twips at least, taking the
    // spare width), then the time and the date.
    static PanelStatusBar *withHintsTimeAndDate(const Clock &clock, QWidget *parent);

    // Panels are numbered from 1, left to right.
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString &text);
    int panelCount() const { return int(m_panels.size()); }
    // Panel under a point in widget pixels; 0 when none.
    int panelAt(const QPoint &pixel) const;
    QRect panelRect(int panel) const;
    // Re-reads the clock into the time and date panels.
    void refreshClock();

    QSize sizeHint() const override;

Q_SIGNALS:
    // Button 1 left, 2 right, 4 middle; position in twips inside the bar.
    void pressed(int button, int xTwips, int yTwips);
    void panelClicked(int panel);
    void mouseMovedTwips(int xTwips, int yTwips);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    int fixedWidth(const Panel &panel) const;
    const Clock &m_clock;
    QVector<Panel> m_panels;
    QTimer m_tick;
    int m_pressedPanel = 0;
};

} // namespace platform
