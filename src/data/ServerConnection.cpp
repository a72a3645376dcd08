#include "data/ServerConnection.h"

#include "common/Errors.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QStringList>
#include <QUrl>
#include <optional>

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

// postgresql://[user[:password]@][host][:port][,...][/dbname][?key=value&...]
QString optionsOfUri(const QString &uri)
{
    QString rest = uri.mid(uri.indexOf(QLatin1String("://")) + 3);
    QStringList options;
    if (const qsizetype query = rest.indexOf(QLatin1Char('?')); query >= 0) {
        for (const QString &item :
            rest.mid(query + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            const qsizetype equals = item.indexOf(QLatin1Char('='));
            const QString key = decoded(item.left(equals));
            if (key.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
                refusePassword(uri);
            options.append(keyword(key, equals < 0 ? QString() : decoded(item.mid(equals + 1))));
        }
        rest.truncate(query);
    }
    if (const qsizetype slash = rest.indexOf(QLatin1Char('/')); slash >= 0) {
        if (slash + 1 < rest.size())
            options.prepend(keyword(QStringLiteral("dbname"), decoded(rest.mid(slash + 1))));
        rest.truncate(slash);
    }
    if (const qsizetype at = rest.lastIndexOf(QLatin1Char('@')); at >= 0) {
        const QString user = rest.left(at);
        if (user.contains(QLatin1Char(':')))
            refusePassword(uri);
        options.prepend(keyword(QStringLiteral("user"), decoded(user)));
        rest = rest.mid(at + 1);
    }
    QStringList hosts;
    QStringList ports;
    for (const QString &hostPort : rest.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype colon = hostPort.lastIndexOf(QLatin1Char(':'));
        const bool hasPort = colon >= 0 && colon > hostPort.lastIndexOf(QLatin1Char(']'));
        QString host = decoded(hasPort ? hostPort.left(colon) : hostPort);
        if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
            host = host.mid(1, host.size() - 2);
        hosts.append(host);
        ports.append(hasPort ? hostPort.mid(colon + 1) : QString());
    }
    if (!hosts.isEmpty())
        options.prepend(keyword(QStringLiteral("host"), hosts.join(QLatin1Char(','))));
    if (std::any_of(ports.begin(), ports.end(), [](const QString &p) { return !p.isEmpty(); }))
        options.prepend(keyword(QStringLiteral("port"), ports.join(QLatin1Char(','))));
    return options.join(QLatin1Char(' '));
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
    static const QRegularExpression keyword(QStringLiteral(R"(^\s*\w+\s*=)"));
    return isUri(text.trimmed()) || keyword.match(text).hasMatch();
}

void ServerConnection::chooseForThisRun(const QString &text)
{
    choiceForThisRun() = text;
}

QString ServerConnection::chosen(const QString &setting)
{
    return choiceForThisRun().value_or(setting);
}

void ServerConnection::applyTo(QSqlDatabase &connection, Session session) const
{
    // A server that does not answer is reported in seconds, not when the
    // system gives up; the text's own timeout comes later and wins.
    QString options = QStringLiteral("connect_timeout=10 ");
    if (session == Session::ReadOnly)
        options += keyword(QStringLiteral("options"),
                       QStringLiteral("-c default_transaction_read_only=on"))
            + QLatin1Char(' ');
    connection.setConnectOptions(options + m_options);
}

} // namespace tempolog
