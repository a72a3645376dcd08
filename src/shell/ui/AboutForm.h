#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace tempolog {

// "About Tempolog 96": the splash at start-up and the About dialog.
class AboutForm : public QDialog {
    Q_OBJECT
public:
    explicit AboutForm(QWidget *parent = nullptr);
    QPushButton *Command1 = nullptr;
    QLabel *Label1[3] = {};
    QLabel *Label2[3] = {};

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace tempolog
