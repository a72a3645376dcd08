#include "shell/ui/AboutForm.h"

#include "platform/ui/Window.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace tempolog {

using platform::placeTwips;

AboutForm::AboutForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(tr("About Tempolog 96"));
    // Fixed dialog: no control menu, no minimise or maximise, not in the taskbar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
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

    const QString maker[3] = {tr("Tempolog 96"), tr("Time keeping for the small office"),
                              tr("Version 1.0")};
    for (int i = 0; i < 3; ++i) {
        Label1[i] = new QLabel(maker[i], frame);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setAlignment(Qt::AlignCenter);
        placeTwips(Label1[i], 960, 240 + 300 * i, 3615, 255);
    }
    const QString support[3] = {tr("For technical support"), tr("or customization, call:"),
                                tr("(555) 010-0196")};
    const int left[3] = {240, 240, 2280};
    const int top[3] = {1560, 1800, 1800};
    for (int i = 0; i < 3; ++i) {
        Label2[i] = new QLabel(support[i], this);
        Label2[i]->setObjectName(QStringLiteral("Label2_%1").arg(i));
        placeTwips(Label2[i], left[i], top[i], i == 2 ? 1500 : 2040, 255);
    }
    platform::paintColour(Label2[2], QColor(0, 0, 128), QPalette::WindowText);
    Label2[2]->setFont(platform::designFont(platform::FontFace::SansSerif, 8.25, true));

    Command1 = new QPushButton(tr("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    placeTwips(Command1, 3960, 1680, 975, 375);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    platform::centerForm(this);
}

} // namespace tempolog
