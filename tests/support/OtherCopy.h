#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QUuid>
#include <chrono>
#include <future>
#include <thread>

namespace testing {

// Another copy of the program on the same file: it holds a write transaction
// (with a Times row of its own in it) from its construction until release()
// or until holdAtMost has passed, whichever comes first. Its connection lives
// in its own thread only.
class OtherCopyHoldingTheFile {
public:
    OtherCopyHoldingTheFile(const QString &databasePath, std::chrono::milliseconds holdAtMost)
        : m_released(m_release.get_future())
    {
        std::promise<bool> locked;
        std::future<bool> isLocked = locked.get_future();
        m_thread
            = std::thread([this, databasePath, holdAtMost, locked = std::move(locked)]() mutable {
                  const QString name = QUuid::createUuid().toString();
                  {
                      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                      db.setDatabaseName(databasePath);
                      QSqlQuery q(db);
                      const bool ok = db.open() && q.exec(QStringLiteral("BEGIN IMMEDIATE"))
                          && q.exec(QStringLiteral("INSERT INTO Times (Client, [Start Time]) "
                                                   "VALUES ('Other copy', '2026-12-18 08:00:00')"));
                      locked.set_value(ok);
                      if (ok) {
                          m_released.wait_for(holdAtMost);
                          q.exec(QStringLiteral("COMMIT"));
                      }
                      db.close();
                  }
                  QSqlDatabase::removeDatabase(name);
              });
        m_holding = isLocked.get();
    }
    ~OtherCopyHoldingTheFile() { release(); }
    OtherCopyHoldingTheFile(const OtherCopyHoldingTheFile &) = delete;
    OtherCopyHoldingTheFile &operator=(const OtherCopyHoldingTheFile &) = delete;

    bool holding() const { return m_holding; }
    // Commits the other copy's row and lets go of the file.
    void release()
    {
        if (!m_thread.joinable())
            return;
        m_release.set_value();
        m_thread.join();
    }

private:
    std::promise<void> m_release;
    std::shared_future<void> m_released;
    std::thread m_thread;
    bool m_holding = false;
};

} // namespace testing
