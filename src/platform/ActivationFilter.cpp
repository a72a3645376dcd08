/*
 * Decides at each deactivation whether the window's next activation counts, and gives that
 * decision out once. The box methods forward to m_dialogs through whileBoxOpen, which raises
 * m_openBoxes for the length of the call, so a deactivation that arrives meanwhile makes the
 * following return not count.
 */
#include "platform/ActivationFilter.h"

#include <QEvent>
#include <QObject>
#include <QVariant>

namespace platform {
namespace {
const char *const kStandsAside = "tempologStandsAside";
} // namespace

void ActivationFilter::standAside(QObject *window)
{
    window->setProperty(kStandsAside, true);
}

bool ActivationFilter::isActivation(const QEvent &event, const QObject *activeWindow)
{
    if (event.type() == QEvent::WindowDeactivate) {
        const bool stillInProgram = activeWindow != nullptr;
        const bool toWindowAside = stillInProgram && activeWindow->property(kStandsAside).toBool();
        // When another program takes the focus, activeWindow is null and stillInProgram false: the
        // return then counts under FromAnyWindow but not under FromProgramWindows.
        m_nextActivationCounts = m_openBoxes == 0 && !toWindowAside
            && (m_returns == Returns::FromAnyWindow || stillInProgram);
        return false;
    }
    if (event.type() != QEvent::WindowActivate)
        return false;
    const bool counts = m_nextActivationCounts;
    // Used up by this activation: a second one with no deactivation between them gives false.
    m_nextActivationCounts = false;
    return counts;
}

// The return type is deduced, so this definition has to stand above the methods that call it.
template <typename Request, typename Call>
auto ActivationFilter::whileBoxOpen(const Request &request, Call call)
{
    // The destructor lowers the count even when the call throws. A count, unlike a flag, survives
    // nesting: with two boxes open, closing the inner one leaves 1.
    struct Open {
        int &count;
        explicit Open(int &c)
            : count(c)
        {
            ++count;
        }
        ~Open() { --count; }
    } open(m_openBoxes);
    // The owner is filled in on a copy, as the request is const; an owner the caller named is
    // kept.
    Request owned = request;
    if (!owned.owner)
        owned.owner = m_owner;
    return call(owned);
}

Answer ActivationFilter::message(const MessageRequest &request)
{
    return whileBoxOpen(request, [&](const auto &owned) { return m_dialogs.message(owned); });
}

std::optional<QString> ActivationFilter::input(const InputRequest &request)
{
    return whileBoxOpen(request, [&](const auto &owned) { return m_dialogs.input(owned); });
}

std::optional<QString> ActivationFilter::openFile(const FileRequest &request)
{
    return whileBoxOpen(request, [&](const auto &owned) { return m_dialogs.openFile(owned); });
}

std::optional<QString> ActivationFilter::saveFile(const FileRequest &request)
{
    // The copied request still holds the caller's selectedFilter pointer, so a type written
    // through it reaches the caller.
    return whileBoxOpen(request, [&](const auto &owned) { return m_dialogs.saveFile(owned); });
}

std::optional<QString> ActivationFilter::chooseDirectory(const FileRequest &request)
{
    return whileBoxOpen(
        request, [&](const auto &owned) { return m_dialogs.chooseDirectory(owned); });
}

bool ActivationFilter::choosePrinter(QPrinter &printer, const PrintRequest &request)
{
    return whileBoxOpen(
        request, [&](const auto &owned) { return m_dialogs.choosePrinter(printer, owned); });
}

} // namespace platform
