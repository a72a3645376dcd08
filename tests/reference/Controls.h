#pragma once

#include "data/ui/DataNavigator.h"
#include "data/ui/MaskedEdit.h"
#include "platform/ui/PanelStatusBar.h"
#include "support/MainWindowControls.h" // control(window, objectName)

#include <QAction>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QToolButton>
#include <QtGlobal>

namespace testing {

// The control of the system's array `name` at `index`: "Text1_3".
template <typename Control> Control *control(const QObject &window, const char *name, int index)
{
    return control<Control>(window, QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index));
}

// The reference windows' controls, by the system's names.
template <typename Box = QLineEdit> Box *textBox(const QWidget &window, int index)
{
    return control<Box>(window, "Text1", index);
}

inline tempolog::MaskedEdit *maskedBox(const QWidget &window, int index)
{
    return control<tempolog::MaskedEdit>(window, "MaskEdBox1", index);
}

inline QPushButton *button(const QWidget &window, int index)
{
    return control<QPushButton>(window, "SSCommand1", index);
}

inline tempolog::DataNavigator *navigator(const QWidget &window)
{
    return control<tempolog::DataNavigator>(window, QStringLiteral("Data1"));
}

// move: "MoveFirst", "MovePrevious", "MoveNext" or "MoveLast".
inline QToolButton *navigatorButton(const QWidget &window, const char *move)
{
    return control<QToolButton>(*navigator(window), QString::fromLatin1(move));
}

inline platform::PanelStatusBar *statusBar(const QWidget &window)
{
    return control<platform::PanelStatusBar>(window, QStringLiteral("StatusBar1"));
}

inline QAction *menuItem(const QWidget &window, const char *name)
{
    return control<QAction>(window, QString::fromLatin1(name));
}

// Whether the panel's whole text fits inside its frame.
inline bool panelShowsWhole(const platform::PanelStatusBar &bar, int panel)
{
    constexpr int kFrameAndPadding = 8;
    return bar.fontMetrics().horizontalAdvance(bar.panelText(panel))
        <= bar.panelRect(panel).width() - kFrameAndPadding;
}

// Whether the box's whole text fits: once it was painted with the caret at the
// end, the start has not scrolled out of view.
inline bool showsWhole(QLineEdit *box)
{
    const auto caretLeft
        = [box] { return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(); };
    box->setCursorPosition(0);
    box->grab();
    const int start = caretLeft();
    box->setCursorPosition(int(box->text().size()));
    box->grab();
    box->setCursorPosition(0);
    return caretLeft() == start;
}

} // namespace testing
