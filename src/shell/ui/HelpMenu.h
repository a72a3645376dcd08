#pragma once

class QMenuBar;
class QWidget;

namespace tempolog {

struct AppContext;

// The Help menu every window carries: "&Help" (F1) opens the manual in the
// help viewer at the window's page (help/<page>.html), "&About Tempolog..."
// shows the About window modally, with the data in use. The About item is
// "AboutTimer" on the main window, "AboutMenuItem" elsewhere.
void addHelpMenu(QMenuBar *menuBar, QWidget *owner, const AppContext &context, const char *page,
    const char *aboutObjectName = "AboutMenuItem");

// F1 alone, for a window without a menu bar: the manual at the window's page.
void addHelpKey(QWidget *window, const char *page);

// Opens the manual (at a page for the given window, when one is named).
void showHelp(QWidget *owner, const char *page = nullptr);
void showAbout(QWidget *owner, const AppContext &context);

} // namespace tempolog
