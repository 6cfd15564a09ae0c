#include "TempDataDir.h"
#include "data/CursorModel.h"
#include "data/Database.h"

#include <gtest/gtest.h>

using namespace dalvoria::data;
using dalvoria::test::TempDataDir;

namespace {

TEST(CursorModel, showsRowsPastTheFirstPageInTheCursorsOrder) {
    TempDataDir dir;
    Database::transaction([] {
        for (int i = 0; i < 450; ++i)
            Database::exec("INSERT INTO Hotel (hName, hPhone) VALUES (?, ?)",
                           {QString("Hotel %1").arg(449 - i, 3, 10, QChar('0')), QString::number(i)});
    });
    Cursor hotels(Source::table("Hotel", "Name"));
    CursorModel model(hotels, {{"hName", "Name"}, {"hPhone", "Phone"}});
    ASSERT_EQ(model.rowCount(), 450);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "Hotel 000");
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
    res.onError = [&](const DbError& e) { errors += e.number() == err::ValueCannotBeStored; };
    CursorModel model(res, {{"rName", "Pax Name", true}, {"rTotal", "Total", true}, {"rDeleted", "X", true}});
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "$125.00");
    EXPECT_EQ(model.data(model.index(0, 2), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(model.setData(model.index(0, 0), "Anne"));
    EXPECT_TRUE(model.setData(model.index(0, 2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(model.setData(model.index(0, 1), "lots"));
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(res.editMode(), EditMode::None);
    EXPECT_EQ(Database::scalar("SELECT rName || '/' || rTotal || '/' || rDeleted FROM Res").toString(),
              "Anne/1250000/1");
}

} // namespace
