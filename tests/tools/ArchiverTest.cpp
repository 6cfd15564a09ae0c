// The archive steps without a window: what moves, what stays, and what a
// failure or a crash at any point leaves behind.

#include "tools/Archiver.h"

#include "ReadCases.h"
#include "ToolsFixture.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/History.h"
#include "data/Schema.h"
#include "ui/HistoryView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTime>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace dalvoria::test {
namespace {

using data::Database;
using data::DbError;
using tools::Archiver;
using tools::ArchiveResult;
using tools::ArchiveStep;
using Keys = std::vector<qint64>;

const QDate today = QDate::currentDate();
// This is 180 days back, so old lies 220 days before the cut-off and recent 185 days after it.
const QDate cutoff = Archiver::defaultCutoff(today);
const QDate old = today.addDays(-400);
const QDate recent = today.addDays(5);

QString mainFile(const QString& dir) {
    return QDir(dir).filePath(data::mainFileName);
}
QString arcFile(const QString& dir) {
    return QDir(dir).filePath(data::archiveFileName);
}

// Reservations in number order, old and recent mixed, so that some archived
// reservations lie above the lowest one that stays:
//   1 old (2 lines)  2 old (1 line)  3 recent (1 line)  4 old (2 lines)
//   5 old (none)     6 recent (1 line)  7 old (1 line)
// and the reference tables with a row each.
struct MixedData {
    Keys oldReservations, recentReservations;
    Keys oldLines, recentLines;
};

MixedData givenMixedReservations() {
    MixedData m;
    const qint64 agency = givenAgency("Island Tours");
    givenAgent(agency, "Kai");
    givenRecord("Hotel", {{"hName", "Reef Hotel"}});
    givenRecord("Category", {{"CName", "Travel agency"}});
    givenRecord("Employee", {{"eName", "Office"}});
    givenRecord("Groups", {{"gName", "Blue"}});
    givenRecord("Payment", {{"pName", "Cash"}});
    givenRecord("Pickup", {{"pName", "Lobby"}});
    givenRecord("Source", {{"sName", "Phone"}});
    const qint64 tour = givenRecord("Tour", {{"tName", "Circle Island"}});
    givenRecord("Special", {{"sTour", tour}, {"sName", "Adult"}});
    struct Plan {
        bool isOld;
        int lines;
    };
    const Plan plans[] = {{true, 2}, {true, 1},  {false, 1}, {true, 2},
                          {true, 0}, {false, 1}, {true, 1}};
    for (const Plan& p : plans) {
        const qint64 id = givenReservation(p.isOld ? old : recent, {{"rName", "Guest"}}, agency);
        (p.isOld ? m.oldReservations : m.recentReservations).push_back(id);
        for (int i = 0; i < p.lines; ++i) {
            const qint64 line = givenLine(id, {{"r2Pax", i + 1}, {"r2Comm", "4.9995"}});
            (p.isOld ? m.oldLines : m.recentLines).push_back(line);
        }
    }
    return m;
}

Keys sorted(Keys k) {
    std::sort(k.begin(), k.end());
    return k;
}

// Sorting interleaves the two lists: 1, 2, 4, 5, 7 and 3, 6 become 1 to 7. Duplicates are kept, so
// a key present in both lists would make a comparison with a table's keys fail.
Keys joined(const Keys& a, const Keys& b) {
    Keys k = a;
    k.insert(k.end(), b.begin(), b.end());
    return sorted(k);
}

// Every row of the table as it was is in Tour.mdb, in the archive or in
// both, unchanged wherever it is.
void expectNothingLost(const QString& d, const QString& table, const Rows& before) {
    const Rows inMain = rowsOf(mainFile(d), table);
    const Rows inArc = rowsOf(arcFile(d), table);
    // Only the rows from before are looked up, so extra rows in either file go unnoticed here. A
    // row found in both files passes, because that is the state between copying to the archive and
    // deleting from the main file.
    for (const auto& [key, row] : before) {
        const auto m = inMain.find(key);
        const auto a = inArc.find(key);
        EXPECT_TRUE(m != inMain.end() || a != inArc.end())
            << table << " " << key << " is in neither file";
        if (m != inMain.end()) {
            EXPECT_EQ(m->second, row) << table << " " << key << " changed in Tour.mdb";
        }
        if (a != inArc.end()) {
            EXPECT_EQ(a->second, row) << table << " " << key << " differs in the archive";
        }
    }
}

// The reservations and their lines in Tour.mdb before a run.
struct ReservationRows {
    // The snapshot is taken on construction, so this has to be created before the run it is meant
    // to check. It reads the main file only; rows already in the archive are not part of it.
    explicit ReservationRows(const QString& d)
        : res(rowsOf(mainFile(d), "Res")), lines(rowsOf(mainFile(d), "Res2")) {}
    // Neither lost a row: each is in Tour.mdb or the archive, unchanged.
    void expectNothingLost(const QString& d) const {
        // The qualifier is needed because this member function hides the free function of the same
        // name.
        test::expectNothingLost(d, "Res", res);
        test::expectNothingLost(d, "Res2", lines);
    }
    // Tour.mdb holds them still, as they were.
    void expectUnchanged(const QString& d) const {
        // Comparing the complete tables also catches added rows, which expectNothingLost lets
        // through.
        EXPECT_EQ(rowsOf(mainFile(d), "Res"), res);
        EXPECT_EQ(rowsOf(mainFile(d), "Res2"), lines);
    }
    const Rows res;
    const Rows lines;
};

// Runs one archiver from start to end on the open database. A batch of 0 leaves the archiver's own
// batch size in place.
ArchiveResult archive(QDate at = cutoff, qint64 batch = 0) {
    Archiver a(at);
    if (batch > 0)
        a.setBatchSize(batch);
    return a.run();
}

TEST(ArchiverCutoff, readsTheTypedDateAsMonthDayYear) {
    // Unreadable text is expected to give an invalid QDate. February 30 doesn't exist, and 17/06
    // fails because 17 is taken as the month. Surrounding spaces are accepted, and the two-digit
    // year 26 means 2026.
    expectReads<QDate>(
        {
            {"6/17/2026", QDate(2026, 6, 17)},
            {"06/17/26", QDate(2026, 6, 17)},
            {" 12/1/1999 ", QDate(1999, 12, 1)},
            {"2/30/2026", QDate()},
            {"17/06/2026", QDate()},
            {"yesterday", QDate()},
            {"", QDate()},
        },
        [](const QString& text) { return Archiver::readCutoff(text); });
    // December 15 less 180 days is June 18.
    EXPECT_EQ(Archiver::defaultCutoff(QDate(2026, 12, 15)), QDate(2026, 6, 18));
    try {
        // Where readCutoff returns an invalid date for this text, requireCutoff has to throw. If
        // it returns normally, the next line records the failure.
        Archiver::requireCutoff("yesterday");
        ADD_FAILURE() << "a text that is not a date was taken as the cut-off";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), tools::cutoffNotADate);
    }
}

class ArchiverTest : public ::testing::Test {
protected:
    void SetUp() override { quickWrites(); }
    QString path() const { return dir->path(); }
    // Googletest builds a new fixture for each test, so no test sees rows left by another. The
    // member initialiser runs before SetUp.
    std::unique_ptr<TempDataDir> dir = std::make_unique<TempDataDir>();
};

TEST_F(ArchiverTest, defaultCutoffMovesOnlyReservationsOlderThan180Days) {
    const qint64 older = givenReservation(cutoff.addDays(-1));
    // The comparison is strict: a reservation dated exactly on the cut-off stays.
    const qint64 onCutoff = givenReservation(cutoff);
    const qint64 newer = givenReservation(cutoff.addDays(1));
    const qint64 future = givenReservation(today.addDays(30));
    const qint64 muchOlder = givenReservation(QDate(1998, 12, 15));

    const ArchiveResult r = archive();

    EXPECT_EQ(r.reservationsRemoved(), 2);
    EXPECT_EQ(keysOf(rowsOf(mainFile(path()), "Res")), (Keys{onCutoff, newer, future}));
    EXPECT_EQ(keysOf(rowsOf(arcFile(path()), "Res")), (Keys{older, muchOlder}));
    // Asks through the program's own connection, which must still be usable after the run and
    // agree with what was read from the file.
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM Res").toLongLong(), 3);
}

TEST_F(ArchiverTest, linesGoWithTheirReservationsWhateverTheNumbersOfThoseThatStay) {
    const MixedData m = givenMixedReservations();
    const ReservationRows before(path());

    const ArchiveResult first = archive();

    EXPECT_EQ(first.reservationsRemoved(), qint64(m.oldReservations.size()));
    EXPECT_EQ(first.linesMoved, qint64(m.oldLines.size()));
    EXPECT_EQ(keysOf(rowsOf(mainFile(path()), "Res")), m.recentReservations);
    EXPECT_EQ(keysOf(rowsOf(arcFile(path()), "Res")), m.oldReservations);
    EXPECT_EQ(keysOf(rowsOf(mainFile(path()), "Res2")), m.recentLines);
    EXPECT_EQ(keysOf(rowsOf(arcFile(path()), "Res2")), m.oldLines);
    before.expectNothingLost(path());

    // Once the recent reservations are old too, everything has moved.
    const ArchiveResult later = archive(today.addDays(30));
    EXPECT_EQ(later.reservationsRemoved(), qint64(m.recentReservations.size()));
    EXPECT_TRUE(rowsOf(mainFile(path()), "Res").empty());
    EXPECT_TRUE(rowsOf(mainFile(path()), "Res2").empty());
    EXPECT_EQ(keysOf(rowsOf(arcFile(path()), "Res")),
              joined(m.oldReservations, m.recentReservations));
    EXPECT_EQ(keysOf(rowsOf(arcFile(path()), "Res2")), joined(m.oldLines, m.recentLines));
    before.expectNothingLost(path());
}

// What the lowest-number rule of older versions left behind: lines whose
// reservation is in the archive already. The next run takes them along; a
// line whose reservation is in neither file stays.
TEST_F(ArchiverTest, linesLeftBehindByAnEarlierRunFollowTheirReservation) {
    const qint64 staying = givenReservation(recent);
    const qint64 stayingLine = givenLine(staying);
    const qint64 archived = givenReservation(old);
    const qint64 leftBehind = givenLine(archived);
    const qint64 orphan = givenLine(archived + 1000);
    Database::appendToArchive("Res", "rID = ?", {archived});
    Database::exec("DELETE FROM Res WHERE rID = ?", {archived});

    const ArchiveResult r = archive();

    EXPECT_EQ(r.linesMoved, 1);
    EXPECT_EQ(keysOf(rowsOf(mainFile(path()), "Res2")), (Keys{stayingLine, orphan}));
    EXPECT_EQ(keysOf(rowsOf(arcFile(path()), "Res2")), (Keys{leftBehind}));
}

TEST_F(ArchiverTest, linesOfStayingReservationsNeverMoveWhateverTheirData) {
    const qint64 staying = givenReservation(recent);
    // A line whose own data looks old, and a line of an archived reservation
    // created later (numbered above the staying one), which goes with it.
    const qint64 oddLine =
        givenLine(staying, {{"r2DatePaid", QDate(1999, 1, 1)}, {"r2CommPaid", true}});
    const qint64 archived = givenReservation(old);
    const qint64 laterLine = givenLine(archived);

    archive();

    EXPECT_EQ(keysOf(rowsOf(mainFile(path()), "Res2")), (Keys{oddLine}));
    EXPECT_EQ(keysOf(rowsOf(arcFile(path()), "Res2")), (Keys{laterLine}));
}

TEST_F(ArchiverTest, emptiedResStillArchivesTheLinesOfTheArchivedReservations) {
    const qint64 a = givenReservation(old);
    const qint64 b = givenReservation(old.addDays(3));
    const Keys lines{givenLine(a), givenLine(b), givenLine(b)};

    // After this run there is no lowest remaining number to compare with, and the lines still have
    // to move.
    const ArchiveResult r = archive();

    EXPECT_EQ(r.reservationsRemoved(), 2);
    EXPECT_EQ(r.countAfter, 0);
    EXPECT_TRUE(rowsOf(mainFile(path()), "Res").empty());
    EXPECT_TRUE(rowsOf(mainFile(path()), "Res2").empty());
    EXPECT_EQ(keysOf(rowsOf(arcFile(path()), "Res2")), lines);
}

// A reservation's history and its lines' go with it; the rest stays.
TEST_F(ArchiverTest, theHistoryOfArchivedReservationsAndTheirLinesGoesWithThem) {
    const MixedData m = givenMixedReservations();
    archive();
    const auto belongs = [](const QVariantList& e, const Keys& res, const Keys& lines) {
        const QString table = e[5].toString();
        const qint64 key = e[6].toLongLong();
        return (table == "Res" && std::count(res.begin(), res.end(), key)) ||
               (table == "Res2" && std::count(lines.begin(), lines.end(), key));
    };
    const Rows inArc = rowsOf(arcFile(path()), "History");
    const Rows inMain = rowsOf(mainFile(path()), "History");
    ASSERT_EQ(inArc.size(), m.oldReservations.size() + m.oldLines.size());
    for (const auto& [id, e] : inArc)
        EXPECT_TRUE(belongs(e, m.oldReservations, m.oldLines)) << id;
    for (const auto& [id, e] : inMain)
        EXPECT_FALSE(belongs(e, m.oldReservations, m.oldLines)) << id;
    EXPECT_TRUE(std::any_of(inMain.begin(), inMain.end(), [&](const auto& kv) {
        return belongs(kv.second, m.recentReservations, m.recentLines);
    }));
    // Asked for by number, an archived reservation's history and its lines'
    // are read from the archive, in the History window too.
    for (const qint64 res : m.oldReservations) {
        const auto entries = data::history::ofReservation(res);
        const qint64 held = std::count_if(inArc.begin(), inArc.end(), [&](const auto& kv) {
            const QVariantList& e = kv.second;
            return (e[5].toString() == "Res" && e[6].toLongLong() == res) ||
                   (e[5].toString() == "Res2" && e[7].toLongLong() == res);
        });
        EXPECT_GT(held, 0) << res;
        EXPECT_EQ(qint64(entries.size()), held) << res;
        ui::HistoryView view(nullptr, "Res", res);
        EXPECT_EQ(view.table()->rowCount(), held) << res;
    }
    const qint64 line = m.oldLines.front();
    const auto ofLine = data::history::ofRecord("Res2", line);
    ASSERT_EQ(ofLine.size(), 1u);
    EXPECT_EQ(ofLine.front().key, line);
}

// The history is found by the archive's range of reservation numbers: what
// an earlier run left behind (cut short, or an older version) goes with the
// next run, below that run's own reservations too.
TEST_F(ArchiverTest, historyLeftBehindByAnEarlierRunGoesWithTheNext) {
    const qint64 first = givenReservation(old);
    archive();
    const QString inArchive = Database::tableIn("History", true);
    Database::exec("INSERT INTO main.History SELECT * FROM " + inArchive +
                       " WHERE hTable = 'Res' AND hKey = ?",
                   {first});
    ASSERT_GT(Database::scalar("SELECT count(*) FROM main.History WHERE hKey = ?", {first}).toInt(),
              0);
    const qint64 later = givenReservation(old.addDays(1));
    archive();
    for (const qint64 k : {first, later}) {
        EXPECT_EQ(Database::scalar("SELECT count(*) FROM main.History WHERE hTable = 'Res' AND "
                                   "hKey = ?",
                                   {k})
                      .toInt(),
                  0)
            << k;
        EXPECT_GT(
            Database::scalar("SELECT count(*) FROM " + inArchive + " WHERE hKey = ?", {k}).toInt(),
            0)
            << k;
    }
}

TEST_F(ArchiverTest, secondRunCopiesTheReferenceTablesAgainWithoutFailing) {
    givenMixedReservations();
    archive();
    const qint64 laterHotel = givenRecord("Hotel", {{"hName", "Harbor View Inn"}});

    const ArchiveResult again = archive();

    EXPECT_EQ(again.reservationsRemoved(), 0);
    for (const auto& t : data::Schema::instance().tables()) {
        if (t.name == "Res" || t.name == "Res2" || t.name == "History" || !t.archived)
            continue;
        EXPECT_EQ(rowsOf(arcFile(path()), t.name), rowsOf(mainFile(path()), t.name)) << t.name;
    }
    EXPECT_TRUE(rowsOf(arcFile(path()), "Hotel").count(laterHotel));
}

// A value the cursor stores for a field of this type.
QVariant sampleValue(const data::FieldDef& f) {
    using data::FieldType;
    // Types without a case of their own get the integer 1. Counter fields never come here, because
    // the caller leaves them out.
    switch (f.type) {
    case FieldType::Date:
        return old;
    case FieldType::Time:
        return QTime(9, 30);
    case FieldType::YesNo:
        return true;
    case FieldType::Number:
        return 1.5;
    case FieldType::Text:
        return QString("x");
    default:
        return 1;
    }
}

// The archive takes its reference tables from the schema: a row in any table
// besides the reservations and their lines reaches the archive, so a table
// added to the schema is never left out.
TEST_F(ArchiverTest, everyOtherTableOfTheSchemaIsCopiedToTheArchive) {
    std::vector<QString> reference;
    std::vector<QString> notArchived;
    for (const auto& t : data::Schema::instance().tables()) {
        // The history goes with the reservations, and only the data layer writes it.
        if (t.name == "Res" || t.name == "Res2" || t.name == "History")
            continue;
        QVariantMap fields;
        for (const auto& f : t.fields)
            if (f.type != data::FieldType::Counter)
                fields[f.name] = sampleValue(f);
        givenRecord(t.name, fields);
        (t.archived ? reference : notArchived).push_back(t.name);
    }
    EXPECT_EQ(notArchived,
              (std::vector<QString>{"LoginFailure", "AgencyPayment", "CommissionPayment",
                                    "CommissionPaymentLine", "AgencyAdjustment", "CheckIn",
                                    "CheckKey", "ClosedPeriod", "ClosedPeriodSum", "MonthSum"}));
    ASSERT_GE(reference.size(), 12u);

    archive();

    for (const QString& table : reference) {
        const Rows inArc = rowsOf(arcFile(path()), table);
        EXPECT_FALSE(inArc.empty()) << table;
        EXPECT_EQ(inArc, rowsOf(mainFile(path()), table)) << table;
    }
    for (const QString& table : notArchived)
        EXPECT_TRUE(rowsOf(arcFile(path()), table).empty()) << table;
}

TEST_F(ArchiverTest, rowsTheArchiveAlreadyHoldsAreSkippedAndDeletedOnlyWhenTheSame) {
    const qint64 same = givenReservation(old, {{"rName", "Same"}});
    const qint64 different = givenReservation(old, {{"rName", "Mine"}});
    const qint64 sameLine = givenLine(same);
    // An earlier run copied "same" and stopped; "different" is a number the
    // archive holds for another record.
    Database::appendToArchive("Res", "rID = ?", {same});
    Database::appendToArchive("Res2", "r2ID = ?", {sameLine});
    Database::appendToArchive("Res", "rID = ?", {different});
    // Changing the name after the copy leaves the same number in both files with different
    // contents.
    Database::exec("UPDATE arc.Res SET rName = 'Theirs' WHERE rID = ?", {different});

    const ArchiveResult r = archive();

    // Only the row that matches its archive copy may be deleted from the main file. The other is
    // counted as kept, since deleting it would lose the one copy of its data.
    EXPECT_EQ(r.reservationsRemoved(), 1);
    EXPECT_EQ(r.reservationsKept, 1);
    EXPECT_EQ(keysOf(rowsOf(mainFile(path()), "Res")), (Keys{different}));
    // A row holds its values by field position, so the schema is asked where rName is.
    EXPECT_EQ(rowsOf(mainFile(path()),
                     "Res")[different][data::Schema::instance().table("Res")->fieldIndex("rName")],
              QVariant("Mine"));
    EXPECT_EQ(rowsOf(arcFile(path()),
                     "Res")[different][data::Schema::instance().table("Res")->fieldIndex("rName")],
              QVariant("Theirs"));
    // The reservation that was kept is now the lowest remaining number, and the line's reservation
    // was created before it. The line therefore still goes, although the archive already had it.
    EXPECT_TRUE(rowsOf(mainFile(path()), "Res2").empty());
}

TEST_F(ArchiverTest, missingArchiveFileIsAClearErrorAndNothingMoves) {
    givenMixedReservations();
    // Taken before the file is removed and compared after the failed run.
    const ReservationRows before(path());
    ASSERT_TRUE(QFile::remove(arcFile(path())));

    try {
        archive();
        ADD_FAILURE() << "archived without an archive file";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), data::err::FileNotFound);
        EXPECT_TRUE(e.description().contains("Tour_arc.mdb")) << e.description();
    }
    before.expectUnchanged(path());
    // The run must not put a new, empty archive in place of the missing one.
    EXPECT_FALSE(QFile::exists(arcFile(path())));
}

TEST_F(ArchiverTest, progressRisesToOneHundred) {
    givenMixedReservations();
    Archiver a(cutoff);
    // Small batches split the work into more parts, which gives more progress reports to look at.
    a.setBatchSize(2);
    std::vector<int> seen;
    a.onProgress = [&](int percent, const QString&) { seen.push_back(percent); };
    a.run();
    // A fatal check, because front and back must not be called on an empty vector.
    ASSERT_GT(seen.size(), 5u);
    // Equal neighbours are allowed: the percentage may repeat but not fall.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 100);
}

// --- a failure or a crash after each step ---------------------------------------

constexpr qint64 smallBatch = 2;

struct Expected {
    Keys mainRes, arcRes, mainLines, arcLines;
};

Expected expectedAfterAFullRun(const MixedData& m) {
    return {m.recentReservations, m.oldReservations, m.recentLines, m.oldLines};
}

// Compares keys only; whether the rows kept their contents is left to expectNothingLost. Since the
// keys must match exactly, a reservation left in both files fails here.
void expectFinished(const QString& d, const Expected& e) {
    EXPECT_EQ(keysOf(rowsOf(mainFile(d), "Res")), e.mainRes);
    EXPECT_EQ(keysOf(rowsOf(arcFile(d), "Res")), e.arcRes);
    EXPECT_EQ(keysOf(rowsOf(mainFile(d), "Res2")), e.mainLines);
    EXPECT_EQ(keysOf(rowsOf(arcFile(d), "Res2")), e.arcLines);
}

// The mixed data written once; each case works on a copy of both files.
struct MixedTemplate {
    // Deletes its directory when destroyed. The one instance is static, so the files last until
    // the program ends.
    QTemporaryDir dir;
    MixedData data;
};

// Builds the data on the first call and returns the same object afterwards. That first call opens
// and closes the program's database itself, so it must not happen while a test has another one
// open.
const MixedTemplate& mixedTemplate() {
    static const std::unique_ptr<MixedTemplate> t = [] {
        auto made = std::make_unique<MixedTemplate>();
        Database::createFresh(made->dir.path());
        Database::open(mainFile(made->dir.path()));
        quickWrites();
        made->data = givenMixedReservations();
        // Closed before anyone copies the files or opens a database of their own.
        Database::close();
        return made;
    }();
    return *t;
}

// A copy of the mixed data, opened as the program's database.
class MixedCopy {
public:
    // The copying comes first because its first use of the template may open and close the
    // database. Only then can this copy be opened.
    MixedCopy() {
        for (const char* f : {data::mainFileName, data::archiveFileName})
            EXPECT_TRUE(
                QFile::copy(QDir(mixedTemplate().dir.path()).filePath(f), dir_.filePath(f)));
        open();
    }
    // The destructor body runs before the members are destroyed, so the database is closed before
    // dir_ removes the files.
    ~MixedCopy() { Database::close(); }
    // Public because the test with the child process closes the database and opens it again
    // afterwards.
    void open() {
        Database::open(mainFile(path()));
        quickWrites();
    }
    QString path() const { return dir_.path(); }
    // The template's keys hold for this copy as well, since the files were copied whole.
    const MixedData& data() const { return mixedTemplate().data; }

private:
    QTemporaryDir dir_;
};

// The steps of a full run on the mixed data, in order.
std::vector<ArchiveStep> stepsOfAFullRun() {
    MixedCopy d;
    Archiver a(cutoff);
    // The runs that are interrupted use the same batch size on the same data, so an index into
    // this list means the same step there. With batches of 2, the five old reservations can't go
    // in a single batch, which puts stopping points between batches.
    a.setBatchSize(smallBatch);
    std::vector<ArchiveStep> steps;
    a.afterStep = [&](ArchiveStep s) { steps.push_back(s); };
    a.run();
    return steps;
}

TEST(ArchiverFailure, aFailureAfterAnyStepLosesNothingAndARerunFinishes) {
    const std::vector<ArchiveStep> steps = stepsOfAFullRun();
    // Makes sure the loop has a real number of stopping points; with an empty list it would pass
    // without testing anything.
    ASSERT_GT(steps.size(), 20u);
    for (size_t stopAt = 0; stopAt < steps.size(); ++stopAt) {
        SCOPED_TRACE("failing after step " + std::to_string(stopAt) + " " +
                     tools::toString(steps[stopAt]).toStdString());
        MixedCopy d;
        const ReservationRows before(d.path());

        Archiver failing(cutoff);
        failing.setBatchSize(smallBatch);
        size_t done = 0;
        failing.afterStep = [&](ArchiveStep) {
            // The counter is compared before it is increased, so stopAt 0 throws after the first
            // step. It equals stopAt only once in a run.
            if (done++ == stopAt)
                throw DbError(data::err::GeneralFailure, "disk I/O error");
        };
        EXPECT_THROW(failing.run(), DbError);
        // At this point a row may be in both files, but not in neither.
        before.expectNothingLost(d.path());

        // A new archiver without the hook picks up whatever state the failure left, on the same
        // open database. For the last stopAt, every step has already been done.
        archive(cutoff, smallBatch);
        // The result has to be the same as that of a run that was never interrupted.
        expectFinished(d.path(), expectedAfterAFullRun(d.data()));
        before.expectNothingLost(d.path());
    }
}

// The archive run in a child process of this test program that kills itself
// (SIGKILL: no clean-up, no rollback of ours) after the given step.
constexpr char childVariable[] = "DALVORIA_ARCHIVE_KILLED_AFTER";

// Googletest sets up environments before it runs any test. In an ordinary run the variable is
// empty and nothing happens here. In the child, SetUp does the archive run and ends the process
// itself, so no test is reached.
class KilledArchiveRun : public ::testing::Environment {
public:
    void SetUp() override {
        const QByteArray spec = qgetenv(childVariable);
        if (spec.isEmpty())
            return;
        // The value holds the step index and the data directory: "17;/tmp/x" means stop after step
        // 17 in /tmp/x.
        const QList<QByteArray> parts = spec.split(';');
        const size_t stopAt = parts.value(0).toULongLong();
        const QString dir = QString::fromLocal8Bit(parts.value(1));
        int code = 0;
        try {
            Database::open(mainFile(dir));
            quickWrites();
            Archiver a(cutoff);
            a.setBatchSize(smallBatch);
            size_t done = 0;
            a.afterStep = [&](ArchiveStep) {
                // Counts in the same way as the throwing hook in the test above, so both tests
                // stop at the same steps.
                if (done++ == stopAt)
                    ::kill(::getpid(), SIGKILL);
            };
            a.run();
        } catch (...) {
            // An exception ends the child with code 3, and a run that gets to its end gives 2.
            // Both are normal exits, which the parent can tell from the kill.
            code = 3;
        }
        // Past the last step: the run finished without being killed.
        std::_Exit(code == 0 ? 2 : code);
    }
};
// Registered during static initialisation, so it is in place before the tests start. Googletest
// takes ownership of the object, so it is not deleted here.
[[maybe_unused]] ::testing::Environment* const killedArchiveRun =
    ::testing::AddGlobalTestEnvironment(new KilledArchiveRun);

TEST(ArchiverFailure, aRunKilledAfterAnyStepLosesNothingAndARerunFinishes) {
    const std::vector<ArchiveStep> steps = stepsOfAFullRun();
    for (size_t stopAt = 0; stopAt < steps.size(); ++stopAt) {
        SCOPED_TRACE("killed after step " + std::to_string(stopAt) + " " +
                     tools::toString(steps[stopAt]).toStdString());
        MixedCopy d;
        const ReservationRows before(d.path());
        // The snapshot has been read by now, and closing leaves the child as the only process with
        // these files open.
        Database::close();

        QProcess child;
        // The child inherits the full environment with one variable added. The variable is not set
        // in this process, so its own tests are unaffected.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(childVariable, QString::number(stopAt) + ";" + d.path());
        child.setProcessEnvironment(env);
        // Any one test, so that the environment (and with it the run) starts.
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=ArchiverCutoff.readsTheTypedDateAsMonthDayYear"});
        // A fatal check: the files can't be judged while the child may still be writing to them.
        // The limit is one minute.
        ASSERT_TRUE(child.waitForFinished(60000));
        // Qt reports a process ended by a signal as CrashExit. A child that got past the chosen
        // step or failed with an exception exits normally and is caught here.
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit)
            << child.readAllStandardError().toStdString();

        // Opens the files just as the kill left them, with no repair in between, so opening them
        // and the run below have to cope with that state.
        d.open();
        before.expectNothingLost(d.path());
        archive(cutoff, smallBatch);
        expectFinished(d.path(), expectedAfterAFullRun(d.data()));
    }
}

} // namespace
} // namespace dalvoria::test
