/*
 * Stands on one row of a record source, keeps the values typed into its fields apart from the
 * stored ones, and writes them back before the record is left. Each command passes through
 * prepare(), which raises validating() and then, except for a delete, calls writeBack(); the
 * command's own step runs only when that succeeds. m_current, m_row and m_position tell where the
 * view stands, m_edits what was typed. setRecordSource() must come first, then refresh(), which
 * reads the first row.
 */
#include "data/DataView.h"

#include "data/Database.h"
#include "data/FindPattern.h"
#include "platform/Clock.h"

#include <algorithm>
#include <utility>

namespace tempolog {
namespace {

// Edits and formats are both stored under this key, so "Name" and "name" reach the same entry.
QString keyOf(const QString &field)
{
    return field.toLower();
}

} // namespace

DataView::DataView(Database &db, platform::Clock &clock, ErrorReport reportError, QObject *parent)
    : QObject(parent)
    , m_db(&db)
    , m_clock(clock)
    , m_reportError(std::move(reportError))
{
}

DataView::~DataView() = default;

void DataView::setRecordSource(const QString &source, const QVariantList &values)
{
    // Built before any state is reset: if the constructor throws, the view keeps its old source,
    // row and edits.
    m_source = std::make_unique<RecordSource>(*m_db, source, values);
    m_edits.clear();
    m_count.reset();
    m_current = Current::None;
    m_position = -1;
    m_emptyRow = QSqlRecord();
    m_row = {};
}

QString DataView::recordSource() const
{
    return m_source ? m_source->text() : QString();
}

const RecordSource &DataView::source() const
{
    if (!m_source)
        throw AppError(ErrorCode::QueryFailed, QStringLiteral("The view has no record source."));
    return *m_source;
}

RecordSource &DataView::source()
{
    std::as_const(*this).source(); // the same check
    return *m_source;
}

void DataView::refresh()
{
    m_emptyRow = source().emptyRow();
    m_count.reset();
    goTo(0);
}

int DataView::count() const
{
    // The count is kept until an insert, a delete, a refresh or a row leaving the source resets
    // it.
    if (!m_count)
        m_count = source().count();
    return *m_count;
}

bool DataView::showsEmptySource() const
{
    try {
        return !hasRecord() && count() == 0;
    } catch (const AppError &) {
        return false; // the command that needs the rows says why
    }
}

int DataView::absolutePosition() const
{
    // m_position alone is not enough: after a delete it still holds the place of the row that
    // followed.
    return m_current == Current::Stored ? m_position : -1;
}

QVariant DataView::value(const QString &field) const
{
    if (m_current != Current::Stored || !m_row.fields.contains(field))
        return {};
    return m_row.fields.value(field);
}

void DataView::setFieldFormat(const QString &field, const FieldFormat &format)
{
    m_formats.insert(keyOf(field), format);
}

FieldFormat DataView::fieldFormat(const QString &field) const
{
    return m_formats.value(keyOf(field));
}

QVariant DataView::shownValue(const QString &field) const
{
    const auto typed = m_edits.constFind(keyOf(field));
    if (typed != m_edits.constEnd())
        return *typed;
    return fieldFormat(field).shown(value(field));
}

void DataView::edit(const QString &field, const QVariant &shown)
{
    // Only a record can take typed values: with none current the boxes are read-only.
    if (m_current == Current::None)
        return;
    // Typing a field back to what is stored leaves nothing to write.
    if (shown == fieldFormat(field).shown(value(field)))
        m_edits.remove(keyOf(field));
    else
        m_edits.insert(keyOf(field), shown);
}

bool DataView::prepare(DataAction action)
{
    ValidateEvent event;
    event.action = action;
    event.fieldsChanged = fieldsChanged();
    // The handler's answers are read from the event right after this, so it must be connected
    // directly, not queued.
    Q_EMIT validating(event);
    if (event.cancelAction)
        return false;
    if (event.discardChanges)
        m_edits.clear();
    // A deleted record's typed values go with it.
    return action == DataAction::Delete || writeBack();
}

QVariantMap DataView::storedEdits() const
{
    // Read once, so all dates typed without a year are completed from the same day.
    const QDate today = m_clock.today();
    QVariantMap values;
    for (auto it = m_edits.constBegin(); it != m_edits.constEnd(); ++it)
        values.insert(it.key(), fieldFormat(it.key()).stored(it.value(), today));
    return values;
}

bool DataView::writeBack()
{
    if (m_edits.isEmpty()) {
        // A new record nobody typed into is dropped, as if never started.
        if (m_current == Current::New)
            dropNewRecord();
        return true;
    }
    return attempt([this] {
        const QVariantMap values = storedEdits();
        qint64 key = m_row.key;
        // Only a record started by addNew() becomes a new row; edit() takes
        // nothing while no record is current.
        if (m_current == Current::Stored) {
            source().update(key, values);
        } else {
            key = source().insert(values);
            m_count.reset();
        }
        // Cleared only after the write went through; a refused write throws before this and the
        // boxes keep their text.
        m_edits.clear();
        settleOn(key);
        Q_EMIT written();
        return true;
    });
}

void DataView::settleOn(qint64 key)
{
    const std::optional<SourceRow> row = source().rowWithKey(key);
    const std::optional<int> position = row ? source().positionOf(key) : std::nullopt;
    if (!row || !position) {
        // The row no longer meets the source's condition.
        m_count.reset();
        // m_position is left alone, so a following move still starts from the place the row had.
        clearRow();
        return;
    }
    m_row = *row;
    m_position = *position;
    m_current = Current::Stored;
}

void DataView::clearRow()
{
    m_current = Current::None;
    m_row = { 0, m_emptyRow };
}

void DataView::dropNewRecord()
{
    // addNew() left m_row and m_position untouched, so restoring the state brings the earlier
    // stored row back without reading it again.
    m_current = m_beforeNew;
    m_edits.clear();
}

bool DataView::move(DataAction action)
{
    // Taken before prepare(), whose write-back may change m_position.
    const std::optional<int> stoodAt
        = m_current == Current::Stored ? std::optional<int>(m_position) : std::nullopt;
    return prepare(action) && attempt([this, action, stoodAt] {
        goTo(targetOf(action, stoodAt));
        return true;
    });
}

int DataView::targetOf(DataAction action, std::optional<int> stoodAt) const
{
    const int last = count() - 1;
    // A write-back may have sorted the record elsewhere: the move goes from
    // where it stood, to the row that was its neighbour there.
    const int from = stoodAt.value_or(m_position);
    const bool sortedFurther = stoodAt && m_current == Current::Stored && m_position > *stoodAt;
    const bool sortedEarlier = stoodAt && m_current == Current::Stored && m_position < *stoodAt;
    int target = 0;
    switch (action) {
    case DataAction::MoveLast:
        target = last;
        break;
    case DataAction::MoveNext:
        // After a delete, or a record that left the source or sorted further
        // on, the row that followed it already holds its place.
        target = m_current == Current::Stored && !sortedFurther ? from + 1 : from;
        break;
    case DataAction::MovePrevious:
        // A row sorted from place 5 to 1 pushes rows 1 to 4 down by one, so its old neighbour from
        // 4 now stands at 5, which is `from`.
        target = sortedEarlier ? from : from - 1;
        break;
    default:
        target = 0;
        break;
    }
    // std::clamp needs its lower bound not above the upper one, so an empty source (last is -1) is
    // answered first.
    return last < 0 ? -1 : std::clamp(target, 0, last);
}

void DataView::goTo(int position)
{
    m_edits.clear();
    const std::optional<SourceRow> row = source().rowAt(position);
    if (row) {
        m_row = *row;
        m_position = position;
        m_current = Current::Stored;
    } else {
        clearRow();
        m_position = -1;
    }
    // The boxes are told to show the row before repositioned() reports the arrival.
    Q_EMIT currentChanged();
    if (row)
        Q_EMIT repositioned();
}

bool DataView::addNew(const QVariantMap &typed)
{
    if (!prepare(DataAction::AddNew))
        return false;
    if (m_current != Current::New)
        m_beforeNew = m_current;
    // Set before the typed values are entered, since edit() ignores them while no record is
    // current.
    m_current = Current::New;
    m_edits.clear();
    for (auto it = typed.constBegin(); it != typed.constEnd(); ++it)
        edit(it.key(), it.value());
    Q_EMIT currentChanged();
    return true;
}

bool DataView::update()
{
    if (!prepare(DataAction::Update))
        return false;
    Q_EMIT currentChanged();
    return true;
}

bool DataView::deleteCurrent()
{
    return prepare(DataAction::Delete) && attempt([this] {
        if (m_current == Current::New) {
            dropNewRecord();
        } else {
            if (m_current != Current::Stored)
                throw AppError(ErrorCode::NoCurrentRecord);
            source().remove(m_row.key);
            // m_position stays: with the row at 2 deleted, the row from 3 now holds place 2, and
            // targetOf() sends MoveNext to 2 and MovePrevious to 1.
            m_count.reset();
            m_edits.clear();
            clearRow();
        }
        Q_EMIT currentChanged();
        return true;
    });
}

bool DataView::findFirst(const QString &field, const FindPattern &pattern)
{
    const FieldFormat format = fieldFormat(field);
    // The pattern is tested against the formatted text, not the stored value, so a search matches
    // what the user reads in the box.
    return findFirstWhere([&](const QSqlRecord &row) {
        return pattern.matches(format.shown(row.value(field)).toString());
    });
}

bool DataView::findFirstWhere(const std::function<bool(const QSqlRecord &)> &accepts)
{
    // The typed values are written first, so the search sees what the boxes show.
    return prepare(DataAction::Find) && attempt([&] {
        const std::optional<int> found = source().findFirst(accepts);
        if (found)
            goTo(*found);
        // Finding nothing returns false without an error report; the typed values have been
        // written by then all the same.
        return found.has_value();
    });
}

bool DataView::attempt(const std::function<bool()> &step) const
{
    try {
        return step();
    } catch (const AppError &error) {
        // Only AppError becomes a report and a false result; any other exception passes on to the
        // caller.
        m_reportError(error);
        return false;
    }
}

} // namespace tempolog
