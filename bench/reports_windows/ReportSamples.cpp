// Writes the sample pages shown in docs/: four representative reports on a
// small sample office, as PDF files, with the formulas their windows build.
//
//   report_samples OUTDIR
//   pdftoppm -r 70 -f 1 -l 1 -png OUTDIR/billing.pdf docs/report-billing
//
// The sample database is made in a temporary folder and removed after.

#include "data/Database.h"
#include "data/SampleData.h"
#include "reports/engine/ReportJob.h"
#include "reports/windows/ReportFormulas.h"
#include "reports/windows/Windows.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

using namespace dalvoria;
using namespace dalvoria::reportwindows;

// Builds one throwaway database, picks a reservation and an agency from it that make full pages,
// then runs four report jobs against it in turn. A report that fails is counted and the rest still
// run. The exit code is 2 for wrong arguments, 1 when the database cannot be set up or a report
// failed, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: report_samples OUTDIR\n");
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: report_samples OUTDIR\n");
        return 2;
    }
    // A platform chosen by the caller wins. This has to come before the QGuiApplication, which
    // picks its platform plugin as it is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A count of 1 keeps OUTDIR out of Qt's argument parsing. Qt holds a reference to this
    // variable, so it must live as long as app.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    initLayouts();
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    QTemporaryDir tmp;
    try {
        data::Database::createFresh(tmp.path());
        data::Database::open(QDir(tmp.path()).filePath(data::mainFileName));
        data::Database::exec(
            "UPDATE Company SET cName = ?, cA1 = ?, cA2 = ?, cPhone = ?, cFax = ?",
            {"Dalvoria Island Tours", "12 Harbour Road", "Port Dalvo", "555-0100", "555-0101"});
        // The fixed seed and centre date keep the pages comparable from run to run, and the date
        // falls in the March 2024 range the reports select.
        data::SampleOptions o;
        o.reservations = 1500;
        o.around = QDate(2024, 3, 15);
        o.spreadDays = 20;
        o.seed = 7;
        data::writeSampleData(o);
    } catch (const data::DbError& e) {
        std::fprintf(stderr, "report_samples: %s\n", qPrintable(e.numbered()));
        return 1;
    }
    const QDate first(2024, 3, 1), last(2024, 3, 31), day(2024, 3, 15);
    // The lowest reservation key on the sample day that has at least two lines, so the
    // confirmation shows more than one. Rows are grouped by r2Link, so MIN(r2Link) is simply each
    // group's own key.
    const qint64 someReservation =
        data::Database::scalar("SELECT MIN(r2Link) FROM Res2 JOIN Res ON Res2.r2Link = Res.rID "
                               "WHERE Res.rTourDate = ? AND Res.rDeleted = 0 "
                               "GROUP BY r2Link HAVING COUNT(*) >= 2 ORDER BY r2Link LIMIT 1",
                               {"2024-03-15"})
            .toLongLong();
    // The agency with the most reservations in March, so that its billing report is well filled.
    const qint64 someAgency =
        data::Database::scalar("SELECT rAgency FROM Res WHERE rTourDate BETWEEN '2024-03-01' AND "
                               "'2024-03-31' GROUP BY rAgency "
                               "ORDER BY COUNT(*) DESC LIMIT 1")
            .toLongLong();
    struct Sample {
        const char* name;
        const char* file;
        QString selection;
        QStringList formulas;
    };
    const Sample samples[] = {
        {"psbc",
         "psbc.rpt",
         rangeSelection(RangeForm::NotCancelled, first, last),
         {rangeHeading("3/1/2024", "3/31/2024")}},
        {"billing",
         "billing.rpt",
         billingSelection(first, last, someAgency),
         {rangeHeading("3/1/2024", "3/31/2024")}},
        {"pickup", "pickup.rpt", daySelection(day), {dayHeading("3/15/2024")}},
        {"res_conf", "res_conf.rpt", reservationSelection(QString::number(someReservation)), {}},
    };
    int failures = 0;
    for (const auto& s : samples) {
        reports::ReportJob job;
        job.setDataFile(QDir(tmp.path()).filePath(data::mainFileName));
        job.setReportFile(s.file);
        for (const auto& f : s.formulas)
            job.setFormula(f);
        job.setSelectionFormula(s.selection);
        // A fixed print date, the day before the sample tour day, keeps the day of the run off the
        // pages.
        job.setPrintDate(QDate(2024, 3, 14));
        job.setDestination(reports::ReportJob::Destination::File);
        job.setFileFormat(reports::ReportJob::FileFormat::Pdf);
        job.setFilePath(QDir(out).filePath(QString(s.name) + ".pdf"));
        if (job.run() != 0) {
            std::fprintf(stderr, "%s: %d %s\n", s.file, job.lastError(),
                         qPrintable(job.lastErrorText()));
            ++failures;
            continue;
        }
        std::printf("%s: %d rows, %d pages\n", s.file, job.lastReport()->recordCount,
                    job.lastReport()->pageCount());
    }
    // Closed while tmp still exists: its destructor removes the folder when main returns, and an
    // open database file could block that on Windows.
    data::Database::close();
    return failures == 0 ? 0 : 1;
}
