#pragma once

// The reservation window's printouts: the reservation, a receipt for the
// guest and a confirmation, each limited to the reservation on screen.
//
// The reservation window does not link against the reports; it saves a
// pending new reservation itself and then asks the ui::ReservationPrinting
// that the printer provides:
//
//   if (auto* p = ui::ReservationPrinting::installed())
//       p->print(ui::ReservationPrintout::Receipt, tID->text());
//
// The printer keeps one report job (the window's rRes) for all three
// entries, so the last report file and selection stay set between runs.

#include "reports/engine/ReportJob.h"
#include "ui/ReservationPrinting.h"

#include <QObject>
#include <optional>

namespace dalvoria::reportwindows {

using Printout = ui::ReservationPrintout;

// By the menu entry's control name: "mPrint", "mReciept", "mConf".
std::optional<Printout> printoutOfEntry(const QString& entryName);
QString printoutReportFile(Printout kind); // "res.rpt", "receipt.rpt", "res_conf.rpt"
bool printoutLooksAtRunNumber(Printout kind);

// Runs the printout of the reservation whose number rIdText shows: sets
// the placement, the data file and the report file, the selection
// "{Res.rID} = " + number, and runs it to the preview. Text that is no
// reservation number (an empty tID) runs nothing and says so.
void printReservation(Printout kind, const QString& rIdText, reports::ReportJob& job);

class ReservationPrinter : public QObject, public ui::ReservationPrinting {
    Q_OBJECT
public:
    static constexpr char objectName[] = "reservationPrinter";
    explicit ReservationPrinter(QObject* parent = nullptr);

    reports::ReportJob& job() { return job_; }

    void print(Printout kind, const QString& rIdText) override;

private:
    reports::ReportJob job_;
};

// Makes the application's one printer (idempotent) and provides it as the
// ui::ReservationPrinting.
ReservationPrinter* installReservationPrinter();

} // namespace dalvoria::reportwindows
