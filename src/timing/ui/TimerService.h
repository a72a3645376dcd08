#pragma once

#include "timing/TimerBus.h"
#include "timing/TimerCommand.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QVariantMap>
#include <functional>

namespace tempolog {

struct AppContext;
class TimerForm;
class TimerRequests;

// Where the running program's timer is found on the session bus.
inline const QString kTimerService = QString::fromLatin1(timerbus::kService);
inline const QString kTimerPath = QString::fromLatin1(timerbus::kPath);
inline const QString kTimerInterface = QString::fromLatin1(timerbus::kInterface);

// The main window's timer on the session bus, for scripts and the desktop's
// shortcuts: each request acts on the window's session as a click does, and
// the window then shows it. Every answer, and the Changed signal, is the
// status as a map: "running" (bool), "employee", "client", "project",
// "task", "start" (ISO 8601 with its offset; empty while idle) and "text"
// (the line "tempolog status" prints). A refused request answers with the
// error org.tempolog.Tempolog.Error.Refused and its line; a failure of the
// database with org.tempolog.Tempolog.Error.Failed (the window shows the
// standard error report too, as after a click). RunCommand runs a whole
// "tempolog start|stop|status" command line here.
class TimerService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tempolog.Tempolog.Timer")
public:
    TimerService(AppContext &context, TimerForm &window);

    // Takes the name on `bus`: false when there is no bus, or another copy
    // holds the name (scripts then reach that one).
    bool publish(QDBusConnection bus);

    // The bus's own names for its methods and signal.
public Q_SLOTS:
    QVariantMap Status();
    QVariantMap Start(const QString &client, const QString &project, const QString &task);
    QVariantMap Stop();
    QVariantMap StopAt(const QString &time);
    // For the command line's launcher: `arguments` from the command's word on
    // ("start", "--client", "Acme"), read by the command's own parser and done
    // as the other methods do; the exit status, and what the command wrote on
    // its standard output and its standard error. One call on the bus, and
    // the launcher needs no parser of its own.
    int RunCommand(const QStringList &arguments, QString &out, QString &err);

Q_SIGNALS:
    void Changed(const QVariantMap &status);

private:
    QVariantMap act(const std::function<void(TimerRequests &)> &request);
    QVariantMap statusMap() const;
    void tellIfChanged();

    AppContext &m_context;
    TimerForm &m_window;
    QVariantMap m_told; // the status last told, its text left out (the elapsed time moves on)
};

// The command's side: the running program's timer over the session bus.
class TimerServiceLink final : public TimerLink {
public:
    std::optional<QString> status() override;
    std::optional<QString> start(
        const QString &client, const QString &project, const QString &task) override;
    std::optional<QString> stopAt(const QString &end) override;

private:
    std::optional<QString> call(const QString &method, const QVariantList &arguments = {});
};

} // namespace tempolog
