// The lifecycle every record editor shares, once for each editor: start in
// Add or Edit, Ok, Cancel, the close box, a record that is not there, and a
// record the database refuses. Each editor's own fields and checks are
// tested with the editor.

#include "TempDataDir.h"
#include "TestData.h"
#include "data/Cursor.h"
#include "data/Schema.h"
#include "reference/SimpleEdit.h"
#include "reference/SimpleKinds.h"
#include "reference/fAgencySingle.h"
#include "reference/fAgent.h"
#include "reference/fComp.h"
#include "reference/fEmployeeSingle.h"
#include "reference/fSpecial.h"
#include "reference/fTourSingle.h"
#include "tools/fCommEdit.h"
#include "ui/AppState.h"
#include "ui/RecordEditor.h"
#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"
#include "ui/WindowProtocol.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace dalvoria;
using ui::appState;

namespace {

// Counts exact matches, so a test can tell a record stored once from one that is missing or stored
// twice. The field name becomes part of the condition, while the value is bound to the question
// mark.
qint64 countWhere(const QString& table, const QString& field, const QString& value) {
    return data::Cursor(data::Source::filtered(table, field + " = ?", {value})).recordCount();
}

// The records an editor's record belongs to (its agency, tour, line).
struct Owners {
    // The ids stay 0 until SetUp stores the records. The cases name a member, such as
    // &Owners::agency, instead of an id, because the list of cases is built before any record
    // exists.
    qint64 agency = 0;
    qint64 tour = 0;
    qint64 reservation = 0;
};

// A window that carries the owner's id in its hidden tID box, as the agency
// and tour editors do for their agents and specials.
QWidget* ownerWith(qint64 id) {
    // The window is never shown; it only has to carry the id. The box must have the object name
    // tID, since that is what marks it as the owner's id.
    auto* owner = new QWidget;
    auto* tID = new QLineEdit(QString::number(id), owner);
    tID->setObjectName("tID");
    return owner;
}

// One editor as data: what to open, which box to type in, which buttons to press and what to
// expect. The defaults fit the common editor, so a case states only where it differs. The cases
// name their members, and C++ wants those in the order declared here.
struct EditorCase {
    QString name = {};
    QString table = {};
    QString field = {};    // the field the typed box shows
    QString box = "tName"; // as in nearly every editor
    QString ok = "bOk";
    QString cancel = "bCancel";
    // Makes a new editor on each call, because a test may open the same editor twice.
    std::function<ui::RecordEditor*(const Owners&)> make = nullptr;
    // The fields of an existing record, besides field.
    std::function<QVariantMap(const Owners&)> fields = [](const Owners&) { return QVariantMap{}; };
    // Points AppState at the record to edit (id and the record's shown name).
    std::function<void(qint64 id, const QString& name)> pointAt = nullptr; // null: no lookup
    // The exact text expected when the record is missing. It stays empty for an editor without
    // pointAt, as the test that compares it returns early there.
    QString notFound = {};
    // When false, the Ok test works on an existing record and the test of an untouched new record
    // is skipped.
    bool adds = true;
    bool cancelStores = false;                // Cancel closes through the close box
    QStringList closingUntouchedNewSays = {}; // what closing a new record untouched says
};

// The kind is looked up only when the editor is made, and the result is used without a check, so
// the name has to be one that simpleKindOf knows.
std::function<ui::RecordEditor*(const Owners&)> simple(const QString& window) {
    return [window](const Owners&) {
        return new reference::SimpleEdit(reference::simpleKindOf(window)->edit);
    };
}

// For editors that need no owner; the ids are passed in only so that all the makers have the same
// signature.
template <typename W> std::function<ui::RecordEditor*(const Owners&)> made() {
    return [](const Owners&) { return new W; };
}
// An editor of a record that belongs to another: it reads the owner's id
// from the window that opened it.
template <typename W>
std::function<ui::RecordEditor*(const Owners&)> madeFor(qint64 Owners::*owner) {
    // The id is read when the editor is opened, not when the case is built. With &Owners::tour,
    // for example, fSpecial gets a window carrying the id of "Owner Tour" from the current test.
    return [owner](const Owners& o) { return new W(ownerWith(o.*owner)); };
}
// Gives a stored record the same owner that madeFor gives its editor. For fAgent that is AeAgency
// set to owners.agency, so the record and the window that opens it agree.
std::function<QVariantMap(const Owners&)> ownedBy(const QString& field, qint64 Owners::*owner) {
    return [field, owner](const Owners& o) { return QVariantMap{{field, o.*owner}}; };
}

// An editor of one of the simple lists: the one window class shows them all.
EditorCase simpleEditor(const QString& name, const QString& table, const QString& field,
                        std::function<void(qint64 id, const QString& name)> pointAt,
                        const QString& notFound) {
    // The boxes and buttons keep their defaults: tName, bOk and bCancel.
    return {.name = name,
            .table = table,
            .field = field,
            .make = simple(name),
            .pointAt = std::move(pointAt),
            .notFound = notFound};
}

// This runs while the tests are being registered, before any SetUp, so nothing here may touch the
// database or a window; that work waits inside the functions. Hotels are found by name and the
// others by id, which is why pointAt gets both. Groups, pickups and sources share ListItemId, so
// only one of them can be pointed at a time.
std::vector<EditorCase> editors() {
    return {
        simpleEditor(
            "fCategoryEdit", "Category", "CName",
            [](qint64 i, const QString&) { appState().CategoryId = i; }, "Category not found!"),
        simpleEditor(
            "fHotelSingle", "Hotel", "hName",
            [](qint64, const QString& n) { appState().HotelName = n; }, "Hotel not found!"),
        simpleEditor(
            "fGroupEdit", "Groups", "gName",
            [](qint64 i, const QString&) { appState().ListItemId = i; }, "Group not found!"),
        simpleEditor(
            "fPaymentEdit", "Payment", "pName",
            [](qint64 i, const QString&) { appState().PaymentId = i; }, "Payment not found!"),
        simpleEditor(
            "fPickupEdit", "Pickup", "pName",
            [](qint64 i, const QString&) { appState().ListItemId = i; }, "Pickup not found!"),
        simpleEditor(
            "fSourceEdit", "Source", "sName",
            [](qint64 i, const QString&) { appState().ListItemId = i; }, "Source not found!"),
        {.name = "fAgencySingle",
         .table = "Agency",
         .field = "AName",
         .ok = "Command1",
         .make = made<reference::fAgencySingle>(),
         .pointAt = [](qint64 i, const QString&) { appState().AgencyId = i; },
         .notFound = "Agency not found!"},
        {.name = "fAgent",
         .table = "AgencyEmployee",
         .field = "AeName",
         .make = madeFor<reference::fAgent>(&Owners::agency),
         .fields = ownedBy("AeAgency", &Owners::agency),
         .pointAt = [](qint64 i, const QString&) { appState().AgentId = i; },
         .notFound = "Agent not found"},
        {.name = "fTourSingle",
         .table = "Tour",
         .field = "tName",
         .make = made<reference::fTourSingle>(),
         .pointAt = [](qint64 i, const QString&) { appState().TourId = i; },
         .notFound = "Tour not found!",
         .closingUntouchedNewSays = {"We're in"}},
        {.name = "fSpecial",
         .table = "Special",
         .field = "sName",
         .make = madeFor<reference::fSpecial>(&Owners::tour),
         .fields = ownedBy("sTour", &Owners::tour),
         .pointAt = [](qint64 i, const QString&) { appState().SpecialId = i; },
         .notFound = "Special not found"},
        {.name = "fEmployeeSingle",
         .table = "Employee",
         .field = "eName",
         .make = made<reference::fEmployeeSingle>(),
         .pointAt = [](qint64 i, const QString&) { appState().EmployeeId = i; },
         .notFound = "Employee not found!"},
        {.name = "fComp",
         .table = "Company",
         .field = "cName",
         .cancel = "Command1",
         .make = made<reference::fComp>(),
         .adds = false,
         .cancelStores = true},
        {.name = "fCommEdit",
         .table = "Res2",
         .field = "r2Checknum",
         .box = "tChecknum",
         .make = made<tools::fCommEdit>(),
         .fields = ownedBy("r2Link", &Owners::reservation),
         .pointAt = [](qint64 i, const QString&) { appState().PaymentId = i; },
         .notFound = "Voucher not found",
         .adds = false},
    };
}

// Every test below runs once for each case of editors(). The helpers hide the differences between
// editors, so a test body reads the same for all of them.
class EditorLifecycleTest : public ::testing::TestWithParam<EditorCase> {
protected:
    void SetUp() override {
        // AppState is shared by the whole program, so a mode or id left by the test before has to
        // go first.
        ui::resetUiState();
        // The owners' names are unlike "Old", "Zed" and "Kept", because the agency and tour
        // editors are tested on these same tables and their counts must not include an owner.
        owners.agency = test::givenRecord("Agency", {{"AName", "Owner Agency"}});
        owners.tour = test::givenRecord("Tour", {{"tName", "Owner Tour"}});
        owners.reservation = test::givenRecord("Res", {{"rAgency", owners.agency},
                                                       {"rDate", QDate(2024, 3, 1)},
                                                       {"rTourDate", QDate(2024, 3, 5)}});
        opener = new ui::Window;
        opener->setObjectName("opener");
        // The opener has to be shown, active and enabled at the start, or the later checks that it
        // was locked and freed would prove nothing.
        ASSERT_TRUE(ui::showAndActivate(opener));
    }
    // This runs while the data directory and the scripted messages still exist, since both are
    // members that go only with the fixture. A window left open by a failed test can thus still
    // use them on its way out.
    void TearDown() override { ui::discardAllWindows(); }

    const EditorCase& c() const { return GetParam(); }

    // A stored record of the editor's table named name (the one record of
    // the company table).
    qint64 givenRecord(const QString& name) {
        // The company table already holds its one record, so that one is renamed and none is
        // added. The 0 returned is no real id, and nothing looks the company up by it.
        if (c().table == "Company") {
            data::Cursor company(data::Source::table("Company"));
            company.moveFirst();
            company.edit();
            company.setValue("cName", name);
            company.update();
            return 0;
        }
        // The owner's id goes in first and the name last, so the name wins if a case should set
        // the same field.
        QVariantMap f = c().fields(owners);
        f[c().field] = name;
        return test::givenRecord(c().table, f);
    }
    QString storedName(qint64 id) const {
        const data::TableDef* t = data::Schema::instance().table(c().table);
        // A table with a counter is searched by id; one without is read from its first record,
        // which is enough for the company. The result is empty when the record is not found.
        data::Cursor r(t->counter()
                           ? data::Source::filtered(c().table, t->counter()->name + " = ?", {id})
                           : data::Source::table(c().table));
        return r.hasCurrent() ? r.text(c().field) : QString();
    }

    // Sets the mode before the editor is made, because the editor takes it from AppState. Returns
    // null when the editor has closed and deleted itself, so callers keep the result in a QPointer
    // and ask isOpen.
    ui::RecordEditor* open(const QString& mode) {
        appState().EditMode = mode;
        // The editor may be deleted while it is being opened. QPointer then turns null, which also
        // ends the wait below; a plain pointer would be left dangling.
        QPointer<ui::RecordEditor> w = c().make(owners);
        ui::openWindow(opener, w, ui::Opening::DisableOpener);
        // An editor that has nothing to edit closes (and goes) at once.
        EXPECT_TRUE(QTest::qWaitFor([&w] { return !w || w->isActiveWindow(); }));
        QApplication::processEvents();
        return w;
    }
    // The record is chosen before the window opens, as the editor finds it through AppState. The
    // company editor has no pointAt and opens on its one record.
    ui::RecordEditor* openOn(qint64 id, const QString& name) {
        if (c().pointAt)
            c().pointAt(id, name);
        return open("Edit");
    }
    QLineEdit* box(QWidget* w) const { return w->findChild<QLineEdit*>(c().box); }
    void type(QWidget* w, const QString& text) {
        QLineEdit* b = box(w);
        // ASSERT in a helper only leaves the helper. The failure is recorded, but the calling test
        // goes on.
        ASSERT_NE(b, nullptr);
        b->setFocus(Qt::OtherFocusReason);
        // Moves the cursor to the end and drops any selection, so typing adds to the text and does
        // not replace it: "Old" and "Zed" give "OldZed".
        b->end(false);
        QTest::keyClicks(b, text);
    }
    void click(QWidget* w, const QString& button) {
        auto* b = w->findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << button.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // An editor counts as closed whether it is only hidden or already deleted.
    static bool isOpen(const QPointer<ui::RecordEditor>& w) { return w && w->isVisible(); }

    test::TempDataDir dir;
    ui::ScopedScriptedMessages msgs;
    Owners owners;
    ui::Window* opener = nullptr;
};

TEST_P(EditorLifecycleTest, okStoresWhatWasTypedAndGivesControlBack) {
    QPointer<ui::RecordEditor> w;
    qint64 id = 0;
    // An editor that cannot add gets a stored record to change, so the Ok button is tested for
    // every case.
    if (c().adds) {
        w = open("Add");
    } else {
        id = givenRecord("Old");
        w = openOn(id, "Old");
    }
    ASSERT_TRUE(isOpen(w));
    // An editor that simply opens on the first record is not held to this rule about the mode.
    if (w->opening() != ui::RecordEditor::Opening::FirstRecord) {
        EXPECT_TRUE(appState().EditMode.isEmpty()) << "the editor takes its mode and clears it";
    }
    EXPECT_FALSE(opener->isEnabled());
    type(w, "Zed");
    click(w, c().ok);
    EXPECT_FALSE(isOpen(w)) << msgs->texts().join(" | ").toStdString();
    // A new record holds just "Zed", while an edited one holds "OldZed" because typing adds to the
    // end. A count of exactly 1 also rules out a second copy.
    EXPECT_EQ(countWhere(c().table, c().field, c().adds ? "Zed" : "OldZed"), 1);
    EXPECT_TRUE(opener->isEnabled());
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts().join(" | ").toStdString();
}

// Uses one record for two rounds, first Cancel and then the close box, so the second round starts
// from whatever the first one left stored.
TEST_P(EditorLifecycleTest, cancelAndTheCloseBoxTreatAChangeAsTheEditorSays) {
    const qint64 id = givenRecord("Old");
    QPointer<ui::RecordEditor> w = openOn(id, "Old");
    ASSERT_TRUE(isOpen(w));
    EXPECT_EQ(box(w)->text(), "Old");
    type(w, "X");
    click(w, c().cancel);
    EXPECT_FALSE(isOpen(w));
    // For most editors Cancel drops the X. Where Cancel goes through the close box, as in fComp,
    // the change is stored like any other.
    EXPECT_EQ(storedName(id), c().cancelStores ? "OldX" : "Old");

    // The close box stores a change that passes the editor's checks, without a word.
    w = openOn(id, storedName(id));
    ASSERT_TRUE(isOpen(w));
    type(w, "Y");
    w->close();
    QApplication::processEvents();
    EXPECT_FALSE(isOpen(w));
    // After Cancel, fComp holds "OldX" and so ends with "OldXY". The others started again from
    // "Old" and end with "OldY". This is also why the editor was opened again with the stored name
    // and not a fixed one.
    EXPECT_EQ(storedName(id), c().cancelStores ? "OldXY" : "OldY");
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts().join(" | ").toStdString();
    EXPECT_TRUE(opener->isEnabled());
}

TEST_P(EditorLifecycleTest, aRecordThatIsNotThereIsSaidAndTheEditorClosesChangingNothing) {
    if (!c().pointAt)
        return; // the company window always has its one record
    // With a record in the table, an editor that fell back to some other record would be noticed;
    // an empty table could not show that.
    givenRecord("Kept");
    const qint64 before = data::Cursor(data::Source::table(c().table)).recordCount();
    // Neither the id nor the name exists, so the lookup fails for editors that search by either
    // one.
    QPointer<ui::RecordEditor> w = openOn(987654, "No such name");
    // The short wait runs the event loop, so that a close or deletion put off by the editor is
    // done before the checks.
    QTest::qWait(1);
    QApplication::processEvents();
    EXPECT_FALSE(isOpen(w));
    // Comparing the whole list means the message must appear once and be the only one.
    EXPECT_EQ(msgs->texts(), QStringList{c().notFound});
    EXPECT_EQ(data::Cursor(data::Source::table(c().table)).recordCount(), before);
    EXPECT_EQ(countWhere(c().table, c().field, "Kept"), 1);
    EXPECT_TRUE(opener->isEnabled());
}

TEST_P(EditorLifecycleTest, theCloseBoxDropsANewRecordIntoWhichNothingWasTyped) {
    if (!c().adds)
        return; // these editors never begin a record
    // Counted before the editor opens, so a blank record stored at any point, on opening or on
    // closing, would show as one too many.
    const qint64 before = data::Cursor(data::Source::table(c().table)).recordCount();
    QPointer<ui::RecordEditor> w = open("Add");
    ASSERT_TRUE(isOpen(w));
    w->close();
    QApplication::processEvents();
    EXPECT_FALSE(isOpen(w));
    EXPECT_EQ(data::Cursor(data::Source::table(c().table)).recordCount(), before);
    // Empty for most editors, which close without a word; fTourSingle is expected to say its one
    // line.
    EXPECT_EQ(msgs->texts(), c().closingUntouchedNewSays);
}

// The editor's name becomes the end of the test's name, so a failure shows which editor it was.
// Names must be unique and hold only letters, digits and underscores, or the tests cannot be
// registered.
INSTANTIATE_TEST_SUITE_P(EveryEditor, EditorLifecycleTest, ::testing::ValuesIn(editors()),
                         [](const auto& info) { return info.param.name.toStdString(); });

// A record the database refuses is never stored and never dropped without
// asking: the close box says why and asks; Cancel keeps the editor open with
// what was typed, OK closes it and drops the change.
struct RefusalCase {
    // The cases below fill these members by position, so their order here must not change. The
    // maker takes no owners, since none of these editors needs one.
    QString name = {};
    std::function<ui::RecordEditor*()> make = nullptr;
    QString table = {};
    QString box = {};
    QString badText = {};
};

// No owner records are stored here, because the cases are limited to editors that stand alone.
class RefusedRecordTest : public ::testing::TestWithParam<RefusalCase> {
protected:
    void SetUp() override {
        ui::resetUiState();
        opener = new ui::Window;
        ASSERT_TRUE(ui::showAndActivate(opener));
    }
    void TearDown() override { ui::discardAllWindows(); }

    test::TempDataDir dir;
    ui::ScopedScriptedMessages msgs;
    ui::Window* opener = nullptr;
};

// Closes the same window twice with the same bad text, answering Cancel the first time and OK the
// second, so both answers are tested on one unsaved change.
TEST_P(RefusedRecordTest, theCloseBoxAsksAndCancelKeepsWhatWasTyped) {
    const RefusalCase& c = GetParam();
    const qint64 before = data::Cursor(data::Source::table(c.table)).recordCount();
    appState().EditMode = "Add";
    QPointer<ui::RecordEditor> w = c.make();
    ui::openWindow(opener, w, ui::Opening::DisableOpener);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    auto* name = w->findChild<QLineEdit*>("tName");
    // A name is typed first, so that an empty name cannot be the reason for the refusal.
    name->setFocus(Qt::OtherFocusReason);
    name->end(false);
    QTest::keyClicks(name, "Named");
    auto* bad = w->findChild<QLineEdit*>(c.box);
    ASSERT_NE(bad, nullptr);
    bad->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(bad, c.badText);

    // The answer has to be waiting before close() is called, as the question comes up while the
    // window is closing.
    msgs->queue(ui::Answer::cancel());
    w->close();
    QApplication::processEvents();
    // Exactly one question is expected. This is an ASSERT because the next line reads the first
    // entry.
    ASSERT_EQ(msgs->shown().size(), 1u) << msgs->texts().join(" | ").toStdString();
    EXPECT_EQ(msgs->shown()[0].kind, ui::MessageKind::OkCancel);
    // Only the start and the end of the text are compared; the reason between them differs from
    // one editor to the next.
    EXPECT_TRUE(msgs->lastText().startsWith("The record cannot be saved: "));
    EXPECT_TRUE(msgs->lastText().endsWith(ui::closeQuestion({})));
    ASSERT_TRUE(w && w->isVisible());
    // The box may have held a value before the typing, so only the end of its text is compared.
    EXPECT_TRUE(bad->text().endsWith(c.badText));

    msgs->queue(ui::Answer::ok());
    w->close();
    QApplication::processEvents();
    // The window may be deleted by now, so the pointer is tested before it is used.
    EXPECT_FALSE(w && w->isVisible());
    // The second answer dropped the new record, so the table is as long as before the editor was
    // opened.
    EXPECT_EQ(data::Cursor(data::Source::table(c.table)).recordCount(), before);
    EXPECT_TRUE(opener->isEnabled());
}

// Each case puts a word into a box meant for a number, such as "many" into tMaxPax, so the value
// cannot be stored as typed.
INSTANTIATE_TEST_SUITE_P(
    EditorsWithNumbers, RefusedRecordTest,
    ::testing::Values(RefusalCase{"fGroupEdit",
                                  [] {
                                      return new reference::SimpleEdit(
                                          reference::simpleKindOf("fGroupEdit")->edit);
                                  },
                                  "Groups", "tMaxPax", "many"},
                      RefusalCase{"fAgencySingle", [] { return new reference::fAgencySingle; },
                                  "Agency", "tPct", "ten"},
                      RefusalCase{"fComp", [] { return new reference::fComp; }, "Company",
                                  "tTaxrate", "high"}),
    [](const auto& info) { return info.param.name.toStdString(); });

} // namespace
