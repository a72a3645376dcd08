/*
 * Switches only the effective user between root and uid 65534. The real user stays root, which is
 * what allows the later return to uid 0.
 */
#include "support/OrdinaryUser.h"

#include <QtGlobal>
#include <unistd.h>

namespace testing {
namespace {

constexpr uid_t kNobody = 65534;

void actAs(uid_t user)
{
    if (seteuid(user) != 0)
        qFatal("cannot act as user %u", unsigned(user));
}

} // namespace

AsOrdinaryUser::AsOrdinaryUser()
    : m_wasRoot(geteuid() == 0)
{
    if (m_wasRoot)
        actAs(kNobody);
}

AsOrdinaryUser::~AsOrdinaryUser()
{
    if (m_wasRoot)
        actAs(0);
}

void setPermissionsAsOwner(const QString &path, QFile::Permissions permissions)
{
    // Real root with effective 65534 is the state a living AsOrdinaryUser keeps; only then is root
    // taken back for the change and given up again.
    const bool actingAsNobody = getuid() == 0 && geteuid() == kNobody;
    if (actingAsNobody)
        actAs(0);
    QFile::setPermissions(path, permissions);
    if (actingAsNobody)
        actAs(kNobody);
}

void openToEveryone(const QString &directory)
{
    setPermissionsAsOwner(directory,
        kReadableByAll | kWritableByAll | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

} // namespace testing
