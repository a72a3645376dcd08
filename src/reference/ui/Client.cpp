#include "reference/ui/Client.h"

#include "shell/AppContext.h"
#include "shell/ui/HelpMenu.h"
#include "shell/ui/MainWindowLink.h"
#include "platform/ErrorReport.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Window.h"
#include "data/ClientsTable.h"
#include "reference/ClientsStore.h"
#include "reference/ui/ClientData.h"
#include "platform/ui/DialogFrame.h"
#include "platform/ui/MenuShortcuts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

namespace tempolog {

using platform::placeTwips;

namespace {

constexpr int kWindowWidthTwips = 5385;
constexpr int kWindowHeightTwips = 3705;
const QColor kTeal(0, 128, 128);
const QColor kLightGrey(192, 192, 192);
const QChar kQuotationMark(u'"');

// Sorts as the main window's drop-down does: alphabetically, ignoring case.
class ClientItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem &other) const override
    {
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

Client::Client(AppContext &context, MainWindowLink &link, QWidget *parent)
    : QDialog(parent, kDialogFlags),
      m_context(context), m_link(link),
      m_boxes(context.services.dialogs, platform::ActivationFilter::Returns::FromProgramWindows, this)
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
}

Client::~Client() = default;

void Client::buildControls()
{
    QWidget *surface = addSurface(this);
    platform::paintColour(surface, kTeal);

    AddName = new QLineEdit(surface);
    AddName->setObjectName(QStringLiteral("AddName"));
    platform::paintColour(AddName, kLightGrey, QPalette::Base);
    AddName->installEventFilter(this);
    placeTwips(AddName, 120, 120, 3960, 315);
    connect(AddName, &QLineEdit::textEdited, this, &Client::stripQuotationMarks);

    ClientList = new QListWidget(surface);
    ClientList->setObjectName(QStringLiteral("ClientList"));
    ClientList->setSortingEnabled(true);
    ClientList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    platform::paintColour(ClientList, kLightGrey, QPalette::Base);
    placeTwips(ClientList, 120, 555, 3960, 2520);

    struct ButtonPlace {
        const char *caption;
        int top;
    };
    const ButtonPlace places[4] = {
        {"&Add", 120}, {"&Edit", 600}, {"&Remove", 1080}, {"&Close", 2700}};
    for (int i = 0; i < 4; ++i) {
        SSCommand1[i] = new QPushButton(tr(places[i].caption), surface);
        SSCommand1[i]->setObjectName(QStringLiteral("SSCommand1_%1").arg(i));
        SSCommand1[i]->setAutoDefault(false);
        placeTwips(SSCommand1[i], 4200, places[i].top, 1035, 375);
        connect(SSCommand1[i], &QPushButton::clicked, this, [this, i] { SSCommand1_Click(i); });
    }
}

void Client::buildMenus()
{
    QMenuBar *bar = addMenuBar(this);
    addFileMenu(bar, FileMenu, FileClose, [this] { SSCommand1_Click(3); });
    ClientMenu = platform::addMenu(bar, tr("&Client"), "ClientMenu");
    struct Item {
        const char *caption;
        const char *name;
        Qt::Key key;
    };
    const Item items[3] = {{"&Add", "ClientAdd", Qt::Key_A},
                           {"&Edit", "ClientEdit", Qt::Key_E},
                           {"&Remove", "ClientRemove", Qt::Key_R}};
    for (int i = 0; i < 3; ++i)
        ClientMenuItem[i] = platform::addMenuItem(ClientMenu, tr(items[i].caption), items[i].name,
                                        QKeySequence(Qt::CTRL | items[i].key),
                                        [this, i] { SSCommand1_Click(i); });
    addHelpMenu(bar, this, "clients");
}

// ---- Showing the list ------------------------------------------------------

bool Client::event(QEvent *event)
{
    if (m_boxes.isActivation(*event, QApplication::activeWindow()))
        QTimer::singleShot(0, this, &Client::Form_Activate);
    return QDialog::event(event);
}

void Client::Form_Activate()
{
    try {
        showNames(ClientsTable(m_context.db()).names());
    } catch (const AppError &error) {
        showError(error);
    }
}

void Client::showNames(const QStringList &names)
{
    ClientList->clear();
    for (const QString &name : names)
        ClientList->addItem(new ClientItem(name));
}

void Client::refillBothLists()
{
    showNames(ClientsTable(m_context.db()).names());
    m_link.refillClients();
}

std::optional<QString> Client::currentEntry() const
{
    const QListWidgetItem *item = ClientList->currentItem();
    if (!item)
        return std::nullopt;
    return item->text();
}

// ---- Typing a name ---------------------------------------------------------

bool Client::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == AddName) {
        if (event->type() == QEvent::FocusIn) {
            // A new name is being typed: no entry of the list is the current one.
            ClientList->selectionModel()->setCurrentIndex(QModelIndex(),
                                                          QItemSelectionModel::NoUpdate);
        } else if (event->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent *>(event)->text().contains(kQuotationMark)) {
            refuseQuotationMark();
            return true; // the key is discarded
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Client::refuseQuotationMark()
{
    m_boxes.message({kQuotationMarkMessage, kStandardErrorTitle, platform::Icon::Critical,
                     platform::Buttons::Ok, platform::Answer::Ok});
}

// Quotation marks that arrive other than by a key (pasted, dropped) are
// taken out again, keeping the rest of what arrived.
void Client::stripQuotationMarks(const QString &edited)
{
    if (!edited.contains(kQuotationMark))
        return;
    const int cursor = AddName->cursorPosition();
    const int removedBeforeCursor = int(edited.left(cursor).count(kQuotationMark));
    QString cleaned = edited;
    cleaned.remove(kQuotationMark);
    AddName->setText(cleaned);
    AddName->setCursorPosition(cursor - removedBeforeCursor);
    refuseQuotationMark();
}

// ---- Commands --------------------------------------------------------------

void Client::SSCommand1_Click(int index)
{
    try {
        switch (index) {
        case 0: addClient(); break;
        case 1: editClient(); break;
        case 2: removeClients(); break;
        case 3: closeCommand(); break;
        default: break;
        }
    } catch (const AppError &error) {
        showError(error);
    }
}

void Client::addClient()
{
    const QString name = AddName->text();
    if (!name.isEmpty()) {
        ClientsStore(m_context.db()).add(name); // exactly as typed
        AddName->clear();
        refillBothLists();
    }
    AddName->setFocus();
}

void Client::editClient()
{
    ClientData detail(m_context, currentEntry(), this);
    detail.exec();
}

void Client::removeClients()
{
    const ClientsStore store(m_context.db());
    for (int row = 0; row < ClientList->count(); ++row) {
        const QListWidgetItem *item = ClientList->item(row);
        if (item->isSelected())
            store.remove(item->text()); // its Times rows go with it
    }
    refillBothLists();
    SSCommand1[2]->setFocus();
}

void Client::closeCommand()
{
    reject(); // unloads
    if (m_unloadFailed)
        return; // reported; the command ends there
    m_link.chooseClient(m_context.state.currentClientName);
    m_link.restoreOnTop();
}

void Client::done(int result)
{
    m_unloadFailed = false;
    try {
        m_link.refillClients();
    } catch (const AppError &error) {
        m_unloadFailed = true;
        showError(error); // the window closes all the same
    }
    QDialog::done(result);
}

void Client::showError(const AppError &error)
{
    platform::showStandardError(m_boxes, error);
}

} // namespace tempolog
