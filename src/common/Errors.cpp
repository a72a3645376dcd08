/*
 * Turns an error code into the text users read. An AppError carries the code and an optional
 * detail; description() joins the code's fixed sentence with the detail, and the two report
 * functions wrap that result with the error number. The detail is stored whole and shortened only
 * when a description is asked for.
 */
#include "common/Errors.h"

namespace tempolog {

QString errorDescription(ErrorCode code)
{
    // There is no default label, so a compiler that checks enum switches can point out a new code
    // left without a sentence; the return after the switch catches a number outside the enum.
    switch (code) {
    case ErrorCode::FileNotFound:
        return QStringLiteral("The database file could not be found.");
    case ErrorCode::NotADatabase:
        return QStringLiteral("The file is not a Tempolog database, or it is damaged.");
    case ErrorCode::CannotOpen:
        return QStringLiteral("The database file could not be opened.");
    case ErrorCode::ReadOnly:
        return QStringLiteral("The database cannot be changed: it is read-only.");
    case ErrorCode::Locked:
        return QStringLiteral("The database is in use by another program.  Try again in a moment.");
    case ErrorCode::ServerFull:
        return QStringLiteral(
            "The database server takes no more connections.  Try again in a moment.");
    case ErrorCode::ServerRestarting:
        return QStringLiteral("The database server is restarting.  Try again in a moment.");
    case ErrorCode::DiskFull:
        return QStringLiteral("There is not enough disk space to save the change.");
    case ErrorCode::DuplicateValue:
        return QStringLiteral("That value is already in use; it must be unique.");
    case ErrorCode::NoCurrentRecord:
        return QStringLiteral("No current record.");
    case ErrorCode::ItemNotFound:
        return QStringLiteral("The item was not found.");
    case ErrorCode::QueryFailed:
        return QStringLiteral("The database refused the operation.");
    case ErrorCode::SchemaTooNew:
        return QStringLiteral("The database was made by a newer version of Tempolog.");
    case ErrorCode::RequiredValue:
        return QStringLiteral("A value must be entered in this field.");
    case ErrorCode::InvalidValue:
        return QStringLiteral("The value does not fit the field.");
    case ErrorCode::SettingsUnreadable:
        return QStringLiteral("The settings file could not be read.");
    case ErrorCode::CannotWriteFile:
        return QStringLiteral("The file could not be written.");
    case ErrorCode::PrinterError:
        return QStringLiteral("Printer error.");
    }
    return QStringLiteral("Unknown error.");
}

QString shortenedForDisplay(const QString &value)
{
    // Sizes count UTF-16 units. Past this test the value has at least 161, so the lookups by index
    // below stay in range.
    if (value.size() <= kLongestShown)
        return value;
    const QString ellipsis = QStringLiteral("\u2026");
    const qsizetype kept = kLongestShown - ellipsis.size();
    // With a limit of 160 and a one-unit ellipsis, 159 units are kept: 80 at the start and 79 at
    // the end.
    qsizetype head = (kept + 1) / 2;
    qsizetype tail = kept - head;
    // Never half a character outside the basic plane.
    if (value.at(head - 1).isHighSurrogate())
        --head;
    // A low surrogate here has its partner in the dropped middle, so the tail starts one unit
    // later; the result may fall short of the limit but never passes it.
    if (value.at(value.size() - tail).isLowSurrogate())
        --tail;
    return value.left(head) + ellipsis + value.right(tail);
}

// what() holds only the fixed sentence, without the detail.
AppError::AppError(ErrorCode code, QString detail)
    : std::runtime_error(errorDescription(code).toStdString())
    , m_code(code)
    , m_detail(std::move(detail))
{
}

QString AppError::description() const
{
    const QString base = errorDescription(m_code);
    return m_detail.isEmpty() ? base : base + QLatin1Char(' ') + shortenedForDisplay(m_detail);
}

// The description goes in last, so a "%1" inside its detail stays as it is.
QString standardErrorText(const AppError &error)
{
    return QStringLiteral("Error %1 has occurred.  %2\rContact Arbelon for assistance.")
        .arg(error.number())
        .arg(error.description());
}

QString plainErrorText(const AppError &error)
{
    // "ocurred" is this report's own spelling, kept as its users have always read it.
    return QStringLiteral("Error %1 has ocurred.  %2").arg(error.number()).arg(error.description());
}

} // namespace tempolog
