#pragma once

#include "data/HoursQuery.h"
#include "platform/ActivationFilter.h"
#include "platform/Services.h"
#include "records/EntryTimes.h"

#include <QDateTime>
#include <QDialog>
#include <QVector>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace tempolog {

struct AppContext;
class AppError;
class BoundDataView;

// "Edit Form": one recorded entry corrected in place. Start and end move by
// spin steps only (the arrows, or Up/Down and PageUp/PageDown in their
// boxes), the start never after the end; the hours follow them. Closing
// writes every changed field and the hours shown, then hands the written
// entry back for the hours list's line (no value when another copy of the
// program deleted the entry meanwhile). Esc closes without writing, after
// asking when something was changed.
// "New Entry": the same window on a row not yet in the file, for hours that
// were not timed. Its start and end may be typed as well as stepped; it
// becomes a row, with a task key of its own, only when the window closes.
class EditForm : public QDialog {
    Q_OBJECT
public:
    using LineWritten = std::function<void(const std::optional<HoursEntry> &)>;

    // Throws AppError when the entry or the lists cannot be read, or the entry is gone.
    EditForm(
        AppContext &context, qint64 entryId, LineWritten lineWritten, QWidget *parent = nullptr);

    // What a new entry starts with besides its times (now to now): the
    // choices of the list it is added from. No employee or client: the user
    // chooses them in the editor, which closes only once both are chosen.
    struct NewEntry {
        std::optional<qint64> employeeId;
        QString client;
        bool billable = false;
    };
    // Throws AppError when the lists cannot be read.
    EditForm(AppContext &context, const NewEntry &entry, LineWritten lineWritten,
        QWidget *parent = nullptr);
    ~EditForm() override;

    static inline const QString kStartAfterEnd
        = QStringLiteral("A Start Time may not be greater than an End Time.");
    static inline const QString kDiscardQuestion
        = QStringLiteral("Discard your changes to this entry?");
    static inline const QString kChooseEmployee
        = QStringLiteral("Choose the employee this entry is for.");
    static inline const QString kChooseClient
        = QStringLiteral("Choose the client this entry is for.");
    static inline const QString kNotADate = QStringLiteral("'%1' is not a date.");
    static inline const QString kNotATime = QStringLiteral("'%1' is not a time.");

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Every way of closing ends here: the entry is written first (not after
    // Esc discarded it); a refused write is reported and keeps the window
    // open with its values.
    void done(int result) override;

private:
    enum class Moment { Start, End };
    // A box showing the start's or the end's date or time, and what its
    // left (larger) and right (smaller) arrows step.
    struct SteppedBox {
        QLineEdit *box;
        Moment moment;
        StepUnit larger, smaller;
        bool showsDate;
    };

    // Everything but the record: the view on `source` with `key` for its mark.
    EditForm(AppContext &context, const QString &source, const QVariant &key,
        LineWritten lineWritten, QWidget *parent);
    void buildControls();
    void buildMenus();
    void bindFields();
    // One step of the start or the end: +1 up, -1 down. Refused, with a
    // message, when it would put the start after the end.
    void step(Moment which, StepUnit unit, int direction);
    // The start or the end moved to `moved` (a new entry's end along with its
    // start until the end is set), unless that puts the start after the end:
    // refused then, with the message, the boxes shown as they were.
    bool moveTo(Moment which, const QDateTime &moved);
    // A new entry's box typed into and not yet read: its date or time taken,
    // or refused with a message (the box shown as it was). True when nothing
    // is left untaken.
    bool takeTyped(const SteppedBox &typed);
    bool takeEveryTyped();
    // A new entry closes only with an employee and a client chosen.
    bool hasEmployeeAndClient();
    void refuse(const QString &text, platform::Icon icon);
    bool stepByKey(QObject *watched, const QKeyEvent &key);
    // Esc: closes without writing, after asking when something was changed.
    void discardChanges();
    void setMoment(Moment which, const QDateTime &moment);
    void showStart();
    void showEnd();
    void showHours();
    QLineEdit *addShownBox(const QString &name, int left, int top, int width);

    AppContext &m_context;
    QVariant m_sourceKey; // the entry's ID, or a new entry's task key
    LineWritten m_lineWritten;
    platform::ActivationFilter m_boxes; // every box of this window passes through it
    platform::Services m_services; // the context's, with the boxes above
    BoundDataView *m_view = nullptr;
    QWidget *m_surface = nullptr;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    bool m_discarded = false;
    // What the window itself filled in before the user's first touch (a new
    // entry's employee, client, key and times): closing with only that asks nothing.
    QVariantMap m_proposed;
    // A new entry's end, not yet typed or stepped, moves with the start: typed
    // start first, then end, no order of the boxes is refused on the way.
    bool m_endFollowsStart = false;

    QComboBox *m_employeeCombo = nullptr;
    QComboBox *m_clientCombo = nullptr;
    QLineEdit *m_projectBox = nullptr;
    QLineEdit *m_taskBox = nullptr;
    QLineEdit *m_startDateBox = nullptr;
    QLineEdit *m_startTimeBox = nullptr;
    QLineEdit *m_endDateBox = nullptr;
    QLineEdit *m_endTimeBox = nullptr;
    QVector<SteppedBox> m_steppedBoxes;
    QLineEdit *m_hoursBox = nullptr;
    QCheckBox *m_billableBox = nullptr;
    QPushButton *m_closeButton = nullptr;
};

} // namespace tempolog
