#include "ReservationPrintout.h"

#include "ReportFormulas.h"
#include "ReportRun.h"
#include "WindowParts.h"
#include "Windows.h"
#include "ui/Messages.h"

#include <QCoreApplication>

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
    if (!isNumber) {
        ui::Messages::information("There is no reservation on screen to print.");
        return;
    }
    job.setSelectionFormula(reservationSelection(id));
    tellRunResult(job.run(), job, printoutLooksAtRunNumber(kind));
}

ReservationPrinter::ReservationPrinter(QObject* parent) : QObject(parent) {
    setObjectName(objectName);
}

void ReservationPrinter::print(const QString& entryName, const QString& rIdText) {
    if (const auto kind = printoutOfEntry(entryName))
        printReservation(*kind, rIdText, job_);
}

ReservationPrinter* installReservationPrinter() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    if (auto* p = app->findChild<ReservationPrinter*>(ReservationPrinter::objectName,
                                                      Qt::FindDirectChildrenOnly))
        return p;
    return new ReservationPrinter(app);
}

} // namespace dalvoria::reportwindows
