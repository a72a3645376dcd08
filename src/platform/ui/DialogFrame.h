#pragma once

#include <QKeySequence>
#include <QString>
#include <Qt>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace tempolog {

// The frame of the reference windows: a fixed dialog with a close box and
// no minimise or maximise button, laid out top to bottom: the menu bar, the
// surface that holds the controls (placed in twips), then a status bar if any.
inline constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint
    | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
// Lays the dialog out and returns its surface ("Surface").
QWidget *addSurface(QWidget *dialog);
QMenuBar *addMenuBar(QWidget *dialog);
// "&File" with "&Close" (Ctrl+F4), which runs `close`.
void addFileMenu(
    QMenuBar *bar, QMenu *&fileMenu, QAction *&fileClose, const std::function<void()> &close);
// "&Edit" with "&Delete" (Ctrl+D) and "&Find" (Ctrl+F).
void addEditMenu(QMenuBar *bar, QMenu *&editMenu, QAction *&editDelete, QAction *&editFind,
    const std::function<void()> &deleteRecord, const std::function<void()> &find);

} // namespace tempolog
