/*
 * Answers dialogs from queues filled beforehand, so code that asks the user can run without anyone
 * there. Each request is logged before its answer is taken, so even an unexpected one can be
 * looked up afterwards. An empty queue fails the running test and returns a fallback, because
 * qFail only records the failure and does not leave the function.
 */
#include "support/Fakes.h"

#include <QTest>

namespace testing {

platform::Answer FakeDialogs::message(const platform::MessageRequest &request)
{
    m_calls.append({ Kind::Message, request, {}, {}, {} });
    // Runs before the queue is looked at, so an answer added from this hook still counts for the
    // box being shown.
    if (whileShown)
        whileShown(request);
    if (m_answers.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected message box: ") + request.text),
            __FILE__, __LINE__);
        return platform::Answer::Ok;
    }
    return m_answers.dequeue();
}

// Text input, both file dialogs and the directory dialog share this one queue, so the texts must
// be queued in the order the dialogs come up, whatever their kind.
std::optional<QString> FakeDialogs::nextText()
{
    if (m_texts.isEmpty()) {
        QTest::qFail("unexpected input or file dialog", __FILE__, __LINE__);
        return std::nullopt;
    }
    return m_texts.dequeue();
}

std::optional<QString> FakeDialogs::input(const platform::InputRequest &request)
{
    m_calls.append({ Kind::Input, {}, request, {}, {} });
    return nextText();
}

std::optional<QString> FakeDialogs::openFile(const platform::FileRequest &request)
{
    m_calls.append({ Kind::OpenFile, {}, {}, request, {} });
    return nextText();
}

std::optional<QString> FakeDialogs::saveFile(const platform::FileRequest &request)
{
    m_calls.append({ Kind::SaveFile, {}, {}, request, {} });
    m_calls.last().file.selectedFilter = nullptr; // it lives only while the dialog is up
    if (request.selectedFilter) {
        // The type is noted before a queued one overwrites it, as the caller's variable holds both
        // in turn. With no type queued, the caller's choice stays as it was.
        m_calls.last().openedOnType = *request.selectedFilter;
        if (!m_types.isEmpty())
            *request.selectedFilter = m_types.dequeue();
    }
    return nextText();
}

std::optional<QString> FakeDialogs::chooseDirectory(const platform::FileRequest &request)
{
    m_calls.append({ Kind::ChooseDirectory, {}, {}, request, {} });
    return nextText();
}

bool FakeDialogs::choosePrinter(QPrinter &printer, const platform::PrintRequest &request)
{
    m_calls.append({ Kind::Print, {}, {}, {}, request });
    if (m_prints.isEmpty()) {
        QTest::qFail("unexpected print dialog", __FILE__, __LINE__);
        return false;
    }
    // The queue holds functions, not plain answers: the next one is given the caller's printer,
    // may set it up, and decides the result.
    return m_prints.dequeue()(printer);
}

QVector<platform::MessageRequest> FakeDialogs::messages() const
{
    QVector<platform::MessageRequest> result;
    for (const Call &call : m_calls)
        if (call.kind == Kind::Message)
            result.append(call.message);
    return result;
}

platform::MessageRequest FakeDialogs::lastMessage() const
{
    const auto all = messages();
    if (all.isEmpty()) {
        QTest::qFail("no message box was shown", __FILE__, __LINE__);
        return {};
    }
    return all.last();
}

} // namespace testing
