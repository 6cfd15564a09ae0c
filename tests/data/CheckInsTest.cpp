/*
 * Exercises the check-in module against a real database, once on a file and once on the test
 * server. The tests insert reservations with direct SQL, type voucher codes through readScan into
 * checkIn, and compare both the returned result and the CheckIn rows with what should have been
 * counted. The fixture opens a data directory of its own for each test and adds the one agency
 * that the reservations hang on. Two tests close that database on the way, one to let child
 * processes scan the same vouchers at once, the other to copy the data elsewhere, and both open it
 * again.
 */
#include "data/CheckIns.h"

#include "TestServer.h"
#include "data/Backup.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/History.h"
#include "data/Transfer.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dalvoria;
using data::Database;
using test::Engine;
namespace ci = data::checkins;

namespace {

// The tour date of the fixture's reservations. The tests pass it in explicitly, so no result
// depends on the day they run; the day after it is what appears as 12/16/26 in the refusal words.
const QDate day(2026, 12, 15);

void insert(const QString& sql, const QVariantList& params) {
    Database::exec(sql, params);
}

// A reservation of one agency with lines of the given pax; its number.
qint64 givenReservation(const QString& name, const QDate& tourDate, std::vector<int> pax,
                        bool cancelled = false) {
    // Looks up the agency that SetUp inserted, so this helper works only inside a CheckInsTest.
    const qint64 agency =
        Database::scalar("SELECT AID FROM Agency WHERE AName = 'Harbor Travel'").toLongLong();
    // RETURNING hands back the new number in the same statement, which works alike on both
    // engines.
    QSqlQuery q = Database::exec("INSERT INTO Res (rDate, rTourDate, rAgency, rName, rDeleted) "
                                 "VALUES ('2026-12-01', ?, ?, ?, ?) RETURNING rID",
                                 {tourDate.toString(Qt::ISODate), agency, name, cancelled ? 1 : 0});
    EXPECT_TRUE(Database::next(q));
    const qint64 number = q.value(0).toLongLong();
    // On SQLite a statement still being read holds its implicit transaction open, so it is ended
    // before the lines are inserted.
    q.finish();
    // Numbers the lines from 1 for both the description and the start time. The time has room for
    // a single digit, 09:01:00 and so on, so a reservation here can have at most nine lines.
    int n = 0;
    for (int p : pax)
        insert("INSERT INTO Res2 (r2Link, r2Descrip, r2Pax, r2Time) VALUES (?, ?, ?, ?)",
               {number, QString("Harbor tour %1").arg(++n), p, QString("09:0%1:00").arg(n)});
    return number;
}

// The parameter is the engine. The member dir is constructed before SetUp runs, so the database is
// already open when the agency goes in.
class CheckInsTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override { Database::exec("INSERT INTO Agency (AName) VALUES ('Harbor Travel')"); }
    test::EngineDataDir dir{GetParam()};
};

// The typed form of a reservation's code, as the clerk reads it off the voucher.
QString voucher(qint64 number) {
    return QString::number(number) + " " + ci::grouped(ci::checkCode(number));
}

// The code belongs to one reservation number: it repeats for that number, differs for another, and
// is refused when paired with the wrong one. Reading it is lenient about case, grouping and
// look-alike symbols, but not about a real typo.
TEST_P(CheckInsTest, aCodeIsTheSameOnEveryPrintAndNoOtherCodeOrNumberPasses) {
    const qint64 a = givenReservation("ALLEN", day, {2});
    const qint64 b = givenReservation("BAKER", day, {2});
    const QString code = ci::checkCode(a);
    // Nine symbols out of 32: the digits and the capitals without I, L, O and U.
    static const QRegularExpression form("^[0-9A-HJKMNP-TV-Z]{9}$");
    EXPECT_TRUE(form.match(code).hasMatch()) << qPrintable(code);
    EXPECT_EQ(ci::checkCode(a), code) << "reprinting gives the same code";
    EXPECT_NE(ci::checkCode(b), code);
    EXPECT_FALSE(ci::codeMatches(b, code)) << "a valid code on another number";
    EXPECT_TRUE(ci::codeMatches(a, ci::grouped(code).toLower()));
    // A clerk may read a zero as the letter O and a one as the letter I; both readings must still
    // match. If the code has neither digit, this repeats the plain match.
    EXPECT_TRUE(ci::codeMatches(a, QString(code).replace('0', 'O').replace('1', 'I')));
    // Every single mistyped symbol is caught by the check symbol itself.
    const QString alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    // Puts each of the 31 other symbols in each of the nine places, 279 typos in all.
    // checkSymbolFits must refuse them from the text alone, without knowing the reservation
    // number.
    for (int i = 0; i < code.size(); ++i)
        for (QChar c : alphabet) {
            if (c == code[i])
                continue;
            QString typo = code;
            typo[i] = c;
            EXPECT_FALSE(ci::checkSymbolFits(typo)) << qPrintable(typo);
            EXPECT_FALSE(ci::codeMatches(a, typo)) << qPrintable(typo);
        }
    // Nothing of the guest is in what is printed.
    EXPECT_FALSE(ci::printedText(a).contains("ALLEN"));
    EXPECT_FALSE(ci::qrText(a).contains("ALLEN"));
}

// Walks one list of scans through the outcomes. The cases share the database and run in order, so
// a later one depends on what earlier ones checked in; adding or moving a case can change the
// counts of those after it.
TEST_P(CheckInsTest, everyOutcomeSaysItsWords) {
    const qint64 allen = givenReservation("ALLEN", day, {3});
    const qint64 baker = givenReservation("BAKER", day.addDays(1), {2});
    const qint64 cole = givenReservation("COLE", day, {2}, true);
    const qint64 dunn = givenReservation("DUNN", day, {2, 2});
    // The zeros after the day set no tour or group, so lines inserted without a tour count as
    // well.
    const ci::Filter today{day, 0, 0};
    const QDateTime at(day, QTime(8, 12));
    const ci::Desk anna{"ANNA", "DESK1"};
    // A pax of 0 asks for everyone still missing; any other number checks in just that many.
    auto scan = [&](const QString& typed, int pax = 0) {
        return ci::checkIn(ci::readScan(typed), today, pax, anna, at);
    };
    struct Case {
        QString typed;
        int pax;
        ci::Outcome outcome;
        QString words;
        int count;
    };
    // Allen's number with Baker's code: the code is well formed and its check symbol fits, so only
    // the comparison with the number can refuse it.
    const QString forged = QString::number(allen) + " " + ci::grouped(ci::checkCode(baker));
    // One symbol of dunn's code mistyped (never into itself: the key is new
    // every run, so the code's first symbol may be any).
    QString mistyped = voucher(dunn);
    // Skips the digits of the number and the one space that voucher() puts after them, which lands
    // on the first symbol of the code.
    const qsizetype first = QString::number(dunn).size() + 1;
    mistyped[first] = mistyped[first] == u'Y' ? u'Z' : u'Y';
    // Dunn has two lines of 2, so 4 in all. Asking for 1 checks in 1, asking for the rest checks
    // in 3, and the third scan finds nobody left and reports the 4 already there. A refused scan
    // reports 0, and a repeated one the number checked in before.
    const std::vector<Case> cases = {
        {voucher(allen), 0, ci::Outcome::CheckedIn, "checked in", 3},
        {voucher(allen), 0, ci::Outcome::AlreadyCheckedIn, "already checked in at 08:12 by ANNA",
         3},
        {QString::number(allen), 0, ci::Outcome::AlreadyCheckedIn,
         "already checked in at 08:12 by ANNA", 3},
        {voucher(baker), 0, ci::Outcome::NotToday, "not today: booked for 12/16/26", 0},
        {voucher(cole), 0, ci::Outcome::Cancelled, "cancelled", 0},
        {"999999 " + ci::grouped(ci::checkCode(allen)), 0, ci::Outcome::NoSuch,
         "no such reservation", 0},
        {forged, 0, ci::Outcome::CodeMismatch, "code does not match", 0},
        {mistyped, 0, ci::Outcome::CodeMismatch, "code does not match", 0},
        {voucher(dunn), 1, ci::Outcome::CheckedIn, "checked in", 1},
        {voucher(dunn), 0, ci::Outcome::CheckedIn, "checked in", 3},
        {voucher(dunn), 0, ci::Outcome::AlreadyCheckedIn, "already checked in at 08:12 by ANNA", 4},
    };
    for (const Case& c : cases) {
        const ci::Result r = scan(c.typed, c.pax);
        EXPECT_EQ(r.outcome, c.outcome) << qPrintable(c.typed);
        EXPECT_EQ(r.words, c.words) << qPrintable(c.typed);
        EXPECT_EQ(r.pax, c.count) << qPrintable(c.typed);
        if (c.outcome == ci::Outcome::CodeMismatch || c.outcome == ci::Outcome::NoSuch) {
            EXPECT_FALSE(r.shown) << "a wrong code shows nothing of the reservation";
        }
    }
    // Allen's 3 and Dunn's 1 + 3; the refused and repeated scans added nothing.
    EXPECT_EQ(Database::scalar("SELECT sum(ciPax) FROM CheckIn").toInt(), 7);
    // Comparing with the count of all rows shows that each row carries the clerk, the desk and the
    // time. The time is stored in UTC, while the words shown to the clerk give it as local 08:12.
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM CheckIn WHERE ciBy = 'ANNA' AND ciDesk = "
                               "'DESK1' AND ciWhen = ?",
                               {at.toUTC().toString(Qt::ISODate)})
                  .toInt(),
              Database::scalar("SELECT count(*) FROM CheckIn").toInt());
}

// Each result lists the rows its own scan wrote, and undo removes just those. Of 3 guests, the
// first scan takes 2 and the second the remaining 1; undoing the second leaves 2, and undoing the
// first leaves no row at all.
TEST_P(CheckInsTest, undoTakesBackTheLastCheckInOnly) {
    const qint64 n = givenReservation("ALLEN", day, {2, 1});
    const ci::Filter today{day, 0, 0};
    const QDateTime at(day, QTime(8, 12));
    const ci::Result first = ci::checkIn(ci::readScan(voucher(n)), today, 2, {"ANNA", "D"}, at);
    const ci::Result second = ci::checkIn(ci::readScan(voucher(n)), today, 0, {"ANNA", "D"}, at);
    ASSERT_EQ(second.pax, 1);
    ci::undo(second.rows);
    EXPECT_EQ(Database::scalar("SELECT sum(ciPax) FROM CheckIn").toInt(), 2);
    EXPECT_EQ(ci::reservation(n, today)->checkedIn(), 2);
    ci::undo(first.rows);
    EXPECT_EQ(Database::rowCount("CheckIn"), 0);
}

// Each check-in row and its undo are in the reservation's history, written
// with them.
TEST_P(CheckInsTest, aCheckInAndItsUndoAreInTheReservationsHistory) {
    // History entries are signed with the current actor, which is separate from the clerk named in
    // the check-in row: "Anna" here, "ANNA" there.
    data::setActor({7, "Anna", {}});
    const qint64 n = givenReservation("ALLEN", day, {2, 1});
    const ci::Filter today{day, 0, 0};
    const ci::Result r = ci::checkIn(ci::readScan(voucher(n)), today, 3, {"ANNA", "Desk 2"},
                                     QDateTime(day, QTime(8, 12)));
    // Three guests over lines of 2 and 1 make one row per line.
    ASSERT_EQ(r.rows.size(), 2u);
    ci::undo({r.rows.back()});
    const auto entries = data::history::ofReservation(n);
    // The actor is not part of the fixture, so it is put back as soon as the entries are read,
    // before a failing check could leave it changed for later tests.
    data::setActor({0, "tester", "dalvoria test"});
    QStringList got;
    for (const auto& e : entries) {
        QStringList fields;
        // An added row has its values in after, a deleted one in before.
        for (const auto& f : e.fields)
            fields << f.field + "=" + (e.action == "add" ? f.after : f.before).toString();
        // Only the three fields with predictable values are compared. The name and the fields go
        // in with one arg call, so a percent sign in either would not be taken for a placeholder.
        got << QString("%1 %2 %3 of %4 by %5: %6")
                   .arg(e.table, e.action)
                   .arg(e.key)
                   .arg(e.parent)
                   .arg(e.who, fields.filter(QRegularExpression("^ci(Pax|By|Desk)=")).join(" "));
    }
    // The expected list is newest first: the undo, then the row of the second line, then that of
    // the first.
    const QString first = QString::number(r.rows.front()), last = QString::number(r.rows.back());
    EXPECT_EQ(got, (QStringList{
                       QString("CheckIn delete %1 of %2 by Anna: ciPax=1 ciBy=ANNA ciDesk=Desk 2")
                           .arg(last)
                           .arg(n),
                       QString("CheckIn add %1 of %2 by Anna: ciPax=1 ciBy=ANNA ciDesk=Desk 2")
                           .arg(last)
                           .arg(n),
                       QString("CheckIn add %1 of %2 by Anna: ciPax=2 ciBy=ANNA ciDesk=Desk 2")
                           .arg(first)
                           .arg(n),
                   }));
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM CheckIn").toInt(), 1);
}

TEST_P(CheckInsTest, aTourOrGroupChecksInOnlyItsLines) {
    const qint64 n = givenReservation("ALLEN", day, {2, 3});
    // Moves only the line of 3 to tour 7. A scan filtered on that tour must count 3, not 5, and
    // show that one line.
    Database::exec("UPDATE Res2 SET r2Tour = 7 WHERE r2Link = ? AND r2Pax = 3", {n});
    const ci::Result r =
        ci::checkIn(ci::readScan(voucher(n)), {day, 7, 0}, 0, {"ANNA", "D"}, QDateTime(day, {}));
    EXPECT_EQ(r.pax, 3);
    ASSERT_TRUE(r.shown);
    EXPECT_EQ(r.shown->lines.size(), 1u);
}

// Two processes get the same 40 vouchers and race for them. Each child pauses between counting and
// adding, so without protection across processes both would count the same guests.
TEST_P(CheckInsTest, twoDesksScanningTheSameVouchersAtOnceCountEachOnce) {
    QStringList vouchers;
    std::vector<qint64> numbers;
    for (int i = 0; i < 40; ++i) {
        numbers.push_back(givenReservation(QString("GUEST%1").arg(i), day, {2}));
        vouchers << ci::qrText(numbers.back());
    }
    // The children open the database themselves; this process lets go of it until they are done.
    Database::close();
    std::vector<std::unique_ptr<QProcess>> desks;
    for (const char* desk : {"DESK1", "DESK2"}) {
        auto p = std::make_unique<QProcess>();
        p->start(DALVORIA_CHECKIN_CHILD,
                 QStringList{dir.path(), day.toString(Qt::ISODate), desk} + vouchers);
        ASSERT_TRUE(p->waitForStarted());
        desks.push_back(std::move(p));
    }
    // Both desks must have opened the database before either is told to go; otherwise the first
    // could finish its list while the second is still starting.
    for (auto& p : desks) {
        while (!p->canReadLine())
            ASSERT_TRUE(p->waitForReadyRead(20000)) << p->readAllStandardError().toStdString();
        ASSERT_EQ(p->readLine().trimmed(), "ready");
    }
    for (auto& p : desks)
        p->write("go\n");
    for (auto& p : desks)
        ASSERT_TRUE(p->waitForBytesWritten(5000));
    std::map<QString, int> checkedIn; // number -> desks that checked it in
    for (auto& p : desks) {
        ASSERT_TRUE(p->waitForFinished(60000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            const QList<QByteArray> w = line.split(' ');
            // Skips the empty piece after the last line break.
            if (w.size() < 2)
                continue;
            // Every reservation is for 2, so a check-in prints "NUMBER 2"; the only other answer
            // allowed is "already".
            if (w[1] == "2")
                ++checkedIn[QString(w[0])];
            else
                EXPECT_EQ(w[1], "already") << line.toStdString();
        }
    }
    Database::open(dir.mainFile());
    // All 40 numbers must appear, each from a single desk. The rows must agree: 80 guests on 40
    // different lines, which also rules out a double count that neither desk printed.
    EXPECT_EQ(checkedIn.size(), numbers.size());
    for (const auto& [number, desks] : checkedIn)
        EXPECT_EQ(desks, 1) << qPrintable(number);
    EXPECT_EQ(Database::scalar("SELECT sum(ciPax) FROM CheckIn").toInt(), 80);
    EXPECT_EQ(Database::scalar("SELECT count(DISTINCT ciLine) FROM CheckIn").toInt(), 40);
}

// Codes are made from a key stored in the database, so a copy accepts printed vouchers only if it
// carries that key along.
TEST_P(CheckInsTest, aTransferCarriesTheKeySoPrintedVouchersStillCheckIn) {
    const qint64 n = givenReservation("ALLEN", day, {2});
    const QString code = ci::checkCode(n);
    Database::close();
    // Into the other engine: a server's new database has a key of its own,
    // which the source's replaces.
    QTemporaryDir empty;
    // Declared outside the if so that the server database outlives the copying and the checks that
    // follow.
    std::unique_ptr<test::EngineDataDir> server;
    QString target = empty.filePath("to");
    if (GetParam() == Engine::File) {
        server = std::make_unique<test::EngineDataDir>(Engine::Server, false);
        target = server->path();
    }
    data::transferData(dir.path(), target);
    Database::open(QDir(target).filePath(data::mainFileName));
    EXPECT_EQ(ci::checkCode(n), code);
    // The source's key must replace the target's own; a second row would leave two keys to choose
    // from.
    EXPECT_EQ(Database::rowCount("CheckKey"), 1);
    Database::close();
    if (GetParam() == Engine::File) {
        QTemporaryDir backup;
        data::backupDatabases(dir.path(), backup.path());
        // Opened read-only, so the code has to come from the key in the backup and not from one
        // made on opening.
        Database::open(QDir(backup.path()).filePath(data::mainFileName), data::OpenMode::ReadOnly);
        EXPECT_EQ(ci::checkCode(n), code);
        Database::close();
    }
    Database::open(dir.mainFile());
}

// Compares the no-show report with plain SQL over the same tables. The 30 reservations mix
// complete, partial and missing check-ins with cancelled ones and ones for the next day, which
// must not be reported.
TEST_P(CheckInsTest, theNoShowsOfADayPerTourAgreeWithTheCheckInRows) {
    Database::exec("INSERT INTO Tour (tID, tName) VALUES (1, 'Harbor Loop'), (2, 'Crater Rim')");
    const ci::Filter today{day, 0, 0};
    const ci::Desk desk{"ANNA", "D"};
    std::vector<qint64> numbers;
    for (int i = 0; i < 30; ++i) {
        const qint64 n =
            givenReservation(QString("GUEST%1").arg(i, 2, 10, QChar('0')),
                             i % 7 == 6 ? day.addDays(1) : day, {1 + i % 3, 2}, i % 11 == 10);
        Database::exec("UPDATE Res2 SET r2Tour = CASE WHEN r2Pax = 2 THEN 2 ELSE 1 END WHERE "
                       "r2Link = ?",
                       {n});
        // Every third reservation is left unscanned. For the others i % 4 is the number asked for:
        // i = 5 checks in 1 of 5, while i = 4 gives 0 and so checks in all 4. Scans of cancelled
        // or next-day reservations are made as well and must add nothing.
        if (i % 3 != 0)
            ci::checkIn(ci::readScan(QString::number(n)), today, i % 4, desk, QDateTime());
        numbers.push_back(n);
    }
    const auto days = ci::noShows(day);
    ASSERT_EQ(days.size(), 2u);
    for (const ci::TourDay& d : days) {
        SCOPED_TRACE(d.tourName.toStdString());
        const QString live = "FROM Res2 JOIN Res ON r2Link = rID WHERE rTourDate = ? AND "
                             "rDeleted = 0 AND r2Tour = ?";
        // Binds the date and the tour in the order of the placeholders in live; the name query
        // below needs the tour a third time for its subquery.
        const QVariantList p{data::toStorageDate(day), d.tour};
        EXPECT_EQ(d.booked, Database::scalar("SELECT sum(r2Pax) " + live, p).toInt());
        EXPECT_EQ(d.checkedIn,
                  Database::scalar("SELECT coalesce(sum(ciPax), 0) FROM CheckIn WHERE ciLine IN "
                                   "(SELECT r2ID " +
                                       live + ")",
                                   p)
                      .toInt());
        // A reservation is a no-show on a tour when it booked more there than were checked in
        // there, so a partly arrived party is listed too.
        QStringList expected;
        QSqlQuery q = Database::exec(
            "SELECT rName FROM Res2 JOIN Res ON r2Link = rID WHERE rTourDate = ? AND rDeleted = 0 "
            "AND r2Tour = ? GROUP BY rID, rName HAVING sum(r2Pax) > (SELECT coalesce(sum(ciPax), "
            "0) FROM CheckIn JOIN Res2 AS l ON ciLine = l.r2ID WHERE l.r2Link = rID AND l.r2Tour "
            "= ?) ORDER BY rName",
            p + QVariantList{d.tour});
        while (Database::next(q))
            expected << q.value(0).toString();
        QStringList got;
        for (const ci::NoShow& n : d.noShows)
            got << n.name;
        EXPECT_EQ(got, expected);
        // Keeps the comparison from passing on two empty lists.
        EXPECT_GT(d.noShowPax(), 0);
    }
    EXPECT_EQ(ci::noShows(day, 2).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Engines, CheckInsTest, ::testing::Values(Engine::File, Engine::Server),
                         [](const auto& info) { return test::engineName(info.param); });

// Needs no database, because readScan only sorts typed text into kinds. Spaces, hyphens and case
// are dropped from a code, so "1234 7k3m-9qxz-4" gives 1234 and 7K3M9QXZ4; digits alone are a
// number, other text is a name, and both leave the code empty.
TEST(CheckInScan, readsCodesNumbersAndNames) {
    struct Case {
        QString typed;
        ci::Scan::Kind kind;
        qint64 number;
        QString code;
    };
    const std::vector<Case> cases = {
        {"1234-7K3M9QXZ4", ci::Scan::Coded, 1234, "7K3M9QXZ4"},
        {" 1234 7k3m-9qxz-4 ", ci::Scan::Coded, 1234, "7K3M9QXZ4"},
        {"1234", ci::Scan::Number, 1234, ""},
        {"O'Hara", ci::Scan::Name, 0, ""},
        {"", ci::Scan::Empty, 0, ""},
    };
    for (const Case& c : cases) {
        const ci::Scan s = ci::readScan(c.typed);
        EXPECT_EQ(s.kind, c.kind) << qPrintable(c.typed);
        EXPECT_EQ(s.number, c.number) << qPrintable(c.typed);
        EXPECT_EQ(s.code, c.code) << qPrintable(c.typed);
    }
}

} // namespace
