// Reading report definitions: the documented format, its faults, and where
// a definition is found.
#include "TempDataDir.h"
#include "reports/engine/DefinitionReader.h"
#include "reports/engine/ReportError.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace dalvoria::reports;

namespace {

// Parses report definitions from strings and compares the resulting structure, or the fault
// raised, with what the text says. The parse() tests need no files; the tests of where a
// definition is found use a temporary directory, into which this helper writes a definition that
// must win over the built-in one of the same name. Refusals arrive as a ReportError, whose number
// separates a malformed definition from a missing one. A failed ASSERT in this helper leaves only
// the helper, and the calling test goes on.
void writeText(const QString& path, const QString& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

// The least that reads without a fault: a data source and one column, since leaving out either is
// a fault of its own.
const char* minimal = "from: Res\ncolumn: Res # | Res.rID\n";

TEST(DefinitionReader, readsEveryPartOfTheFormat) {
    // Tables and fields appear here in other letter cases than the schema's, such as res2.R2LINK,
    // and the checks below expect the schema's spelling back.
    const QString text = R"(# a comment
title: Sales for {@AGENCY}
orientation: landscape
company: no
formula: STRINGFIELD
formula: AGENCY =  'All agencies'
heading: {@STRINGFIELD} ({{braces}})
from: res2
join: RES on res2.R2LINK = res.RID
left join: Agency on Agency.AID = Res.rAgency
where: {Res.rDeleted} = False
sort: Res.rTourDate desc, Res.rID
group: Agency.AName
group header: Agency {Agency.AName}
group footer: Total {Agency.aname}
detail: no
column: Date | Res.rTourDate | | 12
column: Pax | Res2.r2Pax | number | 5 | sum
column:  | {Res2.r2Total} | currency | | sum
column: Paid | Res2.r2CommPaid | yesno | 4 | count
report footer: All of {@AGENCY}
)";
    const ReportDefinition d = DefinitionReader::parse(text, "every.rpt");
    EXPECT_TRUE(d.landscape);
    EXPECT_FALSE(d.showCompany);
    EXPECT_FALSE(d.showDetail);
    ASSERT_EQ(d.formulas.size(), 2u);
    EXPECT_EQ(d.formulas[1].name, "AGENCY");
    EXPECT_EQ(d.formulas[1].defaultValue, "All agencies");
    EXPECT_EQ(d.from, "Res2");
    ASSERT_EQ(d.joins.size(), 2u);
    EXPECT_EQ(d.joins[0].table, "Res");
    EXPECT_EQ(d.joins[0].from.sql(), "Res2.r2Link");
    EXPECT_EQ(d.joins[0].to.sql(), "Res.rID");
    // This join is written with the new table first, Agency.AID = Res.rAgency, yet from must be
    // the side already in the data, as in the join above.
    EXPECT_TRUE(d.joins[1].left);
    EXPECT_EQ(d.joins[1].from.sql(), "Res.rAgency"); // sides put in order
    // The from table comes first and the joins follow in the order of their lines.
    EXPECT_EQ(d.tables(), QStringList({"Res2", "Res", "Agency"}));
    // False is compiled to a bound value, 0, and is not written into the SQL.
    EXPECT_EQ(d.whereCompiled.params, QVariantList({0}));
    ASSERT_EQ(d.sort.size(), 2u);
    EXPECT_TRUE(d.sort[0].descending);
    EXPECT_FALSE(d.sort[1].descending);
    ASSERT_EQ(d.groups.size(), 1u);
    EXPECT_EQ(d.groups[0].footer.back().field.sql(), "Agency.AName");
    ASSERT_EQ(d.columns.size(), 4u);
    EXPECT_EQ(d.columns[0].format, ColumnFormat::Date); // from the field's type
    EXPECT_EQ(d.columns[0].width, 12);
    EXPECT_EQ(d.columns[1].total, TotalKind::Sum);
    // An empty caption is allowed and stays empty; the field of this column is also written in
    // braces, which a column accepts.
    EXPECT_EQ(d.columns[2].caption, "");
    EXPECT_EQ(d.columns[2].format, ColumnFormat::Currency);
    EXPECT_EQ(d.columns[3].format, ColumnFormat::YesNo);
    EXPECT_EQ(d.columns[3].total, TotalKind::Count);
    ASSERT_EQ(d.headings.size(), 1u);
    // {@STRINGFIELD} ({{braces}}) becomes two pieces, the formula and the text after it. Doubled
    // braces stand for single ones, so {{braces}} reads as {braces}.
    ASSERT_EQ(d.headings[0].size(), 2u);
    EXPECT_EQ(d.headings[0][1].text, " ({braces})");
}

TEST(DefinitionReader, faultsNameTheFileTheLineAndTheFault) {
    struct Case {
        const char* what;
        QString text;
        // 0 for a fault of the whole definition, such as a missing from: line, where no line
        // number is checked.
        int line;
        const char* fault;
    } cases[] = {
        {"no colon", "from: Res\ncolumn Res # | Res.rID\n", 2, "keyword: value"},
        {"unknown keyword", "from: Res\npage size: A4\n", 2, "'page size' is not a keyword"},
        {"unknown table", "from: Reservations\n", 1, "'Reservations' does not exist"},
        {"unknown field", "from: Res\ncolumn: X | Res.rNothing\n", 2, "has no field 'rNothing'"},
        {"field outside the data", "from: Res\ncolumn: X | Agency.AName\n", 2,
         "'Agency' is not part of the data"},
        {"bad format", "from: Res\ncolumn: X | Res.rID | money\n", 2, "'money' is not a format"},
        {"bad width", "from: Res\ncolumn: X | Res.rID | number | wide\n", 2, "width"},
        {"sum of text", "from: Res\ncolumn: X | Res.rName | text | 10 | sum\n", 2,
         "only number and currency"},
        {"bad total", "from: Res\ncolumn: X | Res.rID | number | 10 | avg\n", 2,
         "'sum', 'sum per Table.field' or 'count'"},
        {"sum per nothing", "from: Res\ncolumn: X | Res.rTotal | currency | 10 | sum per\n", 2,
         "'sum per Table.field'"},
        {"operators mixed", "from: Res\ncolumn: X | Res.rTotal - Res.rAcharge * Res.rPickupPax\n",
         2, "one kind of operator"},
        {"amount times amount", "from: Res\ncolumn: X | Res.rTotal * Res.rAcharge\n", 2,
         "one amount or number times one number"},
        {"text plus amount", "from: Res\ncolumn: X | Res.rTotal + Res.rName\n", 2,
         "amounts (or numbers) alike"},
        {"unknown field in a sum", "from: Res\ncolumn: X | Res.rTotal - Res.rNope\n", 2,
         "has no field 'rNope'"},
        {"join before from", "join: Res on Res.rID = Res2.r2Link\n", 1, "'from:' must come before"},
        {"join of an unrelated table", "from: Res\njoin: Tour on Agency.AID = Tour.tID\n", 2,
         "not part of the data before"},
        {"join twice", "from: Res\njoin: Res on Res.rID = Res.rID\n", 2,
         "already part of the data"},
        {"join syntax", "from: Res\njoin: Agency using AID\n", 2, "Table on Table.field"},
        {"undeclared formula", "from: Res\nheading: {@STRINGFIELD}\ncolumn: X | Res.rID\n", 2,
         "'STRINGFIELD' is not declared"},
        {"formula twice", "formula: A\nformula: a\n", 2, "declared twice"},
        {"bad formula default", "formula: A = 12\n", 1, "one string in quotes"},
        {"field in a heading", "from: Res\nheading: {Res.rName}\n", 2,
         "only group lines show record fields"},
        {"unclosed brace", "from: Res\ntitle: Sales {@A\n", 2, "not closed"},
        {"group line without a group", "from: Res\ngroup footer: Total\n", 2,
         "belongs to a 'group:'"},
        {"title twice", "title: A\ntitle: B\n", 2, "only once"},
        {"bad where", "from: Res\nwhere: {Res.rDeleted} = 'no'\ncolumn: X | Res.rID\n", 2,
         "'where:' formula"},
        {"orientation", "orientation: sideways\n", 1, "'portrait' or 'landscape'"},
        {"captions", "captions: above\n", 1, "'page' or 'lines'"},
        {"width", "width: wide\n", 1, "'content' or 'page'"},
        {"count in a group header", "from: Res\ngroup: Res.rAgency\ngroup header: {Count}\n", 3,
         "belongs to footers"},
        {"count in a heading", "from: Res\nheading: {Count}\n", 2, "belongs to footers"},
        {"count of an unknown field", "from: Res\nreport footer: {Count Res.rNope}\n", 2,
         "has no field 'rNope'"},
        {"tab in a heading", "from: Res\nheading: A{Tab}B\n", 2, "belongs to group lines"},
        {"no source", "column: X | Res.rID\n", 0, "names no data source"},
        {"no columns", "from: Res\n", 0, "has no 'column:' lines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            DefinitionReader::parse(c.text, "bad.rpt");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const ReportError& e) {
            EXPECT_EQ(e.number(), rerr::DefinitionMalformed);
            const QString msg = e.description();
            EXPECT_TRUE(msg.startsWith("The report file 'bad.rpt' has a fault"))
                << msg.toStdString();
            if (c.line > 0) {
                EXPECT_TRUE(msg.contains(QString("on line %1:").arg(c.line))) << msg.toStdString();
            }
            EXPECT_TRUE(msg.contains(c.fault)) << msg.toStdString();
        }
    }
}

TEST(DefinitionReader, everyBuiltInDefinitionReads) {
    const QStringList names = DefinitionReader::builtInNames();
    // Without a known name in the list, an empty list would let the loop pass with nothing read.
    EXPECT_TRUE(names.contains("psba.rpt"));
    for (const QString& n : names) {
        SCOPED_TRACE(n.toStdString());
        EXPECT_NO_THROW(DefinitionReader::load(n, {}));
    }
}

TEST(DefinitionReader, aFileInTheDataDirectoryComesBeforeTheBuiltInOne) {
    QTemporaryDir dir;
    // With nothing in the directory, the search falls back to the definition compiled into the
    // program's resources.
    EXPECT_EQ(DefinitionReader::locate("psba.rpt", dir.path()), ":/reports/psba.rpt");
    EXPECT_EQ(DefinitionReader::locate("PSBA.RPT", dir.path()), ":/reports/psba.rpt");
    writeText(dir.filePath("Psba.rpt"), QString("title: Our own\n") + minimal);
    // The request is in lower case and the file is Psba.rpt; the path returned keeps the file's
    // own spelling.
    EXPECT_EQ(DefinitionReader::locate("psba.rpt", dir.path()), dir.filePath("Psba.rpt"));
    const ReportDefinition d = DefinitionReader::load("psba.rpt", dir.path());
    // Shows that load() follows the same order as locate(): the title is that of the file just
    // written.
    ASSERT_EQ(d.title.size(), 1u);
    EXPECT_EQ(d.title[0].text, "Our own");
}

TEST(DefinitionReader, aMissingDefinitionIsItsOwnErrorNamingTheFile) {
    QTemporaryDir dir;
    for (const QString& name : {QString("nosuch.rpt"), QString()}) {
        try {
            DefinitionReader::load(name, dir.path());
            ADD_FAILURE() << "loaded";
        } catch (const ReportError& e) {
            EXPECT_EQ(e.number(), rerr::DefinitionMissing);
            // An empty name is a missing definition too, but gives the message no file name to
            // quote.
            if (!name.isEmpty()) {
                EXPECT_TRUE(e.description().contains("'nosuch.rpt'"))
                    << e.description().toStdString();
            }
        }
    }
}

} // namespace
