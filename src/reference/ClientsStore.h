#pragma once

#include "data/WritableDatabase.h"

#include <QString>
#include <QStringList>

namespace tempolog {

class Database;

// The Clients table as the client windows change it. A client's name is its
// identity everywhere, so no two clients may share a name in any case: the
// file's unique index folds ASCII letters only, the checks here fold every
// letter (MÜLLER and müller are the same client).
class ClientsStore {
public:
    explicit ClientsStore(Database &db)
        : m_db(&db)
    {
    }

    // Adds a client under the name exactly as given. Throws as checkNewName
    // does, and nothing is written then.
    void add(const QString &name);

    // Deletes the clients of exactly these names, all or none: the store's
    // cascade deletes their Times rows with them, whatever the case of their
    // Client. A name that is not there deletes nothing.
    void remove(const QStringList &names);
    // The time entries that remove() would delete with these clients.
    int entriesOf(const QStringList &names) const;

    // Throws RequiredValue for an empty name, DuplicateValue when a new
    // client called `name` would share its name with another in any case.
    void checkNewName(const QString &name) const;
    // The same for renaming the client now called oldName to newName.
    // Keeping the name, or changing only the case of its letters, is allowed.
    void checkRename(const QString &oldName, const QString &newName) const;

private:
    // Throws as above when a client other than `except` is called `name` in any case.
    void checkName(const QString &name, const QString *except) const;
    WritableDatabase m_db;
};

} // namespace tempolog
