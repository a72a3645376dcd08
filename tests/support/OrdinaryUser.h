#pragma once

#include <QFile>
#include <QString>

namespace testing {

// File permissions bind everyone but root: a test run as root does the part
// that must be refused as an ordinary user (the effective user only, so it
// can come back). Does nothing for a test not run as root.
class AsOrdinaryUser {
public:
    AsOrdinaryUser();
    ~AsOrdinaryUser();
    AsOrdinaryUser(const AsOrdinaryUser &) = delete;
    AsOrdinaryUser &operator=(const AsOrdinaryUser &) = delete;

private:
    bool m_wasRoot;
};

// Sets a file's permissions as its owner would, whoever the test acts as.
void setPermissionsAsOwner(const QString &path, QFile::Permissions permissions);
// Opens a directory to every user, so the ordinary user can work in it.
void openToEveryone(const QString &directory);

inline constexpr QFile::Permissions kReadableByAll
    = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
inline constexpr QFile::Permissions kWritableByAll
    = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;

} // namespace testing
