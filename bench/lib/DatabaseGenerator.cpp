/*
 * Fills a new database file with made-up employees, clients, alarms and Times rows, all drawn from
 * one seeded random stream. generateDatabase checks the options, creates the file and passes it to
 * writeRows, which settles the working days and then does the writing inside one transaction.
 * Employees go in first because alarms and Times rows carry their ids, and the clients must exist
 * before each employee gets regular ones, from which planDay later draws. One Random is handed by
 * reference from step to step, so adding, dropping or moving a single draw changes the rows after
 * it.
 */
#include "lib/DatabaseGenerator.h"

#include "common/Formats.h"
#include "data/ClientKey.h"
#include "data/Database.h"
#include "data/StoredForms.h"
#include "platform/ProgramFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

namespace bench {
namespace {

using tempolog::Database;
namespace stored = tempolog::stored;

// splitmix64: small, fast, and the same sequence with every compiler and
// standard library, which std::uniform_int_distribution does not promise.
// (Draws are made one statement at a time: the order in which a function's
// arguments are evaluated is not fixed by the language.)
class Random {
public:
    explicit Random(quint64 seed)
        : m_state(seed)
    {
    }

    quint64 next()
    {
        // The state itself just steps by an odd constant, so it passes through all 2^64 values
        // before repeating, and any seed will do, 0 included. The lines below mix a copy; the
        // state is not touched by them.
        quint64 z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // 0 <= result < bound.
    int below(int bound)
    {
        // Takes the draw as a fraction of 2^64 and keeps the high half of the 128-bit product: a
        // draw of 2^63 with a bound of 10 gives 5. The bound must be positive; 0 would give 0,
        // which is not below it.
        return int((static_cast<unsigned __int128>(next()) * unsigned(bound)) >> 64);
    }
    // The smaller of two draws: low values come more often.
    int belowFavouringLow(int bound)
    {
        // With a bound of 4, 0 comes up in 7 of 16 cases and 3 in 1 of 16.
        const int a = below(bound);
        return std::min(a, below(bound));
    }
    // Both ends can come up: between(8, 17) is 8 plus a draw from 0 to 9.
    int between(int low, int high) { return low + below(high - low + 1); }
    // The top 53 bits are what a double holds exactly, so the result reaches 0 but stays below 1.
    // That makes chance(0) always false and chance(1) always true.
    double unit() { return double(next() >> 11) * 0x1.0p-53; }
    bool chance(double p) { return unit() < p; }
    template <std::size_t N> QString pick(const char *const (&words)[N])
    {
        // The length comes from the array's type, so a longer word list needs no other change
        // here. The words are decoded as UTF-8 because some names have accents.
        return QString::fromUtf8(words[below(int(N))]);
    }
    // The mask with every '#' replaced by a digit, as a masked box stores it.
    QString masked(const QString &mask)
    {
        // Works on a copy, from left to right, with one draw for each '#'. Other characters stay,
        // so "9##-##-####" keeps its leading 9.
        QString text = mask;
        for (QChar &c : text)
            if (c == QLatin1Char('#'))
                c = QLatin1Char(char('0' + below(10)));
        return text;
    }

private:
    quint64 m_state;
};

// Length and order of these word lists are part of the output: pick() turns a draw into an index
// by the length, so one more word gives other rows for the same seed, and kGeneratorRevision must
// then be raised or cached files stay in use. The first and last names also set the largest number
// of employees, 50 * 60 = 3000 different pairs.
const char *const kFirstNames[] = { "James", "Mary", "Robert", "Patricia", "John", "Jennifer",
    "Michael", "Linda", "David", "Barbara", "William", "Susan", "Richard", "Jessica", "Joseph",
    "Sarah", "Thomas", "Karen", "Charles", "Lisa", "Daniel", "Nancy", "Matthew", "Betty", "Anthony",
    "Sandra", "Mark", "Margaret", "Steven", "Ashley", "Paul", "Emily", "Andrew", "Donna", "Joshua",
    "Michelle", "Kenneth", "Carol", "Kevin", "Amanda", "Brian", "Melissa", "George", "Deborah",
    "Timothy", "Stephanie", "Ronald", "Rebecca", "José", "Renée" };
const char *const kLastNames[]
    = { "Smith", "Johnson", "Williams", "Brown", "Jones", "Garcia", "Miller", "Davis", "Rodriguez",
          "Martinez", "Hernandez", "Lopez", "Gonzalez", "Wilson", "Anderson", "Thomas", "Taylor",
          "Moore", "Jackson", "Martin", "Lee", "Perez", "Thompson", "White", "Harris", "Sanchez",
          "Clark", "Ramirez", "Lewis", "Robinson", "Walker", "Young", "Allen", "King", "Wright",
          "Scott", "Torres", "Nguyen", "Hill", "Flores", "Green", "Adams", "Nelson", "Baker",
          "Hall", "Rivera", "Campbell", "Mitchell", "Carter", "Roberts", "O'Brien", "McCarthy",
          "Van Dyke", "Schäfer", "Kowalski", "Novak", "Fischer", "Dubois", "Rossi", "Okafor" };
const char *const kStreetNames[]
    = { "Main", "Oak", "Maple", "Cedar", "Elm", "Pine", "Washington", "Lake", "Hill", "Park",
          "Spring", "Church", "Mill", "River", "Union", "Highland", "Prospect", "Franklin" };
const char *const kStreetKinds[] = { "Street", "Avenue", "Road", "Lane", "Drive", "Court", "Way" };
struct Town {
    const char *city;
    const char *state;
    // The first three digits; zipCode() draws the other two and the four after the dash.
    const char *zipPrefix;
};
const Town kTowns[] = { { "Boston", "MA", "021" }, { "Cambridge", "MA", "021" },
    { "Providence", "RI", "029" }, { "Hartford", "CT", "061" }, { "Albany", "NY", "122" },
    { "Portland", "ME", "041" }, { "Burlington", "VT", "054" }, { "Worcester", "MA", "016" },
    { "New Haven", "CT", "065" }, { "Manchester", "NH", "031" } };
const char *const kClientFirstWords[] = { "Harbor", "Summit", "Granite", "Blue Ridge", "Northgate",
    "Silver", "Maple Leaf", "Pioneer", "Riverside", "Keystone", "Lighthouse", "Evergreen",
    "Red Barn", "Atlas", "Beacon", "Crescent", "Meridian", "Oakwood", "Coastal", "Union Square",
    "Cornerstone", "Bright Star", "Old Mill", "Westfield" };
const char *const kClientSecondWords[] = { "Dental", "Bakery", "Hardware", "Realty", "Law",
    "Insurance", "Auto Body", "Printing", "Veterinary", "Landscaping", "Florist", "Books",
    "Plumbing", "Architects", "Marine", "Pharmacy", "Furniture", "Optical" };
const char *const kClientSuffixes[]
    = { "Inc.", "LLC", "Co.", "Group", "Associates", "& Sons", "Partners", "Ltd." };
// Needs at least five different entries: writeClients draws until a client has up to five distinct
// projects and would not come to an end with fewer.
const char *const kProjects[] = { "Annual audit", "Quarterly taxes", "Payroll setup",
    "Website redesign", "Network upgrade", "Inventory system", "Year-end closing", "Budget review",
    "Office move", "Brochure", "Software rollout", "Staff training", "Database cleanup",
    "Grant application", "Insurance claim", "Lease renewal", "Marketing mailing",
    "Accounts receivable", "Newsletter", "Backup and recovery" };
const char *const kTasks[] = { "Phone call", "Meeting", "Research", "Data entry", "Drafting",
    "Review", "Site visit", "Travel", "Correspondence", "Reconciliation", "Planning", "Testing",
    "Installation", "Follow-up", "Documentation", "Proofreading", "Invoice preparation",
    "Report writing", "Troubleshooting", "Training session" };
const char *const kNotes[]
    = { "Prefers morning appointments.", "Certified in payroll.", "Part-time on Fridays.",
          "Speaks Spanish and French.", "Key holder for the office.", "First-aid trained." };
const char *const kAlarmDescriptions[]
    = { "Staff meeting", "Call back client", "Submit time sheet", "Lunch", "Check the mail",
          "Back up the files", "Pick up the deposit", "Conference call", "Water the plants" };

constexpr int kEntriesPerDay = 6;
// More than the 24 * 18 * 8 = 3456 plain client names, which is why clientName() can add a branch
// number.
constexpr int kMostClients = 10000;

// False when the key was there already.
bool addIfNew(QSet<QString> &keys, const QString &key)
{
    // Comparing the sizes tells whether the insert added anything, with one lookup instead of a
    // contains() and an insert().
    const qsizetype before = keys.size();
    keys.insert(key);
    return keys.size() != before;
}

// 555 numbers are never given out.
QString phoneNumber(Random &random)
{
    // Drawn before the mask is filled, so the area code takes its number from the stream ahead of
    // the four digits.
    const int area = random.between(201, 989);
    return random.masked(QStringLiteral("(%1) 555-####").arg(area));
}

QString zipCode(Random &random, const Town &town)
{
    return random.masked(QLatin1String(town.zipPrefix) + QStringLiteral("##-####"));
}

QString streetAddress(Random &random)
{
    // One draw a statement, as the order of draws inside the arg() calls below would not be fixed.
    const int number = random.between(1, 2999);
    const QString name = random.pick(kStreetNames);
    const QString kind = random.pick(kStreetKinds);
    return QStringLiteral("%1 %2 %3").arg(number).arg(name, kind);
}

bool isWorkingDay(const QDate &day)
{
    // Qt counts Monday as 1, so 6 and 7 are the weekend.
    if (day.dayOfWeek() > 5)
        return false;
    const int month = day.month();
    const int dom = day.day();
    // Holidays go by their date alone; one that falls on a weekend is not moved to a weekday.
    return !((month == 1 && dom == 1) || (month == 7 && dom == 4) || (month == 12 && dom == 25));
}

// Working days ending on the last generated day: the given years, or as many
// days as give each employee about kEntriesPerDay entries.
QVector<QDate> workingDays(const GeneratorOptions &options)
{
    const QDate last = lastGeneratedDay();
    QVector<QDate> days;
    if (options.years > 0) {
        // Starts the day after the same date years ago, so whole years come out: with 1 year and a
        // last day of 2026-12-31 the first candidate is 2026-01-01.
        for (QDate day = last.addYears(-options.years).addDays(1); day <= last;
             day = day.addDays(1))
            if (isWorkingDay(day))
                days.append(day);
        return days;
    }
    // Not zero, since checkOptions asks for at least one employee; 64 bits keep the product from
    // overflowing.
    const qint64 perDay = qint64(options.employees) * kEntriesPerDay;
    // Rounded up, so the days have room for every row: 1000 rows and 12 employees make 72 a day
    // and (1000 + 71) / 72 = 14 days. At least one day is kept even for 0 rows, because writeRows
    // reads days.first().
    const qint64 wanted = std::max<qint64>(1, (options.timesRows + perDay - 1) / perDay);
    // Walks back from the last day, as the number of calendar days needed is not known beforehand.
    for (QDate day = last; days.size() < wanted; day = day.addDays(-1))
        if (isWorkingDay(day))
            days.append(day);
    // Oldest first, as in the branch above: the Times rows are written in this order, and first()
    // and last() are reported as the range.
    std::reverse(days.begin(), days.end());
    return days;
}

// One prepared INSERT, bound and run again for every row.
class Inserter {
public:
    Inserter(Database &db, const QString &sql)
        : m_query(db.sqlConnection())
    {
        if (!m_query.prepare(sql))
            throw tempolog::sqliteEngine().toAppError(m_query.lastError());
    }
    void insert(const QVariantList &values)
    {
        // Values go to the placeholders by position, so a list must follow the column order of its
        // INSERT exactly.
        for (int i = 0; i < values.size(); ++i)
            m_query.bindValue(i, values[i]);
        if (!m_query.exec())
            throw tempolog::sqliteEngine().toAppError(m_query.lastError());
    }
    // The id of the latest inserted row, so it has to be read before the next insert.
    qint64 lastId() const { return m_query.lastInsertId().toLongLong(); }

private:
    QSqlQuery m_query;
};

// What is remembered of a written client for planning the entries; the address and contact fields
// exist just in the database.
struct Client {
    QString name;
    QStringList projects;
    // The chance that an entry for this client is billable; writeClients sets it between 0.55 and
    // 0.95.
    double billableShare = 0.8;
};

struct Employee {
    qint64 id = 0;
    QVector<int> regularClients; // indexes into the clients, the first the most frequent
};

QVector<Employee> writeEmployees(Database &db, Random &random, int count, const QDate &firstDay)
{
    Inserter rows(db,
        QStringLiteral("INSERT INTO Employees (LastName, FirstName, HireDate, Birthdate, "
                       "Street, City, State, ZIP, Phone, [Social Security], PayRate, "
                       "Notes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QSet<QString> taken; // "LastName, FirstName" picks the employee: no two alike
    QVector<Employee> employees;
    // Draws until enough different names are found. It ends because checkOptions allows no more
    // employees than there are pairs, and a rejected pair still uses up two draws.
    while (employees.size() < count) {
        const QString last = random.pick(kLastNames);
        const QString first = random.pick(kFirstNames);
        if (!addIfNew(taken, last + QStringLiteral(", ") + first))
            continue;
        const Town &town = kTowns[random.below(int(std::size(kTowns)))];
        // Up to 3650 days before the first generated day, so nobody has entries from before being
        // hired.
        const QDate hired = firstDay.addDays(-random.between(0, 3650));
        // Puts the age at hiring at 19 years or more, and below 61.
        const QDate born = hired.addYears(-random.between(19, 60)).addDays(-random.between(0, 364));
        QString notes;
        if (random.chance(0.3)) {
            // Two lines drawn separately, so both can hold the same note.
            notes = random.pick(kNotes) + QLatin1Char('\n');
            notes += random.pick(kNotes);
        }
        // Braced lists are evaluated left to right, so the draws below keep their order.
        rows.insert({ last, first, stored::fromDate(hired), stored::fromDate(born),
            streetAddress(random), QString::fromUtf8(town.city), QString::fromUtf8(town.state),
            zipCode(random, town), phoneNumber(random),
            random.masked(QStringLiteral("9##-##-####")), // never a number given to anyone
            random.between(1500, 8500) / 100.0, notes });
        // The regular clients stay empty here; chooseRegularClients fills them once the clients
        // are written.
        employees.append(Employee { rows.lastId(), {} });
    }
    return employees;
}

// The attempt counts the tries for the client at hand. From the 21st on, a fourth draw adds the
// branch number, which gives enough names for kMostClients.
QString clientName(Random &random, int attempt)
{
    const QString first = random.pick(kClientFirstWords);
    const QString second = random.pick(kClientSecondWords);
    const QString suffix = random.pick(kClientSuffixes);
    QString name = QStringLiteral("%1 %2 %3").arg(first, second, suffix);
    // Past the combinations, a branch number keeps the names apart.
    if (attempt > 20)
        name += QStringLiteral(" %1").arg(random.between(2, 999));
    return name;
}

QVector<Client> writeClients(Database &db, Random &random, int count)
{
    Inserter rows(db,
        QStringLiteral("INSERT INTO Clients (ClientName, Street, Suite, City, State, ZIP, "
                       "[Contact First], [Contact Last], Voice, Extension, FAX, Beeper, "
                       "Car, [e-Mail]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QSet<QString> taken; // ClientName is unique ignoring case
    QVector<Client> clients;
    int attempt = 0;
    while (clients.size() < count) {
        const QString name = clientName(random, ++attempt);
        // A name that was taken leaves the attempt count standing, so repeated collisions lead to
        // a branch number.
        if (!addIfNew(taken, name.toCaseFolded()))
            continue;
        // The next client starts with a plain name again.
        attempt = 0;
        const Town &town = kTowns[random.below(int(std::size(kTowns)))];
        const QString contactFirst = random.pick(kFirstNames);
        const QString contactLast = random.pick(kLastNames);
        // The first two words with everything but a to z taken out: "Blue Ridge Dental LLC" gives
        // "blueridge", "Harbor Law Co." gives "harborlaw".
        QString domain = name.section(QLatin1Char(' '), 0, 1).toLower();
        domain.remove(QRegularExpression(QStringLiteral("[^a-z]")));
        // First initial and last name without spaces or apostrophes: Mary O'Brien becomes
        // "mobrien".
        const QString mail = contactFirst.left(1).toLower()
            + contactLast.toLower().remove(QLatin1Char(' ')).remove(QLatin1Char('\''))
            + QLatin1Char('@') + domain + QStringLiteral(".com");
        // A field left empty by its chance() makes no further draw, so how far the stream moves
        // differs from client to client.
        rows.insert({ name, streetAddress(random),
            random.chance(0.4) ? QStringLiteral("Suite %1").arg(random.between(1, 9) * 100)
                               : QString(),
            QString::fromUtf8(town.city), QString::fromUtf8(town.state), zipCode(random, town),
            contactFirst, contactLast, phoneNumber(random),
            random.chance(0.5) ? QString::number(random.between(10, 499)) : QString(),
            random.chance(0.7) ? phoneNumber(random) : QString(),
            random.chance(0.2) ? phoneNumber(random) : QString(),
            random.chance(0.5) ? phoneNumber(random) : QString(), mail });
        Client client { name, {}, 0.55 + 0.4 * random.unit() };
        const int projects = random.between(2, 5);
        while (client.projects.size() < projects) {
            const QString project = random.pick(kProjects);
            if (!client.projects.contains(project))
                client.projects.append(project);
        }
        clients.append(client);
    }
    return clients;
}

void chooseRegularClients(QVector<Employee> &employees, int clientCount, Random &random)
{
    for (Employee &e : employees) {
        // Capped by the number of clients, or the loop below would look forever for a second
        // client when there is just one.
        const int count = std::min(clientCount, random.between(2, 6));
        // The order of drawing is kept as the ranking: planDay favours low positions in this list.
        while (e.regularClients.size() < count) {
            const int client = random.below(clientCount);
            if (!e.regularClients.contains(client))
                e.regularClients.append(client);
        }
    }
}

int writeAlarms(Database &db, const QVector<Employee> &employees, Random &random)
{
    Inserter rows(db,
        QStringLiteral("INSERT INTO ALARMS (EmployeeID, AlarmDescription, AlarmTime, "
                       "AlarmSound, SoundName, Recurrence, WeekDay, MonthDay) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    const QString soundName = QStringLiteral("BeepBeep.wav");
    const QString soundPath = platform::ProgramFiles::path(soundName);
    int written = 0;
    for (const Employee &e : employees) {
        const int count = random.between(0, 3);
        for (int i = 0; i < count; ++i) {
            const int recurrence = random.between(0, 3); // today, every day, weekly, monthly
            const int hour = random.between(8, 17);
            // Minutes fall on multiples of five, from 0 to 55.
            const QTime at(hour, random.below(12) * 5);
            // The weekday is filled for weekly alarms (2) and the day of the month for monthly
            // ones (3); otherwise they are 0. Stopping at 28 gives a day that every month has.
            rows.insert({ e.id, random.pick(kAlarmDescriptions), stored::fromTime(at), soundPath,
                soundName, recurrence, recurrence == 2 ? random.between(1, 7) : 0,
                recurrence == 3 ? random.between(1, 28) : 0 });
            ++written;
        }
    }
    return written;
}

// One stopped task, as the main window saves it.
struct Entry {
    qint64 employeeId;
    // Index into the clients vector, not a database id.
    int client;
    QString project;
    QString task;
    QDateTime start;
    QDateTime end;
    bool billable;
};

// About `left / slotsLeft` entries, so that the last employee-day ends the count exactly.
int entriesForSlot(Random &random, qint64 left, qint64 slotsLeft)
{
    // The last slot takes whatever is left, which makes the total exact however the earlier draws
    // fell.
    if (slotsLeft <= 1)
        return int(left);
    const double mean = double(left) / double(slotsLeft);
    // Adding a fraction before rounding down keeps the average: a mean of 5.4 gives 5 in about 60
    // of 100 cases and 6 in the other 40.
    qint64 count = qint64(std::floor(mean + random.unit()));
    // One day in four gets an entry more or less, for some variety even when the mean is a whole
    // number.
    if (random.chance(0.25))
        count += random.chance(0.5) ? 1 : -1;
    // Below 0 there is no such day, and above what is left the total would overshoot.
    return int(std::clamp<qint64>(count, 0, left));
}

// A moment as the file stores it, wall-clock time. Kept in UTC only so that
// no time-zone lookup is made per row: the text written is the same, and no
// working day reaches a daylight-saving change in the small hours.
QDateTime wallClock(const QDate &day, int secondsOfDay)
{
    return QDateTime(day, QTime::fromMSecsSinceStartOfDay(secondsOfDay * 1000), Qt::UTC);
}

// An employee's day: consecutive tasks with short gaps, from a morning start
// for seven to nine and a half hours; all inside the day, so none spans midnight.
void planDay(QVector<Entry> &entries, const Employee &employee, const QVector<Client> &clients,
    const QDate &day, int count, Random &random)
{
    // Also keeps the division by count below from dividing by zero.
    if (count == 0)
        return;
    // From 7:30 to just before 9:00, in seconds of the day.
    const int dayStart = 7 * 3600 + 1800 + random.below(90 * 60);
    // The working time, 7 hours to just under 9.5, split evenly. With the latest start the day
    // still ends before 18:30.
    const double share = double(7 * 3600 + random.below(150 * 60)) / count;
    for (int i = 0; i < count; ++i) {
        // At most 15% of the share and no more than 15 minutes. The + 1 lets the limit itself come
        // up and keeps the bound above 0 for very short shares.
        const int gap = random.below(int(std::min(share * 0.15, 900.0)) + 1);
        const int begin = dayStart + int(i * share) + gap;
        // Gap and cut both come out of the entry's own share, so it ends before the next share
        // begins and entries do not overlap. Six entries in 7 hours have shares of 4200 s: a gap
        // up to 630 and a cut up to 420 leave 3150 to 4200 s.
        const int length = std::max(0, int(share) - gap - random.below(int(share * 0.1) + 1));
        // Mostly a regular client, the first ones more often; the rest is drawn from all clients,
        // regular ones among them.
        const int clientIndex = random.chance(0.85)
            ? employee.regularClients[random.belowFavouringLow(employee.regularClients.size())]
            : random.below(clients.size());
        const Client &client = clients[clientIndex];
        entries.append(
            { employee.id, clientIndex, client.projects[random.below(client.projects.size())],
                random.pick(kTasks), wallClock(day, begin), wallClock(day, begin + length),
                random.chance(client.billableShare) });
    }
}

// Indexes built after the rows are in (one sort each) instead of grown row by
// row: the same indexes, and a third less time for a million rows.
class IndexesDeferred {
public:
    IndexesDeferred(Database &db, const QString &table)
        : m_db(db)
    {
        // Indexes that SQLite made itself for UNIQUE or PRIMARY KEY have no sql text and cannot be
        // dropped, so they are passed over.
        QSqlQuery q
            = db.read(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' "
                                     "AND tbl_name = ? AND sql IS NOT NULL ORDER BY name"),
                { table });
        // Names are collected first and dropped after the query has run out, as SQLite refuses to
        // drop an index while a SELECT is still being read.
        QStringList names;
        while (q.next()) {
            names.append(q.value(0).toString());
            m_creates.append(q.value(1).toString());
        }
        for (const QString &name : names)
            db.write(QStringLiteral("DROP INDEX \"%1\"").arg(name));
    }
    // Must be called once the rows are in; there is no destructor that does it. If an exception
    // skips it, generateDatabase removes the whole file.
    void rebuild()
    {
        for (const QString &create : std::as_const(m_creates))
            m_db.write(create);
        // A second call then creates nothing, where repeating the statements would fail on
        // existing names.
        m_creates.clear();
    }

private:
    Database &m_db;
    QStringList m_creates;
};

qint64 writeTimes(Database &db, qint64 wanted, const QVector<QDate> &days,
    const QVector<Employee> &employees, const QVector<Client> &clients, Random &random)
{
    Inserter rows(db,
        QStringLiteral("INSERT INTO Times (EmployeeID, Client, Project, Task, DateToday, "
                       "[Start Time], [End Time], Hours, Billable, ClientKey) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    qint64 left = wanted;
    // One slot for each employee on each day: 14 days and 12 employees make 168.
    qint64 slotsLeft = qint64(days.size()) * employees.size();
    QVector<Entry> entries;
    for (const QDate &day : days) {
        // A day's entries of all employees are gathered before any is written, so they can be
        // sorted by their end. Since no entry passes midnight, sorting day by day puts the whole
        // table in order. The sort is stable so that equal ends keep the employees' order and a
        // seed gives the same file.
        entries.clear();
        for (const Employee &employee : employees) {
            // The count is passed before it goes down, so the very last call sees 1 and takes the
            // remainder.
            const int count = entriesForSlot(random, left, slotsLeft--);
            planDay(entries, employee, clients, day, count, random);
            left -= count;
        }
        // Rows are saved when a task stops: the table's order is the order of the ends.
        std::stable_sort(entries.begin(), entries.end(),
            [](const Entry &a, const Entry &b) { return a.end < b.end; });
        const QVariant date = stored::fromDate(day);
        // A Times row carries the client's name and the key made from it, not an id.
        for (const Entry &e : entries)
            rows.insert({ e.employeeId, clients[e.client].name, e.project, e.task, date,
                stored::fromDateTime(e.start), stored::fromDateTime(e.end),
                tempolog::formats::hoursAsShown(e.start, e.end), e.billable ? 1 : 0,
                tempolog::clientKey(clients[e.client].name) });
    }
    return wanted - left;
}

void checkOptions(const GeneratorOptions &options, const QString &filePath)
{
    // Each employee needs a first and last name pair of their own, so this product is the limit.
    const qint64 names = qint64(std::size(kFirstNames)) * qint64(std::size(kLastNames));
    if (options.timesRows < 0)
        throw std::invalid_argument("the number of Times rows must not be negative");
    if (options.employees < 1 || options.employees > names)
        throw std::invalid_argument(
            QStringLiteral("--employees must be from 1 to %1").arg(names).toStdString());
    // At least one, because planDay and chooseRegularClients index into the clients with a draw
    // below their number.
    if (options.clients < 1 || options.clients > kMostClients)
        throw std::invalid_argument(
            QStringLiteral("--clients must be from 1 to %1").arg(kMostClients).toStdString());
    if (options.years < 0)
        throw std::invalid_argument("--years must not be negative");
    if (QFileInfo::exists(filePath))
        throw std::invalid_argument(
            QStringLiteral("%1 exists; a database is only generated into a new file")
                .arg(filePath)
                .toStdString());
}

GeneratedDatabase writeRows(Database &db, const GeneratorOptions &options)
{
    Random random(options.seed);
    const QVector<QDate> days = workingDays(options);
    // The Times indexes are written in key order only for the start; a big
    // cache keeps the others from spilling to the file inside the transaction.
    db.write(QStringLiteral("PRAGMA cache_size = -262144"));
    return db.inTransaction([&] {
        GeneratedDatabase result;
        // The order of these calls fixes which draws each step gets, so swapping two of them
        // changes the data even where nothing else depends on it.
        QVector<Employee> employees = writeEmployees(db, random, options.employees, days.first());
        const QVector<Client> clients = writeClients(db, random, options.clients);
        chooseRegularClients(employees, clients.size(), random);
        result.alarms = writeAlarms(db, employees, random);
        // Made just before the Times rows, so the drop, the inserts and the rebuild share the
        // transaction.
        IndexesDeferred timesIndexes(db, QStringLiteral("Times"));
        result.timesRows = writeTimes(db, options.timesRows, days, employees, clients, random);
        timesIndexes.rebuild();
        result.employees = employees.size();
        result.clients = clients.size();
        result.firstDay = days.first();
        result.lastDay = days.last();
        return result;
    });
}

} // namespace

QDate lastGeneratedDay()
{
    // A Thursday and a working day, so the generated range really ends on it. The cache's file
    // name does not contain this date: changing it calls for a new kGeneratorRevision.
    return QDate(2026, 12, 31);
}

GeneratedDatabase generateDatabase(const QString &filePath, const GeneratorOptions &options)
{
    // Stands before the try, as the handler deletes filePath: a file that was already there is
    // refused here and must not be removed.
    checkOptions(options, filePath);
    std::unique_ptr<Database> db = Database::create(filePath);
    try {
        return writeRows(*db, options);
    } catch (...) {
        // Nothing half-written is left behind: the file is ours, made just now.
        db.reset();
        // Removed after the connection is closed, since Windows does not delete open files. A
        // journal left behind could be taken by SQLite for an unfinished transaction of a later
        // file with this name.
        QFile::remove(filePath + QStringLiteral("-journal"));
        QFile::remove(filePath);
        throw;
    }
}

} // namespace bench
