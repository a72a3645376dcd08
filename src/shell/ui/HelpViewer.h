#pragma once

#include <QMainWindow>

class QTextBrowser;

namespace tempolog {

// Our own viewer of the HTML manual delivered beside the program.
class HelpViewer : public QMainWindow {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget *parent = nullptr);
    // Shows the one viewer, at the given page (the contents when empty).
    // A manual that cannot be found is ignored without a message.
    static HelpViewer *open(QWidget *owner, const QString &page = {});
    QTextBrowser *browser() const { return m_browser; }
    bool showPage(const QString &page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void belongTo(QWidget *window);

    QTextBrowser *m_browser = nullptr;
};

} // namespace tempolog
