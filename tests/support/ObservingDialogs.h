#pragma once

#include "platform/Dialogs.h"

#include <functional>

namespace testing {

// Scripted dialogs with a look at the program's state at the moment each
// message box is up (while a child window is open, or the pointer is busy).
class ObservingDialogs final : public platform::Dialogs {
public:
    explicit ObservingDialogs(platform::Dialogs &inner)
        : m_inner(inner)
    {
    }
    std::function<void(const platform::MessageRequest &)> onMessage;

    platform::Answer message(const platform::MessageRequest &request) override
    {
        if (onMessage)
            onMessage(request);
        return m_inner.message(request);
    }
    std::optional<QString> input(const platform::InputRequest &r) override
    {
        return m_inner.input(r);
    }
    std::optional<QString> openFile(const platform::FileRequest &r) override
    {
        return m_inner.openFile(r);
    }
    std::optional<QString> saveFile(const platform::FileRequest &r) override
    {
        return m_inner.saveFile(r);
    }
    std::optional<QString> chooseDirectory(const platform::FileRequest &r) override
    {
        return m_inner.chooseDirectory(r);
    }
    bool choosePrinter(QPrinter &printer, const platform::PrintRequest &r) override
    {
        return m_inner.choosePrinter(printer, r);
    }

private:
    platform::Dialogs &m_inner;
};

} // namespace testing
