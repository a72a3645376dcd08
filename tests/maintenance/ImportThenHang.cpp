// A helper program for the interrupted-import test: merges a file into a
// database and, once the first step of the Times append is written inside its
// transaction, says so on stdout and waits there to be killed.
#include "data/Database.h"
#include "maintenance/ImportMerge.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: ImportThenHang OURS THEIRS\n");
        return 2;
    }
    try {
        const auto db = tempolog::Database::open(args[1]);
        tempolog::mergeDatabase(*db, args[2], [](const QString &table, qint64 done, qint64) {
            if (table != QLatin1String("Times") || done == 0)
                return;
            std::printf("appending\n");
            std::fflush(stdout);
            for (;;)
                QThread::sleep(1);
        });
    } catch (const tempolog::AppError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        return 1;
    }
    return 0;
}
