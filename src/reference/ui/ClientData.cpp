#include "reference/ui/ClientData.h"

#include "shell/AppContext.h"
#include "shell/ui/HelpMenu.h"
#include "data/FindPattern.h"
#include "data/ui/BoundDataView.h"
#include "data/ui/DataNavigator.h"
#include "data/ui/MaskedEdit.h"
#include "platform/ErrorReport.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PanelStatusBar.h"
#include "platform/ui/StatusHints.h"
#include "platform/ui/Window.h"
#include "reference/ClientsStore.h"
#include "platform/ui/DialogFrame.h"
#include "platform/ui/MenuShortcuts.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QTimer>
#include <utility>

namespace tempolog {

using platform::placeTwips;

namespace {

const QString kRecordSource = QStringLiteral("SELECT * FROM Clients ORDER BY ClientName");
const QString kNameField = QStringLiteral("ClientName");
constexpr int kWindowWidthTwips = 6270;
constexpr int kWindowHeightTwips = 5775;
constexpr int kSurfaceHeightTwips = 5130;
constexpr int kLabelHeightTwips = 225;
constexpr int kBoxHeightTwips = 300;

// A box and its label above it; `top` is the label's.
struct BoxPlace {
    const char *field;
    const char *label;
    int left, top, width;
};

const BoxPlace kTextPlaces[9] = {
    {"ClientName", "Client", 120, 60, 6030},
    {"Street", "Street", 120, 660, 4080},
    {"Suite", "Suite", 4320, 660, 1830},
    {"City", "City", 120, 1260, 3000},
    {"State", "State", 3240, 1260, 720},
    {"Contact First", "First", 120, 2220, 2955},
    {"Contact Last", "Last", 3195, 2220, 2955},
    {"Extension", "Ext.", 2520, 2820, 960},
    {"e-Mail", "E-mail", 120, 4020, 6030},
};

const QString kZipMask = QStringLiteral("#####-####");
const QString kTelephoneMask = QStringLiteral("(###) ###-####");
const BoxPlace kMaskedPlaces[5] = {
    {"ZIP", "Zip", 4080, 1260, 2070},
    {"Voice", "Voice", 120, 2820, 2280},
    {"FAX", "Fax", 3600, 2820, 2550},
    {"Beeper", "Beeper", 120, 3420, 2955},
    {"Car", "Mobile", 3195, 3420, 2955},
};

QLabel *addLabel(QWidget *surface, const QString &name, const BoxPlace &place)
{
    auto *label = new QLabel(QObject::tr(place.label), surface);
    label->setObjectName(name);
    placeTwips(label, place.left, place.top, place.width, kLabelHeightTwips);
    return label;
}

void placeBox(QLineEdit *box, const QString &name, const BoxPlace &place)
{
    box->setObjectName(name);
    placeTwips(box, place.left, place.top + kLabelHeightTwips, place.width, kBoxHeightTwips);
}

} // namespace

ClientData::ClientData(AppContext &context, std::optional<QString> listEntry, QWidget *parent)
    : QDialog(parent, kDialogFlags),
      m_context(context), m_listEntry(std::move(listEntry)),
      m_boxes(context.services.dialogs, platform::ActivationFilter::Returns::FromProgramWindows, this),
      m_services{context.services.clock, m_boxes, context.services.sound,
                 context.services.processes}
{
    setObjectName(QStringLiteral("ClientData"));
    setWindowTitle(tr("Clients"));
    setModal(true);
    setFont(platform::designFont(platform::FontFace::SansSerif, 8.25, true));

    m_surface = addSurface(this);
    m_surface->setFixedHeight(platform::twipsToPixelsY(kSurfaceHeightTwips));

    m_view = new BoundDataView(context.db(), m_services, this);
    m_view->setObjectName(QStringLiteral("Data1View"));
    buildControls(m_surface);
    buildMenus();
    buildStatusBar();
    bindBoxes();
    giveMenuShortcutsPrecedence(this);
    setFixedSize(layout()->sizeHint().expandedTo(
        platform::twipsSize(kWindowWidthTwips, kWindowHeightTwips)));
    load();
}

ClientData::~ClientData() = default;

void ClientData::buildControls(QWidget *surface)
{
    for (int i = 0; i < 9; ++i) {
        Text1Label[i] = addLabel(surface, QStringLiteral("Text1Label_%1").arg(i), kTextPlaces[i]);
        Text1[i] = new QLineEdit(surface);
        placeBox(Text1[i], QStringLiteral("Text1_%1").arg(i), kTextPlaces[i]);
    }
    for (int i = 0; i < 5; ++i) {
        MaskEdBox1Label[i] =
            addLabel(surface, QStringLiteral("MaskEdBox1Label_%1").arg(i), kMaskedPlaces[i]);
        MaskEdBox1[i] = new MaskedEdit(i == 0 ? kZipMask : kTelephoneMask, surface);
        placeBox(MaskEdBox1[i], QStringLiteral("MaskEdBox1_%1").arg(i), kMaskedPlaces[i]);
        // Telephone numbers start with "(": the caret goes past it; the zip starts with a digit.
        MaskEdBox1[i]->setStepsPastOpeningLiteral(i > 0);
    }

    ContactHeading = new QLabel(tr("Contact Information"), surface);
    ContactHeading->setObjectName(QStringLiteral("ContactHeading"));
    ContactHeading->setFont(platform::designFont(platform::FontFace::SansSerif, 9.75, true));
    placeTwips(ContactHeading, 120, 1890, 6030, 300);

    const char *const icons[2] = {":/icons/find.svg", ":/icons/close.svg"};
    const char *const names[2] = {"Find", "Close"};
    const int lefts[2] = {120, 5670};
    for (int i = 0; i < 2; ++i) {
        SSCommand1[i] = new QPushButton(surface);
        SSCommand1[i]->setObjectName(QStringLiteral("SSCommand1_%1").arg(i));
        SSCommand1[i]->setIcon(QIcon(QString::fromLatin1(icons[i])));
        SSCommand1[i]->setAccessibleName(tr(names[i]));
        SSCommand1[i]->setAutoDefault(false);
        placeTwips(SSCommand1[i], lefts[i], 4590, 480, 480);
        SSCommand1[i]->setIconSize(SSCommand1[i]->size() * 3 / 4);
        connect(SSCommand1[i], &QPushButton::clicked, this, [this, i] { SSCommand1_Click(i); });
    }

    Data1 = new DataNavigator(*m_view, surface);
    placeTwips(Data1, 720, 4650, 4830, 360);

    // Tab goes through the boxes as they read, left to right, top to bottom.
    QWidget *const tabOrder[] = {Text1[0],      Text1[1],      Text1[2],      Text1[3],
                                 Text1[4],      MaskEdBox1[0], Text1[5],      Text1[6],
                                 MaskEdBox1[1], Text1[7],      MaskEdBox1[2], MaskEdBox1[3],
                                 MaskEdBox1[4], Text1[8],      SSCommand1[0], SSCommand1[1]};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void ClientData::buildMenus()
{
    QMenuBar *bar = addMenuBar(this);
    addFileMenu(bar, FileMenu, FileClose, [this] { SSCommand1_Click(1); });
    addEditMenu(bar, EditMenu, EditDelete, EditFind, [this] { deleteClient(); },
                [this] { SSCommand1_Click(0); });
    addHelpMenu(bar, this, "clients");
}

void ClientData::buildStatusBar()
{
    StatusBar1 = platform::PanelStatusBar::withHintsTimeAndDate(m_context.services.clock, this);
    layout()->addWidget(StatusBar1);

    auto *hints = new platform::StatusHints(StatusBar1, m_surface);
    hints->show(SSCommand1[0], kFindHint);
    hints->show(SSCommand1[1], kCloseHint);
}

void ClientData::bindBoxes()
{
    for (int i = 0; i < 9; ++i)
        m_view->bind(Text1[i], QString::fromLatin1(kTextPlaces[i].field));
    for (int i = 0; i < 5; ++i)
        m_view->bind(MaskEdBox1[i], QString::fromLatin1(kMaskedPlaces[i].field));
    connect(m_view, &DataView::validating, this, &ClientData::Data1_Validate);
    connect(m_view, &DataView::currentChanged, Data1, [this] { Data1->showPosition(*m_view); });
    connect(m_view, &DataView::written, this, &ClientData::keepChosenClientRenamed);
}

void ClientData::load()
{
    platform::centerForm(this);
    try {
        m_view->setRecordSource(kRecordSource);
        m_view->refresh();
        m_loaded = true;
    } catch (const AppError &error) {
        platform::showPlainError(m_boxes, error);
    }
}

// ---- Activation and the record ---------------------------------------------

bool ClientData::event(QEvent *event)
{
    if (m_boxes.isActivation(*event, QApplication::activeWindow()))
        QTimer::singleShot(0, this, &ClientData::Form_Activate);
    return QDialog::event(event);
}

void ClientData::Form_Activate()
{
    if (!m_loaded)
        return; // the load has reported why
    try {
        if (m_view->count() > 0 && !(m_view->moveLast() && m_view->moveFirst()))
            return; // the view has reported it
    } catch (const AppError &error) {
        platform::showStandardError(m_boxes, error);
        return;
    }
    moveToListEntry();
}

void ClientData::moveToListEntry()
{
    if (!m_listEntry)
        return;
    const QString name = *m_listEntry;
    // The list shows names exactly as stored: the first row of exactly that name.
    m_view->findFirstWhere(
        [&name](const QSqlRecord &row) { return row.value(kNameField).toString() == name; });
}

void ClientData::Data1_Validate(ValidateEvent &event)
{
    m_chosenClientRenamedTo.reset();
    if (event.action == DataAction::Delete)
        return;
    const QString stored = m_view->value(kNameField).toString();
    const QString typed = Text1[0]->text();
    if (event.fieldsChanged) {
        try {
            const ClientsStore store(m_context.db());
            if (m_view->hasStoredRow())
                store.checkRename(stored, typed);
            else
                store.checkNewName(typed); // typed values become a new row
        } catch (const AppError &error) {
            platform::showStandardError(m_boxes, error);
            event.cancelAction = true; // the record and the typed text stay
            return;
        }
    }
    // The main window's client keeps being chosen under its new name, once
    // that name is written.
    if (m_view->hasStoredRow() && stored == m_context.state.currentClientName)
        m_chosenClientRenamedTo = typed;
}

void ClientData::keepChosenClientRenamed()
{
    if (m_chosenClientRenamedTo)
        m_context.state.currentClientName = *std::exchange(m_chosenClientRenamedTo, std::nullopt);
}

// ---- Commands --------------------------------------------------------------

void ClientData::SSCommand1_Click(int index)
{
    switch (index) {
    case 0: findClient(); break;
    case 1: reject(); break; // unloads, writing back what was typed
    default: break;
    }
}

void ClientData::findClient()
{
    const std::optional<QString> typed =
        m_boxes.input({kFindPrompt, kFindTitle, m_context.state.lastClientFindText});
    m_context.state.lastClientFindText = typed.value_or(QString());
    const QString text = m_context.state.lastClientFindText;
    if (text.isEmpty())
        return;
    const platform::BusyPointer busy;
    m_view->findFirst(kNameField, FindPattern(text)); // no match: the record stays, silently
}

void ClientData::deleteClient()
{
    if (!m_view->hasStoredRow())
        return; // nothing shown, nothing to delete
    const platform::Answer answer =
        m_boxes.message({kDeleteQuestion, platform::kProgramTitle, platform::Icon::Exclamation,
                         platform::Buttons::YesNo, platform::Answer::No});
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
    if (m_loaded && !m_view->close())
        return; // a refused write-back keeps the window open with the typed text
    QDialog::done(result);
}

} // namespace tempolog
