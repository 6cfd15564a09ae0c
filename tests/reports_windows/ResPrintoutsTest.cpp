// The printouts from the reservation window's File menu, end to end: the
// window saves a pending new reservation, the printer runs the report for
// the number on screen.

#include "WindowTestBase.h"
#include "data/Database.h"
#include "reports/ReportPreview.h"
#include "reports/windows/Windows.h"
#include "reservations/fRes.h"
#include "ui/AppState.h"
#include "ui/LookupCombo.h"
#include "ui/MaskedDateEdit.h"
#include "ui/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace dalvoria;
using namespace dalvoria::test;
using reservations::fRes;

namespace {

// Tests open the reservation window, put it on reservation 57 or into a new entry, and trigger
// menu actions by object name. They then compare what is on screen with the scripted messages, the
// Res table and the reports held by the base class's recording presenter, which stands in for a
// preview window. A run that prints leaves one entry in presenter_.shown, a refused one leaves
// none. The base SetUp has to run first, because it prepares the state the windows work on.
class ResPrintoutsTest : public ReportWindowTest {
protected:
    void SetUp() override {
        ReportWindowTest::SetUp();
        ui::appState().EntrySettings = "eeeeeeeeeeeeee";
        ui::appState().AdditionalCaption = "Additional:";
        reportwindows::registerWindows();
    }
    // Callers don't delete the window; the base class discards top-level windows in clean-up.
    fRes* openRes() {
        ui::appState().ResOpenedFromMain = true;
        auto* w = new fRes;
        EXPECT_TRUE(ui::showAndActivate(w));
        return w;
    }
    // A missing action fails the test but leaves only this helper, since ASSERT returns from the
    // function it stands in; that is also why the return type must be void.
    static void trigger(QWidget* w, const char* entry) {
        auto* a = w->findChild<QAction*>(entry);
        ASSERT_TRUE(a) << entry;
        a->trigger();
    }
    // The window is activated first because keyboard focus goes only to a widget in the active
    // window. In a line edit the old text is selected, so the keys replace it instead of adding to
    // it.
    static void typeInto(QWidget* w, const QString& text) {
        ui::showAndActivate(w->window());
        w->setFocus(Qt::MouseFocusReason);
        if (auto* box = qobject_cast<QLineEdit*>(w))
            box->selectAll();
        QTest::keyClicks(w, text);
    }
    // Reads the table, not the window, so that a typed but unsaved name can be told from a stored
    // one.
    static QVariant storedName(qint64 id) {
        return data::Database::scalar("SELECT rName FROM Res WHERE rID = ?", {id});
    }
};

} // namespace

TEST_F(ResPrintoutsTest, reservation57OnScreenPrintsAReceiptOfThatReservationAlone) {
    fRes* w = openRes();
    ASSERT_TRUE(w->reservationCursor().gotoBookmark(57));
    ASSERT_EQ(w->tID->text(), "57");
    trigger(w, "mReciept");
    EXPECT_TRUE(msgs().texts().isEmpty()) << msgs().texts().join(" | ").toStdString();
    ASSERT_EQ(presenter_.shown.size(), 1u);
    const auto& r = presenter_.last();
    EXPECT_EQ(r.definition.fileName, "receipt.rpt");
    const QString all = rendered::groupHeaders(r).join("\n");
    EXPECT_TRUE(all.contains("# 57")) << all.toStdString();
    EXPECT_TRUE(all.contains("Gray"));
    EXPECT_EQ(r.recordCount, 2);
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(ResPrintoutsTest, aNewReservationIsSavedFirstStaysOnScreenAndPrintsWithItsNumber) {
    fRes* w = openRes();
    trigger(w, "mAdd");
    ASSERT_TRUE(w->isAddingNew());
    const qint64 id = w->tID->text().toLongLong();
    // The number is on screen before the record is saved, so it can be noted here and looked up in
    // the table afterwards.
    ASSERT_GT(id, 60);
    typeInto(w->cAgency, "O'Hara Tours");
    // Only the digits are typed, month, day and year: 021520 is 2/15/2020.
    typeInto(w->MaskedEdit2, "021520");
    typeInto(w->tName, "NEWMAN");
    trigger(w, "mPrint");
    EXPECT_TRUE(msgs().texts().isEmpty()) << msgs().texts().join(" | ").toStdString();
    EXPECT_EQ(storedName(id), "NEWMAN");
    EXPECT_FALSE(w->isAddingNew());
    EXPECT_EQ(w->tID->text(), QString::number(id));
    ASSERT_EQ(presenter_.shown.size(), 1u);
    EXPECT_EQ(presenter_.last().definition.fileName, "res.rpt");
    EXPECT_TRUE(rendered::groupHeaders(presenter_.last()).join("\n").contains("NEWMAN"));
}

TEST_F(ResPrintoutsTest, aNewReservationThatCannotBeSavedGivesTheErrorAndPrintsNothing) {
    fRes* w = openRes();
    trigger(w, "mAdd");
    const QString id = w->tID->text();
    typeInto(w->tName, "NOAGENCY");
    typeInto(w->MaskedEdit2, "021520");
    // Counted with the new entry already pending, so an equal count later means that the refused
    // printout added no row.
    const qint64 before = data::Database::scalar("SELECT count(*) FROM Res").toLongLong();
    trigger(w, "mConf");
    ASSERT_EQ(msgs().texts().size(), 1);
    EXPECT_TRUE(msgs().texts()[0].startsWith("There has been an error 3314 "))
        << msgs().texts()[0].toStdString();
    EXPECT_TRUE(presenter_.shown.empty());
    EXPECT_EQ(data::Database::scalar("SELECT count(*) FROM Res").toLongLong(), before);
    EXPECT_TRUE(w->isAddingNew());
    EXPECT_EQ(w->tID->text(), id);
    EXPECT_EQ(w->tName->text(), "NOAGENCY");
}

TEST_F(ResPrintoutsTest, aChangedNameIsNotSavedAndThePrintoutShowsTheSavedOne) {
    fRes* w = openRes();
    ASSERT_TRUE(w->reservationCursor().gotoBookmark(57));
    typeInto(w->tName, "CHANGED");
    trigger(w, "mConf");
    ASSERT_EQ(presenter_.shown.size(), 1u);
    const QString all = rendered::groupHeaders(presenter_.last()).join("\n");
    EXPECT_TRUE(all.contains("Gray")) << all.toStdString();
    EXPECT_FALSE(all.contains("CHANGED"));
    EXPECT_EQ(storedName(57), "Gray");
    // Unlike a pending new reservation, an edit to an existing one stays unsaved in the form while
    // the stored record prints.
    EXPECT_EQ(w->tName->text(), "CHANGED");
}

TEST_F(ResPrintoutsTest, saveAsPdfProposesThePrintoutAndNumberInTheFolderLastSavedTo) {
    fRes* w = openRes();
    ASSERT_TRUE(w->reservationCursor().gotoBookmark(57));
    // Clearing the record first makes the count cover this run alone. Each preview gets its own
    // copy of the report, so a later clear doesn't affect it.
    const auto previewOf = [&](const char* entry) {
        presenter_.shown.clear();
        trigger(w, entry);
        EXPECT_EQ(presenter_.shown.size(), 1u) << entry;
        return std::make_unique<reports::ReportPreview>(
            std::make_shared<reports::RenderedReport>(presenter_.last()));
    };
    // The first time: the home folder.
    auto receipt = previewOf("mReciept");
    EXPECT_EQ(receipt->proposedPdfPath(), QDir::home().filePath("receipt 57.pdf"));

    const QString folder = dir_->file("kept");
    // Supplies the path a user would choose, so it must be set before saveAsPdf runs.
    receipt->choosePdfPath = [&] { return folder + "/mine.pdf"; };
    receipt->saveAsPdf();
    ASSERT_TRUE(QFileInfo::exists(folder + "/mine.pdf")) << receipt->lStatus->text().toStdString();
    // Then wherever the user saved the last one, the next printout too.
    EXPECT_EQ(previewOf("mConf")->proposedPdfPath(), folder + "/res_conf 57.pdf");
    // Each call builds a new preview, so the remembered folder outlives the preview that saved
    // there.
    EXPECT_EQ(previewOf("mPrint")->proposedPdfPath(), folder + "/res 57.pdf");
    // A folder gone since is not proposed.
    QDir(folder).removeRecursively();
    EXPECT_EQ(previewOf("mPrint")->proposedPdfPath(), QDir::home().filePath("res 57.pdf"));
}
