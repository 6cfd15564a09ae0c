// The vouchers' check-in codes as printed: read back from the PDF by an
// independent decoder (zbarimg on pdftoppm's picture), then checked in.

#include "ReportFixture.h"
#include "data/CheckIns.h"
#include "data/Database.h"
#include "reports/engine/DefinitionReader.h"
#include "reports/engine/ReportError.h"
#include "reports/engine/ReportJob.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace dalvoria;
using namespace dalvoria::test;
using reports::ReportJob;
namespace ci = data::checkins;

namespace {

// Runs a tool to its end and returns its trimmed standard output. A program that cannot be started
// also ends in the "did not finish" text, which then shows up in the failed comparison.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return program + " did not finish";
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The parameter is the report layout, so the same printout and scan run on each. The one
// reservation has a single line for 2 passengers on 2026-12-15, the date used for the check-in.
class CheckCodePrintout : public ::testing::TestWithParam<const char*> {
protected:
    TempDataDir dir;
    ReportJob job;

    void SetUp() override {
        givenCompany("Dalvoria Sightseeing", "1 Harbor Road", "555-0100");
        givenAgency(1, "Harbor Travel");
        givenReservation({3, "2026-12-01", "2026-12-15", 1, false, "Effie Griffin", 450000});
        givenLine({1, 3, 1, 0, 0, 2, 225000, "09:00:00"});
        job.setDataFile(dir.file("Tour.mdb"));
        job.setDestination(ReportJob::Destination::File);
        job.setFileFormat(ReportJob::FileFormat::Pdf);
        job.setSelectionFormula("{Res.rID} = 3");
    }

    // What the QR code on the first page of the printout holds.
    QString printAndScan(const QString& name) {
        job.setReportFile(GetParam());
        job.setFilePath(dir.file(name + ".pdf"));
        // Read as "dalvoria report" reads it: on a reader of its own.
        data::Database::close();
        EXPECT_EQ(job.run(), 0) << job.lastErrorText().toStdString();
        // Opened again because the check-in code called after the scan works on this connection.
        data::Database::open(dir.file("Tour.mdb"));
        // The -singlefile option keeps pdftoppm from adding a page number to the name, so the
        // picture is found under name.png.
        run("pdftoppm", {"-r", "150", "-f", "1", "-l", "1", "-png", "-singlefile",
                         dir.file(name + ".pdf"), dir.file(name)});
        return run("zbarimg", {"--raw", "-q", dir.file(name + ".png")});
    }
};

TEST_P(CheckCodePrintout, theQrCodeReadsBackAndChecksInAndAReprintGivesTheSame) {
    const QString scanned = printAndScan("first");
    EXPECT_EQ(scanned, ci::qrText(3));
    EXPECT_FALSE(scanned.contains("Griffin")) << "the code reveals no guest data";
    const QString text = run("pdftotext", {dir.file("first.pdf"), "-"});
    // The text may be broken over lines in the PDF, so runs of white space are reduced to single
    // spaces before a second try.
    EXPECT_TRUE(text.contains(ci::printedText(3).simplified()) ||
                text.simplified().contains(ci::printedText(3).simplified()))
        << text.toStdString();
    EXPECT_EQ(printAndScan("again"), scanned);

    // A count of 0 checks in everyone still expected, here both passengers of the line.
    const ci::Result r = ci::checkIn(ci::readScan(scanned), {QDate(2026, 12, 15), 0, 0}, 0,
                                     {"ANNA", "DESK1"}, QDateTime::currentDateTimeUtc());
    EXPECT_EQ(r.words, "checked in");
    EXPECT_EQ(r.pax, 2);
}

INSTANTIATE_TEST_SUITE_P(Layouts, CheckCodePrintout,
                         ::testing::Values("res.rpt", "receipt.rpt", "res_conf.rpt"),
                         [](const auto& info) {
                             // Test names may not contain a dot, so "res.rpt" becomes "res".
                             return QString(info.param).section('.', 0, 0).toStdString();
                         });

// Tries two ways to the key: a column in a report definition, which parsing must reject, and a
// field in a selection formula, which must fail when the job runs.
TEST(CheckKeyTable, noReportCanReadTheOfficeKey) {
    TempDataDir dir;
    try {
        reports::DefinitionReader::parse("from: CheckKey\ncolumn: Key | CheckKey.ckKey\n", "k.rpt");
        ADD_FAILURE() << "a report read the key table";
    } catch (const reports::ReportError& e) {
        EXPECT_EQ(e.number(), reports::rerr::DefinitionMalformed);
    }
    ReportJob job;
    job.setDataFile(dir.file("Tour.mdb"));
    job.setDestination(ReportJob::Destination::File);
    job.setFileFormat(ReportJob::FileFormat::Text);
    job.setFilePath(dir.file("out.txt"));
    job.setReportFile("res.rpt");
    job.setSelectionFormula("{CheckKey.ckKey} = 'a'");
    EXPECT_EQ(job.run(), reports::rerr::FormulaUnknownField) << job.lastErrorText().toStdString();
}

} // namespace
