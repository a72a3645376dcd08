#pragma once

#include "platform/Dialogs.h"

class QEvent;

namespace tempolog {

// Tells a window's activations (it opens, or comes back to the front after
// another window of the program closed) from the focus merely coming back
// when one of its own message or input boxes closes, which must not redo
// the activation's work: a Find would be undone, a failing step would fail
// again. The window's boxes pass through here, so it knows when one is open.
class ActivationFilter final : public platform::Dialogs {
public:
    explicit ActivationFilter(platform::Dialogs &dialogs) : m_dialogs(dialogs) {}

    // Give it every activation and deactivation event of the window: true
    // for an activation the window is to handle.
    bool isActivation(const QEvent &event);

    platform::Answer message(const platform::MessageRequest &request) override;
    std::optional<QString> input(const platform::InputRequest &request) override;
    std::optional<QString> openFile(const platform::FileRequest &request) override;
    std::optional<QString> saveFile(const platform::FileRequest &request) override;
    std::optional<QString> chooseDirectory(const platform::FileRequest &request) override;

private:
    template<typename Call>
    auto whileBoxOpen(Call call);

    platform::Dialogs &m_dialogs;
    int m_openBoxes = 0;
    bool m_leftForBox = false; // the window lost the focus to one of its boxes
};

} // namespace tempolog
