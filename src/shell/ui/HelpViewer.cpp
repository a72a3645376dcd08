#include "shell/ui/HelpViewer.h"

#include "platform/ActivationFilter.h"
#include "platform/ProgramFiles.h"
#include "platform/ui/Window.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

namespace tempolog {
namespace {
const QString kOwnPage = QStringLiteral("help");
} // namespace

HelpViewer::HelpViewer(QWidget *parent)
    : QMainWindow(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(tr("Tempolog Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Reading the manual and coming back is no activation of the window it was opened from.
    platform::ActivationFilter::standAside(this);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpPage"));
    m_browser->setAccessibleName(tr("Help page"));
    m_browser->setOpenExternalLinks(true);
    setCentralWidget(m_browser);
    QToolBar *bar = addToolBar(tr("Navigation"));
    QAction *back = bar->addAction(tr("&Back"), m_browser, &QTextBrowser::backward);
    QAction *forward = bar->addAction(tr("&Forward"), m_browser, &QTextBrowser::forward);
    // The contents page, not the first page of the history: opened by F1, that is a window's page.
    QAction *contents = bar->addAction(tr("&Contents"), this, [this] { showPage(QString()); });
    // F1 here, as in every window, opens this window's page: how to use the manual.
    QAction *usage = bar->addAction(tr("&Using Help"), this, [this] { showPage(kOwnPage); });
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    contents->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    usage->setShortcut(QKeySequence(Qt::Key_F1));
    // Esc puts the manual away, as it does a box of the program: the window
    // has nothing to lose, and the page opens again by F1 where it was asked.
    auto *closeViewer = new QAction(tr("Close"), this);
    closeViewer->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(closeViewer, &QAction::triggered, this, &QWidget::close);
    addAction(closeViewer);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    resize(640, 520);
}

bool HelpViewer::showPage(const QString &page)
{
    const QString file = platform::ProgramFiles::path(
        QStringLiteral("help/%1.html").arg(page.isEmpty() ? QStringLiteral("index") : page));
    if (!QFileInfo(file).isFile())
        return false;
    m_browser->setSource(QUrl::fromLocalFile(file));
    return true;
}

void HelpViewer::belongTo(QWidget *window)
{
    // A modal window blocks every window but its own, so the viewer moves to
    // the window it was last asked from; where it stood, it stays. Over a
    // window kept on top it is kept on top too, or it would open beneath it.
    const bool onTop = window && platform::isTopmost(window);
    if (parentWidget() == window && windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    const bool wasShown = isVisible();
    const QRect place = geometry();
    if (QWidget *former = parentWidget())
        former->removeEventFilter(this);
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    setParent(window, flags);
    setGeometry(place);
    if (window)
        window->installEventFilter(this);
    if (wasShown)
        show();
}

bool HelpViewer::eventFilter(QObject *watched, QEvent *event)
{
    // The manual stays open beside the work when the window it was asked
    // from closes: it goes to the window beneath, rather than closing with it.
    // The main window has none, and the viewer ends with the program.
    if (watched == parentWidget() && event->type() == QEvent::Hide && !event->spontaneous()) {
        if (QWidget *beneath = parentWidget()->parentWidget())
            belongTo(beneath->window());
    }
    return QMainWindow::eventFilter(watched, event);
}

HelpViewer *HelpViewer::open(QWidget *owner, const QString &page)
{
    static QPointer<HelpViewer> viewer;
    QWidget *window = owner ? owner->window() : nullptr;
    const bool wasShown = viewer && viewer->isVisible();
    if (!viewer)
        viewer = new HelpViewer();
    viewer->belongTo(window);
    if (!viewer->showPage(page) && !viewer->showPage(QString())) {
        viewer->close(); // no manual beside the program: ignored, as a failed start would be
        return nullptr;
    }
    // Opens over the window it was asked from, like the window's own boxes.
    if (!wasShown)
        platform::centerOver(viewer, window);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}

} // namespace tempolog
