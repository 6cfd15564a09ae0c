// The command line's report verb.
#include "ReportFixture.h"
#include "XlsReader.h"
#include "data/Database.h"
#include "reports/ReportCommand.h"

#include <QFile>
#include <QJsonArray>
#include <gtest/gtest.h>

using namespace dalvoria::reports;
using namespace dalvoria::test;

namespace {

// Runs the report command in process, with an argument list going in and an exit code, error text
// and written files coming out. The fixture fills a temporary data directory with reservations and
// a company; run() then captures the error stream, and read() fetches a finished file for the text
// checks. The successful runs pass this formula, which keeps both ends of January 2020 in range;
// the failing ones check the exit code, the message and what is left on disk or in the table.
const QString january = "({Res.rDeleted} = False ) and {Res.rTourDate} >= Date ( 2020,1,1) and "
                        "{Res.rTourDate} <= Date (2020,1,31)";

class ReportCommandOnJanuary : public ::testing::Test {
protected:
    TempDataDir dir;
    QString err;

    void SetUp() override {
        givenJanuaryReservations();
        givenCompany("Dalvoria Sightseeing");
    }

    // Returns the command's exit code. What it writes to standard output is dropped, and err holds
    // the messages of the latest run only, so a check on err must come before the next run.
    int run(const QStringList& args) {
        QString out;
        err.clear();
        QTextStream o(&out);
        QTextStream e(&err);
        return runReportCommand(args, o, e);
    }

    QString read(const QString& name) {
        QFile f(dir.file(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(ReportCommandOnJanuary, setQuotesPlainTextSoAQuoteReachesTheHeading) {
    EXPECT_EQ(run({"psba.rpt", "--data-dir", dir.path(), "--formula", january, "--set",
                   "STRINGFIELD=From O'Hara", "--text", dir.file("psba.txt")}),
              0)
        << err.toStdString();
    const QString text = read("psba.txt");
    EXPECT_TRUE(text.contains("From O'Hara"));
    EXPECT_TRUE(text.contains("Total of all agencies"));
    EXPECT_TRUE(text.contains("$315.50"));
    EXPECT_TRUE(dalvoria::data::Database::isOpen()); // the caller's connection stays as it was
}

TEST_F(ReportCommandOnJanuary, anyReportGoesToAnyOutput) {
    for (const QString& out : {QString("--pdf"), QString("--html"), QString("--xls"),
                               QString("--xlsx"), QString("--csv"), QString("--text")}) {
        // mid(2) drops the two dashes, so --pdf writes dsba.pdf and no format overwrites another's
        // file.
        const QString file = dir.file("dsba." + out.mid(2));
        EXPECT_EQ(run({"dsba.rpt", "--data-dir", dir.path(), "--formula", january, out, file}), 0)
            << err.toStdString();
        // QFile reports size 0 for a missing file too, so this catches both no output and empty
        // output.
        EXPECT_GT(QFile(file).size(), 0) << out.toStdString();
    }
    const QJsonObject book = readXlsWithXlrd(dir.file("dsba.xls"));
    const QJsonArray rows = book["sheets"].toArray()[0].toObject()["rows"].toArray();
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].toArray()[0].toObject().value("v").toString(), "Agency Name");
    EXPECT_EQ(rows[0].toArray()[1].toObject().value("v").toString(), "Tour Date");
}

TEST_F(ReportCommandOnJanuary, failuresExitNonZeroWithTheNumberOnStandardError) {
    struct Case {
        const char* what;
        QStringList args;
        // 1 when the report itself fails, 2 when the arguments cannot be used.
        int exit;
        // The blank after an error number keeps 20510 from matching a longer number that begins
        // with the same digits.
        const char* says;
    } cases[] = {
        {"bad formula",
         {"psba.rpt", "--formula", "{Res.rID} = 1; DROP TABLE Res", "--text", dir.file("x.txt")},
         1,
         "error 20510 "},
        {"unwritable output",
         {"psba.rpt", "--text", dir.file("Tour.mdb/x.txt")},
         1,
         "error 20530 "},
        {"missing report", {"nosuch.rpt", "--text", dir.file("x.txt")}, 1, "error 20520 "},
        {"undeclared formula",
         {"psba.rpt", "--set", "AGENCY=Sunset", "--text", dir.file("x.txt")},
         1,
         "error 20513 "},
        {"two outputs", {"psba.rpt", "--text", "a", "--pdf", "b"}, 2, "exactly one of"},
        {"no output", {"psba.rpt"}, 2, "exactly one of"},
        {"no report", {"--text", "a"}, 2, "name one report file"},
        {"unknown option", {"psba.rpt", "--tsv", "a"}, 2, "Unknown option"},
        {"set without a name", {"psba.rpt", "--set", "=x", "--text", "a"}, 2, "NAME=TEXT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run(QStringList{"--data-dir", dir.path()} + c.args), c.exit);
        EXPECT_TRUE(err.contains(c.says)) << err.toStdString();
    }
    // The bad formula carried a DROP TABLE, so the eight fixture rows must still be there.
    EXPECT_EQ(dalvoria::data::Database::scalar("SELECT count(*) FROM Res").toInt(), 8);
}

TEST(ReportCommand, aDataDirectoryWithoutADatabaseFailsWithTheDataLayersNumber) {
    QTemporaryDir empty;
    QString out, err;
    QTextStream o(&out), e(&err);
    EXPECT_EQ(
        runReportCommand(
            {"psba.rpt", "--data-dir", empty.path(), "--text", empty.filePath("x.txt")}, o, e),
        1);
    EXPECT_TRUE(err.startsWith("dalvoria report: error 3024 ")) << err.toStdString();
    // A failed run must not leave an output file behind.
    EXPECT_FALSE(QFile::exists(empty.filePath("x.txt")));
}

} // namespace
