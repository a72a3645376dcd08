#pragma once

#include <QString>
#include <stdexcept>

namespace tempolog {

// The program's error numbers. Their descriptions are in Errors.cpp and
// listed in docs/data-format.md, so a user quoting a number can be helped.
enum class ErrorCode : int {
    FileNotFound = 3024, // the database file is missing
    NotADatabase = 3343, // the file is not a database of ours, or is damaged
    CannotOpen = 3051, // the file exists but cannot be opened (permissions)
    ReadOnly = 3027, // the database cannot be written
    Locked = 3260, // another program holds the database
    ServerFull = 3250, // the database server takes no more connections
    ServerRestarting = 3251, // the database server is stopping or starting
    DiskFull = 3035, // no space left for the write
    DuplicateValue = 3022, // a value that must be unique already exists
    NoCurrentRecord = 3021, // an action needs a row and there is none
    ItemNotFound = 3265, // a name looked up is not there
    QueryFailed = 3001, // any other refusal of the database
    SchemaTooNew = 3170, // the file was written by a newer release
    RequiredValue = 3314, // a field that must be filled in is empty
    InvalidValue = 3421, // a typed value does not fit its field (a date, a number)
    SettingsUnreadable = 3040, // the settings file exists but cannot be read
    CannotWriteFile = 75, // a file (a saved report) could not be written
    PrinterError = 482, // the printer is missing or did not take the document
};

QString errorDescription(ErrorCode code);

// A value quoted in a message, as the box shows it: one longer than
// kLongestShown characters keeps its start and its end around an ellipsis,
// so a path stays recognisable and no box has to lay out megabytes.
inline constexpr int kLongestShown = 160;
QString shortenedForDisplay(const QString &value);

// An error the handlers catch and show to the user.
class AppError : public std::runtime_error {
public:
    AppError(ErrorCode code, QString detail = {});
    ErrorCode code() const { return m_code; }
    int number() const { return int(m_code); }
    // The catalogue description, followed by the detail where one was given
    // (shortened for display).
    QString description() const;

private:
    ErrorCode m_code;
    QString m_detail;
};

// "Error N has occurred.  <description>\rContact Arbelon for assistance."
QString standardErrorText(const AppError &error);
// The plain variant (no contact line; the wording is the system's own).
QString plainErrorText(const AppError &error);

inline const QString kStandardErrorTitle = QStringLiteral("Arbelon");

} // namespace tempolog
