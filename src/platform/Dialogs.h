#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QObject;
class QPrinter; // only passed through: the windows and the real dialogs print

namespace platform {

enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

// One message box as the caller asked for it; the fake records these verbatim.
// Every request names its owning window (a QWidget), over which the box opens
// and stays; the window's ActivationFilter fills it in.
struct MessageRequest {
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    Answer defaultButton = Answer::Ok;
    QObject *owner = nullptr;
};

struct InputRequest {
    QString prompt;
    QString title;
    QString defaultText;
    QObject *owner = nullptr;
};

struct FileRequest {
    QString title;
    QString directory;
    QString filter; // "Databases (*.mdb *.MDB)"; empty for a directory choice
    QString defaultName;
    QObject *owner = nullptr;
    // A save dialog adds it ("rtf") to a name typed without an extension,
    // before it asks about replacing a file of the name.
    QString defaultSuffix = QString();
    // A save dialog of several types ("RTF (*.rtf);;CSV (*.csv)"): the type
    // it opens on, and then the one the user chose. The extension it adds
    // is the chosen type's.
    QString *selectedFilter = nullptr;
};

// The print dialog, over a printer already set to its defaults (the default
// printer, its paper): the user may choose another printer, the pages, the
// copies and the paper there. With a selection, printing it alone is offered.
struct PrintRequest {
    QString title;
    bool hasSelection = false;
    QObject *owner = nullptr;
};

// The program's title, shown by boxes that name no title of their own.
inline const QString kProgramTitle = QStringLiteral("Tempolog");

// Message boxes, input boxes and file dialogs all pass through here.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual Answer message(const MessageRequest &request) = 0;
    // No value when the user cancels.
    virtual std::optional<QString> input(const InputRequest &request) = 0;
    virtual std::optional<QString> openFile(const FileRequest &request) = 0;
    virtual std::optional<QString> saveFile(const FileRequest &request) = 0;
    virtual std::optional<QString> chooseDirectory(const FileRequest &request) = 0;
    // Whether the user chose Print; `printer` then holds what was chosen.
    virtual bool choosePrinter(QPrinter &printer, const PrintRequest &request) = 0;
};

} // namespace platform
