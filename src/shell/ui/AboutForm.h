#pragma once

#include <QDialog>

class QPushButton;

namespace tempolog {

// "About Tempolog 96": the splash at start-up and the About dialog.
class AboutForm : public QDialog {
    Q_OBJECT
public:
    explicit AboutForm(QWidget *parent = nullptr);
    // The splash has no OK button.
    void hideOkButton();
    // One more line below the others, such as what this desktop does not offer.
    void addNote(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *m_okButton = nullptr; // "Command1"
};

} // namespace tempolog
