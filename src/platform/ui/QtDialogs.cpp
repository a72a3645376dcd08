#include "platform/ui/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace platform {
namespace {

QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton toQt(Answer answer)
{
    switch (answer) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

Answer fromQt(int button)
{
    switch (button) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return Answer::Ok;
    }
}

// The box's owning window; the active one only when the caller named none.
QWidget *ownerWindow(QObject *owner)
{
    if (auto *widget = qobject_cast<QWidget *>(owner))
        return widget->window();
    return QApplication::activeWindow();
}

QString titleOrProgram(const QString &title)
{
    return title.isEmpty() ? kProgramTitle : title;
}

} // namespace

Answer QtDialogs::message(const MessageRequest &request)
{
    // Carriage returns break lines in the system's texts.
    QString text = request.text;
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(toQt(request.icon), titleOrProgram(request.title), text,
                    toQt(request.buttons), ownerWindow(request.owner));
    box.setDefaultButton(toQt(request.defaultButton));
    const int result = box.exec();
    if (request.buttons == Buttons::YesNo && result != QMessageBox::Yes)
        return Answer::No; // closing a Yes/No box counts as No
    return fromQt(result);
}

std::optional<QString> QtDialogs::input(const InputRequest &request)
{
    bool ok = false;
    const QString text = QInputDialog::getText(ownerWindow(request.owner),
                                               titleOrProgram(request.title), request.prompt,
                                               QLineEdit::Normal, request.defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> QtDialogs::openFile(const FileRequest &request)
{
    const QString file = QFileDialog::getOpenFileName(ownerWindow(request.owner), request.title,
                                                      request.directory, request.filter);
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

std::optional<QString> QtDialogs::saveFile(const FileRequest &request)
{
    QString start = request.directory;
    if (!request.defaultName.isEmpty())
        start += QLatin1Char('/') + request.defaultName;
    const QString file = QFileDialog::getSaveFileName(ownerWindow(request.owner), request.title,
                                                      start, request.filter);
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

std::optional<QString> QtDialogs::chooseDirectory(const FileRequest &request)
{
    const QString dir = QFileDialog::getExistingDirectory(ownerWindow(request.owner),
                                                          request.title, request.directory);
    if (dir.isEmpty())
        return std::nullopt;
    return dir;
}

} // namespace platform
