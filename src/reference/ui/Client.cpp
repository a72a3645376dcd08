/*
 * Runs the modal window that lists the clients by name and adds, edits and removes them. Its
 * commands work through short-lived table and store objects on the shared database, inside
 * reportingErrors, so a thrown error ends the command and is reported through m_boxes. The list is
 * only a copy of the table's names: onActivated() reads it afresh, and adding or removing refills
 * both it and the main window's drop-down. Whichever way the window closes, done() hands the main
 * window its clients and its chosen client back.
 */
#include "reference/ui/Client.h"

#include "data/ClientsTable.h"
#include "platform/ErrorReport.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/DialogFrame.h"
#include "platform/ui/MenuShortcuts.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Window.h"
#include "reference/ClientsStore.h"
#include "reference/ui/ClientData.h"
#include "shell/AppContext.h"
#include "shell/ui/HelpMenu.h"
#include "shell/ui/MainWindowLink.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>

namespace tempolog {

using platform::placeTwips;

namespace {

// A twip is 1/1440 inch, so at 96 dpi, with 15 twips to a pixel, 5385 by 3705 is 359 by 247
// pixels.
constexpr int kWindowWidthTwips = 5385;
constexpr int kWindowHeightTwips = 3705;
const QColor kTeal(0, 128, 128);
const QColor kLightGrey(192, 192, 192);
const QChar kQuotationMark(u'"');

// Sorts as the main window's drop-down does: alphabetically, ignoring case.
class ClientItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    // The sorting list calls this to place its items. "acme" goes before "Zeta" although "Z" has
    // the lower character code, and "Acme" and "ACME" count as equal.
    bool operator<(const QListWidgetItem &other) const override
    {
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};

// The buttons, top to bottom, and the Client menu's items that stand for them.
struct Command {
    const char *button;
    const char *caption;
    int top;
    const char *menuItem; // none for Close: File > Close stands for it
    Qt::Key key;
    // Runs the command for the button and the menu item alike. buildControls() also compares it to
    // pick out the Remove button, so that row must keep &Client::removeClients.
    void (Client::*run)();
};
const Command kCommands[] = {
    { "SSCommand1_0", "&Add", 120, "ClientAdd", Qt::Key_A, &Client::addClient },
    { "SSCommand1_1", "&Edit", 600, "ClientEdit", Qt::Key_E, &Client::editClient },
    { "SSCommand1_2", "&Remove", 1080, "ClientRemove", Qt::Key_R, &Client::removeClients },
    { "SSCommand1_3", "&Close", 2700, nullptr, Qt::Key_unknown, &Client::reject },
};

} // namespace

// The activation step's callback fills m_clientList, which is null until buildControls() has run.
// The constructor reads no names itself: the list stays empty until the first activation.
Client::Client(AppContext &context, MainWindowLink &link, QWidget *parent)
    : QDialog(parent, kDialogFlags)
    , m_context(context)
    , m_link(link)
    , m_boxes(
          context.services.dialogs, platform::ActivationFilter::Returns::FromProgramWindows, this)
    , m_activation(m_boxes, *this, [this] { onActivated(); })
{
    setObjectName(QStringLiteral("Client"));
    setWindowTitle(tr("Clients"));
    setModal(true);
    setFont(platform::designFont(platform::FontFace::SansSerif, 8.25, true));
    buildControls();
    buildMenus();
    giveMenuShortcutsPrecedence(this);
    setFixedSize(platform::twipsSize(kWindowWidthTwips, kWindowHeightTwips));
    platform::centerForm(this);
    platform::makeAccessible(this);
}

Client::~Client() = default;

void Client::buildControls()
{
    QWidget *surface = addSurface(this);
    platform::paintColour(surface, kTeal);

    m_nameBox = new QLineEdit(surface);
    m_nameBox->setObjectName(QStringLiteral("AddName"));
    m_nameBox->setAccessibleName(tr("New client name"));
    platform::paintColour(m_nameBox, kLightGrey, QPalette::Base);
    m_nameBox->installEventFilter(this);
    placeTwips(m_nameBox, 120, 120, 3960, 315);
    connect(m_nameBox, &QLineEdit::textEdited, this, &Client::stripQuotationMarks);

    m_clientList = new QListWidget(surface);
    m_clientList->setObjectName(QStringLiteral("ClientList"));
    m_clientList->setAccessibleName(tr("Clients"));
    m_clientList->setSortingEnabled(true);
    // Several clients can be selected, and Remove takes them all. Edit goes by the current item
    // instead, which is a separate thing from the selection.
    m_clientList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    platform::paintColour(m_clientList, kLightGrey, QPalette::Base);
    placeTwips(m_clientList, 120, 555, 3960, 2520);

    for (const Command &command : kCommands) {
        auto *button = new QPushButton(tr(command.caption), surface);
        button->setObjectName(QString::fromLatin1(command.button));
        // Push buttons in a QDialog are auto-default, so without this Enter in the name box would
        // click one of them.
        button->setAutoDefault(false);
        placeTwips(button, 4200, command.top, 1035, 375);
        connect(button, &QPushButton::clicked, this, command.run);
        if (command.run == &Client::removeClients)
            m_removeButton = button;
    }
}

void Client::buildMenus()
{
    QMenuBar *bar = addMenuBar(this);
    QMenu *fileMenu = nullptr;
    QAction *closeItem = nullptr;
    addFileMenu(bar, fileMenu, closeItem, [this] { reject(); });
    QMenu *clientMenu = platform::addMenu(bar, tr("&Client"), "ClientMenu");
    for (const Command &command : kCommands)
        if (command.menuItem)
            platform::addMenuItem(clientMenu, tr(command.caption), command.menuItem,
                QKeySequence(Qt::CTRL | command.key),
                [this, run = command.run] { (this->*run)(); });
    addHelpMenu(bar, this, m_context, "clients");
}

// ---- Showing the list ------------------------------------------------------

void Client::onActivated()
{
    // The names are read before showNames() clears anything, so a failed read leaves the previous
    // list on show.
    platform::reportingErrors(m_boxes, [this] { showNames(ClientsTable(m_context.db()).names()); });
}

void Client::showNames(const QStringList &names)
{
    m_clientList->clear();
    for (const QString &name : names)
        m_clientList->addItem(new ClientItem(name));
}

void Client::refillBothLists()
{
    showNames(ClientsTable(m_context.db()).names());
    m_link.refillClients();
}

std::optional<QString> Client::currentEntry() const
{
    const QListWidgetItem *item = m_clientList->currentItem();
    if (!item)
        return std::nullopt;
    return item->text();
}

// ---- Typing a name ---------------------------------------------------------

bool Client::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_nameBox) {
        // NoUpdate takes away the current entry but leaves the selection. After a click into the
        // name box, Edit therefore gets no entry, while Remove still gets the selected clients.
        if (event->type() == QEvent::FocusIn) {
            // A new name is being typed: no entry of the list is the current one.
            m_clientList->selectionModel()->setCurrentIndex(
                QModelIndex(), QItemSelectionModel::NoUpdate);
        } else if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->text().contains(kQuotationMark)) {
            // The box never sees the key, so no textEdited follows and stripQuotationMarks() does
            // not show the message a second time.
            refuseQuotationMark();
            return true; // the key is discarded
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Client::refuseQuotationMark()
{
    m_boxes.message({ kQuotationMarkMessage, kStandardErrorTitle, platform::Icon::Critical,
        platform::Buttons::Ok, platform::Answer::Ok });
}

// Quotation marks that arrive other than by a key (pasted, dropped) are
// taken out again, keeping the rest of what arrived.
void Client::stripQuotationMarks(const QString &edited)
{
    if (!edited.contains(kQuotationMark))
        return;
    // setText() moves the cursor to the end, so its place is worked out first. Pasting "x" with
    // its quotation marks between A and B puts the cursor at 4; two marks before it go, which
    // leaves AxB with the cursor at 2.
    const int cursor = m_nameBox->cursorPosition();
    const int removedBeforeCursor = int(edited.left(cursor).count(kQuotationMark));
    QString cleaned = edited;
    cleaned.remove(kQuotationMark);
    // setText() does not emit textEdited, so this slot does not call itself again.
    m_nameBox->setText(cleaned);
    m_nameBox->setCursorPosition(cursor - removedBeforeCursor);
    refuseQuotationMark();
}

// ---- Commands --------------------------------------------------------------

void Client::addClient()
{
    platform::reportingErrors(m_boxes, [this] {
        const QString name = m_nameBox->text();
        if (!name.isEmpty()) {
            // Throws for a name already taken in any case. The lines below are then skipped, so
            // the typed name stays in the box to be corrected.
            ClientsStore(m_context.db()).add(name); // exactly as typed
            m_nameBox->clear();
            refillBothLists();
        }
        m_nameBox->setFocus();
    });
}

void Client::editClient()
{
    platform::reportingErrors(m_boxes, [this] {
        // With no current entry the detail window stays on its first client. No refill follows
        // here, because onActivated() reads the names again.
        ClientData detail(m_context, currentEntry(), this);
        detail.exec();
    });
}

void Client::removeClients()
{
    platform::reportingErrors(m_boxes, [this] {
        const QStringList names = selectedNames();
        ClientsStore store(m_context.db());
        if (removalConfirmed(names, store)) {
            store.remove(names); // their Times rows go with them
            refillBothLists();
        }
        m_removeButton->setFocus();
    });
}

QStringList Client::selectedNames() const
{
    QStringList names;
    for (int row = 0; row < m_clientList->count(); ++row) {
        const QListWidgetItem *item = m_clientList->item(row);
        if (item->isSelected())
            names.append(item->text());
    }
    return names;
}

bool Client::removalConfirmed(const QStringList &names, const ClientsStore &store)
{
    const int entries = store.entriesOf(names);
    if (entries == 0)
        return true; // nothing recorded is lost
    return m_boxes.message({ removeQuestion(int(names.size()), entries), platform::kProgramTitle,
               platform::Icon::Exclamation, platform::Buttons::YesNo, platform::Answer::No })
        == platform::Answer::Yes;
}

QString Client::removeQuestion(int clients, int entries)
{
    // One entry of two clients gives "1 task recorded for these 2 clients".
    const QString tasks = entries == 1 ? tr("1 task") : tr("%1 tasks").arg(entries);
    const QString whose = clients == 1 ? tr("this client") : tr("these %1 clients").arg(clients);
    return tr("Warning!  %1 recorded for %2 will also be deleted.").arg(tasks, whose)
        + QLatin1Char('\r') + tr("Do you wish to continue?");
}

void Client::done(int result)
{
    // Close, the close box and Esc alike: a main window left without its
    // client would save the running task under none.
    bool refilled = false;
    // The outcome is kept in a flag because closing must go on after a reported failure, while
    // choosing a client makes sense only in a list that was refilled.
    platform::reportingErrors(m_boxes, [this, &refilled] {
        m_link.refillClients();
        refilled = true;
    });
    QDialog::done(result); // unloaded, also after a failed refill
    // The name comes from the shared state, not from this window's list, since ClientData changes
    // it there when the chosen client is renamed.
    if (refilled)
        m_link.chooseClient(m_context.state.currentClientName);
    // Stands outside the condition so that a failed refill does not cost the main window its On
    // Top.
    m_link.restoreOnTop();
}

} // namespace tempolog
