#pragma once

#include <QDialog>

class QPushButton;

namespace tempolog {

struct DataInUse;

// "About Tempolog 96": the splash at start-up and the About dialog.
class AboutForm : public QDialog {
    Q_OBJECT
public:
    explicit AboutForm(QWidget *parent = nullptr);
    // The splash has no OK button.
    void hideOkButton();
    // Two lines below the others: the data directory and the database in
    // use, in boxes that can be read to the end and copied.
    void showDataInUse(const DataInUse &data);
    // One more line below the others, such as what this desktop does not offer.
    void addNote(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The top of a new line below the others (twips); the window grows to hold it.
    int addLineBelow();

    int m_bottomTwips = 2055; // of the lowest line so far
    QPushButton *m_okButton = nullptr; // "Command1"
};

} // namespace tempolog
