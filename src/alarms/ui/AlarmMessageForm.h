#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace platform {
class Sound;
}

namespace tempolog {

// "Alarm Message": the notice of a due alarm, at the top-left corner above
// every window, with no close box. Its sound plays whenever it becomes
// active and every 10 seconds; it closes by "&OK", after 60 seconds, or when
// monitoring is switched off. The same window asks a question with answers
// of its own: it then stays until its owner, told the answer, unloads it.
class AlarmMessageForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRepeatMs = 10000;
    static constexpr int kLifeMs = 60000;

    // `soundFile` is read at every play: the latest alarm's sound is the one heard.
    AlarmMessageForm(platform::Sound &sound, const QString &soundFile);
    // A question: one button for each answer, side by side; no self-close.
    AlarmMessageForm(platform::Sound &sound, const QString &soundFile, const QStringList &answers);
    ~AlarmMessageForm() override;

    // The three lines, joined by carriage returns.
    void setMessage(const QString &message);
    QString message() const { return m_message; }
    // Brings the notice to the front, or shows it anew.
    void present();
    // Unloads the notice; closed() follows.
    void unload();

Q_SIGNALS:
    void closed();
    // A question's answer, by its place in the list.
    void answered(int answer);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void playSound();

    platform::Sound &m_sound;
    const QString &m_soundFile;
    QString m_message;
    QLabel *m_panel = nullptr;
    QTimer m_repeatTimer;
    QTimer m_lifeTimer;
    bool m_unloaded = false;
};

} // namespace tempolog
