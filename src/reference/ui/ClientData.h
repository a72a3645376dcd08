#pragma once

#include "platform/ActivationFilter.h"
#include "platform/Services.h"
#include "platform/ui/ActivationStep.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

namespace tempolog {

struct AppContext;
class BoundDataView;
class DataNavigator;
struct ValidateEvent;

// "Clients" in detail: one client record at a time, edited in place,
// browsed in name order, found by part of its name and deleted with its
// time entries.
class ClientData : public QDialog {
    Q_OBJECT
public:
    // listEntry: the client list's current entry, which the window opens on.
    ClientData(AppContext &context, std::optional<QString> listEntry, QWidget *parent = nullptr);
    ~ClientData() override;

    // The Find button and Edit > Find: asks for part of a name and goes to
    // the first client whose name holds it.
    void find();
    // Edit > Delete: asks, then deletes the shown client with its time entries.
    void deleteClient();
    // Runs every time the window becomes active: the navigator counts its
    // rows and goes to the client list's entry.
    void onActivated();

    static inline const QString kDeleteQuestion
        = QStringLiteral("Warning!  All tasks recorded for this client will also be deleted.\r"
                         "Do you wish to continue?");
    static inline const QString kFindPrompt = QStringLiteral("Enter all or part of Client Name.");
    static inline const QString kFindTitle = QStringLiteral("Tempolog 96");
    static inline const QString kFindHint = QStringLiteral("Find by all or part of client name");
    static inline const QString kCloseHint = QStringLiteral("Close");
    // The status hint while the table holds no client: clients are added in the list.
    static inline const QString kFirstClientHint
        = QStringLiteral("No clients yet: add them in the Clients window.");

protected:
    // Every way of closing ends here: the typed values are written back first.
    void done(int result) override;

private:
    void buildControls(QWidget *surface);
    void buildMenus();
    void buildStatusBar();
    void connectView();
    void load();

    void moveToListEntry();

    // Before a write-back: a changed name must be free.
    void validateRecord(ValidateEvent &event);
    // A write-back went through: the main window's client takes its new name.
    void keepChosenClientRenamed();

    QLineEdit *m_nameBox = nullptr;
    QPushButton *m_findButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    DataNavigator *m_navigator = nullptr;

    AppContext &m_context;
    std::optional<QString> m_listEntry;
    platform::ActivationFilter m_boxes; // every box of this window passes through it
    platform::Services m_services; // the context's, with the boxes above
    platform::ActivationStep m_activation; // onActivated() after each activation
    BoundDataView *m_view = nullptr;
    QWidget *m_surface = nullptr;
    bool m_loaded = false;
    // The name the main window's client takes once its rename is written.
    std::optional<QString> m_chosenClientRenamedTo;
};

} // namespace tempolog
