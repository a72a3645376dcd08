#pragma once

#include <QObject>
#include <QTimer>

class QMenu;
class QAction;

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

    QMenu *MenuPopup = nullptr;
    QAction *mnuPopup[3] = {};

    // Opens the menu at a screen position without waiting for a choice.
    void popup(const QPoint &screenPosition);

Q_SIGNALS:
    void onOffChosen();
    void editChosen();

private:
    QTimer Timer1;
};

} // namespace tempolog
