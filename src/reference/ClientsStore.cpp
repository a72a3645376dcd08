#include "reference/ClientsStore.h"

#include "data/ClientKey.h"
#include "data/ClientsTable.h"
#include "data/Database.h"

namespace tempolog {

void ClientsStore::checkName(const QString &name, const QString *except) const
{
    // The store keeps an empty name as none at all, and a client is found by its name.
    if (name.isEmpty())
        throw AppError(ErrorCode::RequiredValue, QStringLiteral("A client must have a name."));
    // The list is an office's clients, read whole by the client list anyway.
    for (const QString &existing : ClientsTable(*m_db).names()) {
        if (except && existing == *except)
            continue;
        if (sameClient(existing, name))
            throw AppError(ErrorCode::DuplicateValue,
                QStringLiteral("There is already a client named '%1'.").arg(existing));
    }
}

void ClientsStore::add(const QString &name)
{
    // Check and insert in one transaction, so another copy of the program on
    // the same file cannot slip the same name in between.
    m_db->inTransaction([&] {
        checkNewName(name);
        ClientsTable::add(*m_db, name);
    });
}

void ClientsStore::remove(const QStringList &names)
{
    // Years of hours may go with them: a failure midway must leave every one in place.
    m_db->inTransaction([&] {
        for (const QString &name : names)
            ClientsTable::removeExactly(*m_db, name);
    });
}

int ClientsStore::entriesOf(const QStringList &names) const
{
    return ClientsTable(*m_db).entriesOf(names);
}

void ClientsStore::checkNewName(const QString &name) const
{
    checkName(name, nullptr);
}

void ClientsStore::checkRename(const QString &oldName, const QString &newName) const
{
    if (newName != oldName)
        checkName(newName, &oldName);
}

} // namespace tempolog
