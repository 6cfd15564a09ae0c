// Every layout run through the engine on the office fixture: the rows it
// selects and its group and grand totals, each checked against values
// computed here from the fixture itself.

#include "TestData.h"
#include "WindowTestBase.h"
#include "data/DateText.h"
#include "reports/engine/DefinitionReader.h"
#include "reports/engine/ReportError.h"
#include "reports/engine/ReportJob.h"
#include "reports/windows/DateRangeReports.h"
#include "reports/windows/ReportFormulas.h"
#include "reports/windows/ReservationPrintout.h"
#include "reports/windows/Windows.h"
#include "reports/windows/fBilling.h"
#include "reports/windows/fList.h"

#include <functional>
#include <map>
#include <set>

using namespace dalvoria;
using namespace dalvoria::test;
using namespace dalvoria::reportwindows;
using reports::RenderedReport;

namespace {

// These dates go to the selection builders, while the same days are spelled out again as text in
// inJanuary, in the day predicates and in the heading strings. Changing one means changing all of
// them, or the expected rows and the selected rows drift apart.
const QDate jan1(2020, 1, 1), jan31(2020, 1, 31), jan15(2020, 1, 15);

// Tour dates are stored as year-month-day text, so comparing the text gives date order. Both ends
// count as inside, as the range selection is expected to treat them.
bool inJanuary(const FxRes& r) {
    return r.tour >= "2020-01-01" && r.tour <= "2020-01-31";
}
// Amounts in the fixture are whole ten-thousandths: 1234500 becomes "123.45". The result carries
// no currency sign; callers put the "$" in front.
QString money(qint64 raw) {
    return QString::number(double(raw) / 10000.0, 'f', 2);
}
// Turns a stored time into the text a footer shows. A value that cannot be read as a time gives an
// empty string, so its label would end right after "at ".
QString timeText(const QString& stored) {
    const auto t = data::fromStorageTime(stored);
    return t ? data::toTimeText(*t) : QString();
}

// Adds one helper to the window test base, which supplies the fixture data in office_, the data
// directory in dir_ and the presenter_ that keeps what a job shows.
class LayoutTest : public ReportWindowTest {
protected:
    // Runs one layout and hands back what it rendered. The job is local and gone on return, so the
    // reference comes from presenter_. Callers that run several reports clear presenter_.shown
    // before the next run and do not use the earlier reference afterwards.
    const RenderedReport& run(const QString& file, const QString& selection,
                              const QStringList& formulas = {}) {
        reports::ReportJob job;
        job.setDataFile("Tour.mdb");
        job.setReportFile(file);
        for (const auto& f : formulas)
            job.setFormula(f);
        job.setSelectionFormula(selection);
        const int n = job.run();
        // Zero means the job succeeded. The expectation records the engine's error text first,
        // because the exception below carries no detail of its own.
        EXPECT_EQ(n, 0) << job.lastErrorText().toStdString();
        // With no report there is nothing to return a reference to, so the test ends by exception
        // instead of reading an empty presenter_.
        if (n != 0 || presenter_.shown.empty())
            throw std::runtime_error("the report did not run");
        return presenter_.last();
    }
};

// One report of line-level sales: which lines it takes, the footer label
// each line is totalled under, and the columns checked in those footers.
struct LineCase {
    const char* file;
    QString selection;
    // The range or day heading has to come first: the test reads the expected header text out of
    // entry 0. Further formulas, such as the agency's, follow it.
    QStringList formulas;
    // Restates the selection in plain C++ over the fixture. It must accept exactly the lines that
    // the selection string accepts, since row counts and totals are compared with it.
    std::function<bool(const FxRes&, const FxLine&)> takes;
    // Gives the full footer text for a line's group, matched as it stands. Lines that yield the
    // same text are summed together, so this function also defines the grouping.
    std::function<QString(const Office&, const FxRes&, const FxLine&)> label;
    const char* reportFooter;
    // Pairs a column heading with the value a line adds to it. The position in this list is also
    // the index into the group and grand sums built by the test.
    std::vector<std::pair<const char*, std::function<double(const FxLine&)>>> sums;
};

double pax(const FxLine& l) {
    return l.pax;
}
// Scales like money() but stays a number, because footers are compared as doubles and not as text.
double total(const FxLine& l) {
    return double(l.total()) / 10000.0;
}
double comm(const FxLine& l) {
    return double(l.comm()) / 10000.0;
}
double collect(const FxLine& l) {
    return double(l.collect) / 10000.0;
}

// People picked up, once per reservation: its pickup pax, or (as the fixture
// sets none) its largest line, counted on the first line that has it.
const Office* pickupOffice = nullptr;
// Takes only a line, as the sums table requires, and so finds the sibling lines through
// pickupOffice, which must be set before the first call. Summed over a reservation's lines, the
// results give its head count once.
double pickedUp(const FxLine& l) {
    int most = 0;
    int first = -1;
    // The strict comparison keeps the earliest of equal lines. With pax 2, 4 and 4, the second
    // line becomes first and returns 4 while the others return 0, so the sum is 4 and not 10. If
    // no line has passengers, each returns 0.
    for (const auto& o : pickupOffice->lines)
        if (o.res == l.res && o.pax > most) {
            most = o.pax;
            first = o.id;
        }
    return l.id == first ? most : 0;
}

// Builds the table that drives the line report test. The predicates and labels are kept in the
// returned cases, so they must not refer to locals of this function; the three helper lambdas
// below may, as they are called before it returns.
std::vector<LineCase> lineCases() {
    const QString range = rangeSelection(RangeForm::NotCancelled, jan1, jan31);
    const QStringList heading{rangeHeading("1/1/2020", "1/31/2020")};
    const QStringList dayOf15th{dayHeading("1/15/2020")};
    auto january = [](const FxRes& r, const FxLine&) { return inJanuary(r) && !r.cancelled; };
    auto ofAgency = [](int a) {
        // The agency is captured by value because the predicate is still called after lineCases
        // and ofAgency have returned.
        return [a](const FxRes& r, const FxLine&) {
            return inJanuary(r) && !r.cancelled && r.agency == a;
        };
    };
    // Cancelled reservations are left out here too, so a schedule and a January sales report agree
    // on which reservations count.
    auto onDay = [](const FxRes& r, const FxLine&) {
        return r.tour == "2020-01-15" && !r.cancelled;
    };
    using O = const Office&;
    using R = const FxRes&;
    using L = const FxLine&;
    using N = Office::Named;
    using Sums = decltype(LineCase::sums);
    const Sums paxAndSales{{"Pax", pax}, {"Sales", total}};
    // Most sales reports: every line of a January tour that is not cancelled.
    auto inTheRange = [&](const char* file, decltype(LineCase::label) label,
                          const char* reportFooter, Sums sums) {
        return LineCase{file,         range,          heading, january, std::move(label),
                        reportFooter, std::move(sums)};
    };
    // The billing reports: one total per agency.
    auto billing = [&](const char* file, QString selection, decltype(LineCase::takes) takes,
                       Sums sums) {
        return LineCase{file,
                        std::move(selection),
                        heading,
                        std::move(takes),
                        [](O o, R r, L) { return "Total for " + o.name(N::Agency, r.agency); },
                        "Total of all agencies",
                        std::move(sums)};
    };
    // The schedules of the 15th: every line of a tour that day not cancelled.
    auto onThe15th = [&](const char* file, QString selection, decltype(LineCase::label) label,
                         Sums sums) {
        return LineCase{file,           std::move(selection), dayOf15th,
                        onDay,          std::move(label),     "Passengers of the day",
                        std::move(sums)};
    };
    // A case checks one level of groups. Layouts with two levels, psbc.rpt (category and agency)
    // and sched.rpt (time and tour), therefore appear twice with the same selection and different
    // labels. verif.rpt also appears twice, but with different selections: true takes the tours of
    // the 15th, false the reservations entered on it.
    return {
        inTheRange(
            "psba.rpt", [](O o, R r, L) { return o.name(N::Agency, r.agency); },
            "Total of all agencies", paxAndSales),
        {"psbaa.rpt", rangeSelection(RangeForm::AgencyA, jan1, jan31, sunset),
         heading + QStringList{agencyFormula("Sunset Travel")}, ofAgency(sunset),
         [](O o, R r, L) { return o.agentName(r.agent); }, "Total of all agents", paxAndSales},
        inTheRange(
            "psbc.rpt", [](O o, R r, L) { return "Total for " + o.categoryOfAgency(r.agency); },
            "Total of all categories", paxAndSales),
        inTheRange(
            "psbc.rpt", [](O o, R r, L) { return o.name(N::Agency, r.agency); },
            "Total of all categories", paxAndSales),
        inTheRange(
            "psbe.rpt", [](O o, R r, L) { return o.name(N::Employee, r.employee); },
            "Total of all employees", paxAndSales),
        inTheRange(
            "psbh.rpt", [](O o, R r, L) { return o.name(N::Hotel, r.hotel); },
            "Total of all hotels", paxAndSales),
        inTheRange("sbt.rpt", [](O o, R, L l) { return "Total for " + o.name(N::Tour, l.tour); },
                   "Total of all tours", {{"Pax", pax}, {"Sales", total}, {"Commission", comm}}),
        inTheRange("dsba.rpt",
                   [](O o, R r, L) { return "Total for " + o.name(N::Agency, r.agency); },
                   "Total of all agencies", {{"Pax", pax}, {"Total", total}, {"Commission", comm}}),
        {"dsbaa.rpt",
         rangeSelection(RangeForm::AgencyB, jan1, jan31, sunset),
         heading + QStringList{agencyFormula("Sunset Travel")},
         ofAgency(sunset),
         [](O o, R r, L) { return "Total for " + o.agentName(r.agent); },
         "Total of all agents",
         {{"Pax", pax}, {"Total", total}, {"Commission", comm}}},
        inTheRange(
            "source.rpt", [](O o, R r, L) { return o.name(N::Source, r.source); },
            "Total of all sources", paxAndSales),
        billing("billing.rpt", billingSelection(jan1, jan31, {}), january,
                {{"Pax", pax}, {"Amount", total}, {"Commission", comm}}),
        billing("billingN.rpt", billingSelection(jan1, jan31, ohara), ofAgency(ohara),
                {{"Pax", pax}, {"Amount", total}, {"Commission", comm}}),
        billing("billingA2.rpt", billingSelection(jan1, jan31, {}), january,
                {{"Pax", pax}, {"Amount", total}, {"Collect", collect}, {"Commission", comm}}),
        onThe15th("sched.rpt", daySelection(jan15),
                  [](O, R, L l) { return "Passengers at " + timeText(l.time); },
                  {{"Pax", pax}, {"Collect", collect}}),
        onThe15th("sched.rpt", daySelection(jan15),
                  [](O o, R, L l) { return "Total for " + o.name(N::Tour, l.tour); },
                  {{"Pax", pax}}),
        onThe15th("schedt.rpt", daySelection(jan15),
                  [](O o, R, L l) { return "Total for " + o.name(N::Tour, l.tour); },
                  {{"Pax", pax}, {"Collect", collect}}),
        onThe15th("schedg.rpt", groupDaySelection(jan15, {}),
                  [](O o, R, L l) {
                      // A line of no group is totalled under the report's words for it.
                      const QString group = o.name(N::Group, l.group);
                      // The parentheses are needed: + binds tighter than the conditional, so
                      // without them the text would be joined to the result of isEmpty() before
                      // the choice is made.
                      return "Total for group " + (group.isEmpty() ? "(no group)" : group);
                  },
                  {{"Pax", pax}, {"Collect", collect}}),
        {"schedg.rpt",
         groupDaySelection(jan15, blueGroup),
         dayOf15th,
         [](R r, L l) { return r.tour == "2020-01-15" && !r.cancelled && l.group == blueGroup; },
         [](O o, R, L l) {
             // A line of no group is totalled under the report's words for it.
             const QString group = o.name(N::Group, l.group);
             // The predicate lets through only lines of blueGroup, so this case expects a single
             // group footer, whose sum equals the grand total.
             return "Total for group " + (group.isEmpty() ? "(no group)" : group);
         },
         "Passengers of the day",
         {{"Pax", pax}}},
        {"pickup.rpt",
         daySelection(jan15),
         dayOf15th,
         onDay,
         [](O o, R r, L) { return "Total at " + o.name(N::Pickup, r.pickup); },
         "Passengers to pick up",
         {{"Pax", pickedUp}, {"Collect", collect}}},
        {"verif.rpt",
         verificationSelection(jan15, true),
         dayOf15th,
         onDay,
         [](O, R, L) { return QString("Total of the day"); },
         "Total of the day",
         {{"Pax", pax}, {"Amount", total}, {"Collect", collect}, {"Commission", comm}}},
        {"verif.rpt",
         verificationSelection(jan15, false),
         dayOf15th,
         [](R r, L) { return r.entry == "2020-01-15" && !r.cancelled; },
         [](O, R, L) { return QString("Total of the day"); },
         "Total of the day",
         {{"Pax", pax}, {"Amount", total}}},
    };
}

} // namespace

// For each case the fixture is walked line by line to build the expected rows, group sums and
// grand sums, and the rendered report is then compared with them. The expectations never come from
// the report itself.
TEST_F(LayoutTest, lineReportsSelectTheirLinesAndTotalEachGroupAndTheWhole) {
    // Must precede the loop, since pickedUp reads this pointer when the pickup case is summed.
    pickupOffice = office_;
    for (const auto& c : lineCases()) {
        SCOPED_TRACE(std::string(c.file) + " " + c.selection.toStdString());
        // Without this, a run that showed nothing would pass the empty check in run() and return
        // the previous case's report.
        presenter_.shown.clear();
        const RenderedReport& r = run(c.file, c.selection, c.formulas);

        std::map<QString, std::vector<double>> groups;
        std::vector<double> whole(c.sums.size());
        QStringList resNumbers;
        int rows = 0;
        for (const auto& l : office_->lines) {
            const FxRes& res = office_->res(l.res);
            if (!c.takes(res, l))
                continue;
            ++rows;
            // A reservation is listed once for each of its lines taken, so one with two lines
            // appears twice, just as it should in the detail rows.
            resNumbers << QString::number(res.id);
            auto& g = groups[c.label(*office_, res, l)];
            // A label met for the first time starts with an empty vector, which this fills with
            // zeros. On later lines the size already fits and the sums are kept.
            g.resize(c.sums.size());
            for (size_t i = 0; i < c.sums.size(); ++i) {
                g[i] += c.sums[i].second(l);
                whole[i] += c.sums[i].second(l);
            }
        }
        ASSERT_GT(rows, 0) << "the case selects nothing: it would prove nothing";
        EXPECT_EQ(r.recordCount, rows);
        // Some layouts print totals only or have no such column, which column() reports as a
        // negative index. For those, the record count and totals are the check.
        if (r.definition.showDetail && rendered::column(r, "Res #") >= 0) {
            QStringList shown = rendered::detailCells(r, "Res #");
            // Both lists are sorted because the report orders its rows by its own groups. Repeated
            // numbers still count, so a missing or doubled row shows up.
            shown.sort();
            resNumbers.sort();
            EXPECT_EQ(shown, resNumbers);
        }
        for (const auto& [label, sums] : groups) {
            const auto cells = rendered::footer(r, label);
            ASSERT_TRUE(cells.has_value()) << "no footer '" << label.toStdString() << "' among "
                                           << rendered::footerLabels(r).join(" | ").toStdString();
            for (size_t i = 0; i < c.sums.size(); ++i) {
                const int col = rendered::column(r, c.sums[i].first);
                // Stops the test before a negative index is used to fetch a cell. It also covers
                // the grand total below, which looks up the same columns without asking again.
                ASSERT_GE(col, 0) << c.sums[i].first;
                // The comparison allows for the last few bits of a double, which can differ when
                // the engine and this loop add the same amounts in another order or scale.
                EXPECT_DOUBLE_EQ(rendered::number(cells->value(col)), sums[i])
                    << label.toStdString() << " / " << c.sums[i].first;
            }
        }
        const auto grand = rendered::footer(r, c.reportFooter);
        ASSERT_TRUE(grand.has_value()) << c.reportFooter;
        for (size_t i = 0; i < c.sums.size(); ++i)
            EXPECT_DOUBLE_EQ(rendered::number(grand->value(rendered::column(r, c.sums[i].first))),
                             whole[i])
                << "grand total of " << c.sums[i].first;
        const QStringList header = rendered::headerTexts(r);
        EXPECT_TRUE(header.contains("Dalvoria Island Tours")) << header.join(" | ").toStdString();
        // Takes the text between the first two quote marks of the heading formula, so a formula
        // like NAME='abc' gives abc. That text must stand in the page header as an entry of its
        // own.
        const QString heading = c.formulas.value(0).section("'", 1, 1);
        EXPECT_TRUE(header.contains(heading)) << heading.toStdString();
    }
}

TEST_F(LayoutTest, bothEndsOfTheRangeAreInAndTheDaysAroundAndCancellationsOut) {
    const auto& r = run("dsba.rpt", rangeSelection(RangeForm::NotCancelled, jan1, jan31),
                        {rangeHeading("1/1/2020", "1/31/2020")});
    // The list is searched for whole cells, so "52" is not found inside a longer number.
    const QStringList shown = rendered::detailCells(r, "Res #");
    EXPECT_TRUE(shown.contains("52")); // toured on the first
    EXPECT_TRUE(shown.contains("55")); // toured on the last
    for (const char* out : {"51", "56", "54", "58"})
        EXPECT_FALSE(shown.contains(out)) << out;
}

TEST_F(LayoutTest, theAdditionalChargesReportTotalsTheChargesOfTheRangeByAgency) {
    const auto& r = run("acharge.rpt", rangeSelection(RangeForm::ChargeForm, jan1, jan31),
                        {rangeHeading("1/1/2020", "1/31/2020")});
    // The pair starts at zero for a new agency. Sums are taken per reservation and not per line,
    // as the charge belongs to the reservation and would otherwise count once for each tour on it.
    std::map<QString, std::pair<double, int>> byAgency; // charges and reservations
    double all = 0;
    int count = 0;
    for (const auto& res : office_->reservations) {
        // A reservation without a charge is expected to be missing from the report altogether, so
        // it adds neither to the amount nor to the number of reservations.
        if (!inJanuary(res) || res.cancelled || res.acharge == 0)
            continue;
        ++count;
        auto& agency = byAgency["Total for " + office_->name(Office::Named::Agency, res.agency)];
        agency.first += double(res.acharge) / 10000.0;
        ++agency.second;
        all += double(res.acharge) / 10000.0;
    }
    // At least two charges are required, so that a total differs from simply printing one record.
    ASSERT_GT(count, 1);
    EXPECT_EQ(r.recordCount, count);
    const int charge = rendered::column(r, "Charge");
    // The number of reservations reads as one, on the label's line, and
    // nothing stands under "Res #" to be taken for a reservation number.
    for (const auto& [label, sum] : byAgency) {
        const QString line = label + ", reservations: " + QString::number(sum.second);
        const auto footer = rendered::footer(r, line);
        ASSERT_TRUE(footer) << line.toStdString();
        EXPECT_DOUBLE_EQ(rendered::number(footer->value(charge)), sum.first) << label.toStdString();
        EXPECT_TRUE(footer->value(rendered::column(r, "Res #")).isEmpty());
    }
    const auto grand = rendered::footer(r, "Total of all additional charges, reservations: " +
                                               QString::number(count));
    ASSERT_TRUE(grand);
    EXPECT_DOUBLE_EQ(rendered::number(grand->value(charge)), all);
    EXPECT_TRUE(grand->value(rendered::column(r, "Res #")).isEmpty());
}

TEST_F(LayoutTest, theCancellationReportShowsOnlyCancelledReservationsOfTheRange) {
    const auto& r = run("cancel.rpt", rangeSelection(RangeForm::CancelledOnly, jan1, jan31),
                        {rangeHeading("1/1/2020", "1/31/2020")});
    QStringList expected;
    // This pax hides the function of the same name within the test, which is why the loop reads
    // l.pax directly while the amount still goes through total().
    double pax = 0, amount = 0;
    for (const auto& l : office_->lines) {
        const auto& res = office_->res(l.res);
        if (inJanuary(res) && res.cancelled) {
            expected << QString::number(res.id);
            pax += l.pax;
            amount += total(l);
        }
    }
    // If the fixture had no cancelled January line, two empty lists would match and the test would
    // pass without checking anything.
    ASSERT_FALSE(expected.isEmpty());
    QStringList shown = rendered::detailCells(r, "Res #");
    shown.sort();
    expected.sort();
    EXPECT_EQ(shown, expected);
    const auto grand = rendered::footer(r, "Total of all cancellations");
    ASSERT_TRUE(grand);
    EXPECT_DOUBLE_EQ(rendered::number(grand->value(rendered::column(r, "Pax"))), pax);
    EXPECT_DOUBLE_EQ(rendered::number(grand->value(rendered::column(r, "Total"))), amount);
}

TEST_F(LayoutTest, theListingsShowEveryRecordAndNeverACredential) {
    struct Case {
        const char* file;
        const char* footer;
        int count;
    };
    // The counts are written out by hand, so adding an agency, category, employee, hotel or
    // special to the fixture means updating them here.
    const Case cases[] = {{"aList.rpt", "Number of agencies", 3},
                          {"cList.rpt", "Number of categories", 2},
                          {"eList.rpt", "Number of employees", 2},
                          {"hList.rpt", "Number of hotels", 2},
                          {"tList.rpt", "Specials of all tours", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        presenter_.shown.clear();
        // An empty selection restricts nothing, so every record is expected to be listed.
        const auto& r = run(c.file, {});
        // The count on the line of its label.
        const auto grand = rendered::footer(r, c.footer + QString(": %1").arg(c.count));
        ASSERT_TRUE(grand) << c.footer;
        for (const auto& l : r.lines)
            for (const auto& cell : l.cells + QStringList{l.label}) {
                // An encoded Argon2 hash carries its variant's name in the text, so searching for
                // that finds the hash whatever its salt.
                EXPECT_FALSE(cell.contains("argon2id")) << "a password hash is printed";
                // Logins are compared with the whole cell, because such short texts may well occur
                // inside an ordinary name.
                EXPECT_FALSE(cell == "MAR" || cell == "TOM") << "a login is printed";
            }
    }
    presenter_.shown.clear();
    const auto& tours = run("tList.rpt", {});
    // The two tours' specials, 2 and 1, add up to the 3 expected in the footer for all tours
    // above.
    EXPECT_TRUE(rendered::footer(tours, "Specials of Island Loop: 2"));
    EXPECT_TRUE(rendered::footer(tours, "Specials of Reef Snorkel: 1"));
}

TEST_F(LayoutTest, thePrintoutsShowReservation57AloneWithItsChargesAndTotal) {
    const FxRes& gray = office_->res(57);
    QStringList tours;
    for (const auto& l : office_->lines)
        if (l.res == 57)
            tours << office_->name(Office::Named::Tour, l.tour);
    tours.sort();
    for (Printout kind : {Printout::Reservation, Printout::Receipt, Printout::Confirmation}) {
        const QString file = printoutReportFile(kind);
        SCOPED_TRACE(file.toStdString());
        presenter_.shown.clear();
        // The job is created here and passed in, so that the selection printReservation set on it
        // can still be read afterwards.
        reports::ReportJob job;
        printReservation(kind, "57", job);
        EXPECT_EQ(job.selectionFormula(), "{Res.rID} = 57");
        EXPECT_TRUE(msgs().texts().isEmpty());
        ASSERT_EQ(presenter_.shown.size(), 1u);
        const auto& r = presenter_.last();
        EXPECT_EQ(r.definition.fileName, file);
        // The report has one record for each line of the reservation, hence as many as the tours
        // gathered above.
        EXPECT_EQ(r.recordCount, int(tours.size()));
        QStringList shownTours = rendered::detailCells(r, "Tour");
        shownTours.sort();
        EXPECT_EQ(shownTours, tours);

        // Guest, agency, charges and total may stand in a group header or in a footer depending on
        // the layout, so both are joined and searched as one text.
        const QString all = (rendered::groupHeaders(r) + rendered::footerLabels(r)).join("\n");
        EXPECT_TRUE(all.contains("# 57")) << all.toStdString();
        EXPECT_TRUE(all.contains(gray.name));
        EXPECT_TRUE(all.contains(office_->name(Office::Named::Agency, gray.agency)));
        EXPECT_TRUE(all.contains("Total: $" + money(office_->resTotal(57)))) << all.toStdString();
        EXPECT_TRUE(
            all.contains("Additional charges: " + gray.chDescrip + " $" + money(gray.acharge)));
        for (const auto& other : office_->reservations) {
            // Any other guest's name in the headers or footers would mean that the selection let a
            // second reservation through.
            if (other.id != 57) {
                EXPECT_FALSE(all.contains(other.name)) << other.name.toStdString();
            }
        }
        EXPECT_EQ(presenter_.shown[0].placement.left, 25);
        EXPECT_EQ(presenter_.shown[0].placement.top, 150);
        EXPECT_EQ(presenter_.shown[0].placement.width, 600);
    }
}

// Guards the case of a reservation with nothing to join to: if the layout demanded a matching
// line, no row would remain and the header would vanish with it.
TEST_F(LayoutTest, aReservationWithoutLinesStillPrintsItsHeader) {
    reports::ReportJob job;
    printReservation(Printout::Receipt, "59", job);
    ASSERT_EQ(presenter_.shown.size(), 1u);
    const QString all = rendered::groupHeaders(presenter_.last()).join("\n");
    EXPECT_TRUE(all.contains("Irwin")) << all.toStdString();
}

// Collects the names from the tables the windows use, so a report added there is checked without
// touching this test. The schedule, pickup and verification files are listed by hand and need
// adding here.
TEST_F(LayoutTest, everyReportFileAWindowNamesIsBuiltInAndReadable) {
    initLayouts();
    QStringList names;
    for (const auto& r : dateRangeReports())
        names << r.reportFile;
    for (const auto& v : billingVariants())
        names << v.reportFile;
    for (const auto& [entry, file] : listReports())
        names << file;
    for (Printout p : {Printout::Reservation, Printout::Receipt, Printout::Confirmation})
        names << printoutReportFile(p);
    names << "sched.rpt"
          << "schedt.rpt"
          << "schedg.rpt"
          << "SchedgX.rpt"
          << "pickup.rpt"
          << "pickupx.rpt"
          << "verif.rpt";
    const QStringList builtIn = reports::DefinitionReader::builtInNames();
    for (const QString& n : names) {
        SCOPED_TRACE(n.toStdString());
        EXPECT_TRUE(builtIn.contains(n)) << builtIn.join(", ").toStdString();
        try {
            const auto def = reports::DefinitionReader::load(n, dir_->path());
            EXPECT_TRUE(def.showCompany);
            // Listings and reservation printouts run without a date heading and are exempt. The
            // other layouts must declare the formula that receives it.
            if (!n.endsWith("List.rpt") && !n.startsWith("res") && n != "receipt.rpt") {
                EXPECT_TRUE(def.formula("STRINGFIELD")) << "no heading formula";
            }
        } catch (const reports::ReportError& e) {
            // Recorded as a failure without ending the loop, so one run reports every layout that
            // cannot be read.
            ADD_FAILURE() << e.description().toStdString();
        }
    }
}

TEST_F(LayoutTest, aFileOfTheSameNameInTheDataDirectoryOverridesTheBuiltInLayout) {
    // Asserted because, if the file were not written, the built-in layout would run instead and
    // the wrong title would point at the override, not at the write.
    ASSERT_TRUE(writeFile(
        QDir(dir_->path()).filePath("psbh.rpt"),
        "title: Our Hotel Sales\nformula: STRINGFIELD\nfrom: Res\ncolumn: Guest | Res.rName\n"));
    const auto& r = run("psbh.rpt", rangeSelection(RangeForm::NotCancelled, jan1, jan31),
                        {rangeHeading("1/1/2020", "1/31/2020")});
    // The title occurs only in the file just written, so finding it shows which of the two layouts
    // was used.
    EXPECT_EQ(r.title(), "Our Hotel Sales");
}
