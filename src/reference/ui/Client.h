#pragma once

#include "platform/ActivationFilter.h"

#include <QDialog>
#include <QStringList>
#include <optional>

class QAction;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace tempolog {

struct AppContext;
class AppError;
class MainWindowLink;

// "Clients": adds clients by name, opens their details and removes them,
// keeping the main window's client drop-down in step with the table.
class Client : public QDialog {
    Q_OBJECT
public:
    Client(AppContext &context, MainWindowLink &link, QWidget *parent = nullptr);
    ~Client() override;

    // SSCommand1(index) clicked, or the menu item standing for it:
    // 0 Add, 1 Edit, 2 Remove, 3 Close.
    void SSCommand1_Click(int index);
    // Runs every time the window becomes active: shows the table's clients.
    void Form_Activate();

    // The list's current entry, which the detail window opens on.
    std::optional<QString> currentEntry() const;

    static inline const QString kQuotationMarkMessage =
        QStringLiteral("Quotation marks cannot be entered here.  Use apostrophies.");

    QLineEdit *AddName = nullptr;
    QListWidget *ClientList = nullptr;
    QPushButton *SSCommand1[4] = {};

    QMenu *FileMenu = nullptr;
    QAction *FileClose = nullptr;
    QMenu *ClientMenu = nullptr;
    QAction *ClientMenuItem[3] = {}; // Add, Edit, Remove: the buttons of the same index

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Every way of closing ends here: the unload step.
    void done(int result) override;

private:
    void buildControls();
    void buildMenus();

    void addClient();
    void editClient();
    void removeClients();
    void closeCommand();

    void showNames(const QStringList &names);
    void refillBothLists();
    void refuseQuotationMark();
    void stripQuotationMarks(const QString &edited);
    void showError(const AppError &error);

    AppContext &m_context;
    MainWindowLink &m_link;
    platform::ActivationFilter m_boxes; // every box of this window passes through it
    bool m_unloadFailed = false;        // the last unload could not refill the main window
};

} // namespace tempolog
