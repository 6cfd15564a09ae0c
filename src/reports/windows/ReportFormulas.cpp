/*
 * Writes the headings and record selections of the reports as formula text for the report engine.
 * Callers pass parsed dates and keys, and the functions here only join strings: range selections
 * share one tail, and day selections share one date test. None of them checks its input, so dates
 * must be valid before they arrive.
 */
#include "ReportFormulas.h"

#include "reports/engine/FormulaText.h"

namespace dalvoria::reportwindows {

using reports::namedFormulaText;

QString rangeHeading(const QString& startText, const QString& endText) {
    return namedFormulaText("STRINGFIELD", "From " + startText + " To " + endText);
}

QString dayHeading(const QString& dateText) {
    return namedFormulaText("STRINGFIELD", "For: " + dateText);
}

QString agencyFormula(const QString& agencyName) {
    return namedFormulaText("AGENCY", agencyName);
}

// Year, month, day without leading zeros, as the arguments of Date(): 5 March 2024 gives
// "2024,3,5".
QString dateNumbers(const QDate& d) {
    return QString::number(d.year()) + "," + QString::number(d.month()) + "," +
           QString::number(d.day());
}

// A key that reads as a whole number is written as one, so "007" becomes "7"; other text is
// trimmed and kept, "A12 " becoming "A12". An invalid key gives an empty text.
QString keyText(const QVariant& key) {
    bool ok = false;
    const qlonglong n = key.toLongLong(&ok);
    return ok ? QString::number(n) : key.toString().trimmed();
}

namespace {

// From the start's numbers to the end's closing parenthesis.
QString rangeTail(const QDate& start, const QDate& end) {
    // The caller's text must end with an open "Date (", which this closes. For 1 to 31 March 2024
    // it gives "2024,3,1) and {Res.rTourDate} <= Date (2024,3,31)". Both end days are included,
    // and a start after the end matches nothing.
    return dateNumbers(start) + ") and {Res.rTourDate} <= Date (" + dateNumbers(end) + ")";
}

} // namespace

QString rangeSelection(RangeForm form, const QDate& start, const QDate& end,
                       const QVariant& agencyId) {
    // The forms differ in the deleted test and in whether an agency is compared; agencyId is read
    // only by AgencyA and AgencyB.
    switch (form) {
    case RangeForm::NotCancelled:
        return "({Res.rDeleted} = False ) and {Res.rTourDate} >= Date ( " + rangeTail(start, end);
    case RangeForm::ChargeForm:
        return "{Res.rDeleted} = False and {Res.rTourDate} >= Date ( " + rangeTail(start, end);
    case RangeForm::CancelledOnly:
        return "{Res.rDeleted} = True and {Res.rTourDate} >= Date ( " + rangeTail(start, end);
    case RangeForm::AgencyA:
        return "({Res.rDeleted} = False ) and {Agency.AiD} = " + keyText(agencyId) +
               "and {Res.rTourDate} >= Date ( " + rangeTail(start, end);
    case RangeForm::AgencyB:
        return "({Res.rDeleted} = False ) and {Agency.AiD} = " + keyText(agencyId) +
               " and  {Res.rTourDate} >= Date ( " + rangeTail(start, end);
    }
    return {};
}

QString billingSelection(const QDate& start, const QDate& end, const QVariant& agencyId) {
    // An invalid or null key means no agency was chosen, and the selection then covers all
    // agencies.
    if (agencyId.isValid() && !agencyId.isNull())
        return "( {Res.rDeleted} = False ) and {Agency.AiD} = " + keyText(agencyId) +
               "and {Res.rTourDate} >= Date ( " + rangeTail(start, end);
    return "({Res.rDeleted} = False ) and {Res.rTourDate} >= Date (" + rangeTail(start, end);
}

QString textDateTest(const QDate& day) {
    // Takes the tour date apart as text, by positions counted from 1: "2024-03-05" gives 2024, 3
    // and 5 from characters 1-4, 6-7 and 9-10. The separators at 5 and 8 are skipped, not tested.
    return "Date(ToNumber({Res.rTourDate}[1 to 4]), ToNumber ({Res.rTourDate}[6 to 7] ), "
           "ToNumber ({Res.rTourDate}[9 to 10] )) = Date ( " +
           dateNumbers(day) + ")";
}

QString daySelection(const QDate& day) {
    return "({Res.rDeleted} = False ) and " + textDateTest(day);
}

QString groupDaySelection(const QDate& day, const QVariant& groupId) {
    if (groupId.isValid() && !groupId.isNull())
        return "({Res.rDeleted} = False ) and {Groups.gID} = " + keyText(groupId) + " and " +
               textDateTest(day);
    // Without a group the condition is left out altogether, giving the same selection as the plain
    // day report.
    return daySelection(day);
}

QString verificationSelection(const QDate& day, bool byTourDate) {
    // Compares the field with the date directly, unlike textDateTest(); the flag only changes
    // which field is compared.
    return QString(byTourDate ? "{Res.rDeleted} = False and {Res.rTourDate} = Date ( "
                              : "{Res.rDeleted} = False and {Res.rDate} = Date ( ") +
           dateNumbers(day) + ")";
}

QString reservationSelection(const QString& idText) {
    // The text goes in exactly as given, without the trimming keyText() does: "1205" gives
    // "{Res.rID} = 1205".
    return "{Res.rID} = " + idText;
}

} // namespace dalvoria::reportwindows
