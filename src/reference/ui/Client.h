#pragma once

#include "platform/ActivationFilter.h"
#include "platform/ui/ActivationStep.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace tempolog {

struct AppContext;
class AppError;
class ClientsStore;
class MainWindowLink;

// "Clients": adds clients by name, opens their details and removes them,
// keeping the main window's client drop-down in step with the table.
class Client : public QDialog {
    Q_OBJECT
public:
    Client(AppContext &context, MainWindowLink &link, QWidget *parent = nullptr);
    ~Client() override;

    // The buttons' commands; the Client menu's items run them too. Close is
    // the dialog's reject(), as are File > Close, the close box and Esc.
    // An error is reported with the standard error report.
    void addClient();
    void editClient();
    // Asks first when the chosen clients have time entries, which go with them.
    void removeClients();
    // Runs every time the window becomes active: shows the table's clients.
    void onActivated();

    // The list's current entry, which the detail window opens on.
    std::optional<QString> currentEntry() const;

    static inline const QString kQuotationMarkMessage
        = QStringLiteral("Quotation marks cannot be entered here.  Use apostrophies.");
    // The question before removing `clients` clients that have `entries` time entries.
    static QString removeQuestion(int clients, int entries);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Every way of closing ends here: the main window gets its list, its
    // client and On Top back.
    void done(int result) override;

private:
    void buildControls();
    void buildMenus();

    void showNames(const QStringList &names);
    void refillBothLists();
    QStringList selectedNames() const;
    // False when the user keeps the clients; no question when they have no entries.
    bool removalConfirmed(const QStringList &names, const ClientsStore &store);
    void refuseQuotationMark();
    void stripQuotationMarks(const QString &edited);

    QLineEdit *m_nameBox = nullptr;
    QListWidget *m_clientList = nullptr;
    QPushButton *m_removeButton = nullptr;

    AppContext &m_context;
    MainWindowLink &m_link;
    platform::ActivationFilter m_boxes; // every box of this window passes through it
    platform::ActivationStep m_activation; // onActivated() after each activation
};

} // namespace tempolog
