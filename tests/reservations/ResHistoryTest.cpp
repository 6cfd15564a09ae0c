// The change history through the reservation window: each way the window
// writes leaves its entry, and Edit > History... (F9) shows them newest
// first in the window's words.

#include "ResFixture.h"
#include "data/Database.h"
#include "data/History.h"
#include "reservations/fRes.h"
#include "reservations/fRes2.h"
#include "ui/HistoryView.h"
#include "ui/TestSupport.h"

#include <QAction>
#include <QTableWidget>

namespace dalvoria::reservations {
namespace {

using data::Money;

// Runs three saves through the reservation window, checks which rows each one adds to the History
// table, then checks what the F9 window shows of them. SetUp names the actor first and then stores
// an agency, a tour and a reservation with two lines, so the log is not empty when the steps
// begin. Each step therefore takes the highest hID as a mark and reads just the entries above it.
// The steps share one reservation and build on each other: the first renames the guest, the second
// edits the first line, and the third deletes the second.
class ResHistoryTest : public ResFixture {
protected:
    void SetUp() override {
        ResFixture::SetUp();
        data::setActor({3, "Lani", {}});
        agency = givenAgency("Acme Travel", "Percentage", 10.0);
        city = givenTour("City Tour", 20);
        standard = givenSpecial(city, "Standard", Money::fromUnits(45));
        res = givenReservation(agency, QDate(2024, 6, 15), "GUEST");
        // Two lines, so that one can be edited and the other deleted. The first is 2 x $45.00 =
        // $90.00, which the edit to 3 pax turns into $135.00.
        line = givenLine(res, city, standard, 2, Money::fromUnits(90));
        kept = givenLine(res, city, standard, 1, Money::fromUnits(45));
    }
    void TearDown() override {
        // The actor is set through a free function and not held by the fixture, so it is put back
        // here for the tests that follow.
        data::setActor({0, "tester", "dalvoria test"});
        ResFixture::TearDown();
    }
    static fRes2* editor() {
        // The visibility check passes over an editor that still exists but has been closed.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<fRes2*>(w); e && e->isVisible())
                return e;
        return nullptr;
    }
    static ui::HistoryView* historyWindow() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* h = dynamic_cast<ui::HistoryView*>(w); h && h->isVisible())
                return h;
        return nullptr;
    }
    // The entries written since the fixture's records, as "table action".
    QStringList entriesSince(qint64 after) {
        QStringList out;
        QSqlQuery q = data::Database::exec(
            "SELECT hTable, hAction, hWho FROM History WHERE hID > ? ORDER BY hID", {after});
        while (data::Database::next(q))
            out << q.value(0).toString() + " " + q.value(1).toString() + " " +
                       q.value(2).toString();
        return out;
    }
    qint64 lastEntry() {
        // With no entries max() gives null; coalesce turns that into 0, below the first hID.
        return data::Database::scalar("SELECT coalesce(max(hID), 0) FROM History").toLongLong();
    }
    qint64 agency = 0, city = 0, standard = 0, res = 0, line = 0, kept = 0;
};

TEST_F(ResHistoryTest, eachWriteOfTheWindowLeavesItsEntryAndTheHistoryShowsThemNewestFirst) {
    fRes* w = nullptr;
    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList entries;
    };
    const std::vector<Step> steps = {
        {"the header edited and saved",
         [&] {
             w = openRes();
             focus(w->tName);
             w->tName->setText("GUEST TWO");
             focus(w->tRoom);
             settle(w);
             click(w->bOk);
         },
         {"Res edit Lani"}},
        {"a line edited and saved with the reservation",
         [&] {
             w = openRes();
             w->gDetails->setCurrentIndex(w->gDetails->model()->index(0, 2));
             click(w->bDEdit);
             fRes2* e = editor();
             // A failed ASSERT in this lambda ends the lambda alone; the loop below still runs its
             // checks.
             ASSERT_TRUE(e);
             focus(e->tPax);
             e->tPax->setText("3");
             // Enter leaves the box, and that recomputes the line's total before OK takes it.
             enter(e->tPax);
             click(e->bOk);
             settle(w);
             click(w->bOk);
         },
         {"Res2 edit Lani", "Res edit Lani"}},
        {"a line deleted and the reservation saved",
         [&] {
             w = openRes();
             // The answer must be waiting before the click, because the delete asks its question
             // at once.
             msgs->queue(ui::Answer::ok());
             w->gDetails->setCurrentIndex(w->gDetails->model()->index(1, 2));
             click(w->bDDelete);
             settle(w);
             click(w->bOk);
         },
         {"Res2 delete Lani", "Res edit Lani"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const qint64 before = lastEntry();
        s.act();
        const QStringList got = entriesSince(before);
        // Together with the size check this pins the exact set of entries but not their order
        // within one save.
        for (const QString& e : s.entries)
            EXPECT_TRUE(got.contains(e)) << qPrintable(got.join(" | "));
        EXPECT_EQ(got.size(), s.entries.size()) << qPrintable(got.join(" | "));
        w->close(); // the next step opens it afresh, on the reservation
        gone();
    }

    w = openRes();
    QTest::keyClick(w, Qt::Key_F9);
    ui::HistoryView* h = historyWindow();
    ASSERT_TRUE(h) << "F9 opens the History window";
    const QTableWidget* g = h->table();
    ASSERT_EQ(g->rowCount(), int(data::history::ofReservation(res).size()));
    // Newest first: the deleted line, then the total it changed, ... the
    // first edit, and the reservation and lines as the fixture added them.
    const auto cell = [&](int r, int c) { return g->item(r, c)->text(); };
    // The deletion and the reservation's new total come from the same save, so either may be the
    // top row.
    EXPECT_TRUE(cell(0, 3).startsWith("Deleted") || cell(1, 3).startsWith("Deleted"));
    EXPECT_TRUE(cell(g->rowCount() - 1, 3).startsWith("Added"));
    QString all;
    for (int r = 0; r < g->rowCount(); ++r)
        all += cell(r, 1) + " | " + cell(r, 2) + " | " + cell(r, 3) + "\n";
    EXPECT_TRUE(all.contains("Name: GUEST → GUEST TWO")) << qPrintable(all);
    EXPECT_TRUE(all.contains("Pax Amt: 2 → 3")) << qPrintable(all);
    EXPECT_TRUE(all.contains("Total: $90.00 → $135.00")) << qPrintable(all);
    EXPECT_TRUE(all.contains("Tour: City Tour")) << qPrintable(all);
    EXPECT_TRUE(all.contains(QString("Line %1 of reservation %2").arg(line).arg(res)))
        << qPrintable(all);
    EXPECT_TRUE(all.contains("Lani")) << qPrintable(all);
    h->close();
}

} // namespace
} // namespace dalvoria::reservations
