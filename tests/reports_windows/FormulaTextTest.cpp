// The heading and selection formulas of every report window, byte for byte,
// and each one accepted by the engine against the layout it is run with.

#include "reports/engine/FormulaText.h"

#include "QtPrinters.h"
#include "reports/engine/DefinitionReader.h"
#include "reports/engine/FormulaCompiler.h"
#include "reports/engine/ReportError.h"
#include "reports/windows/ReportFormulas.h"
#include "reports/windows/Windows.h"

#include <gtest/gtest.h>

using namespace dalvoria::reportwindows;
using dalvoria::reports::DefinitionReader;
using dalvoria::reports::FormulaCompiler;
using dalvoria::reports::ReportError;

namespace {

// One formula as the program builds it beside the text it must equal. The reportFile matters too:
// the engine compiles the formula against the tables of that layout, so a field the layout lacks
// is an error even when the text matches.
struct SelectionCase {
    const char* what;
    QString built;
    QString expected;
    const char* reportFile; // the layout the formula is run against
};

const QDate jan1(2020, 1, 1), jan31(2020, 1, 31), jan15(2020, 1, 15);

// Calls every selection builder with fixed dates. An empty QVariant stands for all agencies or all
// groups and drops that condition; for fBilling the layout changes with it, from billing.rpt to
// billingN.rpt. The heads are written out in full because the forms differ in single spaces and
// brackets, as in "= 2and" for form A against "= 2 and  " for form B.
std::vector<SelectionCase> selectionCases() {
    // The January range's common ending.
    auto s = [](const char* head) {
        // A head ending in "Date ( " continues as "Date ( 2020,1,1) and ...", so the space after
        // the bracket belongs to the head. Cases on other dates or with a single day spell out
        // their whole text.
        return QString(head) + "2020,1,1) and {Res.rTourDate} <= Date (2020,1,31)";
    };
    return {
        {"fRC and its like", rangeSelection(RangeForm::NotCancelled, jan1, jan31),
         s("({Res.rDeleted} = False ) and {Res.rTourDate} >= Date ( "), "psbc.rpt"},
        {"fCharge", rangeSelection(RangeForm::ChargeForm, jan1, jan31),
         s("{Res.rDeleted} = False and {Res.rTourDate} >= Date ( "), "acharge.rpt"},
        {"fCancel", rangeSelection(RangeForm::CancelledOnly, jan1, jan31),
         s("{Res.rDeleted} = True and {Res.rTourDate} >= Date ( "), "cancel.rpt"},
        {"fRAA, form A", rangeSelection(RangeForm::AgencyA, jan1, jan31, QVariant(qint64(2))),
         s("({Res.rDeleted} = False ) and {Agency.AiD} = 2and {Res.rTourDate} >= Date ( "),
         "psbaa.rpt"},
        {"fRDAA, form B", rangeSelection(RangeForm::AgencyB, jan1, jan31, QVariant(2)),
         s("({Res.rDeleted} = False ) and {Agency.AiD} = 2 and  {Res.rTourDate} >= Date ( "),
         "dsbaa.rpt"},
        {"fBilling, one agency", billingSelection(jan1, jan31, QVariant(3)),
         s("( {Res.rDeleted} = False ) and {Agency.AiD} = 3and {Res.rTourDate} >= Date ( "),
         "billing.rpt"},
        {"fBilling, all agencies", billingSelection(jan1, jan31, QVariant()),
         s("({Res.rDeleted} = False ) and {Res.rTourDate} >= Date ("), "billingN.rpt"},
        {"two-digit months and days written without leading zeros",
         rangeSelection(RangeForm::NotCancelled, QDate(2019, 12, 5), QDate(2021, 10, 9)),
         "({Res.rDeleted} = False ) and {Res.rTourDate} >= Date ( 2019,12,5) and {Res.rTourDate} "
         "<= Date (2021,10,9)",
         "psba.rpt"},
        {"fSched and fPickup", daySelection(jan15),
         "({Res.rDeleted} = False ) and Date(ToNumber({Res.rTourDate}[1 to 4]), ToNumber "
         "({Res.rTourDate}[6 to 7] ), "
         "ToNumber ({Res.rTourDate}[9 to 10] )) = Date ( 2020,1,15)",
         "pickup.rpt"},
        {"fSchedG, all groups", groupDaySelection(QDate(2020, 11, 3), QVariant()),
         "({Res.rDeleted} = False ) and Date(ToNumber({Res.rTourDate}[1 to 4]), ToNumber "
         "({Res.rTourDate}[6 to 7] ), "
         "ToNumber ({Res.rTourDate}[9 to 10] )) = Date ( 2020,11,3)",
         "schedg.rpt"},
        {"fSchedG, one group", groupDaySelection(jan15, QVariant(2)),
         "({Res.rDeleted} = False ) and {Groups.gID} = 2 and Date(ToNumber({Res.rTourDate}[1 to "
         "4]), "
         "ToNumber ({Res.rTourDate}[6 to 7] ), ToNumber ({Res.rTourDate}[9 to 10] )) = Date ( "
         "2020,1,15)",
         "SchedgX.rpt"},
        {"fRVerif by tour date", verificationSelection(jan15, true),
         "{Res.rDeleted} = False and {Res.rTourDate} = Date ( 2020,1,15)", "verif.rpt"},
        {"fRVerif by entry date", verificationSelection(jan15, false),
         "{Res.rDeleted} = False and {Res.rDate} = Date ( 2020,1,15)", "verif.rpt"},
        {"the printouts", reservationSelection("57"), "{Res.rID} = 57", "receipt.rpt"},
    };
}

} // namespace

// Checks each formula twice: against the expected bytes, and by compiling it with the tables of
// its layout into SQL that must not be empty. The layouts must be initialised before the first
// load.
TEST(ReportFormulaText, selectionFormulasAreBuiltByteForByteAndTheEngineAcceptsEach) {
    initLayouts();
    for (const auto& c : selectionCases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.built, c.expected);
        // An engine error is recorded for its own case and the loop goes on, so one bad formula
        // does not hide the others.
        try {
            const auto def = DefinitionReader::load(c.reportFile, {});
            const auto compiled = FormulaCompiler(def.tables()).compile(c.built);
            EXPECT_FALSE(compiled.sql.isEmpty());
        } catch (const ReportError& e) {
            ADD_FAILURE() << e.number() << " " << e.description();
        }
    }
}

// A heading is a named formula whose value stands in single quotes, so a quote inside it has to be
// doubled: "Jan's end" is written as Jan''s end. Parsing must undo that and return exactly the
// text that went in.
TEST(ReportFormulaText, headingsQuoteWhatWasTypedAndReadBackIntact) {
    struct Case {
        QString built;
        const char* expected;
        QString readBack;
    };
    // The dates are plain text here and are not normalised: 01/05/20 keeps its zeros. The last
    // case puts quotes, a brace and a field name into an agency's name; they must remain part of
    // the value and neither end it nor be read as a field.
    const Case cases[] = {
        {rangeHeading("1/1/2020", "1/31/2020"), "STRINGFIELD=  'From 1/1/2020 To 1/31/2020'",
         "From 1/1/2020 To 1/31/2020"},
        {rangeHeading("01/05/20", "Jan's end"), "STRINGFIELD=  'From 01/05/20 To Jan''s end'",
         "From 01/05/20 To Jan's end"},
        {dayHeading("1/15/2020"), "STRINGFIELD=  'For: 1/15/2020'", "For: 1/15/2020"},
        {agencyFormula("O'Hara Tours"), "AGENCY=  'O''Hara Tours'", "O'Hara Tours"},
        {agencyFormula("A ' } ' and {Res.rID}"), "AGENCY=  'A '' } '' and {Res.rID}'",
         "A ' } ' and {Res.rID}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.built, QString(c.expected));
        EXPECT_EQ(dalvoria::reports::parseNamedFormula(c.built).value, c.readBack);
    }
}
