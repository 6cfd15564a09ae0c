/*
 * Supplies a small tour office with fixed data and writes it to the database, so that tests can
 * compute their expected values from the same source the reports read. The tables below hold names
 * by id, and makeOffice() adds the reservations and their lines. givenOffice() builds this once,
 * writes it in a transaction and returns it. The lookup methods of Office answer from the same
 * tables that write() inserts, so the expected labels and the stored names cannot drift apart.
 */
#include "OfficeFixture.h"

#include "data/Database.h"

#include <map>

namespace dalvoria::test {

using data::Database;

namespace {

// One name contains an apostrophe, as does the guest O'Neil, so text that needs care inside quotes
// passes through the reports.
const std::map<int, QString> agencies = {
    {sunset, "Sunset Travel"}, {ohara, "O'Hara Tours"}, {lagoon, "Blue Lagoon Agency"}};
// Sunset and lagoon share category 1, so a category total has to add up two agencies and differs
// from either agency's own.
const std::map<int, int> agencyCategory = {{sunset, 1}, {ohara, 2}, {lagoon, 1}};
const std::map<int, QString> categories = {{1, "Hotel Desks"}, {2, "Online"}};
// Maps an agent's id to its agency and name. Lagoon has no agents, which matches reservation 57
// being entered with agent 0.
const std::map<int, std::pair<int, QString>> agents = {
    {1, {sunset, "Ann Lee"}}, {2, {sunset, "Bob Reyes"}}, {3, {ohara, "Cara Diaz"}}};
const std::map<int, QString> employees = {{1, "Maria Santos"}, {2, "Tom Okada"}};
const std::map<int, QString> hotels = {{1, "Palm Court"}, {2, "Harbour Inn"}};
const std::map<int, QString> pickups = {{1, "Main Lobby"}, {2, "Pier 3"}};
const std::map<int, QString> payments = {{1, "Cash"}, {2, "Voucher"}};
const std::map<int, QString> sources = {{1, "Walk-in"}, {2, "Phone"}};
const std::map<int, QString> groups = {{redGroup, "Red"}, {blueGroup, "Blue"}};
const std::map<int, QString> tours = {{1, "Island Loop"}, {2, "Reef Snorkel"}};
struct Sp {
    int tour;
    QString name;
    // Both are in ten-thousandths: the adult Island Loop special sells at 45.00 and has a net
    // price of 30.00.
    qint64 price, net;
};
const std::map<int, Sp> specials = {{1, {1, "Adult", 450000, 300000}},
                                    {2, {1, "Child", 250000, 150000}},
                                    {3, {2, "Adult", 800000, 550000}}};

QString nameIn(const std::map<int, QString>& m, int id) {
    const auto it = m.find(id);
    return it == m.end() ? QString() : it->second;
}

// The tour dates sit on and just beyond the ends of January and crowd on the 15th. Cancelled
// reservations 54 and 58 fall on days that live ones share, so a report that ignores the cancelled
// flag shows a wrong count.
Office makeOffice() {
    Office o;
    o.reservations = {
        {51, "2019-12-20", "2019-12-31", sunset, 1, 1, 1, 1, 1, 1, false, "Ames", 0, "", "V-100"},
        {52, "2019-12-31", "2020-01-01", sunset, 2, 2, 2, 2, 2, 2, false, "Baker", 150000, "Lunch",
         "V-101"},
        {53, "2020-01-01", "2020-01-15", ohara, 3, 1, 1, 1, 1, 2, false, "O'Neil", 0, "", "OH-7"},
        {54, "2020-01-10", "2020-01-15", sunset, 1, 2, 2, 1, 1, 1, true, "Dunn", 100000, "Towel",
         "V-102"},
        {55, "2020-01-15", "2020-01-31", ohara, 3, 2, 1, 2, 2, 2, false, "Eady", 75000, "Photos",
         "OH-8"},
        {56, "2020-01-20", "2020-02-01", sunset, 2, 1, 2, 2, 1, 1, false, "Ford", 0, "", "V-103"},
        {57, "2020-01-15", "2020-01-15", lagoon, 0, 1, 1, 1, 2, 1, false, "Gray", 50000, "Snacks",
         "BL-1"},
        {58, "2020-01-15", "2020-01-31", sunset, 1, 1, 1, 2, 1, 1, true, "Hale", 0, "", "V-104"},
        {59, "2020-01-12", "2020-01-15", sunset, 2, 2, 2, 2, 1, 2, false, "Irwin", 0, "", "V-105"},
        {60, "2020-01-05", "2020-01-20", sunset, 1, 2, 1, 1, 1, 2, false, "Jones", 0, "", "V-106"},
    };
    o.lines = {
        {101, 51, 1, 1, redGroup, 1, 450000, "09:00:00", 0},
        {102, 52, 1, 1, redGroup, 2, 450000, "09:00:00", 100000},
        {103, 52, 2, 3, blueGroup, 2, 800000, "13:30:00", 0},
        {104, 53, 1, 2, redGroup, 3, 250000, "09:00:00", 0},
        {105, 53, 1, 1, redGroup, 1, 450000, "09:00:00", 0},
        {106, 54, 1, 1, redGroup, 1, 450000, "09:00:00", 0},
        {107, 55, 2, 3, blueGroup, 4, 800000, "13:30:00", 200000},
        {108, 56, 1, 1, blueGroup, 1, 450000, "", 0},
        {109, 57, 1, 1, redGroup, 2, 450000, "09:00:00", 50000},
        {110, 57, 2, 3, blueGroup, 1, 800000, "13:30:00", 0},
        {111, 58, 1, 1, blueGroup, 1, 450000, "09:00:00", 0},
        {112, 53, 2, 3, 0, 1, 800000, "13:30:00", 0},
        {113, 60, 1, 2, redGroup, 2, 250000, "10:15:00", 0},
        {114, 60, 1, 1, redGroup, 2, 450000, "10:15:00", 0},
    };
    return o;
}

// The fixture writes 0 for "none", but the database should hold NULL there, as for the agent of
// reservation 57. Passing 0 on would store an id that no row has.
QVariant orNull(int id) {
    return id == 0 ? QVariant() : QVariant(id);
}
QVariant orNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// Lookup tables go in first, then the reservations, then their lines, so a row is written after
// the rows it refers to. Values are bound as parameters, which lets names with apostrophes through
// unchanged.
void write(const Office& o) {
    // This is an update, not an insert, so the Company row must already exist; without one the
    // statement changes nothing and the reports lack the company name.
    Database::exec("UPDATE Company SET cName = ?, cA1 = ?, cPhone = ?",
                   {"Dalvoria Island Tours", "12 Harbour Road", "555-0100"});
    for (const auto& [id, name] : categories)
        Database::exec("INSERT INTO Category (CID, CName) VALUES (?, ?)", {id, name});
    for (const auto& [id, name] : agencies)
        Database::exec(
            "INSERT INTO Agency (AID, AName, aCategory, aAddress, aPhone) VALUES (?, ?, ?, ?, ?)",
            {id, name, agencyCategory.at(id), QString("%1 Beach Road").arg(id * 10),
             "555-01" + QString::number(id * 11)});
    for (const auto& [id, a] : agents)
        Database::exec("INSERT INTO AgencyEmployee (AeID, AeAgency, AeName) VALUES (?, ?, ?)",
                       {id, a.first, a.second});
    // The login is the first three letters in capitals, so Maria Santos gets MAR. The listing test
    // looks for these logins and for the marker in the password column, so a change here has to be
    // made there too.
    for (const auto& [id, name] : employees)
        Database::exec("INSERT INTO Employee (eID, eName, ePhone, eLogin, eWord, eLevel) VALUES "
                       "(?, ?, ?, ?, ?, ?)",
                       {id, name, "555-020" + QString::number(id), name.left(3).toUpper(),
                        "$argon2id$secret-hash", id == 1 ? 1 : 0});
    for (const auto& [id, name] : hotels)
        Database::exec(
            "INSERT INTO Hotel (hID, hName, hAddress1, hPhone) VALUES (?, ?, ?, ?)",
            {id, name, QString("%1 Shore Drive").arg(id), "555-030" + QString::number(id)});
    for (const auto& [id, name] : pickups)
        Database::exec("INSERT INTO Pickup (pID, pName, pDescrip) VALUES (?, ?, ?)",
                       {id, name, name + " entrance"});
    for (const auto& [id, name] : payments)
        Database::exec("INSERT INTO Payment (pID, pName) VALUES (?, ?)", {id, name});
    for (const auto& [id, name] : sources)
        Database::exec("INSERT INTO Source (sID, sName) VALUES (?, ?)", {id, name});
    for (const auto& [id, name] : groups)
        Database::exec("INSERT INTO Groups (gID, gName, gMaxPax) VALUES (?, ?, ?)",
                       {id, name, id == redGroup ? 20 : 12});
    for (const auto& [id, name] : tours)
        Database::exec(
            "INSERT INTO Tour (tID, tName, tShortName, tPersonLimit, tPrice) VALUES (?, ?, ?, ?, "
            "?)",
            {id, name, name.left(4).toUpper(), id == 1 ? 40 : 16, id == 1 ? 450000 : 800000});
    for (const auto& [id, s] : specials)
        Database::exec("INSERT INTO Special (sID, sTour, sName, sPrice, sNetPrice, sExtinct) "
                       "VALUES (?, ?, ?, ?, ?, 0)",
                       {id, s.tour, s.name, s.price, s.net});
    // The stored rTotal is computed from the lines and the charge by resTotal(), so it agrees with
    // the lines written below.
    for (const auto& r : o.reservations)
        Database::exec(
            "INSERT INTO Res (rID, rDate, rTourDate, rAgency, rAgencyEmployee, rEmployee, rHotel, "
            "rPickup, rPayment, rSource, rDeleted, rName, rAcharge, rChDescrip, rNumber, rTotal, "
            "rRoom, rPhone) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {r.id, r.entry, r.tour, r.agency, orNull(r.agent), r.employee, r.hotel, r.pickup,
             r.payment, r.source, r.cancelled ? 1 : 0, r.name, r.acharge, orNull(r.chDescrip),
             r.number, o.resTotal(r.id), QString::number(100 + r.id),
             "555-1" + QString::number(r.id)});
    // The line's r2Link holds the reservation id. The tour and special names are copied into the
    // line as text beside their ids.
    for (const auto& l : o.lines)
        Database::exec(
            "INSERT INTO Res2 (r2ID, r2Link, r2Tour, r2Special, r2Descrip, r2Descrip2, r2Group, "
            "r2Pax, r2Price, r2Total, r2Time, r2AmtCollect, r2Comm) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {l.id, l.res, l.tour, l.special, o.name(Office::Named::Tour, l.tour),
             o.specialName(l.special), orNull(l.group), l.pax, l.price, l.total(), orNull(l.time),
             l.collect, l.comm()});
}

} // namespace

// Throws for an unknown id, so a mistyped number fails at once. The reference points into the
// reservations vector and lasts as long as that is left unchanged.
const FxRes& Office::res(int id) const {
    for (const auto& r : reservations)
        if (r.id == id)
            return r;
    throw std::out_of_range("no such reservation in the fixture");
}
QString Office::name(Named kind, int id) const {
    // Holds pointers to the tables above, so nothing is copied. A kind that is not listed here
    // makes at() throw, whereas an unknown id gives an empty name.
    static const std::map<Named, const std::map<int, QString>*> tables = {
        {Named::Agency, &agencies}, {Named::Employee, &employees}, {Named::Hotel, &hotels},
        {Named::Pickup, &pickups},  {Named::Source, &sources},     {Named::Group, &groups},
        {Named::Tour, &tours}};
    return nameIn(*tables.at(kind), id);
}
QString Office::agentName(int id) const {
    const auto it = agents.find(id);
    return it == agents.end() ? QString() : it->second.second;
}
// Two steps, from agency to category id to name: lagoon gives 1 and then "Hotel Desks". An agency
// without a category entry throws.
QString Office::categoryOfAgency(int agency) const {
    return nameIn(categories, agencyCategory.at(agency));
}
QString Office::specialName(int id) const {
    const auto it = specials.find(id);
    return it == specials.end() ? QString() : it->second.name;
}
qint64 Office::netPrice(int special) const {
    return specials.at(special).net;
}
// Adds the additional charge to the line totals. Reservation 59 has neither and gives 0, and an
// unknown id throws through res().
qint64 Office::resTotal(int id) const {
    qint64 sum = res(id).acharge;
    for (const auto& l : lines)
        if (l.res == id)
            sum += l.total();
    return sum;
}

// The office is built on the first call and lives until the program ends, so the returned
// reference stays valid. The rows are written on each call with fixed ids and nothing is deleted
// first, so the database must not hold them yet.
const Office& givenOffice() {
    static const Office office = makeOffice();
    Database::transaction([] { write(office); });
    return office;
}

} // namespace dalvoria::test
