#pragma once

#include "data/HoursQuery.h"

#include <QAbstractListModel>

namespace tempolog {

// The lines of the hours list: each line's text is made when the view asks
// for it, so a fill of years holds no text per line.
class HoursListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    const HoursEntries &entries() const { return m_entries; }
    void setEntries(HoursEntries entries);
    // The line of one entry shown afresh, at the same place.
    void replaceEntry(int row, const HoursEntry &entry);

private:
    HoursEntries m_entries;
};

} // namespace tempolog
