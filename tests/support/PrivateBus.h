#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace testing {

// A session bus of the test's own (dbus-daemon), so that nothing a test
// sends reaches the desktop's bus; it ends with the object.
class PrivateBus {
public:
    static bool available() { return !daemon().isEmpty(); }

    // Its address; empty when it did not start. `listen` is the address to
    // listen at (unix:abstract=...), else the session configuration's.
    QString start(int waitMs = 10000, const QString &listen = QString())
    {
        QStringList arguments { QStringLiteral("--session"), QStringLiteral("--nofork"),
            QStringLiteral("--print-address=1") };
        if (!listen.isEmpty())
            arguments.append(QStringLiteral("--address=") + listen);
        m_daemon.start(daemon(), arguments);
        if (!m_daemon.waitForReadyRead(waitMs))
            return {};
        return QString::fromLatin1(m_daemon.readLine().trimmed());
    }

    ~PrivateBus()
    {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

private:
    static QString daemon()
    {
        return QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    }

    QProcess m_daemon;
};

} // namespace testing
