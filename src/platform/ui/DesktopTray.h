#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>

namespace platform {

// Whether the desktop has a tray to show an icon in, followed as it comes and
// goes: a StatusNotifierWatcher with a host on the session bus, or else an
// X11 tray (read once at start; Qt follows that one itself). Asking Qt
// before any tray is there would fix its choice of tray for the whole run, so
// the icon is made only once this says yes.
class DesktopTray : public QObject {
    Q_OBJECT
public:
    static inline const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    static inline const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");

    explicit DesktopTray(QObject *parent = nullptr);

    bool isThere() const { return m_there; }

Q_SIGNALS:
    void changed(bool there);

private Q_SLOTS:
    // The watcher came, went, or its host did: read again.
    void askWatcher();

private:
    bool watcherHasHost() const;
    void note(bool there);

    QDBusConnection m_bus;
    QDBusServiceWatcher m_watcher;
    bool m_x11Tray = false;
    bool m_there = false;
};

// An X11 tray owns the screen's system tray selection.
bool x11TrayShown();

} // namespace platform
