// The check-ins' two reports on a fixture day, on both engines: the
// no-shows per tour against independent SQL (checked in wholly, partly, not
// at all; a cancelled reservation and another day's left out), through the
// report job and `dalvoria report`; the group manifest's rows, boxes and the
// desks' marks; and what the sources refuse.

#include "ReportFixture.h"
#include "TestServer.h"
#include "data/CheckIns.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "reports/ReportCommand.h"
#include "reports/engine/DefinitionReader.h"
#include "reports/engine/FormulaText.h"
#include "reports/engine/RenderedReport.h"
#include "reports/engine/ReportError.h"
#include "reports/engine/ReportJob.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace dalvoria;
using namespace dalvoria::test;
using data::Database;
using reports::ReportJob;
namespace ci = data::checkins;
namespace rerr = reports::rerr;

namespace {

// The tour date of the whole fixture. Reservation 5 is put on the day after, to show that the
// reports keep to their day.
const QDate day(2026, 12, 15);
// When the desks checked in, in the office's local time.
const QDateTime morning(day, QTime(8, 12));

// Drops a leading byte order mark, so that the first heading compares equal. A file that cannot be
// opened gives an empty string, which the comparisons then report.
QString readText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString s = QString::fromUtf8(f.readAll());
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    return s;
}

// A CSV without quoted fields (the fixture's texts hold no commas) as rows.
QStringList csvRows(const QString& path) {
    // Skipping empty parts removes the one after the last line break, and trimming takes off a
    // carriage return if the lines end in one.
    QStringList rows = readText(path).split("\n", Qt::SkipEmptyParts);
    for (QString& r : rows)
        r = r.trimmed();
    return rows;
}

// A pax of 0 checks in all the passengers of the reservation. A failed ASSERT leaves only this
// helper, so the test would go on with the check-in missing.
void checkIn(qint64 number, const QDate& on, int pax) {
    const ci::Result r = ci::checkIn(ci::readScan(QString::number(number)), {on, 0, 0}, pax,
                                     {"ANNA", "bus door"}, morning);
    ASSERT_EQ(r.outcome, ci::Outcome::CheckedIn) << r.words.toStdString();
}

// Runs on both engines with the same data, which covers the cases that matter: Ames checked in
// wholly, Baker in part, Cole not at all, Dunn checked in and then cancelled, Eads on another day.
class CheckInReports : public ::testing::TestWithParam<Engine> {
protected:
    EngineDataDir dir{GetParam()};
    ReportJob job;

    void SetUp() override {
        givenCompany("Dalvoria Sightseeing", "1 Harbor Road", "555-0100");
        givenAgency(1, "Harbor Travel");
        givenAgency(2, "Reef Tours");
        givenTour(1, "Harbor Loop");
        givenTour(2, "Crater Rim");
        givenGroup(1, "Bus 1");
        givenGroup(2, "Van");
        Database::exec("INSERT INTO Hotel (hID, hName) VALUES (1, 'Grand Hotel')");
        Database::exec("INSERT INTO Pickup (pID, pName) VALUES (1, 'Lobby')");
        const QString d = data::toStorageDate(day);
        const QString next = data::toStorageDate(day.addDays(1));
        givenReservation({1, "2026-12-01", d, 1, false, "Ames"});
        givenReservation({2, "2026-12-01", d, 2, false, "Baker"});
        givenReservation({3, "2026-12-01", d, 1, false, "Cole"});
        givenReservation({4, "2026-12-01", d, 1, false, "Dunn"});
        givenReservation({5, "2026-12-01", next, 1, false, "Eads"});
        givenLine({1, 1, 1, 0, 1, 3, 0, "09:00:00"});
        givenLine({2, 2, 1, 0, 1, 4, 0, "08:30:00"});
        // Cole has two lines: 2 passengers on Harbor Loop in the group Van, and 1 on Crater Rim in
        // no group. The no-shows must list both, the manifest only the first.
        givenLine({3, 3, 1, 0, 2, 2, 0, "09:00:00"});
        givenLine({4, 3, 2, 0, 0, 1, 0, "13:00:00"});
        givenLine({5, 4, 2, 0, 1, 5, 0, "09:00:00"});
        givenLine({6, 5, 1, 0, 1, 6, 0, "09:00:00"});
        // Derives voucher and room from the id, so each guest can be told apart in the output:
        // reservation 2 gets V-2 and room 102.
        Database::exec("UPDATE Res SET rNumber = 'V-' || rID, rHotel = 1, rRoom = '10' || rID, "
                       "rPickup = 1");
        checkIn(1, day, 0); // all three
        checkIn(2, day, 1); // one of four
        checkIn(4, day, 2); // then cancelled: counts nowhere
        // Cancelled only after the check-in, so Dunn's check-in rows exist and the reports have to
        // leave them out by the reservation's state.
        Database::exec("UPDATE Res SET rDeleted = 1 WHERE rID = 4");
        checkIn(5, day.addDays(1), 0); // another day's
        job.setDataFile(dir.file("Tour.mdb"));
        job.setDestination(ReportJob::Destination::File);
        job.setPrintDate(day);
    }

    std::shared_ptr<const reports::RenderedReport>
    run(const QString& report, qint64 id, ReportJob::FileFormat format, const QString& out) {
        // The job is used for several runs within a test, so formulas of an earlier report, such
        // as its TOUR or GROUP, must not carry over into the next.
        job.clearFormulas();
        job.setReportFile(report);
        job.setFormula(reports::namedFormulaText("DAY", data::toShortDate(day)));
        // An id of 0 becomes an empty formula, which stands for every tour or every group. A
        // no-show report takes its id as TOUR, the manifest as GROUP.
        job.setFormula(reports::namedFormulaText(report == "noshow.rpt" ? "TOUR" : "GROUP",
                                                 id ? QString::number(id) : QString()));
        job.setFileFormat(format);
        job.setFilePath(dir.file(out));
        EXPECT_EQ(job.run(), 0) << job.lastErrorText().toStdString();
        return job.lastReport();
    }

    // Per tour and reservation of the day: booked and checked in, each
    // line's check-ins summed apart from the lines.
    QStringList independently(qint64 tour = 0) {
        // Joining the check-ins directly would repeat a line for each of its check-ins: 4
        // passengers checked in over two visits would count as 8 booked. Lines without a check-in
        // come through the left join as null and count as 0. The tour is bound twice, first to
        // test for 0, meaning all tours.
        QSqlQuery q = Database::exec(
            "SELECT t.tName, r.rID, r.rName, r.rNumber, a.AName, sum(l.r2Pax), "
            "sum(coalesce(c.pax, 0)) FROM Res r JOIN Res2 l ON l.r2Link = r.rID JOIN Tour t ON "
            "t.tID = l.r2Tour JOIN Agency a ON a.AID = r.rAgency LEFT JOIN (SELECT ciLine, "
            "sum(ciPax) AS pax FROM CheckIn GROUP BY ciLine) c ON c.ciLine = l.r2ID WHERE "
            "r.rTourDate = ? AND r.rDeleted = 0 AND (? = 0 OR l.r2Tour = ?) GROUP BY t.tName, "
            "t.tID, r.rID, r.rName, r.rNumber, a.AName ORDER BY t.tName, t.tID, r.rName, r.rID",
            {data::toStorageDate(day), tour, tour});
        QStringList rows;
        while (Database::next(q)) {
            QStringList cells;
            for (int i = 0; i < 7; ++i)
                cells << q.value(i).toString();
            // The last column is booked less checked in, for Baker 4 - 1 = 3. The cells are joined
            // with commas so that a row can be compared directly with a line of the CSV.
            cells << QString::number(q.value(5).toInt() - q.value(6).toInt());
            rows << cells.join(",");
        }
        return rows;
    }
};

// Checks the rows three ways: against the SQL above, against figures worked out by hand, and the
// totals against the check-ins' own summary. The handwritten rows guard against a mistake that the
// report and the SQL might share.
TEST_P(CheckInReports, theNoShowReportGivesTheCheckInsFiguresAndAgreesWithIndependentSql) {
    const auto report = run("noshow.rpt", 0, ReportJob::FileFormat::Csv, "noshow.csv");
    QStringList rows = csvRows(dir.file("noshow.csv"));
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.takeFirst(), "Tour Name,Res #,Guest,Voucher,Agency,Booked,Checked In,No-Show");
    EXPECT_EQ(rows, independently());
    // What that means, by hand: Dunn (cancelled) and Eads (another day) left out.
    EXPECT_EQ(rows, (QStringList{"Crater Rim,3,Cole,V-3,Harbor Travel,1,0,1",
                                 "Harbor Loop,1,Ames,V-1,Harbor Travel,3,3,0",
                                 "Harbor Loop,2,Baker,V-2,Reef Tours,4,1,3",
                                 "Harbor Loop,3,Cole,V-3,Harbor Travel,2,0,2"}));
    // The group lines total what the check-ins' own figures say.
    const auto days = ci::noShows(day);
    ASSERT_EQ(days.size(), 2u);
    run("noshow.rpt", 0, ReportJob::FileFormat::Text, "noshow.txt");
    const auto printed = job.lastReport();
    QStringList footers;
    // What is neither a detail nor a group heading is taken as a total. The first four cells,
    // under Res #, Guest, Voucher and Agency, are skipped, which leaves booked, checked in and
    // no-show.
    for (const reports::ReportLine& l : printed->lines)
        if (l.kind != reports::ReportLine::Detail && l.kind != reports::ReportLine::GroupHeader)
            footers << l.label + ": " + l.cells.mid(4).join(" ");
    QStringList expected;
    for (const ci::TourDay& d : days)
        expected << QString("Total for %1: %2 %3 %4")
                        .arg(d.tourName)
                        .arg(d.booked)
                        .arg(d.checkedIn)
                        .arg(d.noShowPax());
    // Crater Rim has 1, 0 and 1, Harbor Loop 9, 4 and 5, together 10, 4 and 6.
    expected << "The day's passengers: 10 4 6";
    // A line with neither label nor figures comes out of the loop as just ": ", and is taken out
    // before comparing.
    footers.removeAll(": ");
    EXPECT_EQ(footers, expected);

    // One tour.
    run("noshow.rpt", 2, ReportJob::FileFormat::Csv, "crater.csv");
    rows = csvRows(dir.file("crater.csv"));
    rows.removeFirst();
    EXPECT_EQ(rows, independently(2));
    // Two empty lists would be equal too, so the one row expected, Cole on Crater Rim, is counted
    // as well.
    EXPECT_EQ(rows.size(), 1);
}

// The job's own CSV serves as the yardstick: the command's CSV must equal it in full. The PDF is
// checked by words read back from it, and the workbook only for being there.
TEST_P(CheckInReports, theCommandLineWritesTheSameReportAsPdfXlsxAndCsv) {
    run("noshow.rpt", 0, ReportJob::FileFormat::Csv, "job.csv");
    for (const char* format : {"csv", "pdf", "xlsx"}) {
        SCOPED_TRACE(format);
        QString out, err;
        QTextStream o(&out), e(&err);
        const QString file = dir.file(QString("cmd.") + format);
        EXPECT_EQ(reports::runReportCommand({"noshow.rpt", "--data-dir", dir.path(), "--set",
                                             "DAY=12/15/2026", QString("--") + format, file},
                                            o, e),
                  0)
            << err.toStdString();
        EXPECT_TRUE(QFile::exists(file));
    }
    EXPECT_EQ(readText(dir.file("cmd.csv")), readText(dir.file("job.csv")));
    QProcess text;
    text.start("pdftotext", {"-layout", dir.file("cmd.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* words : {"No-Shows by Tour", "For: 12/15/2026", "Tour: Harbor Loop", "Baker",
                              "V-2", "Reef Tours", "Total for Crater Rim", "The day's passengers"})
        EXPECT_TRUE(pdf.contains(words)) << words << "\n" << pdf.toStdString();
    // The cancelled guest and the one of the next day must be missing here as well.
    EXPECT_FALSE(pdf.contains("Dunn") || pdf.contains("Eads")) << pdf.toStdString();
}

// The printed manifest shows an empty box, times such as 8:30 AM and the number checked in with
// the time of it. In the CSV the box column stays empty and times are written as 08:30:00.
TEST_P(CheckInReports, theManifestListsTheGroupsGuestsWithABoxAndTheDesksMarks) {
    const auto report = run("manifest.rpt", 1, ReportJob::FileFormat::Text, "bus.txt");
    ASSERT_TRUE(report);
    QStringList details;
    for (const reports::ReportLine& l : report->lines)
        if (l.kind == reports::ReportLine::Detail)
            details << l.cells.join("|");
    const QString at = data::toTimeText(morning.time());
    // In departure order; Dunn's cancelled line and Eads of the next day left out.
    EXPECT_EQ(details, (QStringList{
                           "\u2610|8:30 AM|2|Baker|V-2|4|Grand Hotel|102|Lobby|1|" + at,
                           "\u2610|9:00 AM|1|Ames|V-1|3|Grand Hotel|101|Lobby|3|" + at,
                       }));
    // The group heading comes before the details and carries the group's maximum.
    EXPECT_EQ(report->lines.front().label.trimmed(), "Group: Bus 1      (maximum 20 pax)");
    const QString text = readText(dir.file("bus.txt"));
    EXPECT_TRUE(text.contains("Total for group Bus 1")) << text.toStdString();

    // Every group of the day; the box is for paper only, not for the sheet.
    run("manifest.rpt", 0, ReportJob::FileFormat::Csv, "all.csv");
    const QStringList rows = csvRows(dir.file("all.csv"));
    // Cole has no check-in, so his last two cells are empty, not 0. His Crater Rim line belongs to
    // no group and does not appear, although all groups were asked for.
    EXPECT_EQ(rows, (QStringList{
                        "Group Name,Group Description,Group Max Pax,Here,Time,Res #,Guest,"
                        "Voucher,Pax,Hotel,Room,Pickup,Checked In,At",
                        "Bus 1,,20,,08:30:00,2,Baker,V-2,4,Grand Hotel,102,Lobby,1," +
                            morning.time().toString("hh:mm:ss"),
                        "Bus 1,,20,,09:00:00,1,Ames,V-1,3,Grand Hotel,101,Lobby,3," +
                            morning.time().toString("hh:mm:ss"),
                        "Van,,20,,09:00:00,3,Cole,V-3,2,Grand Hotel,103,Lobby,,",
                    }));
    run("manifest.rpt", 0, ReportJob::FileFormat::Pdf, "all.pdf");
    EXPECT_GT(QFile(dir.file("all.pdf")).size(), 0);
}

// Each test runs once per engine, with the engine's name in the name of the test.
INSTANTIATE_TEST_SUITE_P(Engines, CheckInReports, ::testing::Values(Engine::File, Engine::Server),
                         [](const auto& info) { return engineName(info.param); });

// The jobs must fail on their formulas, so the data folder is left without fixture rows. Both the
// error number and a part of the text are checked, since three of the cases share one number.
TEST(CheckInReportSources, refuseWhatTheyCannotAnswer) {
    TempDataDir dir;
    struct Case {
        const char* what;
        QString report;
        QStringList formulas;
        QString selection;
        int number;
        const char* says;
    } cases[] = {
        {"no day", "noshow.rpt", {}, {}, rerr::FormulaType, "needs its day in the formula DAY"},
        {"not a day",
         "manifest.rpt",
         {"DAY=  '13/45/2026'"},
         {},
         rerr::FormulaType,
         "\"13/45/2026\" is not a date"},
        {"a tour that is no number",
         "noshow.rpt",
         {"DAY=  '12/15/2026'", "TOUR=  'Harbor'"},
         {},
         rerr::FormulaType,
         "The formula TOUR holds a number"},
        {"a selection formula",
         "noshow.rpt",
         {"DAY=  '12/15/2026'"},
         "{Res.rID} = 1",
         rerr::FormulaSyntax,
         "instead of a selection formula"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportJob job;
        job.setDataFile(dir.file("Tour.mdb"));
        job.setReportFile(c.report);
        for (const QString& f : c.formulas)
            job.setFormula(f);
        // Empty in all cases but the last, where a selection formula otherwise valid for
        // reservations is refused because these reports choose their records by DAY and TOUR.
        job.setSelectionFormula(c.selection);
        job.setDestination(ReportJob::Destination::File);
        job.setFileFormat(ReportJob::FileFormat::Text);
        job.setFilePath(dir.file("out.txt"));
        EXPECT_EQ(job.run(), c.number);
        EXPECT_TRUE(job.lastErrorText().contains(c.says)) << job.lastErrorText().toStdString();
    }
    // A definition may name only what its source offers, and nothing of a table's query.
    const std::pair<const char*, const char*> definitions[] = {
        {"source: no-shows\ncolumn: Phone | Res.rPhone",
         "the source 'no-shows' offers no field 'Res.rPhone'"},
        {"source: no-shows\nfrom: Res\ncolumn: Guest | Res.rName", "has no 'from:'"},
        {"source: walk-ins\ncolumn: Guest | Res.rName", "'walk-ins' is no source of records"},
    };
    // Each definition breaks a different rule: a field that the source does not offer, a table
    // named beside a source, and a source that does not exist. Parsing alone must reject them,
    // with no job or data involved.
    for (const auto& [text, says] : definitions) {
        SCOPED_TRACE(text);
        try {
            reports::DefinitionReader::parse(text, "mine.rpt");
            // Reached only if parsing did not throw. It records the failure and lets the remaining
            // definitions be tried.
            ADD_FAILURE() << "accepted";
        } catch (const reports::ReportError& e) {
            EXPECT_EQ(e.number(), rerr::DefinitionMalformed);
            EXPECT_TRUE(e.description().contains(says)) << e.description().toStdString();
        }
    }
}

} // namespace
