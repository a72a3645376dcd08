#include "alarms/AlarmRules.h"

#include <QTest>

using namespace tempolog;
using tempolog::alarms::When;

// QTest pairs a test with its table by the _data suffix, so the two must be renamed together or
// the fetches find no columns.
class AlarmRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dueRule_data();
    void dueRule();
    void timeChoices_data();
    void timeChoices();
    void timeSteps_data();
    void timeSteps();
    void monthDaySteps_data();
    void monthDaySteps();
    void ordinalSuffixes_data();
    void ordinalSuffixes();
    void notice();
};

namespace {
const QDate kMonday(2026, 12, 14);
const QDate kSunday(2026, 12, 20);
const QDate kNovember30(2026, 11, 30); // a 30-day month
} // namespace

void AlarmRulesTest::dueRule_data()
{
    QTest::addColumn<QTime>("alarmTime");
    QTest::addColumn<int>("recurrence");
    QTest::addColumn<int>("weekDay");
    QTest::addColumn<int>("monthDay");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("due");

    const QTime t305(15, 5);
    QTest::newRow("at 3:05:00") << t305 << 1 << 0 << 0 << QDateTime(kMonday, QTime(15, 5, 0))
                                << true;
    QTest::newRow("at 3:05:59") << t305 << 1 << 0 << 0 << QDateTime(kMonday, QTime(15, 5, 59))
                                << true;
    QTest::newRow("not at 3:06:00")
        << t305 << 1 << 0 << 0 << QDateTime(kMonday, QTime(15, 6)) << false;
    QTest::newRow("not at 3:04:59")
        << t305 << 1 << 0 << 0 << QDateTime(kMonday, QTime(15, 4, 59)) << false;
    QTest::newRow("not twelve hours off")
        << t305 << 1 << 0 << 0 << QDateTime(kMonday, QTime(3, 5)) << false;
    QTest::newRow("weekly Monday on a Monday")
        << t305 << 2 << 1 << 0 << QDateTime(kMonday, QTime(15, 5)) << true;
    QTest::newRow("weekly Monday on a Sunday")
        << t305 << 2 << 1 << 0 << QDateTime(kSunday, QTime(15, 5)) << false;
    QTest::newRow("weekly Sunday is 7")
        << t305 << 2 << 7 << 0 << QDateTime(kSunday, QTime(15, 5)) << true;
    QTest::newRow("weekly with no day never")
        << t305 << 2 << 0 << 0 << QDateTime(kSunday, QTime(15, 5)) << false;
    QTest::newRow("monthly on its day")
        << t305 << 3 << 0 << 30 << QDateTime(kNovember30, QTime(15, 5)) << true;
    QTest::newRow("monthly 31 in a 30-day month")
        << t305 << 3 << 0 << 31 << QDateTime(kNovember30, QTime(15, 5)) << false;
    QTest::newRow("monthly 31 on the 1st after")
        << t305 << 3 << 0 << 31 << QDateTime(QDate(2026, 12, 1), QTime(15, 5)) << false;
    QTest::newRow("just today on a later day")
        << t305 << 0 << 0 << 0 << QDateTime(QDate(2027, 3, 9), QTime(15, 5)) << true;
    QTest::newRow("unknown recurrence rings")
        << t305 << 9 << 0 << 0 << QDateTime(kSunday, QTime(15, 5)) << true;
    QTest::newRow("midnight") << QTime(0, 0) << 1 << 0 << 0 << QDateTime(kSunday, QTime(0, 0, 30))
                              << true;
    QTest::newRow("no time never")
        << QTime() << 1 << 0 << 0 << QDateTime(kSunday, QTime(0, 0)) << false;
}

void AlarmRulesTest::dueRule()
{
    QFETCH(QTime, alarmTime);
    QFETCH(int, recurrence);
    QFETCH(int, weekDay);
    QFETCH(int, monthDay);
    QFETCH(QDateTime, now);
    const AlarmTiming alarm { alarmTime.isValid() ? std::optional<QTime>(alarmTime) : std::nullopt,
        recurrence, weekDay, monthDay };
    QTEST(alarms::isDue(alarm, now), "due");
}

void AlarmRulesTest::timeChoices_data()
{
    QTest::addColumn<int>("when");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QTime>("expected");
    QTest::newRow("10 minutes across midnight")
        << int(When::InTenMinutes) << QTime(23, 55, 40) << QTime(0, 5);
    QTest::newRow("half hour") << int(When::InHalfHour) << QTime(9, 45) << QTime(10, 15);
    QTest::newRow("one hour across midnight")
        << int(When::InOneHour) << QTime(23, 30) << QTime(0, 30);
    QTest::newRow("at the hour 2:15 PM") << int(When::AtTheHour) << QTime(14, 15) << QTime(15, 0);
    QTest::newRow("at the hour 11:40 PM") << int(When::AtTheHour) << QTime(23, 40) << QTime(0, 0);
}

void AlarmRulesTest::timeChoices()
{
    QFETCH(int, when);
    QFETCH(QTime, now);
    QTEST(alarms::timeFor(When(when), now), "expected");
}

// One function serves both step sizes, 1 and 60 minutes. Minutes carry into the hour, so 12:59
// goes up to 13:00 and not back to 12:00, and the day wraps in both directions.
void AlarmRulesTest::timeSteps_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QTime>("expected");
    QTest::newRow("minute up across noon") << QTime(12, 59) << 1 << QTime(13, 0);
    QTest::newRow("minute down across noon") << QTime(12, 0) << -1 << QTime(11, 59);
    QTest::newRow("minute down across midnight") << QTime(0, 0) << -1 << QTime(23, 59);
    QTest::newRow("hour up across midnight") << QTime(23, 30) << 60 << QTime(0, 30);
    QTest::newRow("hour down across midnight") << QTime(0, 30) << -60 << QTime(23, 30);
}

void AlarmRulesTest::timeSteps()
{
    QFETCH(QTime, time);
    QFETCH(int, minutes);
    QTEST(alarms::stepTime(time, minutes), "expected");
}

void AlarmRulesTest::monthDaySteps_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("daysInMonth");
    QTest::addColumn<int>("expected");
    QTest::newRow("down from 1 in 30") << 1 << false << 30 << 30;
    QTest::newRow("up from 30 in 30") << 30 << true << 30 << 1;
    QTest::newRow("up from a stored 31 in 30") << 31 << true << 30 << 1;
    QTest::newRow("down from 1 in February 1996")
        << 1 << false << QDate(1996, 2, 1).daysInMonth() << 29;
    QTest::newRow("down from none") << 0 << false << 31 << 31;
    QTest::newRow("up from none") << 0 << true << 31 << 1;
    QTest::newRow("up in the middle") << 14 << true << 31 << 15;
}

void AlarmRulesTest::monthDaySteps()
{
    QFETCH(int, day);
    QFETCH(bool, up);
    QFETCH(int, daysInMonth);
    QTEST(alarms::stepMonthDay(day, up, daysInMonth), "expected");
}

void AlarmRulesTest::ordinalSuffixes_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("suffix");
    const std::pair<int, const char *> cases[] = { { 1, "st" }, { 2, "nd" }, { 3, "rd" },
        { 4, "th" }, { 11, "th" }, { 12, "th" }, { 13, "th" }, { 19, "th" }, { 20, "th" },
        { 21, "st" }, { 22, "nd" }, { 23, "rd" }, { 30, "th" }, { 31, "st" }, { 0, "th" } };
    for (const auto &[n, suffix] : cases)
        QTest::addRow("%d", n) << n << QString::fromLatin1(suffix);
}

void AlarmRulesTest::ordinalSuffixes()
{
    QFETCH(int, n);
    QTEST(alarms::ordinalSuffix(n), "suffix");
}

void AlarmRulesTest::notice()
{
    QCOMPARE(alarms::noticeText(QTime(15, 5, 42), QStringLiteral("Call Smith")),
        QStringLiteral("It's 3:05 PM...\rtime for\rCall Smith"));
}

// These rules need no widgets, so the test runs without a GUI application and needs no display.
QTEST_GUILESS_MAIN(AlarmRulesTest)
#include "tst_alarmrules.moc"
