#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QMenu;
class QAction;
class QWidget;

namespace tempolog {

// The entries of the alarm panel's menu, as the popup and the main window's
// menu show them: "On" ("Off" while monitoring is on), a separator, and
// "Edit" showing Ctrl+A. Their object names are `namePrefix` followed by
// "_0" to "_2".
struct AlarmMenuEntries {
    QAction *onOff = nullptr;
    QAction *edit = nullptr;
};
AlarmMenuEntries addAlarmEntries(QMenu *menu, bool alarmsOn, const QString &namePrefix);
QString onOffCaption(bool alarmsOn);

// The hidden host "MenuForm" of the alarm popup: created on the right-click
// over the alarm panel (or its key), gone after an entry is chosen, or two
// seconds later once its menu is closed: a menu still being read stays, and
// the next opening makes a host anew, so the first entry's caption always
// follows the current state.
//
// A chosen entry runs after the host is gone, in the context of `runner`:
// what it opens (a window, a box that waits for an answer) may outlive the
// host's two seconds without the host being deleted under it.
class AlarmPopup : public QObject {
    Q_OBJECT
public:
    static constexpr int kLifeMs = 2000;

    struct Entries {
        std::function<void()> onOff; // "On" or "Off"
        std::function<void()> edit; // "Edit"
    };
    // `menuOwner` places the menu; `runner` outlives the host and runs the entries.
    AlarmPopup(bool alarmsOn, QWidget *menuOwner, QObject *runner, Entries entries);
    ~AlarmPopup() override;

    // Opens the menu at a screen position without waiting for a choice;
    // opened by a key, its first entry is the active one.
    void popup(const QPoint &screenPosition, bool byKeyboard = false);
    QMenu *menu() const { return m_menu; }

private:
    void choose(const std::function<void()> &entry);
    void expireWhenClosed();

    QMenu *m_menu = nullptr;
    QObject *m_runner;
    Entries m_entries;
    QTimer m_life;
    bool m_expired = false; // its two seconds have passed
};

} // namespace tempolog
