/*
 * Shows one client's record at a time in a modal window, to browse, find, change or delete. A
 * BoundDataView stands in the middle: the boxes are bound to its fields, and the navigator, Find
 * and Delete act on it. Before it writes, its validating signal has validateRecord() check the
 * name, and its written signal then carries a rename of the main window's client into the shared
 * state. m_loaded tells whether the first read succeeded, and both activation and closing depend
 * on it.
 */
#include "reference/ui/ClientData.h"

#include "data/ClientKey.h"
#include "data/FindPattern.h"
#include "data/ui/BoundDataView.h"
#include "data/ui/DataNavigator.h"
#include "data/ui/MaskedEdit.h"
#include "platform/ErrorReport.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/DialogFrame.h"
#include "platform/ui/MenuShortcuts.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PanelStatusBar.h"
#include "platform/ui/StatusHints.h"
#include "platform/ui/Window.h"
#include "reference/ClientsStore.h"
#include "shell/AppContext.h"
#include "shell/ui/HelpMenu.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlRecord>
#include <utility>

namespace tempolog {

using platform::placeTwips;

namespace {

// The order by name decides which client is first, last and next for the navigator and which match
// a search reaches first.
const QString kRecordSource = QStringLiteral("SELECT * FROM Clients ORDER BY ClientName");
const QString kNameField = QStringLiteral("ClientName");
const QString kRateField = QStringLiteral("HourlyRate");
constexpr int kWindowWidthTwips = 6270;
constexpr int kWindowHeightTwips = 5775;
// Leaves 645 of the window's 5775 twips, 43 pixels at 96 dpi, for the menu bar and the status bar.
// The constructor makes the window taller when they need more.
constexpr int kSurfaceHeightTwips = 5130;
constexpr int kLabelHeightTwips = 225;
// A label and its box take 225 + 300 = 525 twips, so rows 600 apart, such as those at 60 and 660,
// keep a gap of 75.
constexpr int kBoxHeightTwips = 300;

const QString kZipMask = QStringLiteral("#####-####");
// buildControls() recognises a telephone box by the address of this constant, not by its text, so
// a copy of the mask would not be treated as one.
const QString kTelephoneMask = QStringLiteral("(###) ###-####");

// Every box with its label above it (`top` is the label's), in tab order:
// as they read, left to right, top to bottom. A box with a mask takes it.
struct Box {
    const char *name;
    const char *labelName;
    const char *field;
    const char *caption;
    int left, top, width;
    const QString *mask;
};
// Qt's tab order follows the order in which widgets are created, so moving a row here moves its
// tab stop as well. A field must be a column of Clients, spelled the same, spaces included.
const Box kBoxes[] = {
    { "Text1_0", "Text1Label_0", "ClientName", "Client", 120, 60, 6030, nullptr },
    { "Text1_1", "Text1Label_1", "Street", "Street", 120, 660, 4080, nullptr },
    { "Text1_2", "Text1Label_2", "Suite", "Suite", 4320, 660, 1830, nullptr },
    { "Text1_3", "Text1Label_3", "City", "City", 120, 1260, 3000, nullptr },
    { "Text1_4", "Text1Label_4", "State", "State", 3240, 1260, 720, nullptr },
    { "MaskEdBox1_0", "MaskEdBox1Label_0", "ZIP", "Zip", 4080, 1260, 2070, &kZipMask },
    { "Text1_5", "Text1Label_5", "Contact First", "First", 120, 2220, 2955, nullptr },
    { "Text1_6", "Text1Label_6", "Contact Last", "Last", 3195, 2220, 2955, nullptr },
    { "MaskEdBox1_1", "MaskEdBox1Label_1", "Voice", "Voice", 120, 2820, 2280, &kTelephoneMask },
    { "Text1_7", "Text1Label_7", "Extension", "Ext.", 2520, 2820, 960, nullptr },
    { "MaskEdBox1_2", "MaskEdBox1Label_2", "FAX", "Fax", 3600, 2820, 2550, &kTelephoneMask },
    { "MaskEdBox1_3", "MaskEdBox1Label_3", "Beeper", "Beeper", 120, 3420, 2955, &kTelephoneMask },
    { "MaskEdBox1_4", "MaskEdBox1Label_4", "Car", "Mobile", 3195, 3420, 2955, &kTelephoneMask },
    { "Text1_8", "Text1Label_8", "e-Mail", "E-mail", 120, 4020, 3960, nullptr },
    { "Text1_9", "Text1Label_9", "HourlyRate", "Hourly Rate", 4200, 4020, 1950, nullptr },
};

// A square picture button on the bottom row, named for what it does.
QPushButton *addButton(
    QWidget *surface, const char *name, const char *icon, const QString &accessibleName, int left)
{
    auto *button = new QPushButton(surface);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setAccessibleName(accessibleName);
    button->setAutoDefault(false);
    placeTwips(button, left, 4590, 480, 480);
    // Taken from the button's size, so it has to follow placeTwips(): 480 twips are 32 pixels at
    // 96 dpi, which gives a 24 pixel icon.
    button->setIconSize(button->size() * 3 / 4);
    return button;
}

} // namespace

// m_services is the program's services with m_boxes as their dialogs. The view is given these, so
// that its boxes pass through the same activation filter as the window's own.
ClientData::ClientData(AppContext &context, std::optional<QString> listEntry, QWidget *parent)
    : QDialog(parent, kDialogFlags)
    , m_context(context)
    , m_listEntry(std::move(listEntry))
    , m_boxes(
          context.services.dialogs, platform::ActivationFilter::Returns::FromProgramWindows, this)
    , m_services(context.services.withDialogs(m_boxes))
    , m_activation(m_boxes, *this, [this] { onActivated(); })
{
    setObjectName(QStringLiteral("ClientData"));
    setWindowTitle(tr("Clients"));
    setModal(true);
    setFont(platform::designFont(platform::FontFace::SansSerif, 8.25, true));

    m_surface = addSurface(this);
    m_surface->setFixedHeight(platform::twipsToPixelsY(kSurfaceHeightTwips));

    // Must exist before buildControls(), which binds the boxes to it and hands it to the
    // navigator.
    m_view = new BoundDataView(context.db(), m_services, this);
    m_view->setObjectName(QStringLiteral("Data1View"));
    buildControls(m_surface);
    buildMenus();
    buildStatusBar();
    connectView();
    giveMenuShortcutsPrecedence(this);
    // Takes the larger of the two in each direction. The status bar has to be in the layout by
    // now, or the size hint would leave it out.
    setFixedSize(layout()->sizeHint().expandedTo(
        platform::twipsSize(kWindowWidthTwips, kWindowHeightTwips)));
    // Comes after connectView(), so that a signal raised by the first read finds its receivers
    // connected.
    load();
    platform::makeAccessible(this);
}

ClientData::~ClientData() = default;

void ClientData::buildControls(QWidget *surface)
{
    for (const Box &place : kBoxes) {
        auto *label = new QLabel(tr(place.caption), surface);
        label->setObjectName(QString::fromLatin1(place.labelName));
        placeTwips(label, place.left, place.top, place.width, kLabelHeightTwips);

        const QString field = QString::fromLatin1(place.field);
        QLineEdit *box = nullptr;
        if (place.mask) {
            auto *masked = new MaskedEdit(*place.mask, surface);
            // Telephone numbers start with "(": the caret goes past it; the zip starts with a
            // digit.
            masked->setStepsPastOpeningLiteral(place.mask == &kTelephoneMask);
            m_view->bind(masked, field);
            box = masked;
        } else if (field == kRateField) {
            // Money in the user's locale: "$85.00", "85,00 €"; empty for no rate.
            box = new QLineEdit(surface);
            box->setAlignment(Qt::AlignRight);
            m_view->bind(box, field, FieldFormat::money());
        } else {
            box = new QLineEdit(surface);
            m_view->bind(box, field);
        }
        box->setObjectName(QString::fromLatin1(place.name));
        placeTwips(box, place.left, place.top + kLabelHeightTwips, place.width, kBoxHeightTwips);
        // Has to follow placeTwips(), which would otherwise set the width back to the one in the
        // table.
        if (auto *masked = qobject_cast<MaskedEdit *>(box))
            masked->widenToMask(); // a complete number shows whole
        if (field == kNameField)
            m_nameBox = box;
    }

    auto *contactHeading = new QLabel(tr("Contact Information"), surface);
    contactHeading->setObjectName(QStringLiteral("ContactHeading"));
    contactHeading->setFont(platform::designFont(platform::FontFace::SansSerif, 9.75, true));
    placeTwips(contactHeading, 120, 1890, 6030, 300);

    m_findButton = addButton(surface, "SSCommand1_0", ":/icons/find.svg", tr("Find"), 120);
    m_closeButton = addButton(surface, "SSCommand1_1", ":/icons/close.svg", tr("Close"), 5670);
    connect(m_findButton, &QPushButton::clicked, this, &ClientData::find);
    connect(m_closeButton, &QPushButton::clicked, this, &ClientData::reject); // unloads

    m_navigator = new DataNavigator(*m_view, surface);
    // Fills the space between the two buttons: Find ends at 600 and Close starts at 5670, so 720
    // to 5550 leaves 120 on either side.
    placeTwips(m_navigator, 720, 4650, 4830, 360);
}

void ClientData::buildMenus()
{
    QMenuBar *bar = addMenuBar(this);
    QMenu *fileMenu = nullptr;
    QAction *closeItem = nullptr;
    addFileMenu(bar, fileMenu, closeItem, [this] { reject(); });
    QMenu *editMenu = nullptr;
    QAction *deleteItem = nullptr;
    QAction *findItem = nullptr;
    addEditMenu(
        bar, editMenu, deleteItem, findItem, [this] { deleteClient(); }, [this] { find(); });
    addHelpMenu(bar, this, m_context, "clientdata");
}

void ClientData::buildStatusBar()
{
    auto *statusBar
        = platform::PanelStatusBar::withHintsTimeAndDate(m_context.services.clock, this);
    layout()->addWidget(statusBar);

    auto *hints = new platform::StatusHints(statusBar, m_surface);
    hints->show(m_findButton, kFindHint);
    hints->show(m_closeButton, kCloseHint);
    connect(m_view, &DataView::currentChanged, hints, [this, hints] {
        hints->setStanding(m_view->showsEmptySource() ? kFirstClientHint : QString());
    });
}

void ClientData::connectView()
{
    // The slot answers through the event it is given by reference, so it must run while the view
    // is still waiting to act.
    connect(m_view, &DataView::validating, this, &ClientData::validateRecord);
    connect(m_view, &DataView::currentChanged, m_navigator,
        [this] { m_navigator->showPosition(*m_view); });
    connect(m_view, &DataView::written, this, &ClientData::keepChosenClientRenamed);
}

void ClientData::load()
{
    platform::centerForm(this);
    try {
        m_view->setRecordSource(kRecordSource);
        m_view->refresh();
        // Reached only when both calls above succeed. After a failure the window still opens, but
        // onActivated() does nothing and done() closes without asking the view.
        m_loaded = true;
    } catch (const AppError &error) {
        platform::showPlainError(m_boxes, error);
    }
}

// ---- Activation and the record ---------------------------------------------

void ClientData::onActivated()
{
    if (!m_loaded)
        return; // the load has reported why
    bool moved = false;
    platform::reportingErrors(m_boxes, [this, &moved] {
        // An empty table counts as moved without a move. Otherwise both moves must succeed: when
        // one is refused or throws, moved stays false and the list's entry is not looked for.
        moved = m_view->count() == 0 || (m_view->moveLast() && m_view->moveFirst());
    });
    if (moved) // a failed move has been reported
        moveToListEntry();
}

void ClientData::moveToListEntry()
{
    // Without an entry the window stays on the first client, where onActivated() has put it.
    if (!m_listEntry)
        return;
    const QString name = *m_listEntry;
    // The list shows names exactly as stored: the first row of exactly that name.
    m_view->findFirstWhere(
        [&name](const QSqlRecord &row) { return row.value(kNameField).toString() == name; });
}

void ClientData::validateRecord(ValidateEvent &event)
{
    // A new name noted for an earlier write that never took place must not be applied by a later
    // one.
    m_chosenClientRenamedTo.reset();
    if (event.action == DataAction::Delete)
        return;
    const QString stored = m_view->value(kNameField).toString();
    const QString typed = m_nameBox->text();
    if (event.fieldsChanged) {
        // False when the check threw and the error was reported. For a stored row the old name is
        // left out of the comparison, so "Acme" may become "ACME"; it may not become "Zenith"
        // while a "zenith" exists.
        const bool allowed = platform::reportingErrors(m_boxes, [&] {
            ClientsStore store(m_context.db());
            if (m_view->hasStoredRow())
                store.checkRename(stored, typed);
            else
                store.checkNewName(typed); // typed values become a new row
        });
        if (!allowed) {
            event.cancelAction = true; // the record and the typed text stay
            return;
        }
    }
    // The main window's client keeps being chosen under its new name, once
    // that name is written.
    if (m_view->hasStoredRow() && sameClient(stored, m_context.state.currentClientName))
        m_chosenClientRenamedTo = typed;
}

void ClientData::keepChosenClientRenamed()
{
    // Taking the name out leaves none behind, so a later write that renames nothing changes
    // nothing here. Client::done() chooses the main window's client by this name.
    if (m_chosenClientRenamedTo)
        m_context.state.currentClientName = *std::exchange(m_chosenClientRenamedTo, std::nullopt);
}

// ---- Commands --------------------------------------------------------------

void ClientData::find()
{
    const std::optional<QString> typed
        = m_boxes.input({ kFindPrompt, kFindTitle, m_context.state.lastClientFindText });
    // Cancelling counts as empty text: it ends the search and also forgets the text that the next
    // Find would have offered.
    m_context.state.lastClientFindText = typed.value_or(QString());
    const QString text = m_context.state.lastClientFindText;
    if (text.isEmpty())
        return;
    // Lasts until the method returns. It is created only after the input box has closed, so the
    // busy pointer does not show while the user types.
    const platform::BusyPointer busy;
    m_view->findFirst(kNameField, FindPattern(text)); // no match: the record stays, silently
}

void ClientData::deleteClient()
{
    if (!m_view->hasStoredRow())
        return; // nothing shown, nothing to delete
    const platform::Answer answer = m_boxes.message({ kDeleteQuestion, platform::kProgramTitle,
        platform::Icon::Exclamation, platform::Buttons::YesNo, platform::Answer::No });
    if (answer == platform::Answer::No)
        return;
    const platform::BusyPointer busy;
    // The store's cascade deletes the client's Times rows. The boxes then
    // show the row that followed (the new last, when the last went), never
    // the deleted record.
    if (m_view->deleteCurrent())
        m_view->moveNext();
}

void ClientData::done(int result)
{
    // The Close button, File > Close and Esc all come here through reject(). Returning early skips
    // QDialog::done(), so exec() in Client::editClient() keeps running. A window whose load failed
    // has no record to write back and closes at once.
    if (m_loaded && !m_view->close())
        return; // a refused write-back keeps the window open with the typed text
    QDialog::done(result);
}

} // namespace tempolog
