#include "platform/ui/QtDialogs.h"

#include "platform/ui/Window.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

namespace platform {
namespace {

QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return QMessageBox::Ok;
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton toQt(Answer answer)
{
    switch (answer) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

Answer fromQt(int button)
{
    switch (button) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return Answer::Ok;
    }
}

// The box's owning window; the active one only when the caller named none.
QWidget *ownerWindow(QObject *owner)
{
    // The owner may be a control deep inside a window; its top-level window is used. A null owner,
    // or one that is not a widget, falls through to the active window.
    if (auto *widget = qobject_cast<QWidget *>(owner))
        return widget->window();
    return QApplication::activeWindow();
}

// A box of a window that stays on top stays on top too, or it would open
// behind its own window.
void keepAboveOwner(QWidget *box, const QWidget *owner)
{
    // Must run before exec shows the box, because changing the window flags of a visible widget
    // hides it.
    if (owner && isTopmost(owner))
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
}

// The first extension a type names: "pdf" for "PDF (*.pdf)".
QString extensionOf(const QString &nameFilter)
{
    static const QRegularExpression pattern(QStringLiteral(R"(\*\.(\w+))"));
    return pattern.match(nameFilter).captured(1);
}

// The dialog opens on the type asked for, and a name typed without an
// extension gets the one of the type chosen when it is accepted.
void followChosenType(QFileDialog &dialog, const QString &type)
{
    if (!type.isEmpty())
        dialog.selectNameFilter(type);
    dialog.setDefaultSuffix(extensionOf(dialog.selectedNameFilter()));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString &chosen) { dialog.setDefaultSuffix(extensionOf(chosen)); });
}

// A file dialog over its owner, as the static helpers would open it.
std::optional<QString> runFileDialog(const FileRequest &request, QFileDialog::AcceptMode mode,
    QFileDialog::FileMode fileMode, const QString &start)
{
    QWidget *owner = ownerWindow(request.owner);
    QFileDialog dialog(owner, request.title, start, request.filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(fileMode);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (request.selectedFilter)
        followChosenType(dialog, *request.selectedFilter);
    if (fileMode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    keepAboveOwner(&dialog, owner);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    if (request.selectedFilter)
        *request.selectedFilter = dialog.selectedNameFilter();
    const QString chosen = dialog.selectedFiles().first();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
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
    QWidget *owner = ownerWindow(request.owner);
    QMessageBox box(
        toQt(request.icon), titleOrProgram(request.title), text, toQt(request.buttons), owner);
    // Values are shown as typed: a name holding "<b>" is no markup.
    box.setTextFormat(Qt::PlainText);
    keepAboveOwner(&box, owner);
    box.setDefaultButton(toQt(request.defaultButton));
    const int result = box.exec();
    if (request.buttons == Buttons::YesNo && result != QMessageBox::Yes)
        return Answer::No; // closing a Yes/No box counts as No
    return fromQt(result);
}

std::optional<QString> QtDialogs::input(const InputRequest &request)
{
    QWidget *owner = ownerWindow(request.owner);
    QInputDialog dialog(owner);
    dialog.setWindowTitle(titleOrProgram(request.title));
    dialog.setLabelText(request.prompt);
    // The prompt's label, made by setLabelText, is the dialog's only one.
    for (auto *label : dialog.findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    dialog.setTextValue(request.defaultText);
    keepAboveOwner(&dialog, owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> QtDialogs::openFile(const FileRequest &request)
{
    return runFileDialog(
        request, QFileDialog::AcceptOpen, QFileDialog::ExistingFile, request.directory);
}

std::optional<QString> QtDialogs::saveFile(const FileRequest &request)
{
    QString start = request.directory;
    // The joined path opens the dialog in the folder with the name filled in: "docs" and "log.txt"
    // start at "docs/log.txt". Qt takes the forward slash on every platform.
    if (!request.defaultName.isEmpty())
        start += QLatin1Char('/') + request.defaultName;
    // AnyFile also accepts a name that does not exist yet, as saving a new file needs.
    return runFileDialog(request, QFileDialog::AcceptSave, QFileDialog::AnyFile, start);
}

std::optional<QString> QtDialogs::chooseDirectory(const FileRequest &request)
{
    return runFileDialog(
        request, QFileDialog::AcceptOpen, QFileDialog::Directory, request.directory);
}

bool QtDialogs::choosePrinter(QPrinter &printer, const PrintRequest &request)
{
    QWidget *owner = ownerWindow(request.owner);
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowTitle(titleOrProgram(request.title));
    dialog.setOption(QAbstractPrintDialog::PrintSelection, request.hasSelection);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies);
    dialog.setOption(QAbstractPrintDialog::PrintShowPageSize);
    keepAboveOwner(&dialog, owner);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace platform
