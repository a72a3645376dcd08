/*
 * Reads employees through the shared Database and maps between an id and the "LastName, FirstName"
 * text. One SQL expression builds that text for the list, for nameOf() and for idForName(), so a
 * name picked from the list finds its row again.
 */
#include "data/EmployeesTable.h"

#include "data/Database.h"

#include <QSqlQuery>

namespace tempolog {
namespace {
// Joining NULL with || gives NULL, so each part falls back to empty text: a last name "Smith"
// alone becomes "Smith, ", and no names at all become ", ".
const QString kNameExpression
    = QStringLiteral("COALESCE(LastName, '') || ', ' || COALESCE(FirstName, '')");
} // namespace

QString EmployeesTable::namesQuery()
{
    return QStringLiteral("SELECT EmployeeID, %1 AS EmployeeName FROM Employees "
                          "ORDER BY LastName COLLATE NOCASE, FirstName COLLATE NOCASE, EmployeeID")
        .arg(kNameExpression);
}

QVector<EmployeeName> EmployeesTable::names() const
{
    QSqlQuery q = m_db.read(namesQuery());
    QVector<EmployeeName> result;
    while (m_db.nextRow(q))
        result.append({ q.value(0).toLongLong(), q.value(1).toString() });
    return result;
}

std::optional<QString> EmployeesTable::nameOf(qint64 employeeId) const
{
    const QVariant name = m_db.scalar(
        QStringLiteral("SELECT %1 FROM Employees WHERE EmployeeID = ?").arg(kNameExpression),
        { employeeId });
    // The expression is never NULL, so an invalid value can only mean that no row has this id.
    if (!name.isValid())
        return std::nullopt;
    return name.toString();
}

// When several employees share the name, the lowest EmployeeID wins.
std::optional<qint64> EmployeesTable::idForName(const QString &employeeName) const
{
    // Compared on the whole derived name, so a comma inside a name still matches.
    const QVariant id = m_db.scalar(QStringLiteral("SELECT EmployeeID FROM Employees WHERE %1 = ? "
                                                   "ORDER BY EmployeeID LIMIT 1")
                                        .arg(kNameExpression),
        { employeeName });
    if (!id.isValid())
        return std::nullopt;
    return id.toLongLong();
}

QVector<EmployeeFullName> EmployeesTable::fullNames() const
{
    QSqlQuery q = m_db.read(QStringLiteral(
        "SELECT EmployeeID, LastName, FirstName FROM Employees ORDER BY EmployeeID"));
    QVector<EmployeeFullName> result;
    while (m_db.nextRow(q))
        result.append({ q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString() });
    return result;
}

} // namespace tempolog
