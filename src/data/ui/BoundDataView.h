#pragma once

#include "data/DataView.h"
#include "platform/Services.h"

#include <QPointer>
#include <QVector>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QWidget;

namespace tempolog {

class MaskedEdit;

// What a bound list or combo offers: every row of a query on the same
// database. Each entry shows the row's list field and carries its bound
// column into the bound field of the view's current row.
struct ListSource {
    QString query;
    QVariantList values;
    QString listField;
    QString boundColumn;
};

// A data view with bound controls: every control shows one field of the
// current record, is filled afresh on every move, and what the user changes
// in it is written back when the view leaves the record, commits or closes.
// While no record is current the controls take no typing.
class BoundDataView : public DataView {
    Q_OBJECT
public:
    // An error is shown with the standard error report through the services' boxes.
    BoundDataView(Database &db, platform::Services &services, QObject *parent = nullptr);

    void bind(
        QLineEdit *box, const QString &field, const FieldFormat &format = FieldFormat::text());
    void bind(QPlainTextEdit *box, const QString &field);
    void bind(QCheckBox *box, const QString &field);
    // The field takes the box's mask.
    void bind(MaskedEdit *box, const QString &field);
    // How a list finds the entry of the field's value: exactly, or as client
    // names are compared, in any case (a row may name its client "ACME" while
    // the list offers "Acme"; the row keeps its text until another is chosen).
    enum class Match { Exact, ClientName };
    // The lists are read once, here; throws AppError when their query fails.
    void bind(
        QComboBox *combo, const QString &field, const ListSource &list, Match match = Match::Exact);
    void bind(QListWidget *listBox, const QString &field, const ListSource &list);

private:
    struct Binding {
        QPointer<QWidget> control;
        QString field;
        std::function<void(const QVariant &)> show;
        std::function<void(bool)> setEditable;
    };
    void add(QWidget *control, const QString &field, const FieldFormat &format,
        std::function<void(const QVariant &)> show, std::function<void(bool)> setEditable);
    void showIn(const Binding &binding) const;
    // Calls `each(text, boundValue)` for every row of the list's query.
    void readList(const ListSource &list,
        const std::function<void(const QString &, const QVariant &)> &each) const;
    void userChanged(const QString &field, const QVariant &shown);
    void fill();

    QVector<Binding> m_bindings;
    bool m_filling = false;
};

} // namespace tempolog
