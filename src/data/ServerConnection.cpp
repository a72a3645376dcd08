#include "data/ServerConnection.h"

#include "common/Command.h"
#include "common/Errors.h"
#include "settings/SettingsStore.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <utility>

namespace tempolog {
namespace {

bool isUri(const QString &text)
{
    return text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QString decoded(const QString &part)
{
    return QUrl::fromPercentEncoding(part.toUtf8());
}

// A value as libpq reads it between single quotes.
QString keyword(const QString &key, const QString &value)
{
    QString escaped = value;
    // Backslashes are doubled before quotes are escaped; the other order would double the
    // backslash that a quote's escape adds. O'Hara becomes O\'Hara.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QStringLiteral("%1='%2'").arg(key, escaped);
}

// Set once by main() before anything opens the store.
std::optional<QString> &choiceForThisRun()
{
    static std::optional<QString> choice;
    return choice;
}

[[noreturn]] void refusePassword(const QString &text)
{
    throw AppError(ErrorCode::CannotOpen,
        QStringLiteral("'%1' %2").arg(
            ServerConnection::withoutPasswords(text), ServerConnection::kPasswordRefused));
}

// The text after the first `mark`, cut off `rest` with the mark; empty when there is none.
QString cutAfter(QString &rest, QChar mark)
{
    const qsizetype at = rest.indexOf(mark);
    if (at < 0)
        return {};
    const QString part = rest.mid(at + 1);
    rest.truncate(at);
    return part;
}

// The text before the last `mark`, cut off `rest` with the mark.
std::optional<QString> cutBefore(QString &rest, QChar mark)
{
    const qsizetype at = rest.lastIndexOf(mark);
    if (at < 0)
        return std::nullopt;
    const QString part = rest.left(at);
    rest = rest.mid(at + 1);
    return part;
}

// key=value&...: every parameter as libpq's keyword, a password refused.
QStringList parametersOf(const QString &query, const QString &uri)
{
    QStringList options;
    for (const QString &item : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const QString key = decoded(item.left(equals));
        if (key.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
            refusePassword(uri);
        options.append(keyword(key, equals < 0 ? QString() : decoded(item.mid(equals + 1))));
    }
    return options;
}

// host[:port],...: the hosts and the ports, each list in its order (a port
// left out is empty); an IPv6 address stands in brackets.
std::pair<QString, QString> hostsAndPortsOf(const QString &hostList)
{
    QStringList hosts;
    QStringList ports;
    for (const QString &hostPort : hostList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype colon = hostPort.lastIndexOf(QLatin1Char(':'));
        const bool hasPort = colon >= 0 && colon > hostPort.lastIndexOf(QLatin1Char(']'));
        QString host = decoded(hasPort ? hostPort.left(colon) : hostPort);
        if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
            host = host.mid(1, host.size() - 2);
        hosts.append(host);
        ports.append(hasPort ? hostPort.mid(colon + 1) : QString());
    }
    const bool anyPort
        = std::any_of(ports.begin(), ports.end(), [](const QString &p) { return !p.isEmpty(); });
    return { hosts.join(QLatin1Char(',')), anyPort ? ports.join(QLatin1Char(',')) : QString() };
}

// postgresql://[user[:password]@][host][:port][,...][/dbname][?key=value&...]
// Each part is cut off the rest from its end; the parts, in the order libpq
// is given them, are then one table of keyword and value.
QString optionsOfUri(const QString &uri)
{
    QString rest = uri.mid(uri.indexOf(QLatin1String("://")) + 3);
    const QString query = cutAfter(rest, QLatin1Char('?'));
    const QString database = decoded(cutAfter(rest, QLatin1Char('/')));
    const std::optional<QString> user = cutBefore(rest, QLatin1Char('@'));
    if (user && user->contains(QLatin1Char(':')))
        refusePassword(uri);
    const auto [hosts, ports] = hostsAndPortsOf(rest);
    const std::pair<const char *, QString> parts[] = {
        { "port", ports },
        { "host", hosts },
        { "user", user ? decoded(*user) : QString() },
        { "dbname", database },
    };
    QStringList options;
    for (const auto &[key, value] : parts)
        if (!value.isEmpty())
            options.append(keyword(QLatin1String(key), value));
    return (options + parametersOf(query, uri)).join(QLatin1Char(' '));
}

// key = value pairs; a value may be quoted, with backslash escapes inside.
void checkConnectionString(const QString &text)
{
    static const QRegularExpression pair(QStringLiteral(R"((\w+)\s*=\s*('(?:[^'\\]|\\.)*'|\S*))"));
    for (auto it = pair.globalMatch(text); it.hasNext();)
        if (it.next().captured(1).compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
            refusePassword(text);
}

} // namespace

QString ServerConnection::withoutPasswords(QString text)
{
    static const QRegularExpression userPassword(
        QStringLiteral(R"(^(\s*postgres(?:ql)?://[^:@/?]*):[^@]*@)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression passwordValue(
        QStringLiteral(R"((password\s*=\s*)('(?:[^'\\]|\\.)*'|[^\s&]*))"),
        QRegularExpression::CaseInsensitiveOption);
    text.replace(userPassword, QStringLiteral("\\1:***@"));
    text.replace(passwordValue, QStringLiteral("\\1***"));
    return text;
}

const QString ServerConnection::kPasswordRefused = QStringLiteral(
    "holds a password. Keep the password in ~/.pgpass or the service file, never in the "
    "settings.");

ServerConnection::ServerConnection(const QString &text)
    : m_text(text.trimmed())
{
    if (isUri(m_text)) {
        m_options = optionsOfUri(m_text);
    } else {
        checkConnectionString(m_text);
        m_options = m_text;
    }
}

bool ServerConnection::isConnectionText(const QString &text)
{
    // A word directly followed by = decides: service=tempolog matches, while a path such as
    // /data/times.db does not.
    static const QRegularExpression keyword(QStringLiteral(R"(^\s*\w+\s*=)"));
    return isUri(text.trimmed()) || keyword.match(text).hasMatch();
}

void ServerConnection::chooseForThisRun(const QString &text)
{
    if (text.trimmed().isEmpty())
        choiceForThisRun().reset(); // no choice: the settings say
    else
        choiceForThisRun() = text;
}

QString ServerConnection::chosen(const QString &setting)
{
    // An empty text chosen for this run still replaces the setting, as the optional then holds a
    // value.
    return choiceForThisRun().value_or(setting);
}

QString ServerConnection::forReports(const QString &reportSetting)
{
    if (choiceForThisRun() || !isServer(reportSetting))
        return {};
    return reportSetting.trimmed();
}

void ServerConnection::applyTo(QSqlDatabase &connection) const
{
    // A server that does not answer is reported in seconds, not when the
    // system gives up; the text's own timeout comes later and wins.
    connection.setConnectOptions(QStringLiteral("connect_timeout=10 ") + m_options);
}

CommandStore commandStore(
    const std::optional<QString> &dataDirectory, const SettingsStore &settings)
{
    CommandStore store;
    if (dataDirectory) {
        store.dataDirectory = *dataDirectory;
        return store;
    }
    store.server = ServerConnection::chosen(settings.read(ServerConnection::kSetting).text());
    if (ServerConnection::isServer(store.server))
        return store;
    store.dataDirectory = settings.read(QStringLiteral("DataDir")).text();
    if (store.dataDirectory.isEmpty())
        throw CommandFailure { kExitDataError,
            QStringLiteral("no data directory is set; give --data-dir DIR") };
    return store;
}

} // namespace tempolog
