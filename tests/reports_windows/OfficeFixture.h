#pragma once

// A small office written through the data layer: reference records, ten
// reservations around January 2020 (both ends of the month, one day before
// and after, two cancelled, one without lines, agency names with a quote)
// and their detail lines. The rows stay in memory too, so that tests compute
// what a report must show from the fixture itself.

#include <QString>
#include <functional>
#include <vector>

namespace dalvoria::test {

struct FxRes {
    int id;
    QString entry; // yyyy-mm-dd
    QString tour;  // yyyy-mm-dd
    int agency;
    int agent; // 0: none
    int employee;
    int hotel;
    int pickup;
    int payment;
    int source;
    bool cancelled;
    QString name;
    qint64 acharge; // ten-thousandths
    QString chDescrip;
    QString number;
};

struct FxLine {
    int id;
    int res;
    int tour;
    int special;
    int group; // 0: none
    int pax;
    qint64 price; // ten-thousandths
    QString time; // HH:MM:SS or empty
    qint64 collect;
    qint64 total() const { return price * pax; }
    qint64 comm() const { return total() / 10; }
};

struct Office {
    std::vector<FxRes> reservations;
    std::vector<FxLine> lines;

    // The reference records that have a name and nothing more to look up.
    enum class Named { Agency, Employee, Hotel, Pickup, Source, Group, Tour };

    const FxRes& res(int id) const;
    QString name(Named kind, int id) const; // empty for an unknown id
    QString agentName(int id) const;
    QString categoryOfAgency(int agency) const;
    QString specialName(int id) const;
    qint64 netPrice(int special) const;
    qint64 resTotal(int id) const;
};

// Writes the office into the open database and returns it.
const Office& givenOffice();

// "Sunset Travel" and so on, by key.
inline constexpr int sunset = 1, ohara = 2, lagoon = 3;
inline constexpr int redGroup = 1, blueGroup = 2;

} // namespace dalvoria::test
