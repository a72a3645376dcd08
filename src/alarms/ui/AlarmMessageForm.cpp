/*
 * Shows a message window that sounds while it is open, either as a notice with one OK button or as
 * a question with a button for each answer. Both constructors share one body, which builds the
 * window and starts the repeating sound. The owner then sets the text and calls present();
 * becoming active plays the sound as well. OK and the life timer both end in unload(), which
 * silences and hides the window and emits closed(), leaving deletion to the owner. An answer
 * button only emits answered().
 */
#include "alarms/ui/AlarmMessageForm.h"

#include "alarms/AlarmRules.h"
#include "platform/Sound.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace tempolog {

using platform::placeTwips;

AlarmMessageForm::AlarmMessageForm(platform::Sound &sound, const QString &soundFile)
    : AlarmMessageForm(sound, soundFile, {})
{
    auto *ok = new QPushButton(tr("&OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    placeTwips(ok, 1200, 1680, 975, 375);
    connect(ok, &QPushButton::clicked, this, &AlarmMessageForm::unload);
    // The delegated constructor has already set the interval and the single shot. A question never
    // gets here, so its life timer stays idle.
    m_lifeTimer.start();
}

AlarmMessageForm::AlarmMessageForm(
    platform::Sound &sound, const QString &soundFile, const QStringList &answers)
    : QWidget(nullptr,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_sound(sound)
    , m_soundFile(soundFile)
{
    setObjectName(QStringLiteral("AlarmMessageForm"));
    setWindowTitle(tr("Alarm Message"));
    // Closing this window as the last visible one must not end the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(platform::twipsSize(3180, 2115));

    m_panel = new QLabel(this);
    m_panel->setObjectName(QStringLiteral("SSPanel1"));
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_panel->setLineWidth(2);
    m_panel->setAlignment(Qt::AlignCenter);
    m_panel->setTextFormat(Qt::PlainText); // an alarm's description is shown as typed
    m_panel->setWordWrap(true);
    // A question's longer text in the smaller face, so that it fits.
    m_panel->setFont(
        platform::designFont(platform::FontFace::SansSerif, answers.isEmpty() ? 12 : 8.25, true));
    placeTwips(m_panel, 240, 240, 2655, 1335);

    // Each answer as wide as its caption needs, never narrower than designed;
    // the window and its panel widen to hold them side by side.
    const int margin = platform::twipsToPixelsX(120);
    const int gap = platform::twipsToPixelsX(30);
    const QRect designed = platform::twipsRect(0, 1680, 960, 375);
    int left = margin;
    for (int i = 0; i < answers.size(); ++i) {
        auto *button = new QPushButton(answers[i], this);
        button->setObjectName(QStringLiteral("Answer_%1").arg(i));
        button->setGeometry(left, designed.y(),
            std::max(designed.width(), button->sizeHint().width()), designed.height());
        left += button->width() + gap;
        connect(button, &QPushButton::clicked, this, [this, i] { Q_EMIT answered(i); });
    }
    // After the loop, left is one gap past the last button. With a margin of 8, a gap of 2, three
    // buttons of 80 and a window of 212 pixels, left is 254, the row needs 260 and wider is 48.
    const int wider = left - gap + margin - width();
    if (!answers.isEmpty() && wider > 0) {
        setFixedSize(width() + wider, height());
        m_panel->resize(m_panel->width() + wider, m_panel->height());
    }

    // As members, the timers are destroyed before the QWidget base deletes its children, so having
    // a parent does not delete them twice.
    m_repeatTimer.setParent(this); // found by their names, as the window's other parts
    m_lifeTimer.setParent(this);
    m_repeatTimer.setObjectName(QStringLiteral("Timer1"));
    m_repeatTimer.setInterval(kRepeatMs);
    connect(&m_repeatTimer, &QTimer::timeout, this, &AlarmMessageForm::playSound);
    m_lifeTimer.setObjectName(QStringLiteral("Timer2"));
    m_lifeTimer.setSingleShot(true);
    m_lifeTimer.setInterval(kLifeMs);
    connect(&m_lifeTimer, &QTimer::timeout, this, &AlarmMessageForm::unload);
    m_repeatTimer.start();

    move(0, 0); // the top-left corner of the screen, not centred
    platform::makeAccessible(this);
}

AlarmMessageForm::~AlarmMessageForm() = default;

void AlarmMessageForm::setMessage(const QString &message)
{
    m_message = message;
    // replace() changes the string in place, so it works on a copy and message() keeps the
    // carriage returns.
    QString shown = message;
    m_panel->setText(shown.replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void AlarmMessageForm::present()
{
    show();
    raise();
    activateWindow();
}

bool AlarmMessageForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && !m_unloaded)
        playSound();
    return QWidget::event(event);
}

void AlarmMessageForm::playSound()
{
    m_sound.play(alarms::soundPath(m_soundFile));
}

void AlarmMessageForm::closeEvent(QCloseEvent *event)
{
    // Only its button, its timer and switching monitoring off close it.
    if (!m_unloaded)
        event->ignore();
    else
        QWidget::closeEvent(event);
}

void AlarmMessageForm::unload()
{
    if (m_unloaded)
        return;
    // Set before hiding and signalling, so a repeated call returns early and closed() is emitted
    // once.
    m_unloaded = true;
    m_repeatTimer.stop();
    m_lifeTimer.stop();
    hide();
    Q_EMIT closed();
}

} // namespace tempolog
