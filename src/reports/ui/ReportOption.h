#pragma once

#include "data/TimesSelection.h"
#include "platform/ActivationFilter.h"
#include "reports/ReportRange.h"
#include "reports/ReportRequest.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace tempolog {

struct AppContext;
class AppError;
class MainWindowLink;

// "Report Option": the client, billable, employee and range choices. Picking
// a range opens the hours list for them; the filters stay for the next range.
class ReportOption : public QDialog {
    Q_OBJECT
public:
    // Throws nothing: a list that cannot be read is reported and left empty.
    ReportOption(AppContext &context, MainWindowLink &link, QWidget *parent = nullptr);
    ~ReportOption() override;

    static inline const QString kOtherTitle = QStringLiteral("Report Start Date");
    // %1: July 4 as the shown form writes day and month (7/4).
    static inline const QString kStartPrompt
        = QStringLiteral("Enter the starting date of the report. (e.g., %1)");
    static inline const QString kEndPrompt
        = QStringLiteral("Enter the ending date of the report. (e.g., %1)");
    // %1: what was typed; %2, %3: the forms by name and by example.
    static inline const QString kNotADate
        = QStringLiteral("\"%1\" is not a date.\rType it as %2 (%3), or with the year as %4 (%5).");
    static inline const QString kNoEmployeeChosen
        = QStringLiteral("Choose the employee, or untick Individual Employee.");

    // Option1(option) clicked and now selected.
    void pickRange(RangeOption option);

    // What the hours list and the report read while a range is in use.
    TimesSelection selection() const;
    // The same choices as the report takes them: the range's kind and the
    // chosen employee's name besides.
    ReportRequest reportRequest() const;
    // Today or Yesterday: the report's heading names one day.
    bool singleDayRange() const { return isSingleDay(m_option); }

protected:
    // Every way of closing ends here (Command1, the close box, Esc): On Top
    // back to the main window, which gave it up for this window.
    void done(int result) override;

private:
    void buildControls();
    void fillClients();
    void fillEmployees();
    // The range of the option; asks for Other's days. No value: no range.
    std::optional<ReportRange> askRange(RangeOption option);
    // Asks again, with what was typed, after a text that is no date.
    std::optional<QDate> askDay(const QString &prompt, QString proposed);
    void openHours();
    void clearRange();

    AppContext &m_context;
    MainWindowLink &m_link;
    platform::ActivationFilter m_boxes; // every box of this window passes through it
    RangeOption m_option = RangeOption::None;
    ReportRange m_range; // the report's start and end, both included

    QComboBox *m_clientCombo = nullptr;
    QRadioButton *m_allOption = nullptr;
    QRadioButton *m_billableOption = nullptr;
    QCheckBox *m_employeeCheck = nullptr;
    QComboBox *m_employeeCombo = nullptr;
    QRadioButton *m_rangeOptions[8] = {};
    QPushButton *m_closeButton = nullptr;
};

} // namespace tempolog
