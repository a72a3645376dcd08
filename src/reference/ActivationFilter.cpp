/*
 * Tells a window's real activations from the focus coming back out of one of its own boxes. Each
 * box call is forwarded to the wrapped dialogs with a counter raised, and a deactivation seen
 * meanwhile marks the next activation as one to ignore.
 */
#include "reference/ActivationFilter.h"

#include <QEvent>

namespace tempolog {

bool ActivationFilter::isActivation(const QEvent &event)
{
    if (event.type() == QEvent::WindowDeactivate) {
        m_leftForBox = m_openBoxes > 0;
        return false;
    }
    if (event.type() != QEvent::WindowActivate)
        return false;
    // The mark decides, not the count: the activation may arrive once the box call has returned
    // and the count is zero again.
    const bool ownBoxClosed = m_leftForBox;
    m_leftForBox = false;
    return !ownBoxClosed;
}

template<typename Call>
auto ActivationFilter::whileBoxOpen(Call call)
{
    // The destructor lowers the count even when the call throws.
    struct Open {
        int &count;
        explicit Open(int &c) : count(c) { ++count; }
        ~Open() { --count; }
    } open(m_openBoxes);
    return call();
}

platform::Answer ActivationFilter::message(const platform::MessageRequest &request)
{
    return whileBoxOpen([&] { return m_dialogs.message(request); });
}

std::optional<QString> ActivationFilter::input(const platform::InputRequest &request)
{
    return whileBoxOpen([&] { return m_dialogs.input(request); });
}

std::optional<QString> ActivationFilter::openFile(const platform::FileRequest &request)
{
    return whileBoxOpen([&] { return m_dialogs.openFile(request); });
}

std::optional<QString> ActivationFilter::saveFile(const platform::FileRequest &request)
{
    return whileBoxOpen([&] { return m_dialogs.saveFile(request); });
}

std::optional<QString> ActivationFilter::chooseDirectory(const platform::FileRequest &request)
{
    return whileBoxOpen([&] { return m_dialogs.chooseDirectory(request); });
}

} // namespace tempolog
