#pragma once

// Small builders that write known rows through the data layer, and the
// shared set of rows that the formula and report tests select from.

#include "TempDataDir.h"
#include "reports/engine/ReportJob.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace dalvoria::test {

void givenCompany(const QString& name, const QString& a1 = {}, const QString& phone = {});
void givenAgency(int id, const QString& name);
void givenGroup(int id, const QString& name);
void givenTour(int id, const QString& name);
void givenSpecial(int id, int tour, const QString& name);
struct ResRow {
    int id;
    QString entryDate; // yyyy-mm-dd
    QString tourDate;  // yyyy-mm-dd
    int agency;
    bool cancelled;
    QString name;
    qint64 totalRaw = 0; // ten-thousandths
};
void givenReservation(const ResRow& r);
struct LineRow {
    int id;
    int res;
    int tour;
    int special;
    int group;
    int pax;
    qint64 priceRaw;
    QString time; // HH:MM:SS or empty
};
void givenLine(const LineRow& l);

// Eight reservations around January 2020 in two agencies and two groups:
// 1 tour 2019-12-31; 2 on 2020-01-01; 3 and 7 on 2020-01-15 (4 cancelled);
// 5 on 2020-01-31 (8 cancelled); 6 on 2020-02-01. Agency 1 has 1, 2, 4, 6,
// 7, 8; agency 2 ("O'Hara Tours") has 3 and 5. Lines of 3 are in group 1,
// of 7 in group 2. Reservations 5, 7 and 8 were entered on 2020-01-15.
void givenJanuaryReservations();

// The reservation numbers that meet condition (compiled SQL), in order.
QList<int> selectedReservations(const QString& condition, const QVariantList& params);

// For the tests that run every built-in report: the day (m/d/yyyy) of a
// report that reads one ("formula: DAY", the check-ins' reports) into the
// job, whose report and data file are set; other reports are left alone.
void setDayIfAsked(reports::ReportJob& job, const QString& day);

} // namespace dalvoria::test
