#pragma once

class QMenuBar;
class QWidget;

namespace tempolog {

struct AppContext;

// The Help menu every window carries: "&Help" (F1) opens the manual in the
// help viewer, "&About Tempolog..." shows the About window modally.
// aboutObjectName is "AboutTimer" on the main window, "AboutMenuItem" elsewhere;
// page names the manual's page for the window (help/<page>.html).
void addHelpMenu(QMenuBar *menuBar, AppContext &context, QWidget *owner,
                 const char *aboutObjectName = "AboutMenuItem", const char *page = nullptr);

// Opens the manual (at a page for the given window, when one is named).
void showHelp(QWidget *owner, const char *page = nullptr);
void showAbout(QWidget *owner);

} // namespace tempolog
