// The program as it starts (start-up, the main window, signals, the event
// loop) with the real clock, settings and database, driven over stdin and
// stdout instead of a screen: process tests start it, kill it and start it
// again. Only the boxes differ from the program's: each is written to stdout
// as "box: <text>" and waits in its own event loop, as a modal box does, for
// an "answer Yes|No|Ok|Cancel" line. Other lines:
//   click <objectName>   clicks that button of the main window
//   choose <objectName> <text>   chooses that entry of a list of the main window
// After each command it writes "state: running" or "state: idle".
#include "app/ui/Startup.h"
#include "shell/AppContext.h"
#include "support/Fakes.h"
#include "timing/ui/TimerForm.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>
#include <optional>
#include <unistd.h>

namespace {

using platform::Answer;

class StdioDriver final : public QObject, public platform::Dialogs {
public:
    StdioDriver()
        : m_stdin(STDIN_FILENO, QSocketNotifier::Read)
    {
        connect(&m_stdin, &QSocketNotifier::activated, this, &StdioDriver::readInput);
    }

    Answer message(const platform::MessageRequest &request) override
    {
        say(QStringLiteral("box: ")
            + QString(request.text).replace(QLatin1Char('\r'), QLatin1Char('|')));
        QEventLoop loop;
        m_answerLoop = &loop;
        m_answer.reset();
        loop.exec(); // quit by an answer, or by the program ending
        m_answerLoop = nullptr;
        return m_answer.value_or(Answer::No);
    }
    std::optional<QString> input(const platform::InputRequest &) override { return std::nullopt; }
    std::optional<QString> openFile(const platform::FileRequest &) override { return std::nullopt; }
    std::optional<QString> saveFile(const platform::FileRequest &) override { return std::nullopt; }
    std::optional<QString> chooseDirectory(const platform::FileRequest &) override
    {
        return std::nullopt;
    }
    bool choosePrinter(QPrinter &, const platform::PrintRequest &) override { return false; }

private:
    static void say(const QString &line)
    {
        QTextStream out(stdout);
        out << line << Qt::endl;
    }

    static tempolog::TimerForm *mainWindow()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<tempolog::TimerForm *>(w))
                return form;
        return nullptr;
    }

    void readInput()
    {
        char chunk[512];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            m_stdin.setEnabled(false);
            return;
        }
        m_pending.append(chunk, got);
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_pending.left(end)).trimmed();
            m_pending.remove(0, end + 1);
            // Handled from the event loop, as a real click or answer would be.
            QMetaObject::invokeMethod(
                this, [this, line] { run(line); }, Qt::QueuedConnection);
        }
    }

    void run(const QString &line)
    {
        const QString command = line.section(QLatin1Char(' '), 0, 0);
        const QString argument = line.section(QLatin1Char(' '), 1);
        if (command == QLatin1String("answer") && m_answerLoop) {
            static const QHash<QString, Answer> answers = { { QStringLiteral("Yes"), Answer::Yes },
                { QStringLiteral("No"), Answer::No }, { QStringLiteral("Ok"), Answer::Ok },
                { QStringLiteral("Cancel"), Answer::Cancel } };
            m_answer = answers.value(argument, Answer::No);
            m_answerLoop->quit();
            return;
        }
        tempolog::TimerForm *form = mainWindow();
        if (!form || !form->isVisible() || m_answerLoop) {
            // Not shown yet, or a box is up: a user could not click the window either.
            QTimer::singleShot(50, this, [this, line] { run(line); });
            return;
        }
        if (command == QLatin1String("click")) {
            if (auto *button = form->findChild<QPushButton *>(argument))
                button->click();
            else
                say(QStringLiteral("error: no button ") + argument);
        } else if (command == QLatin1String("choose")) {
            choose(*form, argument.section(QLatin1Char(' '), 0, 0),
                argument.section(QLatin1Char(' '), 1));
        } else {
            say(QStringLiteral("error: cannot run ") + line);
        }
        say(form->isRunning() ? QStringLiteral("state: running") : QStringLiteral("state: idle"));
    }

    void choose(const tempolog::TimerForm &form, const QString &list, const QString &entry)
    {
        auto *combo = form.findChild<QComboBox *>(list);
        const int index = combo ? combo->findText(entry) : -1;
        if (index < 0)
            say(QStringLiteral("error: no entry %1 in %2").arg(entry, list));
        else
            combo->setCurrentIndex(index);
    }

    QSocketNotifier m_stdin;
    QByteArray m_pending;
    QEventLoop *m_answerLoop = nullptr;
    std::optional<Answer> m_answer;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    tempolog::setUpApplication();
    platform::SystemClock clock;
    StdioDriver driver;
    testing::FakeSound sound; // nothing played, nothing started
    testing::FakeProcesses processes;
    tempolog::SettingsStore settings;
    tempolog::AppContext context { platform::Services { clock, driver, sound, processes }, settings,
        nullptr, {} };
    return tempolog::runMainWindow(app, context);
}
