#pragma once

#include "data/FieldFormat.h"
#include "data/RecordSource.h"
#include "data/WritableDatabase.h"

#include <QHash>
#include <QObject>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace platform {
class Clock;
}

namespace tempolog {

class AppError;
class Database;
class FindPattern;

// What is about to happen to the current record.
enum class DataAction {
    MoveFirst,
    MovePrevious,
    MoveNext,
    MoveLast,
    AddNew,
    Update,
    Delete,
    Find,
    Close
};

// Raised before every move and write-back. The handler may refuse the action
// (the record and the typed text stay as they are) or let it go on without
// saving the changed fields.
struct ValidateEvent {
    DataAction action = DataAction::Update;
    bool fieldsChanged = false;
    bool cancelAction = false;
    bool discardChanges = false;
};

// A window's view of one record source: a current record, the moves between
// records, the values typed into its bound fields and their write-back. Only
// addNew() starts a row; the moves never add one.
// Before every move and write-back it raises validating(); after arriving on
// a row, repositioned(); once typed values are in the table, written(). Typed
// values are written back when the view leaves the record (a move, a find, a
// new record), on update() and on close(). A
// write the database refuses is handed to the window's error report and
// refuses the action, keeping every typed value. The moves and commands
// report their own errors and return false when they did not happen.
class DataView : public QObject {
    Q_OBJECT
public:
    // Shows the user an error that ended a move or a command.
    using ErrorReport = std::function<void(const AppError &)>;

    // `clock` completes the dates typed without a year; `reportError` is the
    // window's, which shows the box.
    DataView(
        Database &db, platform::Clock &clock, ErrorReport reportError, QObject *parent = nullptr);
    ~DataView() override;

    // A table name or a query on one table, with the values of its "?" marks.
    // Throws AppError when the text names no table; refresh() reads it.
    void setRecordSource(const QString &source, const QVariantList &values = {});
    QString recordSource() const;
    // Re-runs the source and stands on its first row (or on none); values
    // typed and not yet written are dropped. Throws AppError.
    void refresh();

    // The number of rows of the source (it counts, it does not walk).
    // Throws AppError.
    int count() const;
    // The current row's place from 0; -1 while no stored row is current
    // (an empty source, a new record, after a delete).
    int absolutePosition() const;
    bool isNewRecord() const { return m_current == Current::New; }
    bool hasStoredRow() const { return m_current == Current::Stored; }
    // A field of the current stored row as it is stored; null when none.
    QVariant value(const QString &field) const;

    // How a field is shown and written back; text unless set.
    void setFieldFormat(const QString &field, const FieldFormat &format);
    FieldFormat fieldFormat(const QString &field) const;
    // What a bound box shows: the typed value, or the stored one.
    QVariant shownValue(const QString &field) const;
    // A box's value as the user changed it, written back when the view leaves
    // the record. Ignored while no record is current (the boxes are read-only then).
    void edit(const QString &field, const QVariant &shown);
    // A stored row or a new record is current: the boxes take typing.
    bool hasRecord() const { return m_current != Current::None; }
    // No record is current and the source holds no rows: nothing to edit
    // until a new record is started. False when the rows cannot be counted.
    bool showsEmptySource() const;
    bool fieldsChanged() const { return !m_edits.isEmpty(); }
    // What the boxes hold that the record does not: field (lower case) -> shown value.
    const QVariantMap &edits() const { return m_edits; }

    // Before the first row stays on the first, past the last on the last.
    bool moveFirst() { return move(DataAction::MoveFirst); }
    bool movePrevious() { return move(DataAction::MovePrevious); }
    bool moveNext() { return move(DataAction::MoveNext); }
    bool moveLast() { return move(DataAction::MoveLast); }
    // Starts an empty record, which becomes a row when it is written back
    // with at least one field typed; `typed` are values typed into it at once
    // (field -> shown value), which the bound boxes show from the start.
    bool addNew(const QVariantMap &typed = {});
    // Writes back now and stays on the record.
    bool update();
    // Deletes the current row (or drops the new record); typed values go with it.
    // Afterwards no row is current until the next move; the next row is the
    // one that followed.
    bool deleteCurrent();
    // Moves to the first row in the view's order whose field, read as its box
    // shows it, matches the pattern. False, with the record unchanged, when none does.
    bool findFirst(const QString &field, const FindPattern &pattern);
    // The same move for a test no pattern expresses (a name exactly as
    // stored): `accepts` reads each row's fields as they are stored.
    bool findFirstWhere(const std::function<bool(const QSqlRecord &)> &accepts);
    // The window closes: validates and writes back. False keeps it open.
    bool close() { return prepare(DataAction::Close); }

Q_SIGNALS:
    // Before a move or a write-back: the handler may refuse it.
    void validating(tempolog::ValidateEvent &event);
    // The bound boxes are to show the current record (or none) afresh.
    void currentChanged();
    // A move has arrived on a stored row.
    void repositioned();
    // Typed values have gone into the table (the view may not have moved).
    void written();

protected:
    const Database &database() const { return *m_db; }

private:
    enum class Current { None, Stored, New };

    // The record source; throws while there is none. Its writes need the view itself.
    const RecordSource &source() const;
    RecordSource &source();
    bool move(DataAction action);
    // stoodAt: the stored row's place before the action's write-back.
    int targetOf(DataAction action, std::optional<int> stoodAt) const;
    // Validates and writes back before the action; false refuses it.
    bool prepare(DataAction action);
    bool writeBack();
    QVariantMap storedEdits() const;
    // After a write: the written row becomes current, wherever it now sorts.
    void settleOn(qint64 key);
    void goTo(int position);
    void dropNewRecord();
    void clearRow();
    // Runs a step of a command; an error is reported and the command fails.
    bool attempt(const std::function<bool()> &step) const;

    WritableDatabase m_db;
    platform::Clock &m_clock;
    ErrorReport m_reportError;
    std::unique_ptr<RecordSource> m_source;
    Current m_current = Current::None;
    Current m_beforeNew = Current::None;
    // The stored row's place; after a delete, the place of the row that followed.
    int m_position = -1;
    SourceRow m_row;
    QSqlRecord m_emptyRow;
    QVariantMap m_edits; // field (lower case) -> shown value
    QHash<QString, FieldFormat> m_formats;
    mutable std::optional<int> m_count;
};

} // namespace tempolog
