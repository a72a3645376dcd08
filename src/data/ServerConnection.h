#pragma once

#include <QString>
#include <optional>

class QSqlDatabase;

namespace tempolog {

class SettingsStore;

// A PostgreSQL server as the "Database" setting names it: a libpq connection
// string ("host=db.office dbname=tempolog", "service=tempolog") or a URI
// ("postgresql://db.office/tempolog"). The password never stands in it: it
// comes from libpq's ~/.pgpass or the service file.
class ServerConnection {
public:
    // Throws AppError (CannotOpen, kPasswordRefused) when the text holds a
    // password; the refusal quotes the text, its passwords as "***".
    explicit ServerConnection(const QString &text);

    static const QString kPasswordRefused; // after the quoted text
    // The setting beside "DataDir" that names a server.
    static inline const QString kSetting = QStringLiteral("Database");

    // Whether a setting names a server at all (an empty one means the file).
    static bool isServer(const QString &text) { return !text.trimmed().isEmpty(); }
    // Whether a text given where a file or a server may stand names a server:
    // a URI, or a connection string (it starts with "keyword=").
    static bool isConnectionText(const QString &text);
    // The store of this run: the one given on the command line (--database)
    // when there was one, else the setting's. An empty text takes the choice back.
    static void chooseForThisRun(const QString &text);
    static QString chosen(const QString &setting);
    // The setting beside "Database" that names a server for the reports
    // alone (a standby of the office's server, say).
    static inline const QString kReportSetting = QStringLiteral("ReportDatabase");
    // The server the reports read instead of the store: the "ReportDatabase"
    // setting, unless a store was given for this run (which reports read
    // too); empty when the reports read the store itself.
    static QString forReports(const QString &reportSetting);
    // The text with every password in it as "***", to be shown.
    static QString withoutPasswords(QString text);

    const QString &text() const { return m_text; }
    // The libpq keywords and values, as one connection string.
    const QString &options() const { return m_options; }
    // Sets the connection's options. No startup parameter beyond the text's
    // own: a pooler refuses those it does not know.
    void applyTo(QSqlDatabase &connection) const;

private:
    QString m_text;
    QString m_options;
};

// The store a command works on: the file in `dataDirectory` when --data-dir
// gave one, else the server of this run or the setting, else the file in the
// "DataDir" setting's directory. Throws CommandFailure (status 1) when none is set.
struct CommandStore {
    QString server; // empty: the file
    QString dataDirectory;
};
CommandStore commandStore(
    const std::optional<QString> &dataDirectory, const SettingsStore &settings);

} // namespace tempolog
