/*
 * Turns a menu entry's name into one of three printouts and runs it for a single reservation. The
 * printout's kind gives the report file and whether the run's number is looked at;
 * printReservation fills the job, runs it and hands the result to tellRunResult.
 * installReservationPrinter hangs one printer on the application, so the application object has to
 * exist first.
 */
#include "ReservationPrintout.h"

#include "ReportFormulas.h"
#include "ReportRun.h"
#include "WindowParts.h"
#include "Windows.h"
#include "ui/Messages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

namespace dalvoria::reportwindows {

std::optional<Printout> printoutOfEntry(const QString& entryName) {
    if (entryName == "mPrint")
        return Printout::Reservation;
    if (entryName == "mReciept")
        return Printout::Receipt;
    if (entryName == "mConf")
        return Printout::Confirmation;
    return std::nullopt;
}

QString printoutReportFile(Printout kind) {
    switch (kind) {
    case Printout::Reservation:
        return "res.rpt";
    case Printout::Receipt:
        return "receipt.rpt";
    case Printout::Confirmation:
        return "res_conf.rpt";
    }
    return {};
}

bool printoutLooksAtRunNumber(Printout kind) {
    return kind != Printout::Reservation;
}

void printReservation(Printout kind, const QString& rIdText, reports::ReportJob& job) {
    initLayouts();
    setStandardPlacement(job);
    job.setDataFile("Tour.mdb");
    job.setReportFile(printoutReportFile(kind));
    const QString id = rIdText.trimmed();
    bool isNumber = false;
    id.toLongLong(&isNumber);
    // An empty text or "12a" fails toLongLong and stops here, so no selection is built from it and
    // the job keeps the one it had.
    if (!isNumber) {
        ui::Messages::information("There is no reservation on screen to print.");
        return;
    }
    job.setSelectionFormula(reservationSelection(id));
    // A saved copy is known by its reservation: "receipt 1234.pdf".
    job.setDocumentName(QFileInfo(printoutReportFile(kind)).completeBaseName() + " " + id);
    tellRunResult(job.run(), job, printoutLooksAtRunNumber(kind));
}

ReservationPrinter::ReservationPrinter(QObject* parent) : QObject(parent) {
    setObjectName(objectName);
}

void ReservationPrinter::print(Printout kind, const QString& rIdText) {
    printReservation(kind, rIdText, job_);
}

ReservationPrinter* installReservationPrinter() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    // Looking the printer up by name among the application's direct children makes a second call
    // find the first printer.
    auto* p = app->findChild<ReservationPrinter*>(ReservationPrinter::objectName,
                                                  Qt::FindDirectChildrenOnly);
    if (!p)
        p = new ReservationPrinter(app);
    // The QPointer turns null once the printer is deleted, so a late caller gets nullptr instead
    // of a dangling pointer.
    ui::Provided<ui::ReservationPrinting>::provide(
        [printer = QPointer<ReservationPrinter>(p)]() -> ui::ReservationPrinting* {
            return printer.data();
        });
    return p;
}

} // namespace dalvoria::reportwindows
