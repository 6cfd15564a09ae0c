#pragma once

// A detail line and a reservation as the office is typing them: the boxes'
// texts, read once into typed values by the functions of Values.h (the same
// ones that give what is stored), and the rules over those values: the
// line's total and commission, the reservation's total. Windows show and
// collect the texts; these decide.

#include "Commission.h"
#include "data/Money.h"

#include <QString>
#include <optional>
#include <vector>

namespace dalvoria::domain {

// Price x pax, shown (and so stored) rounded to cents.
data::Money lineTotal(data::Money price, qint64 pax);
// The same for the texts of the price and pax boxes; nullopt when either is
// not numeric or the product is beyond a money field.
std::optional<data::Money> lineTotal(const QString& priceText, const QString& paxText);

// What the detail editor's boxes hold.
struct LineTexts {
    QString price;
    QString pax;
    QString total;
};

class LineDraft {
public:
    explicit LineDraft(const LineTexts& texts);

    // What leaving the pax box finds.
    enum class Pax {
        Count,      // a count of passengers: the total follows
        NotNumeric, // the price or the pax is not numeric: the total stays
        NotACount,  // numeric, yet no count of passengers (2.5, -3): back into the box
    };
    Pax paxReading() const;

    std::optional<data::Money> price() const { return price_; }
    std::optional<qint64> pax() const { return pax_; }
    std::optional<data::Money> total() const { return total_; }

    // Price x pax for the total box; nullopt unless paxReading() is Count
    // and the product fits a money field.
    std::optional<data::Money> priceTimesPax() const;
    // The commission of the line as it would be saved (the total as typed,
    // which may differ from price x pax); nullopt when the rule needs a pax
    // or total that does not read as one.
    std::optional<data::Money> commission(const CommissionSettings& agency) const;

private:
    bool numeric_ = false; // price and pax both numeric
    std::optional<data::Money> price_;
    std::optional<qint64> pax_;
    std::optional<data::Money> total_;
};

// A stored line whose pax changes (the group schedule's grid): the total
// becomes price x pax and the commission follows by the rule, as the detail
// editor would save it. Without the agency's settings the commission stays.
struct Repriced {
    data::Money total;
    std::optional<data::Money> commission;
};
Repriced repricedForPax(data::Money price, qint64 pax,
                        const std::optional<CommissionSettings>& agency);

// What the reservation window's charge and count boxes hold.
struct ReservationTexts {
    QString acharge;
    QString total;
    QString pickupPax;
};

class ReservationDraft {
public:
    explicit ReservationDraft(const ReservationTexts& texts);

    std::optional<data::Money> acharge() const { return acharge_; }
    std::optional<data::Money> total() const { return total_; }
    std::optional<qint64> pickupPax() const { return pickupPax_; }

    // The sum of the lines' totals plus the additional charge when it is
    // numeric (anything else adds nothing).
    data::Money totalOf(const std::vector<data::Money>& lineTotals) const;

private:
    std::optional<data::Money> acharge_;
    std::optional<data::Money> total_;
    std::optional<qint64> pickupPax_;
};

// The same, for the additional charge's text alone. Money arithmetic: sums
// never drift.
data::Money reservationTotal(const std::vector<data::Money>& lineTotals,
                             const QString& achargeText);

} // namespace dalvoria::domain
