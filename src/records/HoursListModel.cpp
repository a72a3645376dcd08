/*
 * Feeds the hours list from one set of entries, formatting a line only when the view asks for its
 * display text. Whole fills reset the model; a single replaced entry keeps selection and scroll
 * position.
 */
#include "records/HoursListModel.h"

#include "records/HoursLines.h"

namespace tempolog {

int HoursListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a line, and lines have no children.
    return parent.isValid() ? 0 : m_entries.size();
}

QVariant HoursListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_entries.size())
        return {};
    return hoursLine(m_entries.entryAt(index.row()));
}

void HoursListModel::setEntries(HoursEntries entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

void HoursListModel::replaceEntry(int row, const HoursEntry &entry)
{
    m_entries.replace(row, entry);
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed);
}

} // namespace tempolog
