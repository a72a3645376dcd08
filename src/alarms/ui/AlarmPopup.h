#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QMenu;
class QAction;
class QWidget;

namespace tempolog {

// The hidden host "MenuForm" of the alarm popup: created on the right-click
// over the alarm panel, gone after an entry is chosen or two seconds later,
// so the first entry's caption always follows the current state.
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

    // Opens the menu at a screen position without waiting for a choice.
    void popup(const QPoint &screenPosition);
    QMenu *menu() const { return m_menu; }

private:
    void choose(const std::function<void()> &entry);

    QMenu *m_menu = nullptr;
    QObject *m_runner;
    Entries m_entries;
    QTimer m_life;
};

} // namespace tempolog
