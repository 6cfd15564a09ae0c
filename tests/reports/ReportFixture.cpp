/*
 * Writes known rows through the data layer with one parameterised statement per builder, and reads
 * reservation numbers back with a caller's condition. The builders share no state but the
 * connection behind Database::exec, so their rows add up in whatever database is open.
 * givenJanuaryReservations calls the other builders to lay down the common set, agencies, groups,
 * tour and special first, then reservations, then their lines. selectedReservations joins those
 * tables again, and setDayIfAsked prepares a report job instead of rows.
 */
#include "ReportFixture.h"

#include "data/Database.h"
#include "reports/engine/DefinitionReader.h"
#include "reports/engine/FormulaText.h"

#include <QFileInfo>

namespace dalvoria::test {

using data::Database;

// The UPDATE has no WHERE and inserts nothing, so a Company row must exist already for the values
// to land.
void givenCompany(const QString& name, const QString& a1, const QString& phone) {
    Database::exec("UPDATE Company SET cName = ?, cA1 = ?, cPhone = ?", {name, a1, phone});
}

void givenAgency(int id, const QString& name) {
    Database::exec("INSERT INTO Agency (AID, AName) VALUES (?, ?)", {id, name});
}

void givenGroup(int id, const QString& name) {
    Database::exec("INSERT INTO Groups (gID, gName, gMaxPax) VALUES (?, ?, 20)", {id, name});
}

void givenTour(int id, const QString& name) {
    Database::exec("INSERT INTO Tour (tID, tName) VALUES (?, ?)", {id, name});
}

void givenSpecial(int id, int tour, const QString& name) {
    Database::exec("INSERT INTO Special (sID, sTour, sName) VALUES (?, ?, ?)", {id, tour, name});
}

void givenReservation(const ResRow& r) {
    Database::exec(
        "INSERT INTO Res (rID, rDate, rTourDate, rAgency, rDeleted, rName, rTotal) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        {r.id, r.entryDate, r.tourDate, r.agency, r.cancelled ? 1 : 0, r.name, r.totalRaw});
}

void givenLine(const LineRow& l) {
    Database::exec("INSERT INTO Res2 (r2ID, r2Link, r2Tour, r2Special, r2Group, r2Pax, r2Price, "
                   "r2Total, r2Time) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {l.id, l.res, l.tour, l.special, l.group, l.pax, l.priceRaw, l.priceRaw * l.pax,
                    l.time.isEmpty() ? QVariant() : QVariant(l.time)});
}

void givenJanuaryReservations() {
    givenAgency(1, "Sunset Travel");
    givenAgency(2, "O'Hara Tours");
    givenGroup(1, "Red");
    givenGroup(2, "Blue");
    givenTour(1, "Island Loop");
    givenSpecial(1, 1, "Adult");
    // Tour dates sit on both sides of each month boundary, so a range that is off by one day picks
    // up or loses a row. Totals are in ten-thousandths: 455000 is 45.50.
    const ResRow rows[] = {
        {1, "2019-12-20", "2019-12-31", 1, false, "Ames", 450000},
        {2, "2019-12-31", "2020-01-01", 1, false, "Baker", 900000},
        {3, "2020-01-01", "2020-01-15", 2, false, "Cole", 455000},
        {4, "2020-01-10", "2020-01-15", 1, true, "Dunn", 450000},
        {5, "2020-01-15", "2020-01-31", 2, false, "Eady", 1350000},
        {6, "2020-01-20", "2020-02-01", 1, false, "Ford", 450000},
        {7, "2020-01-15", "2020-01-15", 1, false, "Gray", 450000},
        {8, "2020-01-15", "2020-01-31", 1, true, "Hale", 450000},
    };
    for (const auto& r : rows)
        givenReservation(r);
    const LineRow lines[] = {
        {1, 1, 1, 1, 1, 1, 450000, "09:00:00"}, {2, 2, 1, 1, 1, 2, 450000, "09:00:00"},
        {3, 3, 1, 1, 1, 1, 455000, "13:30:00"}, {4, 4, 1, 1, 1, 1, 450000, "09:00:00"},
        {5, 5, 1, 1, 2, 3, 450000, "09:00:00"}, {6, 6, 1, 1, 2, 1, 450000, {}},
        {7, 7, 1, 1, 2, 1, 450000, "09:00:00"}, {8, 8, 1, 1, 2, 1, 450000, "09:00:00"},
    };
    for (const auto& l : lines)
        givenLine(l);
}

QList<int> selectedReservations(const QString& condition, const QVariantList& params) {
    // The left joins keep a reservation that has no agency, line or group, and DISTINCT folds one
    // with several lines into a single number. The condition is pasted in as SQL, so its
    // placeholders must match params in number and order.
    QString sql =
        "SELECT DISTINCT Res.rID FROM Res LEFT JOIN Agency ON Res.rAgency = Agency.AID "
        "LEFT JOIN Res2 ON Res2.r2Link = Res.rID LEFT JOIN Groups ON Res2.r2Group = Groups.gID";
    if (!condition.isEmpty())
        sql += " WHERE " + condition;
    sql += " ORDER BY Res.rID";
    QSqlQuery q = Database::exec(sql, params);
    QList<int> out;
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

void setDayIfAsked(reports::ReportJob& job, const QString& day) {
    // The job's data file and report file must be set before this, because the definition is
    // loaded by that report name with the data file's folder.
    const QString folder = QFileInfo(job.dataFile()).absolutePath();
    if (reports::DefinitionReader::load(job.reportFile(), folder).formula("DAY"))
        job.setFormula(reports::namedFormulaText("DAY", day));
}

} // namespace dalvoria::test
