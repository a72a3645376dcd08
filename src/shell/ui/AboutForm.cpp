/*
 * Builds a fixed-size box of labels laid out in twips and lets callers append lines at its bottom.
 * The constructor places the standing content; showDataInUse and addNote each get their slots from
 * addLineBelow, which moves m_bottomTwips down and enlarges the window. Lines therefore stack in
 * the order of the calls. The box is centred when it is shown, so lines added before that count in
 * its position.
 */
#include "shell/ui/AboutForm.h"

#include "common/Command.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Window.h"
#include "shell/DataInUse.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <iterator>

namespace tempolog {

using platform::placeTwips;

AboutForm::AboutForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(tr("About Tempolog 96"));
    // Fixed dialog: no control menu, no minimise or maximise, not in the taskbar.
    setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    // The same width and height stand in addLineBelow, which sets the size again; change them
    // together.
    setFixedSize(platform::twipsSize(5175, 2220));
    platform::paintColour(this, QColor(0, 0, 192), QPalette::WindowText);
    setFont(platform::designFont(platform::FontFace::SansSerif, 8.25));

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    placeTwips(frame, 240, 120, 4695, 1280);
    auto *picture = new QLabel(frame);
    picture->setObjectName(QStringLiteral("Picture1"));
    platform::paintColour(picture, QColor(192, 192, 192));
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(QIcon(QStringLiteral(":/icons/tempolog.svg")).pixmap(32, 32));
    placeTwips(picture, 120, 240, 705, 900);

    // The label arrays Label1 (the maker, in the frame) and Label2 (support), one line a slot.
    struct Line {
        QString text;
        int left, top, width; // twips
        bool centred;
    };
    const Line maker[] = { { tr("Tempolog 96"), 960, 240, 3615, true },
        { tr("Time keeping for the small office"), 960, 540, 3615, true },
        { tr("Version %1").arg(programVersion()), 960, 840, 3615, true } };
    const Line support[] = { { tr("For technical support"), 240, 1560, 2040, false },
        { tr("or customization, call:"), 240, 1800, 2040, false },
        { tr("(555) 010-0196"), 2280, 1800, 1500, false } };
    // Names each label by array and slot, such as "Label2_2", and returns the last one, so the
    // caller can style it. Positions count from the parent's corner: a maker line at 960 in the
    // frame, itself at 240, starts 1200 twips into the window.
    auto addLines = [](QWidget *parent, const char *arrayName, const auto &lines) {
        QLabel *last = nullptr;
        for (int slot = 0; slot < int(std::size(lines)); ++slot) {
            const Line &line = lines[slot];
            last = new QLabel(line.text, parent);
            last->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(arrayName)).arg(slot));
            if (line.centred)
                last->setAlignment(Qt::AlignCenter);
            placeTwips(last, line.left, line.top, line.width, 255);
        }
        return last;
    };
    addLines(frame, "Label1", maker);
    QLabel *phone = addLines(this, "Label2", support);
    // Relies on the telephone number being the last entry of the support lines.
    platform::paintColour(phone, QColor(0, 0, 128), QPalette::WindowText);
    phone->setFont(platform::designFont(platform::FontFace::SansSerif, 8.25, true));

    m_okButton = new QPushButton(tr("&OK"), this);
    m_okButton->setObjectName(QStringLiteral("Command1"));
    m_okButton->setDefault(true);
    // The button ends at 1680 + 375 = 2055 twips, the starting value of m_bottomTwips; moving it
    // means changing that too.
    placeTwips(m_okButton, 3960, 1680, 975, 375);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    platform::makeAccessible(this);
}

void AboutForm::hideOkButton()
{
    // Only the button goes: the window keeps its size, and added lines still start below the
    // button's place.
    m_okButton->hide();
}

int AboutForm::addLineBelow()
{
    constexpr int kLineHeight = 255;
    constexpr int kSpace = 105; // between lines, and below the last one
    // The first call gives top 2055 + 105 = 2160, bottom 2415 and a window height of 2415 + 210 =
    // 2625; the second gives top 2520 and height 2985.
    const int top = m_bottomTwips + kSpace;
    m_bottomTwips = top + kLineHeight;
    setFixedSize(platform::twipsSize(5175, std::max(2220, m_bottomTwips + 2 * kSpace)));
    return top;
}

void AboutForm::showDataInUse(const DataInUse &data)
{
    const struct {
        const char *name;
        QString caption;
        QString value;
    } lines[] = { { "DataDirectory", tr("Data directory:"), data.directory },
        { "DatabaseInUse", tr("Database:"), data.database } };
    for (const auto &line : lines) {
        const int top = addLineBelow();
        auto *caption = new QLabel(line.caption, this);
        caption->setObjectName(QStringLiteral("%1Label").arg(QLatin1String(line.name)));
        placeTwips(caption, 240, top, 1140, 255);
        // A path may be longer than the window is wide: the box scrolls.
        auto *value = new QLineEdit(line.value, this);
        value->setObjectName(QLatin1String(line.name));
        value->setReadOnly(true);
        value->setFrame(false);
        // A line edit made with a text has its cursor at the end, so a long path would show its
        // tail instead of its beginning.
        value->setCursorPosition(0);
        value->setToolTip(line.value);
        caption->setBuddy(value);
        placeTwips(value, 1380, top, 3555, 255);
    }
}

void AboutForm::addNote(const QString &text)
{
    auto *note = new QLabel(text, this);
    note->setObjectName(QStringLiteral("Note"));
    // Without this, a label guesses the format, and a text that looks like markup would be
    // rendered as such.
    note->setTextFormat(Qt::PlainText);
    // The slot is one line high and the label does not wrap, so a note must fit 4695 twips.
    placeTwips(note, 240, addLineBelow(), 4695, 255);
}

void AboutForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    platform::centerForm(this);
}

} // namespace tempolog
