#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace testing {

// The ways a database file can be spoilt: not ours at all, cut short, or
// overwritten in one place.
enum class Damage {
    TextFile, // a text file under the database's name
    EmptyFile,
    HeaderOnly, // the first 100 bytes of a database
    CutInHalf,
    LastPageCut, // only the end of the last page missing
    GarbledHeader, // the magic string intact, the rest of the header noise
    GarbledTableList, // the first page after the header: the list of tables
    GarbledTimes, // the Times table's root page
    GarbledClientsPage, // a page of clients far from the first, which the open does not read
    GarbledTimesIndex, // the root page of an index of Times, which only a write or a lookup reads
    ForeignTables, // a sound database of another program
    NewerSchema, // ours, from a later release
};

// Writes a spoilt database file. Before the damage it holds the full schema,
// an empty Times table (the load would add its first row) and enough clients
// to span many pages.
void writeDamagedDatabase(const QString &path, Damage damage);

// The ways a settings file can stand in the way of being read.
enum class Unreadable { Directory, NoPermission, RandomBytes, NulBytes, UnclosedSection };
// Puts the unreadable thing where the settings file belongs; a file, where
// there is one, still holds a good "DataDir" further down.
void writeUnreadableSettings(const QString &path, Unreadable how);

QByteArray fileContents(const QString &path);
bool writeFileContents(const QString &path, const QByteArray &bytes);
// Every entry of a directory but . and .., hidden ones too, by name.
QStringList directoryEntries(const QString &directory);

} // namespace testing

Q_DECLARE_METATYPE(testing::Unreadable)
