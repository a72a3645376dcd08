/*
 * Keeps controls and the fields of the current record in step, in both directions. Each bind
 * overload hands add two closures, one that shows a value and one that allows or stops input, and
 * then connects the control's change signal. A move of the view raises currentChanged, and fill
 * shows the new record in the controls; a change by the user goes through userChanged to edit.
 * Both paths share m_filling, which keeps values set by the view from coming back as edits.
 */
#include "data/ui/BoundDataView.h"

#include "data/ClientKey.h"
#include "data/Database.h"
#include "data/ui/MaskedEdit.h"
#include "platform/ErrorReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSqlQuery>

namespace tempolog {
namespace {

// Boxes with text stay readable and selectable while they take no typing;
// the other controls are disabled.
template <typename Box> std::function<void(bool)> readOnlyUnless(Box *box)
{
    return [box](bool editable) { box->setReadOnly(!editable); };
}

// The entry of a drop-down that carries the value; -1 when none does.
int entryOf(const QComboBox *combo, const QVariant &value, BoundDataView::Match match)
{
    // A null value is looked up exactly even among client names: as text it would be empty and be
    // compared as if it were a name.
    if (match == BoundDataView::Match::Exact || value.isNull())
        return combo->findData(value);
    // The first entry that matches wins when several differ only in case.
    for (int index = 0; index < combo->count(); ++index)
        if (sameClient(combo->itemData(index).toString(), value.toString()))
            return index;
    return -1;
}

// A value longer than the box shows its start, not its end.
void showFromStart(QLineEdit *box, const QVariant &shown)
{
    box->setText(shown.toString());
    box->setCursorPosition(0);
}

std::function<void(bool)> enabledIf(QWidget *control)
{
    return [control](bool editable) { control->setEnabled(editable); };
}

} // namespace

BoundDataView::BoundDataView(Database &db, platform::Services &services, QObject *parent)
    : DataView(db, services.clock, platform::standardErrorReport(services.dialogs), parent)
{
    connect(this, &DataView::currentChanged, this, &BoundDataView::fill);
}

void BoundDataView::add(QWidget *control, const QString &field, const FieldFormat &format,
    std::function<void(const QVariant &)> show, std::function<void(bool)> setEditable)
{
    // The format is set before showIn below asks for the field's first value. Showing it here
    // fills a control bound while a record is already current, without waiting for a move.
    setFieldFormat(field, format);
    m_bindings.append({ control, field, std::move(show), std::move(setEditable) });
    m_filling = true;
    showIn(m_bindings.last());
    m_filling = false;
}

void BoundDataView::showIn(const Binding &binding) const
{
    binding.show(shownValue(binding.field));
    // With no record current there is nothing to type into.
    binding.setEditable(hasRecord());
}

void BoundDataView::userChanged(const QString &field, const QVariant &shown)
{
    // QCheckBox::toggled, QPlainTextEdit::textChanged and the list's currentItemChanged also fire
    // when the program sets the value. Without this test, merely moving to another record would
    // mark its fields as edited.
    if (!m_filling)
        edit(field, shown);
}

void BoundDataView::fill()
{
    m_filling = true;
    // The closures hold plain pointers to their controls. The QPointer turns null when a control
    // is deleted, and its binding is then passed over.
    for (const Binding &binding : std::as_const(m_bindings))
        if (binding.control)
            showIn(binding);
    m_filling = false;
}

void BoundDataView::bind(QLineEdit *box, const QString &field, const FieldFormat &format)
{
    add(
        box, field, format, [box](const QVariant &shown) { showFromStart(box, shown); },
        readOnlyUnless(box));
    connect(box, &QLineEdit::textEdited, this,
        [this, field](const QString &text) { userChanged(field, text); });
}

void BoundDataView::bind(QPlainTextEdit *box, const QString &field)
{
    add(
        box, field, FieldFormat::text(),
        [box](const QVariant &shown) { box->setPlainText(shown.toString()); }, readOnlyUnless(box));
    // This signal carries no text, so the box is read when it fires.
    connect(box, &QPlainTextEdit::textChanged, this,
        [this, box, field] { userChanged(field, box->toPlainText()); });
}

void BoundDataView::bind(QCheckBox *box, const QString &field)
{
    // Going from a checked record to an unchecked one emits toggled(false) from setChecked;
    // m_filling is set then, so nothing is written.
    add(
        box, field, FieldFormat::flag(),
        [box](const QVariant &shown) { box->setChecked(shown.toBool()); }, enabledIf(box));
    connect(box, &QCheckBox::toggled, this,
        [this, field](bool checked) { userChanged(field, checked); });
}

void BoundDataView::bind(MaskedEdit *box, const QString &field)
{
    // The format is built from the box's own pattern, so the field and the box cannot disagree
    // about the mask.
    add(
        box, field, FieldFormat::masked(box->inputFormat().pattern()),
        [box](const QVariant &shown) { showFromStart(box, shown); }, readOnlyUnless(box));
    // The shown text keeps the blanks' places; text() would drop them.
    connect(box, &QLineEdit::textEdited, this,
        [this, box, field] { userChanged(field, box->displayText()); });
}

void BoundDataView::readList(const ListSource &list,
    const std::function<void(const QString &, const QVariant &)> &each) const
{
    QSqlQuery query = database().read(list.query, list.values);
    while (database().nextRow(query))
        each(query.value(list.listField).toString(), query.value(list.boundColumn));
}

void BoundDataView::bind(
    QComboBox *combo, const QString &field, const ListSource &list, Match match)
{
    // The entries are loaded before add, which at once looks for the current value among them.
    combo->clear();
    readList(
        list, [combo](const QString &text, const QVariant &bound) { combo->addItem(text, bound); });
    // A value that no entry carries gives index -1, an empty selection. The field keeps that
    // value, since activated fires only on a choice by the user.
    add(
        combo, field, FieldFormat::value(),
        [combo, match](
            const QVariant &shown) { combo->setCurrentIndex(entryOf(combo, shown, match)); },
        enabledIf(combo));
    connect(combo, &QComboBox::activated, this,
        [this, combo, field](int index) { userChanged(field, combo->itemData(index)); });
}

void BoundDataView::bind(QListWidget *listBox, const QString &field, const ListSource &list)
{
    // Filled before the signal below is connected, so adding items cannot write to the field
    // through it.
    listBox->clear();
    readList(list, [listBox](const QString &text, const QVariant &bound) {
        auto *item = new QListWidgetItem(text, listBox);
        item->setData(Qt::UserRole, bound);
    });
    add(
        listBox, field, FieldFormat::value(),
        [listBox](const QVariant &shown) {
            // Stays -1 when no item carries the value, which leaves the list with no current row.
            int found = -1;
            for (int row = 0; row < listBox->count() && found < 0; ++row)
                if (listBox->item(row)->data(Qt::UserRole) == shown)
                    found = row;
            listBox->setCurrentRow(found);
        },
        enabledIf(listBox));
    connect(listBox, &QListWidget::currentItemChanged, this, [this, field](QListWidgetItem *item) {
        // The item is null when the list loses its current row, as after setCurrentRow(-1). That
        // is no choice, so the field is left alone.
        if (item)
            userChanged(field, item->data(Qt::UserRole));
    });
}

} // namespace tempolog
