// Copied beside an installed tempolog by tst_install: finds the manual, the
// icons and the sound module through the same lookups the program makes, from
// where the program lies. Ends 0 when all are found; says what is missing otherwise.
#include "app/ui/Resources.h"
#include "platform/ui/QtSound.h"
#include "platform/ui/WavPlayer.h"
#include "shell/ui/HelpViewer.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    tempolog::initResources();
    int status = 0;
    tempolog::HelpViewer viewer(nullptr);
    if (!viewer.showPage(QStringLiteral("index"))) {
        std::fputs("the manual was not found\n", stderr);
        status = 1;
    }
    if (QIcon(QStringLiteral(":/icons/tempolog.svg")).pixmap(32).isNull()) {
        std::fputs("the program's icon was not found\n", stderr);
        status = 1;
    }
    if (!platform::loadWavPlayerModule(platform::QtSound::defaultModulePath())) {
        std::fputs("the sound module was not found\n", stderr);
        status = 1;
    }
    return status;
}
