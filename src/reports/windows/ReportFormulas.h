#pragma once

// The heading and selection formulas the report windows hand the engine,
// built exactly as the reports expect them: blanks, parentheses and letter
// cases included, since layouts and office habits were written against
// these very texts. Dates go in as year, month and day in decimal without
// leading zeros; typed texts reach a formula only through the engine's
// quoting.

#include <QDate>
#include <QString>
#include <QVariant>

namespace dalvoria::reportwindows {

// "STRINGFIELD=  'From 1/1/2020 To 1/31/2020'" (the typed texts as typed).
QString rangeHeading(const QString& startText, const QString& endText);
// "STRINGFIELD=  'For: 1/15/2020'"
QString dayHeading(const QString& dateText);
// "AGENCY=  'O''Hara Tours'"
QString agencyFormula(const QString& agencyName);

// "2020,1,15": the three numbers of a Date ( ... ) call.
QString dateNumbers(const QDate& d);

// The selection forms of the date-range reports.
enum class RangeForm {
    NotCancelled,  // "({Res.rDeleted} = False ) and {Res.rTourDate} >= Date ( ..."
    ChargeForm,    // "{Res.rDeleted} = False and {Res.rTourDate} >= Date ( ..."
    CancelledOnly, // "{Res.rDeleted} = True and {Res.rTourDate} >= Date ( ..."
    AgencyA,       // "... {Agency.AiD} = 5and {Res.rTourDate} >= Date ( ..." (sales by agent)
    AgencyB, // "... {Agency.AiD} = 5 and  {Res.rTourDate} >= Date ( ..." (dollar sales by agent)
};

// The selection formula of a date range; agencyId is used by the agency
// forms only.
QString rangeSelection(RangeForm form, const QDate& start, const QDate& end,
                       const QVariant& agencyId = {});

// The billing reports: one agency, or all agencies when agencyId is invalid.
QString billingSelection(const QDate& start, const QDate& end, const QVariant& agencyId);

// The schedules read the tour date back from its year-month-day text.
QString textDateTest(const QDate& day);
// Daily tour and pickup schedules: "({Res.rDeleted} = False ) and " + test.
QString daySelection(const QDate& day);
// Group schedule: one group, or all groups when groupId is invalid.
QString groupDaySelection(const QDate& day, const QVariant& groupId);

// Daily sales verification, by tour date or by entry date.
QString verificationSelection(const QDate& day, bool byTourDate);

// A key as the formulas write it: "57".
QString keyText(const QVariant& key);

// "{Res.rID} = 57"
QString reservationSelection(const QString& idText);

} // namespace dalvoria::reportwindows
