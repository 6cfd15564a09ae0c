// The one binder of boxes to a record cursor, with the settings the
// reservation windows and the reference editors each rely on: what an
// emptied box stores, how money shows, grouped whole numbers, read-only
// boxes, and showing a record never counting as a change.

#include "ui/RecordBinder.h"

#include "TempDataDir.h"
#include "TestData.h"
#include "data/Cursor.h"
#include "data/Money.h"
#include "ui/ScriptedMessages.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace dalvoria::test {
namespace {

using Form = ui::RecordBinder::Form;

class RecordBinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        id = givenReservation({{"rName", "Lee, Ann"},
                               {"rPickupPax", 2},
                               {"rTotal", QVariant::fromValue(data::Money::parse("45").value())}});
        res.findFirst("rID = ?", {id});
        ASSERT_TRUE(res.hasCurrent());
    }
    TempDataDir dir;
    ui::ScopedScriptedMessages msgs;
    qint64 id = 0;
    data::Cursor res{data::Source::table("Res")};
    QLineEdit name, pax, total, counter;
    QCheckBox cancelled;
};

TEST_F(RecordBinderTest, showingARecordIsNoChangeAndTypingWritesAtOnce) {
    ui::RecordBinder b(res, "Res");
    b.bindText(&name, "rName");
    b.bindText(&total, "rTotal", Form::Money);
    b.bindText(&counter, "rID", Form::ReadOnly);
    b.bindCheck(&cancelled, "rDeleted");
    b.load();
    EXPECT_EQ(name.text(), "Lee, Ann");
    EXPECT_EQ(total.text(), "$45.00");
    EXPECT_EQ(counter.text(), QString::number(id));
    EXPECT_FALSE(b.userChanged());
    EXPECT_EQ(res.editMode(), data::EditMode::None);

    counter.setText("999"); // read-only: shown, never written
    EXPECT_EQ(res.editMode(), data::EditMode::None);
    name.setText("Lee, Anna");
    cancelled.setChecked(true);
    EXPECT_TRUE(b.userChanged());
    EXPECT_EQ(res.value("rName").toString(), "Lee, Anna");
    EXPECT_TRUE(res.value("rDeleted").toBool());
    ASSERT_TRUE(res.updateRecord());
    EXPECT_EQ(stored("Res", "rName", id).toString(), "Lee, Anna");
    EXPECT_EQ(stored("Res", "rID", id).toLongLong(), id);
}

// What a screen reader is told, when one listens (the accessible run of the
// tests: the AT-SPI bridge active): the boxes' texts as they change.
std::vector<std::pair<QObject*, QString>>* heard = nullptr;
void hear(QAccessibleEvent* e) {
    if (heard && e->type() == QAccessible::TextUpdated)
        heard->emplace_back(e->object(),
                            static_cast<QAccessibleTextUpdateEvent*>(e)->textInserted());
    else if (heard && e->type() == QAccessible::TextInserted)
        heard->emplace_back(e->object(),
                            static_cast<QAccessibleTextInsertEvent*>(e)->textInserted());
}

TEST_F(RecordBinderTest, aScreenReaderHearsEveryBoxAMoveChangesAndOnlyThose) {
    if (!QAccessible::isActive())
        GTEST_SKIP() << "no assistive technology listens (run under the accessibility bus: "
                        "ctest -R Accessible.test_ui)";
    const qint64 other = givenReservation({{"rName", "Park, Jin"}, {"rPickupPax", 2}});
    ui::RecordBinder b(res, "Res");
    b.bindText(&name, "rName");
    b.bindText(&pax, "rPickupPax");
    b.bindText(&counter, "rID", Form::ReadOnly);
    b.load();
    std::vector<std::pair<QObject*, QString>> events;
    heard = &events;
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(hear);
    res.findFirst("rID = ?", {other});
    b.load();
    QAccessible::installUpdateHandler(before);
    heard = nullptr;
    const std::vector<std::pair<QObject*, QString>> expected{{&name, "Park, Jin"},
                                                             {&counter, QString::number(other)}};
    EXPECT_EQ(events, expected) << "the pax box kept its 2";
}

TEST_F(RecordBinderTest, theSettingsOfEachWindowFamily) {
    struct Case {
        const char* what;
        QString table; // empty: the reservation windows' binder
        bool emptyIsNull;
        const char* typedPax;
        QVariant storedPax;    // after typing into the pax box
        QVariant storedName;   // after emptying the name box
        bool editingAfterSame; // typing the shown amount anew ("45" for $45.00) starts an edit
    };
    const Case cases[] = {
        {"reference editors", "Res", false, "1,200", qint64(1200), QString(""), false},
        {"reservation windows", {}, true, "12", 12, QVariant(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (res.editMode() != data::EditMode::None)
            res.cancelUpdate();
        res.requery();
        res.findFirst("rID = ?", {id});
        ui::RecordBinder b(res, c.table);
        b.emptyIsNull = c.emptyIsNull;
        b.bindText(&name, "rName");
        b.bindText(&pax, "rPickupPax");
        b.bindText(&total, "rTotal", Form::Money);
        b.load();

        total.setText("45");
        EXPECT_EQ(res.editMode() != data::EditMode::None, c.editingAfterSame);
        pax.setText(c.typedPax);
        EXPECT_EQ(res.value("rPickupPax").toLongLong(), c.storedPax.toLongLong());
        name.clear();
        EXPECT_EQ(res.value("rName").isNull(), c.storedName.isNull());
        EXPECT_EQ(res.value("rName").toString(), c.storedName.toString());
    }
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
}

TEST_F(RecordBinderTest, moneyShownPlainTakesTheBindersPlaces) {
    res.edit();
    res.setValue("rAcharge", QVariant::fromValue(data::Money::parse("4.9995").value()));
    ui::RecordBinder b(res);
    b.bindText(&total, "rAcharge");
    b.load();
    EXPECT_EQ(total.text(), "5.00");
    b.plainMoneyPlaces = 4;
    b.load();
    EXPECT_EQ(total.text(), "4.9995");
}

TEST_F(RecordBinderTest, typingWithoutACurrentRecordIsToldOrHeldBackByTheWindow) {
    res.moveLast();
    res.moveNext(); // past the end: no current record
    ASSERT_FALSE(res.hasCurrent());
    ui::RecordBinder b(res, "Res");
    int told = 0;
    b.onError = [&](const data::DbError& e) {
        EXPECT_EQ(e.number(), data::err::NoCurrentRecord);
        ++told;
    };
    b.bindText(&name, "rName");
    b.load();
    EXPECT_TRUE(name.text().isEmpty());
    name.setText("Typed");
    EXPECT_EQ(told, 1);

    // A window that holds typing back until it has a record asks first.
    b.canWrite = [this] { return res.hasCurrent(); };
    name.setText("Typed again");
    EXPECT_EQ(told, 1);
    EXPECT_EQ(countOf("Res"), 1);
}

} // namespace
} // namespace dalvoria::test
