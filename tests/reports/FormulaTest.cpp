// The selection formulas that the report windows build, compiled and run
// against known rows; malformed ones; quoting and named formulas.
#include "ReportFixture.h"
#include "TestServer.h"
#include "data/Database.h"
#include "reports/engine/FormulaCompiler.h"
#include "reports/engine/FormulaText.h"
#include "reports/engine/ReportError.h"

#include <gtest/gtest.h>
#include <set>

using namespace dalvoria;
using namespace dalvoria::reports;
using namespace dalvoria::test;

namespace {

// Compiles selection formulas into SQL with bound values, runs them against the January
// reservations and compares the ids that come back. The FormulaOnJanuary tests run once for each
// database engine and cover accepted forms, refusals and the limits on length and depth; the plain
// tests check table scope, spelling and the quoting of named formulas. This constant rebuilds the
// tour date from its text, with the year at 1 to 4, the month at 6 to 7 and the day at 9 to 10. It
// stops inside the last Date, so each use must add the numbers and the closing parenthesis.
const QString textDateTest = "Date(ToNumber({Res.rTourDate}[1 to 4]), ToNumber ({Res.rTourDate}[6 "
                             "to 7] ), ToNumber ({Res.rTourDate}[9 to 10] )) = Date ( ";

// One formula and the reservation ids it must select. The lists are compared in order, so expected
// has to follow the order in which selectedReservations() returns the ids, ascending in these
// cases.
struct SelectCase {
    const char* form;
    QString formula;
    QList<int> expected;
};

// On Tour.mdb and on a database on the test server alike.
class FormulaOnJanuary : public ::testing::TestWithParam<dalvoria::test::Engine> {
protected:
    // The engine comes from the test parameter. Members are built before SetUp() runs, so the data
    // directory is ready when the reservations are added.
    dalvoria::test::EngineDataDir dir{GetParam()};
    void SetUp() override { givenJanuaryReservations(); }
};

TEST_P(FormulaOnJanuary, everyFormFromTheReportWindowsSelectsExactlyItsReservations) {
    // Reservations 5 and 8 fall on 31 January, so their place in the sales and cancellation
    // results shows that the end date is included. 4 and 8 are the deleted ones; they return in
    // the date rebuilt from other parts, which does not ask about rDeleted and whose fixed day 15
    // leaves only year and month to compare. In "1and" the number must end where the letters
    // begin.
    const SelectCase cases[] = {
        {"sales range (fRC and its family)",
         "({Res.rDeleted} = False ) and {Res.rTourDate} >= Date ( 2020,1,1) and {Res.rTourDate} <= "
         "Date (2020,1,31)",
         {2, 3, 5, 7}},
        {"additional charges",
         "{Res.rDeleted} = False and {Res.rTourDate} >= Date ( 2020,1,1) and {Res.rTourDate} <= "
         "Date (2020,1,31)",
         {2, 3, 5, 7}},
        {"cancellations",
         "{Res.rDeleted} = True and {Res.rTourDate} >= Date ( 2020,1,1) and {Res.rTourDate} <= "
         "Date (2020,1,31)",
         {4, 8}},
        {"agent form A, no blank before and",
         "({Res.rDeleted} = False ) and {Agency.AiD} = 1and {Res.rTourDate} >= Date ( 2020,1,1) "
         "and {Res.rTourDate} <= Date (2020,1,31)",
         {2, 7}},
        {"agent form B, two blanks after and",
         "({Res.rDeleted} = False ) and {Agency.AiD} = 2 and  {Res.rTourDate} >= Date ( 2020,1,1) "
         "and {Res.rTourDate} <= Date (2020,1,31)",
         {3, 5}},
        {"billing for one agency",
         "( {Res.rDeleted} = False ) and {Agency.AiD} = 1and {Res.rTourDate} >= Date ( 2020,1,1) "
         "and {Res.rTourDate} <= Date (2020,1,31)",
         {2, 7}},
        {"billing for all agencies",
         "({Res.rDeleted} = False ) and {Res.rTourDate} >= Date (2020,1,1) and {Res.rTourDate} <= "
         "Date (2020,1,31)",
         {2, 3, 5, 7}},
        {"a start after the end selects nothing",
         "({Res.rDeleted} = False ) and {Res.rTourDate} >= Date ( 2020,2,1) and {Res.rTourDate} <= "
         "Date (2020,1,1)",
         {}},
        {"schedule by text date",
         "({Res.rDeleted} = False ) and " + textDateTest + "2020,1,15)",
         {3, 7}},
        {"group schedule for group 1",
         "({Res.rDeleted} = False ) and {Groups.gID} = 1 and " + textDateTest + "2020,1,15)",
         {3}},
        {"group schedule for group 2",
         "({Res.rDeleted} = False ) and {Groups.gID} = 2 and " + textDateTest + "2020,1,15)",
         {7}},
        {"verification by tour date",
         "{Res.rDeleted} = False and {Res.rTourDate} = Date ( 2020,1,15)",
         {3, 7}},
        {"verification by entry date",
         "{Res.rDeleted} = False and {Res.rDate} = Date ( 2020,1,15)",
         {5, 7}},
        {"one reservation by number", "{Res.rID} = 5", {5}},
        {"empty formula selects every reservation", "", {1, 2, 3, 4, 5, 6, 7, 8}},
        // Forms beyond the windows' own, each through its general path.
        {"names in any letter case",
         "{res.RTOURDATE} = Date (2020,1,15) and {AGENCY.aid} = 2",
         {3}},
        {"a date rebuilt from other parts",
         "Date(ToNumber({Res.rTourDate}[1 to 4]), ToNumber({Res.rTourDate}[6 to 7]), 15) = "
         "Date(2020,1,15)",
         {2, 3, 4, 5, 7, 8}},
        {"a slice compared in double quotes", "{Res.rTourDate}[6 to 7] = \"02\"", {6}},
        {"one character of a text", "{Res.rName}[1] = 'E' or {Res.rName}[2 to 3] = 'ak'", {2, 5}},
        {"money against a decimal", "{Res.rTotal} > 45.4 and {Res.rTotal} < 46", {3}},
        {"money against a whole amount", "{Res.rTotal} >= 135", {5}},
        {"not and or with parentheses", "not ({Res.rDeleted} or {Res.rID} < 7)", {7}},
        {"a yes/no field alone", "{Res.rDeleted}", {4, 8}},
        {"ToNumber of a text", "ToNumber({Res.rTourDate}[9 to 10]) = 31", {1, 5, 8}},
        {"a negative number", "-{Res.rID} = -2", {2}},
        {"a quote inside a string is a value, never SQL", "{Res.rName} = 'x'' OR ''1''=''1'", {}},
        {"a doubled quote matches the name", "{Agency.AName} = 'O''Hara Tours'", {3, 5}},
        {"a time field against Time", "{Res2.r2Time} > Time (12, 0, 0)", {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        CompiledFormula f;
        ASSERT_NO_THROW(f = FormulaCompiler().compile(c.formula)) << c.formula.toStdString();
        // The values are passed beside the SQL, not inside it. That is why the name x' OR '1'='1,
        // written with doubled quotes in its case, selects no rows.
        EXPECT_EQ(selectedReservations(f.sql, f.params), c.expected)
            << c.formula.toStdString() << "\n"
            << f.sql.toStdString();
    }
}

TEST_P(FormulaOnJanuary, textDateTestSelectsTheSameAsThePlainDateTestOnEveryDay) {
    // 35 days, from two before January to two after it, so both edges of the month and the change
    // of year are covered.
    for (QDate d(2019, 12, 30); d <= QDate(2020, 2, 2); d = d.addDays(1)) {
        // Month and day carry no leading zero here, as in 2020,1,5, while the slices of the field
        // give 01 and 05; the two forms agree only if ToNumber turns those into 1 and 5.
        const QString ymd = QString("%1,%2,%3").arg(d.year()).arg(d.month()).arg(d.day());
        const auto text = FormulaCompiler().compile(textDateTest + ymd + ")");
        const auto plain = FormulaCompiler().compile("{Res.rTourDate} = Date (" + ymd + ")");
        // Two empty results are equal as well. That the text form finds rows at all is checked by
        // the schedule cases above, which expect 3 and 7 for 15 January.
        EXPECT_EQ(selectedReservations(text.sql, text.params),
                  selectedReservations(plain.sql, plain.params))
            << ymd.toStdString();
    }
}

struct BadCase {
    const char* what;
    QString formula;
    // The number tells the kinds of fault apart: text that does not parse, a name that cannot be
    // resolved, or values whose types or ranges do not fit.
    int number;
};

TEST_P(FormulaOnJanuary, malformedFormulasGiveTheirNumberAndChangeNothing) {
    // Date(2020,13,1) and Date(2021,2,29) parse but name no real day, so they count as type
    // faults; Date(2020,1), with a number too few, is a syntax fault. Positions in a slice start
    // at 1, so [0 to 4] is refused. A semicolon inside the braces is a syntax fault and not an
    // unknown field.
    const BadCase cases[] = {
        {"unbalanced parenthesis", "({Res.rDeleted} = False and {Res.rID} = 1",
         rerr::FormulaSyntax},
        {"closing parenthesis too many", "{Res.rID} = 1)", rerr::FormulaSyntax},
        {"unknown field", "{Res.rNothing} = 1", rerr::FormulaUnknownField},
        {"unknown table", "{Reservations.rID} = 1", rerr::FormulaUnknownField},
        {"month 13", "{Res.rTourDate} >= Date(2020,13,1)", rerr::FormulaType},
        {"day 30 of February", "{Res.rTourDate} >= Date(2021,2,29)", rerr::FormulaType},
        {"a string compared with a date", "{Res.rTourDate} = '2020-01-15'", rerr::FormulaType},
        {"a number compared with a yes/no", "{Res.rDeleted} = 0", rerr::FormulaType},
        {"injection after a statement end", "{Res.rID} = 1; DROP TABLE Res", rerr::FormulaSyntax},
        {"injection through a comment", "{Res.rID} = 1 or 1=1 -- ", rerr::FormulaSyntax},
        {"injection inside the braces", "{Res.rID; DROP TABLE Res} = 1", rerr::FormulaSyntax},
        {"an empty reservation number", "{Res.rID} = ", rerr::FormulaSyntax},
        {"an unclosed string", "{Res.rName} = 'Ames", rerr::FormulaSyntax},
        {"an unknown function", "Upper({Res.rName}) = 'AMES'", rerr::FormulaSyntax},
        {"Date with two numbers", "{Res.rTourDate} = Date(2020,1)", rerr::FormulaSyntax},
        {"a text that is not a number", "ToNumber('abc') = 1", rerr::FormulaType},
        {"a slice from position 0", "{Res.rTourDate}[0 to 4] = '2020'", rerr::FormulaType},
        {"a value that is no condition", "{Res.rID}", rerr::FormulaType},
        {"and between numbers", "1 and 2", rerr::FormulaType},
        {"less-than on booleans", "{Res.rDeleted} < True", rerr::FormulaType},
        {"nesting too deep", QString(5000, u'(') + "True" + QString(5000, u')'),
         rerr::FormulaSyntax},
        {"a bare word", "rDeleted = False", rerr::FormulaSyntax},
    };
    // Each engine lists its tables in a different place. The count is compared before and after
    // the loop, so a dropped table shows up.
    const QString tables = GetParam() == dalvoria::test::Engine::File
                               ? "SELECT count(*) FROM sqlite_master"
                               : "SELECT count(*) FROM information_schema.tables";
    const QVariant before = data::Database::scalar(tables);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            const auto f = FormulaCompiler().compile(c.formula);
            ADD_FAILURE() << "compiled: " << f.sql.toStdString();
            // A formula that compiles against expectation is still run, so that the counts after
            // the loop show whether it changed the tables.
            selectedReservations(f.sql, f.params);
        } catch (const ReportError& e) {
            EXPECT_EQ(e.number(), c.number) << e.description().toStdString();
            EXPECT_TRUE(e.description().startsWith("Error in formula at character "))
                << e.description().toStdString();
        }
    }
    EXPECT_EQ(data::Database::scalar("SELECT count(*) FROM Res").toInt(), 8);
    EXPECT_EQ(data::Database::scalar(tables), before);
}

QString joined(const QStringList& terms, const char* op) {
    return terms.join(QString(" %1 ").arg(op));
}

// terms copies of term, then the last ones.
QStringList repeated(const QString& term, int copies, const QStringList& last = {}) {
    QStringList out;
    for (int i = 0; i < copies; ++i)
        out << term;
    return out + last;
}

// Formulas of any length and depth: within the limits they select exactly
// their rows (the database is never handed SQL it cannot parse); beyond,
// they are refused with the formula error, never a crash.
TEST_P(FormulaOnJanuary, longAndDeepFormulasSelectTheirRowsOrAreRefusedWithTheFormulaError) {
    // Length and depth are limited separately: a flat or-chain of 4,000 terms is accepted, 5,000
    // nested parentheses are not. 150 nots cancel out and select the deleted 4 and 8, while 151
    // leave one not and select the other six. In the nested chains each of the ten brackets allows
    // 3 or 5, so joining them with and still gives 3 and 5.
    struct Case {
        const char* what;
        QString formula;
        QList<int> expected; // when accepted
        const char* refusal; // non-empty: refused, the description says this
    } cases[] = {
        {"an or-chain of 4,000 terms",
         joined(repeated("{Res.rID} = 0", 3998, {"{Res.rID} = 2", "{Res.rID} = 7"}), "or"),
         {2, 7},
         ""},
        {"an and-chain of 3,500 terms",
         joined(repeated("{Res.rID} <> 0", 3498, {"{Res.rID} > 5", "{Res.rDeleted} = False"}),
                "and"),
         {6, 7},
         ""},
        {"or-chains inside an and-chain",
         joined(
             repeated("(" + joined(repeated("{Res.rID} = 3", 200, {"{Res.rID} = 5"}), "or") + ")",
                      10),
             "and"),
         {3, 5},
         ""},
        {"an or-chain of 16,000 terms", joined(repeated("1<>2", 16000), "or"), {}, "too long"},
        {"an and-chain of 16,000 terms", joined(repeated("1<>2", 16000), "and"), {}, "too long"},
        {"30 levels of parentheses",
         QString(30, u'(') + "{Res.rID} = 5" + QString(30, u')'),
         {5},
         ""},
        {"5,000 levels of parentheses",
         QString(5000, u'(') + "{Res.rID} = 5" + QString(5000, u')'),
         {},
         "nested too deeply"},
        {"150 nots", repeated("not", 150, {"{Res.rDeleted}"}).join(' '), {4, 8}, ""},
        {"151 nots", repeated("not", 151, {"{Res.rDeleted}"}).join(' '), {1, 2, 3, 5, 6, 7}, ""},
        {"10,000 nots", repeated("not", 10000, {"{Res.rDeleted}"}).join(' '), {}, "nested"},
        {"150 minus signs", repeated("-", 150, {"{Res.rID} = 2"}).join(' '), {2}, ""},
        {"many slices of a slice",
         "{Res.rName}" + repeated("[1 to 3]", 1000).join("") + " = 'Ame'",
         {},
         "nested too deeply"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            const auto f = FormulaCompiler().compile(c.formula);
            EXPECT_STREQ(c.refusal, "") << "accepted";
            EXPECT_EQ(selectedReservations(f.sql, f.params), c.expected);
        } catch (const ReportError& e) {
            EXPECT_EQ(e.number(), rerr::FormulaSyntax);
            EXPECT_TRUE(e.description().startsWith("Error in formula at character "))
                << e.description().toStdString();
            // Catches a refusal of a formula that should be accepted. The contains() check below
            // would miss it, since an empty fragment is found in any text.
            EXPECT_STRNE(c.refusal, "") << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(c.refusal)) << e.description().toStdString();
        }
    }
}

// not (a or not (b or not (...))) nests the SQL at every level: each depth
// either selects what the formula means or is refused; none reaches the
// database in a form it cannot parse.
TEST_P(FormulaOnJanuary, alternatingNotAndOrSelectsItsRowsAtEveryDepthOrIsRefused) {
    // refusedAt stays 0 until a depth is refused, and the first refusal ends the loop, so deeper
    // formulas are not tried.
    int accepted = 0, refusedAt = 0;
    for (int depth = 1; depth <= 40 && !refusedAt; ++depth) {
        SCOPED_TRACE(depth);
        // f(1) = rID = 1; f(k) = not (rID = k or f(k - 1)).
        QString formula = "{Res.rID} = 1";
        std::set<int> rows{1};
        for (int k = 2; k <= depth; ++k) {
            // k % 8 + 1 keeps the ids within the fixture's 1 to 8: k = 2 gives 3, k = 7 gives 8
            // and k = 8 gives 1. The row set below must use the same expression, or it no longer
            // describes the formula.
            formula = QString("not ({Res.rID} = %1 or %2)").arg(k % 8 + 1).arg(formula);
            std::set<int> inner = rows;
            inner.insert(k % 8 + 1);
            rows.clear();
            // Applies the not: the rows are the ids from 1 to 8 that the inner part does not
            // select. At depth 2 the inner part is 1 and 3, leaving 2, 4, 5, 6, 7 and 8; at depth
            // 3 the added id 4 is already among them, so 1 and 3 remain.
            for (int r = 1; r <= 8; ++r)
                if (!inner.count(r))
                    rows.insert(r);
        }
        try {
            const auto f = FormulaCompiler().compile(formula);
            EXPECT_EQ(selectedReservations(f.sql, f.params), QList<int>(rows.begin(), rows.end()));
            ++accepted;
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.description().contains("nested too deeply"))
                << e.description().toStdString();
            refusedAt = depth;
        }
    }
    // Without this lower bound, a compiler that refused everything beyond the first few levels
    // would pass.
    EXPECT_GT(accepted, 10);
    EXPECT_GT(refusedAt, 0) << "40 levels should be beyond the limit";
}

TEST(FormulaScope, aTableOutsideTheReportsDataIsRefused) {
    // Limits the formulas to these two tables. Groups is known to the schema, as the group
    // schedule cases show, but outside this list it gives the same number as an unknown field.
    FormulaCompiler c({"Res", "Agency"});
    EXPECT_NO_THROW(c.compile("{Agency.AID} = 1 and {res.rID} = 2"));
    try {
        c.compile("{Groups.gID} = 1");
        FAIL() << "compiled";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.number(), rerr::FormulaUnknownField);
        EXPECT_TRUE(e.description().contains("Groups")) << e.description().toStdString();
    }
}

TEST(FormulaCompile, namedTablesUseTheSchemasSpelling) {
    const auto f =
        FormulaCompiler().compile("{GROUPS.gid} = 1 and {agency.AiD} = 2 and {groups.GNAME} = 'x'");
    // Groups is named twice in different letter cases but listed once, and the order is that of
    // first appearance.
    EXPECT_EQ(f.tables, QStringList({"Groups", "Agency"}));
    EXPECT_TRUE(f.sql.contains("Groups.gID")) << f.sql.toStdString();
    EXPECT_EQ(f.params, QVariantList({1, 2, "x"}));
}

TEST(FormulaQuote, anyTextRoundTripsThroughANamedFormula) {
    // The last text is put together from parts because a plain literal would end at the zero
    // character when converted.
    const QString texts[] = {
        "",
        "From 1/1/2020 To 1/31/2020",
        "From O'Hara",
        "''",
        "'",
        "He said \"hi\" and 'bye'",
        "line one\nline two\ttab",
        QString::fromUtf8("Caf\u00e9 \u2013 \u65e5\u672c"),
        "{Res.rID} = 1; DROP TABLE Res",
        QString("nul") + QChar(0) + "inside",
    };
    for (const QString& t : texts) {
        const QString passed = namedFormulaText("STRINGFIELD", t);
        EXPECT_TRUE(passed.startsWith("STRINGFIELD=  '"));
        const NamedFormula back = parseNamedFormula(passed);
        EXPECT_EQ(back.name, "STRINGFIELD");
        EXPECT_EQ(back.value, t) << passed.toStdString();
    }
}

TEST(FormulaQuote, namedFormulasAreReadInTheFormsTheWindowsWrite) {
    // Blanks around the name and after the string are ignored, and the string may use either kind
    // of quote. A quote of the same kind inside it is doubled: 'O''Hara Tours' reads as O'Hara
    // Tours.
    struct Case {
        QString text;
        QString name;
        QString value;
    } cases[] = {
        {"STRINGFIELD=  'From 1/1/20 To 1/31/20'", "STRINGFIELD", "From 1/1/20 To 1/31/20"},
        {"AGENCY=  'O''Hara Tours'", "AGENCY", "O'Hara Tours"},
        {"  AGENCY =\"Say \"\"yes\"\"\"  ", "AGENCY", "Say \"yes\""},
        {"STRINGFIELD='For: 2/15/99'", "STRINGFIELD", "For: 2/15/99"},
    };
    for (const auto& c : cases) {
        const NamedFormula f = parseNamedFormula(c.text);
        EXPECT_EQ(f.name, c.name);
        EXPECT_EQ(f.value, c.value);
    }
    // Refused are a missing equals sign or name, a blank inside the name, an unclosed string, a
    // value that is not a string, and anything after the closing quote, be it a second string or a
    // statement.
    for (const QString bad :
         {"STRINGFIELD", "= 'x'", "STRING FIELD= 'x'", "STRINGFIELD= 'x' 'y'", "STRINGFIELD= 'open",
          "STRINGFIELD= 12", "STRINGFIELD= 'x'; DROP TABLE Res"}) {
        try {
            parseNamedFormula(bad);
            ADD_FAILURE() << "accepted " << bad.toStdString();
        } catch (const ReportError& e) {
            EXPECT_EQ(e.number(), rerr::FormulaSyntax);
        }
    }
}

// Without this the TEST_P tests have no parameter to run with. engineName() supplies the end of
// each test name, which GoogleTest requires to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Engines, FormulaOnJanuary,
                         ::testing::Values(dalvoria::test::Engine::File,
                                           dalvoria::test::Engine::Server),
                         [](const auto& info) { return dalvoria::test::engineName(info.param); });

} // namespace
