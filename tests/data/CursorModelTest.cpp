/*
 * Exercises CursorModel the way a table view would: it reads cells and headers, edits through the
 * cursor beneath, waits for a row count that may finish later, and listens to the signals that
 * tell of row changes. Each test opens a temporary data directory first, because the static
 * Database calls work on the database it opens. The cursor is built before the model and is shared
 * with it, so a test can read the cursor directly to see what the model did. A long count advances
 * while events are processed, so a test must turn the event loop before it can expect the exact
 * number.
 */
#include "data/CursorModel.h"

#include "TempDataDir.h"
#include "data/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace dalvoria::data;
using dalvoria::test::TempDataDir;

namespace {

TEST(CursorModel, showsRowsPastTheFirstPageInTheCursorsOrder) {
    TempDataDir dir;
    // Names run against the order of insertion: i = 0 writes "Hotel 449" and i = 449 writes "Hotel
    // 000". A model that read by key instead of by the Name index would therefore fail at row 0.
    Database::transaction([] {
        for (int i = 0; i < 450; ++i)
            Database::exec(
                "INSERT INTO Hotel (hName, hPhone) VALUES (?, ?)",
                {QString("Hotel %1").arg(449 - i, 3, 10, QChar('0')), QString::number(i)});
    });
    Cursor hotels(Source::table("Hotel", "Name"));
    CursorModel model(hotels, {{"hName", "Name"}, {"hPhone", "Phone"}});
    ASSERT_EQ(model.rowCount(), 450);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "Hotel 000");
    // The three-digit padding makes text order equal number order, so row n must hold number n.
    EXPECT_EQ(model.data(model.index(321, 0)).toString(), "Hotel 321");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Phone");
    ASSERT_TRUE(model.moveCursorTo(321));
    EXPECT_EQ(hotels.text("hName"), "Hotel 321");
    EXPECT_EQ(model.cursorRow(), 321);
}

TEST(CursorModel, editsWriteThroughTheCursorAndRefusedValuesKeepTheStoredOne) {
    TempDataDir dir;
    Database::exec("INSERT INTO Res (rDate, rTourDate, rAgency, rName, rTotal, rDeleted) "
                   "VALUES ('2026-01-01', '2026-01-02', 1, 'Ann', 1250000, 0)");
    Cursor res(Source::table("Res"));
    int errors = 0;
    // A refused edit comes back from setData as false, and its reason arrives here. The comparison
    // adds 1 for the expected number and 0 for another one.
    res.onError = [&](const DbError& e) { errors += e.number() == err::ValueCannotBeStored; };
    CursorModel model(
        res, {{"rName", "Pax Name", true}, {"rTotal", "Total", true}, {"rDeleted", "X", true}});
    // Money is stored in ten-thousandths: 1250000 / 10000 is $125.00.
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "$125.00");
    EXPECT_EQ(model.data(model.index(0, 2), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(model.setData(model.index(0, 0), "Anne"));
    EXPECT_TRUE(model.setData(model.index(0, 2), Qt::Checked, Qt::CheckStateRole));
    // The model drops the refused edit, so the cursor is in no edit mode afterwards. A bare Cursor
    // whose update fails keeps the typed value pending instead.
    EXPECT_FALSE(model.setData(model.index(0, 1), "lots"));
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(res.editMode(), EditMode::None);
    // One string checks three columns together: name and flag are written, while the total still
    // has its first raw value.
    EXPECT_EQ(
        Database::scalar("SELECT rName || '/' || rTotal || '/' || rDeleted FROM Res").toString(),
        "Anne/1250000/1");
}

// Fills Hotel with n rows; every tenth has the phone "gone".
void givenHotels(int n) {
    Database::transaction([n] {
        for (int i = 0; i < n; ++i)
            Database::exec(
                "INSERT INTO Hotel (hName, hPhone) VALUES (?, ?)",
                {QString("Hotel %1").arg(i, 5, 10, QChar('0')), i % 10 == 9 ? "gone" : "here"});
    });
}

// The limit of 20 seconds turns a count that never ends into a false result for the caller to
// assert on, instead of a hanging test.
bool waitForCount(const CursorModel& model) {
    QElapsedTimer clock;
    clock.start();
    while (!model.isCountComplete() && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return model.isCountComplete();
}

// A source whose count is not kept and runs past the rows counted at once:
// the first page shows at once, and the count grows between events to the
// exact number.
TEST(CursorModel, aLongCountRunsBetweenEventsWhileTheFirstRowsShow) {
    TempDataDir dir;
    givenHotels(30000);
    // The expected number comes from plain SQL, not from the model: 30000 rows less every tenth
    // leaves 27000.
    const qint64 here =
        Database::scalar("SELECT count(*) FROM Hotel WHERE hPhone = 'here'").toLongLong();
    Cursor hotels(Source::filtered("Hotel", "hPhone = ?", {"here"}));
    CursorModel model(hotels, {{"hName", "Name"}});
    model.setCountSliceTime(1);
    ASSERT_FALSE(model.isCountComplete());
    EXPECT_EQ(model.rowCount(), 200);
    // Index 9 has the phone "gone", so the filter drops it and row 9 holds number 10.
    EXPECT_EQ(model.data(model.index(9, 0)).toString(), "Hotel 00010");
    qint64 grew = 0;
    // Connected after the first page is in place and before events run, so just the later growth
    // is counted.
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++grew; });
    int completed = 0;
    QObject::connect(&model, &CursorModel::countCompleted, [&] { ++completed; });

    ASSERT_TRUE(waitForCount(model));
    EXPECT_EQ(model.rowCount(), here);
    EXPECT_GE(grew, 1) << "the view is told of the rows counted after the first page";
    EXPECT_EQ(completed, 1);
    // Number 29999 ends in 9 and is filtered out, which makes 29998 the last row.
    EXPECT_EQ(model.data(model.index(int(here) - 1, 0)).toString(), "Hotel 29998");
    // Nine of ten numbers remain, so row 26000 = 2888 * 9 + 8 is "Hotel 28888" for cursor and
    // model alike.
    ASSERT_TRUE(model.moveCursorTo(26000));
    EXPECT_EQ(hotels.text("hName"), model.data(model.index(26000, 0)).toString());

    // Rows deleted and added while a count runs: a reload counts afresh.
    model.reload();
    // The delete falls between two reloads, while the first one's count is unfinished. It takes
    // 900 matching rows, so a count carried over from before would miss the 26100 that remain.
    Database::exec("DELETE FROM Hotel WHERE hID > 29000");
    model.reload();
    ASSERT_TRUE(waitForCount(model));
    EXPECT_EQ(model.rowCount(),
              Database::scalar("SELECT count(*) FROM Hotel WHERE hPhone = 'here'").toLongLong());
}

TEST(CursorModel, aModelGoneWhileCountingLeavesNothingBehind) {
    TempDataDir dir;
    givenHotels(25000);
    Cursor hotels(Source::filtered("Hotel", "hPhone = ?", {"here"}));
    {
        // The inner scope destroys the model after one round of events, while the cursor lives on.
        CursorModel model(hotels, {{"hName", "Name"}});
        model.setCountSliceTime(1);
        QCoreApplication::processEvents();
    }
    // Gives events that the destroyed model might have left a chance to run. Reaching the next
    // statement is the check.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    // A small source or a kept count is whole at once.
    Cursor all(Source::table("Hotel"));
    CursorModel whole(all, {{"hName", "Name"}});
    EXPECT_TRUE(whole.isCountComplete());
    EXPECT_EQ(whole.rowCount(), 25000);
    // This filtered count is not a kept one, but 1500 rows are few enough to be counted while the
    // model is built.
    Cursor first(Source::filtered("Hotel", "hID <= ?", {1500}));
    CursorModel few(first, {{"hName", "Name"}});
    EXPECT_TRUE(few.isCountComplete());
    EXPECT_EQ(few.rowCount(), 1500);
}

// The same cursor pointed at other rows, as a window's lines grid on every
// move: the view hears which rows changed, came or went, never a reset.
TEST(CursorModel, refreshedRowsAreToldAsChangedAddedOrRemoved) {
    TempDataDir dir;
    for (const auto& [name, phone] : {std::pair{"Alpha", "1"},
                                      {"Beta", "1"},
                                      {"Gamma", "1"},
                                      {"Delta", "2"},
                                      {"Omega", "3"},
                                      {"Sigma", "3"}})
        Database::exec("INSERT INTO Hotel (hName, hPhone) VALUES (?, ?)", {name, phone});
    auto byPhone = [](const char* phone) {
        return Source::sql("SELECT hID, hName FROM Hotel WHERE hPhone = ? ORDER BY hID", {phone});
    };
    Cursor hotels(byPhone("1"));
    CursorModel model(hotels, {{"hName", "Name"}});
    // Signals of different kinds share one list, so the comparison covers their order too, and a
    // reset would show as an extra entry.
    QStringList told;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { told << "reset"; });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) {
                         told << QString("added %1-%2").arg(first).arg(last);
                     });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                     [&](const QModelIndex&, int first, int last) {
                         told << QString("removed %1-%2").arg(first).arg(last);
                     });
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         told << QString("changed %1-%2").arg(from.row()).arg(to.row());
                     });
    auto names = [&] {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.data(model.index(r, 0)).toString();
        return out;
    };
    ASSERT_EQ(names(), (QStringList{"Alpha", "Beta", "Gamma"}));
    // Each case starts from the rows the one before it left. Going from three rows to one removes
    // rows 1-2 and reports row 0 as changed; going from one to two adds row 1 and reports 0-1.
    // With no rows left there is nothing to report as changed.
    struct Case {
        const char* phone;
        QStringList names;
        QStringList told;
    } cases[] = {
        {"2", {"Delta"}, {"removed 1-2", "changed 0-0"}},
        {"3", {"Omega", "Sigma"}, {"added 1-1", "changed 0-1"}},
        {"9", {}, {"removed 0-1"}},
        {"1", {"Alpha", "Beta", "Gamma"}, {"added 0-2", "changed 0-2"}},
    };
    for (const auto& c : cases) {
        told.clear();
        hotels.setSource(byPhone(c.phone));
        // Must follow setSource, since it tells the difference between the rows the model had and
        // those the cursor gives now.
        model.refreshRows();
        EXPECT_EQ(told, c.told) << c.phone;
        EXPECT_EQ(names(), c.names) << c.phone;
    }
}

} // namespace
