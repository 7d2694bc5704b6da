/*
 * Fills letter registers with content drawn from a fixed seed or counted up in a loop.
 * MakeRegister creates the file, then a Maker draws the letters of each day and hands them to its
 * Inserter, which runs one prepared INSERT per letter. AddDistrictDay uses an Inserter directly on
 * an existing file. Both work in a single transaction that Finish commits, and both keep their
 * statements inside the try block, so these are finalized before the connection is closed, on
 * success and on failure.
 */
#include "Letters.h"

#include "LetterRegister.h"

#include <QFile>
#include <QStringList>

#include <sqlite3.h>

#include <array>
#include <random>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int Districts = 40;
constexpr int Years = 10;

// The message comes from the connection's latest error, so call this directly after the call that
// returned the code.
void Check(sqlite3 *db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db));
}

void Exec(sqlite3 *db, const char *sql)
{
    Check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

const std::array<const char *, 24> FirstNames = {
    "MARKO",  "JOVAN",    "NIKOLA", "MILAN",      "DRAGAN",   "ZORAN",   "PETAR",    "STEFAN",
    "ANA",    "MARIJA",   "JELENA", "MILICA",     "IVANA",    "SNEZANA", "DRAGANA",  "KATARINA",
    "ALEKSA", "SLOBODAN", "VESNA",  "BRANISLAVA", "LJUBOMIR", "DUSAN",   "SVETLANA", "MIROSLAV"};
const std::array<const char *, 24> Surnames = {
    "PETROVIC", "JOVANOVIC",     "NIKOLIC",       "MARKOVIC",   "DJORDJEVIC", "STOJANOVIC",
    "ILIC",     "STANKOVIC",     "PAVLOVIC",      "MILOSEVIC",  "TODOROVIC",  "RISTIC",
    "KOSTIC",   "POPOVIC",       "ZIVKOVIC",      "MILENKOVIC", "LAZIC",      "PERIC",
    "VUKOVIC",  "RADOSAVLJEVIC", "ALEKSANDROVIC", "KRSTIC",     "SAVIC",      "VASILJEVIC"};
const std::array<const char *, 7> Streets = {
    "KNEZA MILOSA", "BULEVAR OSLOBODJENJA", "CARA DUSANA",       "NEMANJINA",
    "TAKOVSKA",     "VOJVODE STEPE",        "KRALJA PETRA PRVOG"};
const std::array<const char *, 3> Reasons = {"Otputovao", "Odseljen", "Nepoznat"};

// Letters of one day in one district: the running number goes on within the district and day.
class Inserter {
public:
    explicit Inserter(sqlite3 *db)
        : m_db(db)
    {
        const char *sql = "INSERT INTO dolvek (RedBr, Datum, Vrsta, Reon, Broj, Pbroj, Primalac,"
                          " Status, Ars, Ar, R) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10,"
                          " ?11)";
        Check(db, sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr));
    }
    ~Inserter() { sqlite3_finalize(m_stmt); }
    Inserter(const Inserter &) = delete;
    Inserter &operator=(const Inserter &) = delete;

    // Runs the shared INSERT once. Recipient and status are cut to 30 bytes.
    void Add(int redBr, const QDate &day, const QByteArray &kind, const QByteArray &district,
             const QByteArray &number, const QByteArray &post, const QByteArray &recipient,
             const QByteArray &status)
    {
        Text(1, QByteArray::number(redBr));
        Text(2, day.toString(Qt::ISODate).toLatin1());
        Text(3, kind);
        Text(4, district);
        Text(5, number);
        Text(6, post);
        Text(7, recipient.left(30));
        Text(8, status.left(30));
        // Bindings survive sqlite3_reset, so the three marker columns are emptied first; otherwise
        // an "AR" letter after an "ARS" one would carry both markers.
        for (int column = 9; column <= 11; ++column)
            sqlite3_bind_null(m_stmt, column);
        // Parameters 9, 10 and 11 are Ars, Ar and R: an "AR" letter stores NULL, "AR", NULL.
        Text(kind == "ARS" ? 9 : kind == "AR" ? 10 : 11, kind);
        Check(m_db, sqlite3_step(m_stmt));
        // A stepped statement accepts no new bindings until it is reset.
        sqlite3_reset(m_stmt);
    }

private:
    void Text(int index, const QByteArray &value)
    {
        // SQLite takes its own copy, since the temporaries made in Add are gone before the step.
        sqlite3_bind_text(m_stmt, index, value.constData(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
    }

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// Draws random letters and stores them. The seed is fixed, so each new Maker starts the same
// sequence of numbers again.
class Maker {
public:
    explicit Maker(sqlite3 *db)
        : m_insert(db)
    {
    }

    // One day's letters: districts drawn at random, numbered per district in the order typed.
    void Day(const QDate &day, int letters, bool probeDay)
    {
        // Indexed by the district number itself, so element 0 stays unused. The counters start at
        // zero on each call, so a day must be made in one call or its running numbers would
        // repeat.
        std::array<int, Districts + 1> running{};
        for (int i = 0; i < letters; ++i) {
            int district = Uniform(1, Districts);
            // The probe letter is the first of the probe district on the probe day.
            const bool probe = probeDay && i == 0;
            if (probe)
                district = Letters::ProbeDistrict().toInt();
            // Incremented before use, so numbering starts at 1; the probe letter, being first,
            // gets 1 in its district.
            const int redBr = ++running[static_cast<size_t>(district)];
            const int roll = Uniform(0, 99);
            // Rolls 0 to 29 give "ARS", 30 to 59 "AR" and 60 to 99 "R": about 30, 30 and 40
            // percent.
            const QByteArray kind = roll < 30 ? "ARS" : roll < 60 ? "AR" : "R";
            const QByteArray number = probe ? Letters::ProbeNumber().toLatin1()
                                            : QByteArray::number(Uniform(100000000, 999999999));
            m_insert.Add(redBr, day, kind, QByteArray::number(district), number,
                         QByteArray::number(11000 + Uniform(0, 450)), Recipient(),
                         Status(day, probeDay));
        }
    }

private:
    // Both bounds are included.
    int Uniform(int low, int high)
    {
        return std::uniform_int_distribution<int>(low, high)(m_random);
    }

    // A name, sometimes with a second name or a street: from 6 to well over 30 characters.
    QByteArray Recipient()
    {
        QByteArray text = QByteArray(FirstNames[static_cast<size_t>(Uniform(0, 23))]) + ' ' +
                          Surnames[static_cast<size_t>(Uniform(0, 23))];
        // Of ten values, 0 to 2 keep a surname alone, 3 to 5 add a street and house number, and 6
        // to 9 leave the full name. The result is cut to 30 bytes.
        const int extra = Uniform(0, 9);
        if (extra < 3)
            text = Surnames[static_cast<size_t>(Uniform(0, 23))];
        else if (extra < 6)
            text += QByteArray(" ") + Streets[static_cast<size_t>(Uniform(0, 6))] + ' ' +
                    QByteArray::number(Uniform(1, 150));
        return text.left(30);
    }

    // Older days are nearly all discharged; the probe day is half way through.
    QByteArray Status(const QDate &day, bool probeDay)
    {
        // One roll is tested against rising limits. On the probe day 0 to 49 is "Zaduzena", 50 to
        // 74 "Urucena", 75 to 89 "Isporuka", and the rest a reason with a date; on other days only
        // 0 is "Zaduzena".
        const int roll = Uniform(0, 99);
        if (roll < (probeDay ? 50 : 1))
            return "Zaduzena";
        if (roll < 75)
            return "Urucena";
        if (roll < 90)
            return "Isporuka";
        // One to ten days after the letter's day: 31 December 2025 plus 3 gives a text such as
        // "Odseljen vr3.1.26."
        const QDate back = day.addDays(Uniform(1, 10));
        return QByteArray(Reasons[static_cast<size_t>(Uniform(0, 2))]) + " vr" +
               back.toString(u"d.M.yy."_s).toLatin1();
    }

    Inserter m_insert;
    std::mt19937 m_random{20260101};
};

sqlite3 *OpenForFilling(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        // Copied before the close, because the message belongs to the connection.
        const std::string message = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error(message);
    }
    // Filling a new file: nothing to protect until it is complete.
    Exec(db, "PRAGMA synchronous=OFF; PRAGMA cache_size=-262144; BEGIN");
    return db;
}

// ANALYZE runs after the commit and stores the statistics that the query planner uses.
void Finish(sqlite3 *db)
{
    Exec(db, "COMMIT; ANALYZE");
    sqlite3_close(db);
}

} // namespace

namespace Letters {

QDate ProbeDay()
{
    return QDate(2025, 12, 31);
}

QString ProbeDistrict()
{
    return u"7"_s;
}

QString ProbeNumber()
{
    return u"555000111"_s;
}

void MakeRegister(const QString &path, int count)
{
    Register::Create(path);
    sqlite3 *db = OpenForFilling(path);
    try {
        Maker maker(db);
        // With ten years this is 1 January 2016, which leaves 3652 days before the probe day.
        const QDate first = ProbeDay().addYears(-Years).addDays(1);
        const qint64 days = first.daysTo(ProbeDay()); // days before the probe day
        const int probeLetters = std::min(count, LettersOfProbeDay);
        // The probe day is served first: a count of 300 or less leaves nothing for the earlier
        // days.
        const qint64 spread = count - probeLetters;
        // Day d gets the letters between d*spread/days and (d+1)*spread/days.
        for (qint64 d = 0; d < days; ++d) {
            // Each day starts where the one before ended, so the shares add up to spread exactly.
            // For 10000 letters, spread is 9700: day 0 gets 0 to 2, two letters, and day 1 gets 2
            // to 5, three letters.
            const qint64 from = d * spread / days;
            const qint64 to = (d + 1) * spread / days;
            if (to > from)
                maker.Day(first.addDays(d), static_cast<int>(to - from), false);
        }
        // The probe day draws from a generator of its own, so it is the same at every size.
        Maker probe(db);
        probe.Day(ProbeDay(), probeLetters, true);
    } catch (...) {
        // Closing with the transaction still open rolls back the letters inserted so far.
        sqlite3_close(db);
        throw;
    }
    Finish(db);
}

void AddDistrictDay(const QString &path, const QString &district, const QDate &day, int count)
{
    sqlite3 *db = OpenForFilling(path);
    try {
        Inserter insert(db);
        for (int i = 1; i <= count; ++i) {
            // The kinds rotate "AR", "R", "ARS" from letter 1 on, so the content depends only on
            // the arguments.
            const QByteArray kind = i % 3 == 0 ? "ARS" : i % 3 == 1 ? "AR" : "R";
            insert.Add(i, day, kind, district.toLatin1(), QByteArray::number(700000000 + i),
                       "11000", QByteArray("PRIMALAC BROJ ") + QByteArray::number(i), "Urucena");
        }
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    Finish(db);
}

} // namespace Letters
