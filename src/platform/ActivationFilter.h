#pragma once

#include "platform/Dialogs.h"

class QEvent;
class QObject;

namespace platform {

// Tells a window's activations (it opens, or comes back to the front) from
// the focus merely coming back when one of its own message or input boxes
// (or a window that stands aside, the help viewer) closes, which must not
// redo the activation's work: a Find would be undone,
// a failing step would fail again, a question would be asked again. The
// window's boxes pass through here, so it knows when one is open.
class ActivationFilter final : public Dialogs {
public:
    // Which returns to the front, after the window's first activation, are
    // activations again.
    enum class Returns {
        FromAnyWindow, // also from another program's window
        FromProgramWindows, // only from another of the program's windows
    };

    // Every box that passes through opens over `owner`, the window.
    ActivationFilter(Dialogs &dialogs, Returns returns, QObject *owner)
        : m_dialogs(dialogs)
        , m_returns(returns)
        , m_owner(owner)
    {
    }

    // Give it every event of the window, with the program's active window
    // as the event arrives (at a deactivation, the one that took the focus;
    // none when another program took it): true for an activation the window
    // is to handle. The window runs its step once the event is handled
    // (QTimer::singleShot(0)): a box the step shows must not open inside the
    // platform's activation.
    bool isActivation(const QEvent &event, const QObject *activeWindow);

    // For as long as it lives, the boxes open over another window: the
    // main window's load reports over the splash, which would hide them.
    class OwnerScope {
    public:
        OwnerScope(ActivationFilter &filter, QObject *owner)
            : m_filter(filter)
            , m_previous(filter.m_owner)
        {
            if (owner)
                filter.m_owner = owner;
        }
        ~OwnerScope() { m_filter.m_owner = m_previous; }
        OwnerScope(const OwnerScope &) = delete;
        OwnerScope &operator=(const OwnerScope &) = delete;

    private:
        ActivationFilter &m_filter;
        QObject *m_previous;
    };
    // A window that stands aside the others, as the help viewer does: going
    // over to it and back is no activation of the window it was left from.
    static void standAside(QObject *window);
    // One of the window's boxes is open (its answer still to come).
    bool isBoxOpen() const { return m_openBoxes > 0; }

    Answer message(const MessageRequest &request) override;
    std::optional<QString> input(const InputRequest &request) override;
    std::optional<QString> openFile(const FileRequest &request) override;
    std::optional<QString> saveFile(const FileRequest &request) override;
    std::optional<QString> chooseDirectory(const FileRequest &request) override;
    bool choosePrinter(QPrinter &printer, const PrintRequest &request) override;

private:
    template <typename Request, typename Call> auto whileBoxOpen(const Request &request, Call call);

    Dialogs &m_dialogs;
    Returns m_returns;
    QObject *m_owner;
    int m_openBoxes = 0;
    bool m_nextActivationCounts = true; // the first one always does
};

} // namespace platform
