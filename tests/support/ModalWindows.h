#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace testing {

// Runs an action on the next modal window of the given class, from inside its
// event loop. The owner ends the wait: give the window the case opens it from.
template <typename Window = QWidget>
void onModal(QObject *owner, std::function<void(Window *)> action)
{
    auto *poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, owner, [poll, action] {
        auto *modal = qobject_cast<Window *>(QApplication::activeModalWidget());
        if (!modal)
            return;
        poll->stop();
        poll->deleteLater();
        action(modal);
    });
    poll->start(10);
}

} // namespace testing
