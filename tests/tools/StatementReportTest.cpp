// The agency statement printed through the report engine, on both engines:
// the PDF's text against the statement's CSV rows and the account rule,
// month after month; the batch of every agency into one PDF and a folder,
// its skipped agencies and its Cancel; the window's Preview, Print and All
// Agencies.

#include "tools/StatementReport.h"

#include "TestData.h"
#include "TestServer.h"
#include "ToolsFixture.h"
#include "data/Database.h"
#include "data/Money.h"
#include "domain/Account.h"
#include "reports/engine/ReportPresenter.h"
#include "reports/engine/SheetExport.h"
#include "tools/fAccounts.h"
#include "ui/MaskedDateEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace dalvoria::test {
namespace {

using data::Database;
using data::Money;
namespace acc = domain::account;
namespace st = tools::statements;

// Runs pdftotext and returns the PDF's text. "-layout" keeps what is printed side by side on one
// text line, which amountsOn() needs to find a label and its amounts together, and "-" sends the
// text to standard output. The checks are EXPECT, since ASSERT can't be used in a function that
// returns a value, so after a failure the caller still gets whatever was output.
QString pdfText(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(p.waitForFinished(30000)) << pdf;
    EXPECT_EQ(p.exitCode(), 0) << pdf << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The amounts printed on the text line that holds label, in their order.
QStringList amountsOn(const QString& text, const QString& label) {
    // Takes "$1,234.50" and "($10.00)" whole, brackets included, so that a captured amount can be
    // compared directly with the text of Money::toString().
    static const QRegularExpression money(R"(\(?\$[0-9,]+\.[0-9]{2}\)?)");
    // The first line that contains the label decides, even when it holds no amount; later lines
    // with the same label are not read.
    for (const QString& line : text.split(u'\n'))
        if (line.contains(label)) {
            QStringList out;
            for (auto it = money.globalMatch(line); it.hasNext();)
                out << it.next().captured();
            return out;
        }
    // A missing label gives an empty list, the same as a line without amounts. Callers that want
    // one figure use value(0), which then gives an empty string instead of reading past the end.
    return {};
}

// Three agencies over three months, as the account's own tests have them
// (percentages, flat, none, tax on and off, half cents, collect amounts, a
// charge, a cancelled reservation, paid lines, payments and adjustments),
// and a fourth with nothing at all.
class StatementPdfTest : public ::testing::TestWithParam<Engine> {
protected:
    // Built with the fixture, before SetUp() runs its first statement against the database of the
    // engine under test.
    EngineDataDir dir{GetParam()};
    QTemporaryDir out;
    const QDate printDate{2027, 4, 2};

    void SetUp() override {
        Database::exec("UPDATE Company SET cTaxrate = 4.166");
        // The numbers are set by hand because the tests name agencies and files by them. By number
        // the order is Aloha, Reef / Dive, Coral; by name it is Aloha, Coral, Reef / Dive, so the
        // batch test can tell the two orders apart. The slash in agency 2's name must not reach a
        // file name.
        Database::exec("INSERT INTO Agency (AID, AName, aBilltax, aAddress) VALUES (1, 'Aloha', "
                       "0, '12 Beach Rd'), (2, 'Reef / Dive', 1, NULL), (3, 'Coral', 0, NULL), "
                       "(4, 'Quiet', 0, NULL)");
        givenLedgerLines();
        acc::recordPayment(1, QDate(2027, 2, 1), Money::fromCents(12345), std::nullopt, "CK 1001",
                           {}, 1);
        // Raw money counts ten-thousandths of a dollar, so 500050 is $50.005: a payment that ends
        // in half a cent.
        acc::recordPayment(2, QDate(2027, 3, 15), Money::fromRaw(500050), std::nullopt, {}, {}, 1);
        // A credit of $10.00 here and a debit of $2.50 below, so that adjustments of both signs go
        // into the statements.
        acc::recordAdjustment(1, QDate(2027, 3, 2), -Money::fromCents(1000), "damaged bus", 1);
        acc::recordAdjustment(3, QDate(2027, 1, 2), Money::fromCents(250), "late fee", 1);
    }

    QString file(const QString& name) const { return QDir(out.path()).filePath(name); }
};

// Each month's statement is computed once and then compared with two outputs made from it, the
// text of the PDF and the CSV rows. The printed closing balance is carried from month to month, so
// the chain of balances is checked on what the reader sees and not just on the computed values.
TEST_P(StatementPdfTest, thePdfCarriesTheCsvLinesBalancesAndAgeingAndOpensWhereTheLastClosed) {
    // Each month starts the day after the one before it ends. With a gap, an entry dated in it
    // would make an opening balance differ from the previous closing.
    const std::vector<std::pair<QDate, QDate>> months = {{QDate(2027, 1, 1), QDate(2027, 1, 31)},
                                                         {QDate(2027, 2, 1), QDate(2027, 2, 28)},
                                                         {QDate(2027, 3, 1), QDate(2027, 3, 31)}};
    for (const qint64 agency : {1, 2, 3}) {
        // Starts empty for each agency, which marks its first month: there is no earlier closing
        // balance to compare with.
        QString previousClosing;
        for (const auto& [from, to] : months) {
            const acc::Statement s = acc::statement(agency, from, to);
            const QString pdf = file(QString("%1-%2.pdf").arg(agency).arg(from.month()));
            st::writePdf(s, pdf, dir.path(), printDate);
            const QString text = pdfText(pdf);
            const std::string at = pdf.toStdString();
            // The CSV's rows, as the statement command writes them.
            std::vector<std::vector<reports::XlsValue>> rows;
            st::addSheetRows(s, rows);
            // Finds a CSV row by its entry text in column 3 and returns the amount in column 8,
            // both counted from 0. The first match wins, and no match gives an empty string, which
            // fails the comparison.
            auto csvAmount = [&](const QString& entry) {
                for (const auto& r : rows)
                    if (reports::csvText(r[3]) == entry)
                        return reports::csvText(r[8]);
                return QString();
            };
            const QString opening = amountsOn(text, "Opening balance").value(0);
            const QString closing = amountsOn(text, "Closing balance").value(0);
            EXPECT_EQ(opening, s.opening.toString()) << at;
            EXPECT_EQ(closing, s.closing.toString()) << at;
            // The CSV has plain numbers where the PDF has formatted money: a raw 1234500 is
            // "123.45" here and has no dollar sign.
            EXPECT_EQ(csvAmount("Opening balance"),
                      QString::number(s.opening.raw() / 10000.0, 'f', 2));
            EXPECT_EQ(csvAmount("Closing balance"),
                      QString::number(s.closing.raw() / 10000.0, 'f', 2));
            if (!previousClosing.isEmpty()) {
                EXPECT_EQ(opening, previousClosing) << at << ": opens where the last closed";
            }
            previousClosing = closing;
            // Each ageing label must share its line with exactly one amount, because the whole
            // list of amounts on that line is compared.
            const std::pair<const char*, Money> ageing[] = {{"Open, current", s.ageing.current},
                                                            {"Open, 30 days", s.ageing.days30},
                                                            {"Open, 60 days", s.ageing.days60},
                                                            {"Open, 90+ days", s.ageing.days90}};
            for (const auto& [label, amount] : ageing)
                EXPECT_EQ(amountsOn(text, label), QStringList{amount.toString()}) << at << label;
            // The period's totals: billed, commission, collected, the rest
            // (payments, commission paid, adjustments), as the CSV's
            // entries add up, and then the closing balance.
            Money sum[4];
            // Sorts the entries into the four columns of the totals row: billed and charges go to
            // 0, commission to 1, collected to 2 and every other kind to 3.
            for (const acc::StatementLine& l : s.lines) {
                const acc::EntryKind k = l.entry.kind;
                const int c = k == acc::EntryKind::Billed || k == acc::EntryKind::Charge ? 0
                              : k == acc::EntryKind::Commission                          ? 1
                              : k == acc::EntryKind::Collected                           ? 2
                                                                                         : 3;
                sum[c] += l.entry.amount;
            }
            // The lists must match in length and order, so the row has exactly five amounts. A
            // column that adds up to zero must still print its amount, or the ones after it would
            // move up a place.
            EXPECT_EQ(amountsOn(text, "Totals for the period"),
                      (QStringList{sum[0].toString(), sum[1].toString(), sum[2].toString(),
                                   sum[3].toString(), s.closing.toString()}))
                << at;
            // Each reservation line on a row of its own with its voucher,
            // billed, commission and collected, and the balance after it.
            QSqlQuery q = Database::exec(
                "SELECT r2ID, rNumber FROM Res2 JOIN Res ON r2Link = rID WHERE rAgency = ? AND "
                "rDeleted = 0 AND rTourDate BETWEEN ? AND ? ORDER BY r2ID",
                {agency, from.toString(Qt::ISODate), to.toString(Qt::ISODate)});
            // The query picks lines by tour date, both end dates included, and leaves out
            // reservations marked deleted, so a row is looked for just where the statement should
            // have one.
            while (Database::next(q)) {
                const qint64 line = q.value(0).toLongLong();
                // Adds up the line's own entries. The index below is 1 for commission, 0 + 2 * 1 =
                // 2 for collected and 0 for any other kind; commission paid is left out because it
                // has a row of its own.
                Money figures[3];
                for (const acc::StatementLine& l : s.lines)
                    if (l.entry.line == line && l.entry.kind != acc::EntryKind::CommissionPaid)
                        figures[int(l.entry.kind == acc::EntryKind::Commission) +
                                2 * int(l.entry.kind == acc::EntryKind::Collected)] +=
                            l.entry.amount;
                const QString voucher = q.value(1).toString();
                // Lines of one reservation share its voucher, so several rows can carry it. The
                // search goes through all of them and is content when one has this line's three
                // figures.
                bool found = false;
                for (const QString& row : text.split(u'\n')) {
                    // The spaces around the voucher keep "12" from matching inside "123".
                    // Commission payments and additional charges are passed over, as their rows
                    // can name the same voucher with other figures.
                    if (!row.contains(" " + voucher + " ") || row.contains("Commission paid") ||
                        row.contains("Additional charge"))
                        continue;
                    // The row's amounts end with the running balance, so just the first three are
                    // compared. If there are fewer, mid() returns a shorter list and the row
                    // doesn't match.
                    const QStringList got = amountsOn(row, voucher);
                    if (got.mid(0, 3) == QStringList{figures[0].toString(), figures[1].toString(),
                                                     figures[2].toString()})
                        found = true;
                }
                EXPECT_TRUE(found) << at << " line " << line << "\n" << text.toStdString();
            }
        }
    }
    // Reef / Dive's quarter: the tour of 3/31 is current, that of 1/20 in
    // 60 days less the 50.01 received (the oldest first).
    const QString pdf = file("reef.pdf");
    // One statement over all three months, so that open amounts of different ages stand side by
    // side.
    st::writePdf(acc::statement(2, QDate(2027, 1, 1), QDate(2027, 3, 31)), pdf, dir.path());
    const QString text = pdfText(pdf);
    EXPECT_EQ(amountsOn(text, "Open, current"), QStringList{"$90.00"});
    // From 1/20 to the end of the period on 3/31 is 11 + 28 + 31 = 70 days, which puts that tour
    // in the 60 days row.
    EXPECT_EQ(amountsOn(text, "Open, 60 days"), QStringList{"$33.50"});
    // On the page the agency keeps its name as entered, slash included; only the file name is
    // changed.
    EXPECT_TRUE(text.contains("Reef / Dive (agency 2)")) << text.toStdString();
    EXPECT_TRUE(text.contains("Payment received")) << text.toStdString();
}

// Runs one batch for February into both outputs and compares them with each other and with the
// single statements: the folder's files by their balances, the one PDF by finding each file's text
// in it.
TEST_P(StatementPdfTest, theBatchWritesOneFilePerAgencyWithItsFiguresAndSkipsTheEmpty) {
    st::BatchRequest req;
    req.from = QDate(2027, 2, 1);
    req.to = QDate(2027, 2, 28);
    req.pdf = file("all.pdf");
    req.folder = file("each");
    req.dataDirectory = dir.path();
    const st::BatchResult result = st::writeBatch(req);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.statements, 3);
    EXPECT_EQ(result.skipped, 1) << "Quiet has nothing and owes nothing";
    // Sorted by file name, which here means by agency number. The one PDF is ordered by agency
    // name instead, as the loop below expects.
    EXPECT_EQ(QDir(req.folder).entryList(QDir::Files, QDir::Name),
              (QStringList{"1-Aloha.pdf", "2-Reef-Dive.pdf", "3-Coral.pdf"}));
    EXPECT_EQ(st::describe(req, result),
              "3 statements written to '" + req.pdf + "' and one file per agency in '" +
                  req.folder +
                  "'. 1 agency with nothing in the period and a zero balance was "
                  "skipped.");
    const QString all = pdfText(req.pdf);
    // Where the search for the next agency begins; it moves forward with each one found, which is
    // how the order of the agencies is checked.
    qsizetype at = 0;
    // In the one PDF, by name, each agency's pages as in its own file.
    for (const auto& [agency, name] : std::vector<std::pair<qint64, QString>>{
             {1, "1-Aloha.pdf"}, {3, "3-Coral.pdf"}, {2, "2-Reef-Dive.pdf"}}) {
        const acc::Statement s = acc::statement(agency, req.from, req.to);
        const QString own = pdfText(QDir(req.folder).filePath(name));
        EXPECT_EQ(amountsOn(own, "Closing balance"), QStringList{s.closing.toString()}) << name;
        EXPECT_EQ(amountsOn(own, "Opening balance"), QStringList{s.opening.toString()}) << name;
        // The file's whole text must appear unbroken in the one PDF. It is trimmed because
        // pdftotext ends a page with a form feed, and the white space around the pages need not be
        // the same in both.
        const qsizetype here = all.indexOf(own.trimmed(), at);
        EXPECT_GE(here, at) << name << ": its pages follow the agency before it in the one PDF";
        // A text that isn't found gives -1. Keeping the larger value stops a negative start, which
        // indexOf() would count from the end of the text.
        at = std::max(at, here);
    }
    EXPECT_FALSE(all.contains("Quiet"));
    // The batch reads every statement in one pass: what each agency's own
    // statement gives.
    const QList<qint64> every = acc::agencies();
    const std::vector<acc::Statement> once = acc::statements(every, req.from, req.to);
    // One statement for each agency asked for, in the same order, the empty ones included:
    // skipping those is the batch's work. ASSERT, because the loop indexes both lists by the same
    // number.
    ASSERT_EQ(once.size(), size_t(every.size()));
    for (size_t i = 0; i < once.size(); ++i) {
        const acc::Statement alone = acc::statement(every[int(i)], req.from, req.to);
        EXPECT_EQ(once[i].agency, alone.agency);
        EXPECT_EQ(once[i].address, alone.address);
        EXPECT_EQ(once[i].opening, alone.opening);
        EXPECT_EQ(once[i].closing, alone.closing);
        EXPECT_EQ(once[i].ageing.total(), alone.ageing.total());
        EXPECT_EQ(once[i].ageing.days30, alone.ageing.days30);
        // ASSERT again, so that the loop over the lines can't read past the end of the shorter
        // list.
        ASSERT_EQ(once[i].lines.size(), alone.lines.size()) << alone.name;
        for (size_t k = 0; k < alone.lines.size(); ++k) {
            EXPECT_EQ(once[i].lines[k].entry.amount, alone.lines[k].entry.amount);
            EXPECT_EQ(once[i].lines[k].voucher, alone.lines[k].voucher);
            EXPECT_EQ(once[i].lines[k].guest, alone.lines[k].guest);
        }
    }
    // One unknown agency number fails the whole call, even though agency 1 exists.
    EXPECT_THROW(acc::statements({1, 99}, req.from, req.to), acc::AccountError);
}

// Stops the same batch at four points through its progress callback and checks three things each
// time: nothing of the one PDF remains, the agency files already finished are whole, and the
// message counts them correctly.
TEST_P(StatementPdfTest, aCancelLeavesNoHalfWrittenFileAndSaysWhatWasWritten) {
    struct Case {
        const char* what;
        int stopAt; // the progress step that cancels
        // The files expected in the folder afterwards, sorted by name.
        QStringList files;
        // The expected message, with %1 for the folder and %2 for the one PDF.
        QString told;
    };
    // Step 0 is before reading, 1 after it, 2..4 after each of the three
    // agency files, 5..7 after each one's pages of the one PDF.
    for (const Case& c :
         {Case{"before reading",
               0,
               {},
               "Cancelled. No agency's file was written to '%1'. '%2' was not written."},
          Case{"after reading",
               1,
               {},
               "Cancelled. No agency's file was written to '%1'. '%2' was not written."},
          Case{"after two files",
               3,
               {"1-Aloha.pdf", "3-Coral.pdf"},
               "Cancelled. 2 of the 3 agency files were written, each whole, to '%1'. '%2' was "
               "not written."},
          Case{"while writing the one PDF",
               6,
               {"1-Aloha.pdf", "2-Reef-Dive.pdf", "3-Coral.pdf"},
               "Cancelled. 3 of the 3 agency files were written, each whole, to '%1'. '%2' was "
               "not written."}}) {
        // A new directory for each case, so that files from the case before can't be counted.
        QTemporaryDir where;
        st::BatchRequest req;
        req.from = QDate(2027, 2, 1);
        req.to = QDate(2027, 2, 28);
        req.pdf = QDir(where.path()).filePath("all.pdf");
        req.folder = QDir(where.path()).filePath("each");
        req.dataDirectory = dir.path();
        // Returning false cancels. With stopAt 3 the steps 0, 1 and 2 go on and step 3 stops,
        // which is after the second agency file: Aloha and Coral, the first two by name. With
        // stopAt 6 all three files exist and the one PDF is under way.
        req.progress = [&](int done, int) { return done < c.stopAt; };
        const st::BatchResult result = st::writeBatch(req);
        EXPECT_TRUE(result.cancelled) << c.what;
        // Hidden files are listed too, so a temporary file with a leading dot would also show. The
        // agencies' folder itself isn't listed, as the filter takes files only.
        EXPECT_EQ(QDir(where.path()).entryList(QDir::Files | QDir::Hidden), QStringList{})
            << c.what << ": nothing of the one PDF";
        // A folder that was never created lists as empty too, so the early cases pass whether or
        // not it was made.
        EXPECT_EQ(QDir(req.folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), c.files)
            << c.what;
        for (const QString& f : c.files)
            EXPECT_TRUE(pdfText(QDir(req.folder).filePath(f)).contains("Closing balance"))
                << c.what << " " << f << " is whole";
        // Both paths go in with one arg() call, so a "%2" that happened to be in the first path
        // would not be replaced.
        EXPECT_EQ(st::describe(req, result), c.told.arg(req.folder, req.pdf)) << c.what;
    }
}

// Builds the statement by hand, since only the page layout matters here, and adds one row at a
// time so that the page break falls at a different place before, inside and after the closing
// block.
TEST_P(StatementPdfTest, theTotalsClosingBalanceAndAgeingStayTogetherOnOnePage) {
    // However many rows come before them, wherever the page breaks.
    for (int rows = 20; rows <= 80; ++rows) {
        acc::Statement s;
        s.agency = 1;
        s.name = "Aloha";
        s.from = QDate(2027, 1, 1);
        s.to = QDate(2027, 1, 31);
        for (int i = 0; i < rows; ++i)
            s.lines.push_back(
                {{s.from, acc::EntryKind::Received, -Money::fromCents(100), 1, 0, 0, i + 1, {}},
                 {},
                 "ref"});
        const auto r = st::report(s);
        // -1 stands for not found, so a label that is missing from the report fails the comparison
        // with its last page.
        int totals = -1, last = -1;
        for (int p = 0; p < r->pageCount(); ++p)
            for (int i = r->pageStarts[size_t(p)]; i < r->pageEnd(p); ++i) {
                const reports::ReportLine& l = r->lines[size_t(i)];
                // The text may be a line's label or one of its cells, so both are looked at.
                if (l.label == "Totals for the period" || l.cells.contains("Totals for the period"))
                    totals = p;
                if (l.label == "Open, 90+ days" || l.cells.contains("Open, 90+ days"))
                    last = p;
            }
        // The block starts with the totals and ends with the 90+ days row. When both are on the
        // last page, so is everything between them.
        EXPECT_EQ(totals, r->pageCount() - 1) << rows << " rows";
        EXPECT_EQ(last, r->pageCount() - 1) << rows << " rows";
    }
}

// Runs each of the tests above once on the file engine and once on the server, with the engine's
// name as the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, StatementPdfTest, ::testing::Values(Engine::File, Engine::Server),
                         [](const auto& info) { return engineName(info.param); });

TEST(StatementFileName, isTheAgencysNumberAndItsNameMadeSafe) {
    // A run of unsafe characters becomes one hyphen, as the quote and the double space in "Bob's
    // Tours." show, and none is left at the end. Letters beyond ASCII stay. When nothing of the
    // name remains, the number stands alone without a hyphen, so "../.." can't lead out of the
    // folder. A long name is cut: 80 characters become 60.
    const std::vector<std::tuple<qint64, QString, QString>> cases = {
        {12, "Island Tours", "12-Island-Tours.pdf"},
        {3, "Bob's  Tours.", "3-Bob-s-Tours.pdf"},
        {4, "a/b\\c:d*e?f\"g<h>i|j", "4-a-b-c-d-e-f-g-h-i-j.pdf"},
        {5, "Café Hawaiʻi", "5-Café-Hawaiʻi.pdf"},
        {6, "../..", "6.pdf"},
        {7, "", "7.pdf"},
        {8, QString(80, u'x'), "8-" + QString(60, u'x') + ".pdf"}};
    for (const auto& [agency, name, want] : cases)
        EXPECT_EQ(st::fileName(agency, name), want) << name;
}

// The window: a presenter that keeps what it was given.
class KeptPreview : public reports::ReportPresenter {
public:
    // Stores the report instead of opening a window, so the click that asks for a preview returns
    // at once. The shared pointer keeps the report alive for the checks.
    int preview(std::shared_ptr<const reports::RenderedReport> report,
                const reports::PreviewPlacement&) override {
        shown.push_back(std::move(report));
        return 0;
    }
    std::vector<std::shared_ptr<const reports::RenderedReport>> shown;
};

// Puts KeptPreview in place of the installed presenter for the length of each test, and gives two
// agencies one reservation each on 5/4/2026, so that a batch for May has exactly two statements.
class StatementWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        for (const char* name : {"Island Tours", "Reef Divers"}) {
            const qint64 agency = givenAgency(name);
            const qint64 res = givenReservation(
                QDate(2026, 5, 4), {{"rName", "Guest A"}, {"rNumber", "V-100"}}, agency);
            givenLine(res, {{"r2Comm", "12.50"}, {"r2Total", "125"}});
        }
        // Remembered before the replacement is installed, so that TearDown() can put it back.
        before = reports::ReportPresenter::installed();
        reports::ReportPresenter::install(&kept);
    }
    // The presenter is put back first: kept is a member of the fixture and goes away with it, and
    // must not stay installed after that.
    void TearDown() override {
        reports::ReportPresenter::install(before);
        WindowTest::TearDown();
    }
    // Opens the window and sets it to Island Tours and May 2026, the month of the fixture's
    // reservations. A test that needs another period changes the dates afterwards.
    tools::fAccounts* open() {
        auto* w = qobject_cast<tools::fAccounts*>(openFromMain("fAccounts"));
        EXPECT_NE(w, nullptr);
        w->cAgency->setCurrentIndex(w->cAgency->findText("Island Tours"));
        w->tFrom->showDate(QDate(2026, 5, 1));
        w->tTo->showDate(QDate(2026, 5, 31));
        return w;
    }
    KeptPreview kept;
    reports::ReportPresenter* before = nullptr;
    QTemporaryDir out;
};

TEST_F(StatementWindowTest, previewAndPrintShowTheChosenAgencysStatement) {
    tools::fAccounts* w = open();
    // The combo box holds the agency's number as its item data, so the expected statement is for
    // the very agency that the window has chosen.
    const acc::Statement s = acc::statement(w->cAgency->currentData().toLongLong(),
                                            QDate(2026, 5, 1), QDate(2026, 5, 31));
    click(w->bPreview);
    ASSERT_EQ(kept.shown.size(), 1u) << msgs->texts();
    EXPECT_EQ(kept.shown[0]->title(), "Agency Statement");
    EXPECT_EQ(kept.shown[0]->xlsRows.size(), s.lines.size() + 6) << "Export writes the CSV's rows";

    const QString pdf = QDir(out.path()).filePath("printed.pdf");
    // Takes the place of the printer dialog: it directs the printer to a PDF file, and true lets
    // the printing go on.
    w->choosePrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    // By its key, as a clerk at the keyboard prints.
    focus(w->cAgency);
    // The key goes to the widget with the focus, the agency box, and not to the button, so the
    // button's mnemonic has to work from elsewhere in the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    // A mnemonic presses its button as a click shown for a moment.
    EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(pdf); }));
    const QString text = pdfText(pdf);
    EXPECT_EQ(amountsOn(text, "Closing balance"), QStringList{s.closing.toString()})
        << text.toStdString();
    EXPECT_TRUE(text.contains("Island Tours")) << text.toStdString();
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
}

TEST_F(StatementWindowTest, allAgenciesFilesEveryStatementAndItsCancelSaysNothingWasWritten) {
    tools::fAccounts* w = open();
    // Captured by reference in the hook below, so that the same hook lets the first batch finish
    // and cancels the second.
    bool cancel = false;
    w->chooseBatchFolder = [&] {
        // At the dialog's first events: after the first agency is read.
        if (cancel)
            QTimer::singleShot(0, w, [w] {
                // Looked up when the timer fires and not when it is set, because the progress
                // dialog doesn't exist yet while the folder is being chosen.
                if (auto* p = w->findChild<QProgressDialog*>("pBatch"))
                    p->cancel();
            });
        return out.path();
    };
    click(w->bBatch);
    // The batch names its output after the period: a folder for the agencies' files and, beside
    // it, one PDF of the same name.
    const QString name = "Statements 2026-05-01 to 2026-05-31";
    const QDir folder(QDir(out.path()).filePath(name));
    EXPECT_EQ(folder.entryList(QDir::Files).size(), 2) << folder.entryList(QDir::Files);
    EXPECT_TRUE(QFileInfo::exists(QDir(out.path()).filePath(name + ".pdf")));
    ASSERT_EQ(msgs->texts().size(), 1);
    EXPECT_TRUE(msgs->texts()[0].startsWith("2 statements written to")) << msgs->texts();
    EXPECT_TRUE(msgs->texts()[0].endsWith("0 agencies with nothing in the period and a zero "
                                          "balance were skipped."))
        << msgs->texts();

    // Another period gives other names, so the files from May can't be mistaken for this run's.
    // The agencies have no tours in April, so the absence of files alone would not prove a cancel;
    // the message checked at the end does.
    w->tFrom->showDate(QDate(2026, 4, 1));
    w->tTo->showDate(QDate(2026, 4, 30));
    cancel = true;
    click(w->bBatch);
    const QString april = "Statements 2026-04-01 to 2026-04-30";
    EXPECT_FALSE(QFileInfo::exists(QDir(out.path()).filePath(april + ".pdf")));
    EXPECT_EQ(QDir(QDir(out.path()).filePath(april)).entryList(QDir::Files), QStringList{});
    // The messages add up over the test, so the cancelled run's is the second.
    ASSERT_EQ(msgs->texts().size(), 2);
    EXPECT_TRUE(msgs->texts()[1].startsWith("Cancelled. No agency's file was written"))
        << msgs->texts();
}

} // namespace
} // namespace dalvoria::test
