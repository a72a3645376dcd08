#pragma once

#include <QObject>
#include <QTimer>

class QMenu;

namespace tempolog {

struct AppContext;

// The hidden host "MenuForm" of the alarm popup: created on the right-click
// over the alarm panel, gone after an entry is chosen or two seconds later,
// so the first entry's caption always follows the current state.
class AlarmPopup : public QObject {
    Q_OBJECT
public:
    explicit AlarmPopup(AppContext &context, QWidget *owner);
    ~AlarmPopup() override;

    // Opens the menu at a screen position without waiting for a choice.
    void popup(const QPoint &screenPosition);

Q_SIGNALS:
    void onOffChosen();
    void editChosen();

private:
    QMenu *m_menu = nullptr;  // "MenuPopup": On/Off, a separator, Edit
    QTimer m_closeTimer;      // the host goes two seconds after it opened
};

} // namespace tempolog
