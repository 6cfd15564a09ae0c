// Employees, driven through the employee list and editor; passwords are
// checked the way the login checks them.

#include "ReferenceFixture.h"
#include "data/Database.h"
#include "reference/LookupList.h"
#include "reference/fEmployeeSingle.h"
#include "ui/AppState.h"
#include "ui/Help.h"
#include "ui/Password.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QTest>

namespace dalvoria::test {
namespace {

using reference::LookupList;

// Tests run from the employee list into the editor and then look at the Employee table. Passwords
// are stored as hashes, so they are checked by asking ui::Password whether it accepts a given
// text, never by comparing the field with it. Logins and passwords are turned to upper case on the
// way in, which is why the expected values are in capitals.
class EmployeeTest : public ListEditorTest<reference::fEmployeeSingle> {
protected:
    EmployeeTest() : ListEditorTest("fEmployeeList", "lEmployee", "fEmployeeSingle") {}
    // Without a password eWord is left out of the record, which gives an employee who has none.
    // The hash is made from the text as given, so pass it in capitals as the editor would store
    // it. The call needs its test:: prefix because this method hides the function of the same
    // name.
    qint64 givenEmployee(const QString& name, const QString& login = {},
                         const QString& password = {}) {
        QVariantMap f{{"eLogin", login}};
        if (!password.isEmpty())
            f["eWord"] = ui::Password::hash(password);
        return test::givenEmployee(name, f);
    }
    // The stored hash, or a null value for an employee without a password.
    QVariant eWord(qint64 id) { return stored("Employee", "eID", id, "eWord"); }
};

TEST_F(EmployeeTest, listIsByNameAndAsksToSelectFirst) {
    givenEmployee("zoe");
    givenEmployee("Adam");
    ui::Window* w = openList();
    EXPECT_EQ(w->windowTitle(), "Employees");
    EXPECT_EQ(w->f1Topic(), 6);
    auto* l = child<LookupList>(w, "lEmployee");
    ASSERT_EQ(l->entryCount(), 2);
    EXPECT_EQ(l->textAt(0), "Adam");
    // Takes the selection away, so that both buttons have to ask for one.
    l->selectRow(-1);
    expectEditAndDeleteAskForASelection(w, "Please select an Employee to Edit",
                                        "Please select an Employee before you try to delete ");
}

// The question is asked in either case; the reservation is looked for only after the user has
// confirmed. The idle clerk shows that the refusal depends on the employee chosen, not on there
// being any reservation.
TEST_F(EmployeeTest, anEmployeeNamedOnAReservationIsNotDeletedAndOneNamedOnNoneIs) {
    const qint64 busy = givenEmployee("Busy Clerk");
    const qint64 idle = givenEmployee("Idle Clerk");
    givenReservation({{"rEmployee", busy}});
    ui::Window* w = openList();
    deleteListed(w, "Busy Clerk");
    expectAskedToDelete("Busy Clerk", "Delete Employee");
    EXPECT_EQ(msgs->lastText(),
              "The Employee selected is currently referenced by the system (On a Reservation), and "
              "cannot be deleted until those records have been archived or modified");
    EXPECT_EQ(countOf("Employee", "eID = ?", {busy}), 1);

    deleteListed(w, "Idle Clerk");
    EXPECT_EQ(countOf("Employee", "eID = ?", {idle}), 0);
    EXPECT_EQ(child<LookupList>(w, "lEmployee")->entryCount(), 1);
}

TEST_F(EmployeeTest, aNewEmployeeIsStoredWithUpperCaseLoginAndAHashedPassword) {
    ui::Window* w = openList();
    click(button(w, "bAdd"));
    auto* e = editor();
    EXPECT_EQ(e->windowTitle(), "Employee Details");
    EXPECT_EQ(e->tPassword->echoMode(), QLineEdit::Password);
    typeInto(e->tName, "Nora Quinn");
    typeInto(e->tLogin, "nora");
    typeInto(e->tPassword, "secret1");
    // The boxes turn the text to capitals while it is typed, before anything is stored.
    EXPECT_EQ(e->tLogin->text(), "NORA");
    EXPECT_EQ(e->tPassword->text(), "SECRET1");
    e->cLevel->click();
    click(e->bOk);
    EXPECT_EQ(shownWindow("fEmployeeSingle"), nullptr);
    const qint64 id =
        data::Database::scalar("SELECT eID FROM Employee WHERE eName = 'Nora Quinn'").toLongLong();
    EXPECT_EQ(stored("Employee", "eID", id, "eLogin").toString(), "NORA");
    EXPECT_TRUE(stored("Employee", "eID", id, "eLevel").toBool());
    // This prefix marks an encoded Argon2id hash, so the field cannot be holding the plain text.
    EXPECT_TRUE(eWord(id).toString().startsWith("$argon2id$"));
    EXPECT_TRUE(ui::Password::accepts(eWord(id), "SECRET1"));
    // The comparison itself respects case, so text must be put into capitals before it is hashed
    // or checked.
    EXPECT_FALSE(ui::Password::accepts(eWord(id), "secret1"));
}

// The password box opens empty, so an empty box has to mean "unchanged". If it were stored as it
// stands, editing only the phone number would wipe out the password.
TEST_F(EmployeeTest, aChangedPasswordReplacesTheOldOneAndAnEmptyBoxKeepsIt) {
    const qint64 id = givenEmployee("Omar Diaz", "OMAR", "OLDPASS");
    ui::Window* w = openList();
    auto* e = edit(w, "Omar Diaz");
    EXPECT_TRUE(e->tPassword->text().isEmpty()) << "the stored password is never shown";
    typeInto(e->tPhone, "555-0199");
    click(e->bOk);
    EXPECT_TRUE(ui::Password::accepts(eWord(id), "OLDPASS"));
    EXPECT_EQ(stored("Employee", "eID", id, "ePhone").toString(), "555-0199");

    e = edit(w, "Omar Diaz");
    typeInto(e->tPassword, "newpass");
    click(e->bOk);
    EXPECT_TRUE(ui::Password::accepts(eWord(id), "NEWPASS"));
    EXPECT_FALSE(ui::Password::accepts(eWord(id), "OLDPASS"));
}

// The close box stores changes too, and that path must hash the password just as Ok does.
TEST_F(EmployeeTest, thePasswordTypedBeforeTheCloseBoxIsStoredAsAHash) {
    const qint64 id = givenEmployee("Closer", "CLOSER", "FIRST");
    auto* e = editListed("Closer");
    typeInto(e->tPassword, "second");
    e->close();
    EXPECT_TRUE(ui::Password::accepts(eWord(id), "SECOND"));
    EXPECT_TRUE(eWord(id).toString().startsWith("$argon2id$"));
}

TEST_F(EmployeeTest, aNamelessEmployeeIsRefusedAndCancelChangesNothing) {
    const qint64 id = givenEmployee("Kept Name", "KEPT");
    ui::Window* w = openList();
    click(button(w, "bAdd"));
    auto* e = editor();
    typeInto(e->tLogin, "ghost");
    expectOkRefused(
        e, "You cannot save an Employee without a name. Either add a name or use <Cancel> to go "
           "back to the Agency screen");
    click(e->bCancel);
    EXPECT_EQ(countOf("Employee"), 1);

    e = edit(w, "Kept Name");
    typeInto(e->tName, " changed");
    typeInto(e->tPassword, "x");
    click(e->bCancel);
    EXPECT_EQ(stored("Employee", "eID", id, "eName").toString(), "Kept Name");
    // This employee was given no password, so the field must still be null. Anything in it would
    // mean that the "x" typed before Cancel was stored.
    EXPECT_FALSE(eWord(id).isValid() && !eWord(id).isNull());
}

TEST_F(EmployeeTest, limitsRefuseTheNextCharacterAndAPastedPhoneGivesTheSaveMessage) {
    ui::Window* w = openList();
    click(button(w, "bAdd"));
    auto* e = editor();
    typeInto(e->tName, QString(41, 'n'));
    EXPECT_EQ(e->tName->text().size(), 40);
    EXPECT_EQ(msgs->lastText(), "Please keep the 'Name' field lenght to 40 characters or less");
    typeInto(e->tPassword, QString(21, 'p'));
    EXPECT_EQ(e->tPassword->text().size(), 20);
    EXPECT_EQ(msgs->lastText(), "Please keep the 'Password' field lenght to 20 characters or less");
    typeInto(e->tPhone2, QString(21, '5'));
    EXPECT_EQ(msgs->lastText(),
              "Please keep the 'Alternate Phone' field lenght to 20 characters or less");

    e->tPhone->setFocus();
    // Pasting gets 25 digits past the check that stops typing at the limit. The check on Ok is
    // then what keeps the record out, with a message of its own.
    QApplication::clipboard()->setText(QString(25, '7'));
    e->tPhone->paste();
    expectOkRefused(e, "Some data you have entered is not being allowed by the system. "
                       "Please note that Phone numbers may only "
                       "be 15 characters long. Also, the Notes field may only be 50 "
                       "characters long. Please make any changes "
                       "and try to save your work again");
    EXPECT_EQ(countOf("Employee"), 0);
}

// The typed "desk" becomes "DESK" and so equals the first login exactly; the editor must accept it
// all the same.
TEST_F(EmployeeTest, twoEmployeesMayShareALoginName) {
    givenEmployee("First", "DESK");
    ui::Window* w = openList();
    click(button(w, "bAdd"));
    auto* e = editor();
    typeInto(e->tName, "Second");
    typeInto(e->tLogin, "desk");
    click(e->bOk);
    EXPECT_EQ(countOf("Employee", "eLogin = 'DESK'"), 2);
}

// Somebody must stay able to log in and reach the supervisor windows.
struct DeleteCase {
    // Only labels the failure messages, so that a failing case can be recognised.
    const char* what;
    bool secondSupervisor; // Bea Boss besides Ann Boss
    bool loggedInAsAnn;
    const char* deleted;
    // Compared whole with the last message shown. When empty, the employee must be gone and the
    // question must be the only message.
    QString refusal; // empty: deleted
};

class SupervisorDeleteTest : public EmployeeTest,
                             public ::testing::WithParamInterface<DeleteCase> {};

// Ann the supervisor and Carl the clerk exist in each case, Bea only where a second supervisor is
// wanted. The deletion goes through the list, and what is left in the table decides the result.
TEST_P(SupervisorDeleteTest, theLoggedInEmployeeAndTheLastSupervisorStay) {
    const DeleteCase& c = GetParam();
    const qint64 ann = givenRecord("Employee", {{"eName", "Ann Boss"}, {"eLevel", true}});
    givenRecord("Employee", {{"eName", "Carl Clerk"}});
    if (c.secondSupervisor)
        givenRecord("Employee", {{"eName", "Bea Boss"}, {"eLevel", true}});
    // Set before the deletion, which compares the chosen employee with this id. Ann's row must
    // therefore exist first; 0 matches no employee.
    ui::appState().LoginEmployeeId = c.loggedInAsAnn ? ann : 0;
    ui::Window* w = openList();
    deleteListed(w, c.deleted);
    const qint64 left = countOf("Employee", "eName = ?", {QString(c.deleted)});
    if (c.refusal.isEmpty()) {
        EXPECT_EQ(left, 0) << c.what;
        EXPECT_EQ(msgs->texts().size(), 1) << c.what << ": only the question";
    } else {
        EXPECT_EQ(left, 1) << c.what;
        EXPECT_EQ(msgs->lastText(), c.refusal) << c.what;
    }
}

const QString loggedInRefusal = "You cannot delete the Employee you are logged in as. Please log "
                                "in as another supervisor to delete this Employee";
const QString lastSupervisorRefusal = "The Employee selected is the only supervisor, and cannot be "
                                      "deleted until another Employee has been made a supervisor";

// Each refusal is tested with the other rule out of play. For "oneself" Bea is a second
// supervisor, so only the login can stop it; for "the last supervisor" nobody is logged in. Carl
// may go although Ann is the only supervisor, because he is not one. The tests are named by
// position, case0 to case3.
INSTANTIATE_TEST_SUITE_P(
    Cases, SupervisorDeleteTest,
    ::testing::Values(DeleteCase{"oneself", true, true, "Ann Boss", loggedInRefusal},
                      DeleteCase{"the last supervisor", false, false, "Ann Boss",
                                 lastSupervisorRefusal},
                      DeleteCase{"another supervisor", true, true, "Bea Boss", {}},
                      DeleteCase{"a clerk", false, true, "Carl Clerk", {}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Taking the mark from the only supervisor would have the same effect as deleting her, so it is
// refused on Ok and not stored by the close box either.
TEST_F(EmployeeTest, theLastSupervisorKeepsTheSupervisorMark) {
    const qint64 ann = givenRecord("Employee", {{"eName", "Ann Boss"}, {"eLevel", true}});
    ui::Window* w = openList();
    auto* e = edit(w, "Ann Boss");
    ASSERT_TRUE(e->cLevel->isChecked());
    e->cLevel->click();
    click(e->bOk);
    EXPECT_EQ(msgs->lastText(),
              "This Employee is the only supervisor. Please make another Employee a supervisor "
              "before you remove the 'Supervisor' mark from this one");
    EXPECT_EQ(shownWindow("fEmployeeSingle"), e) << "the editor stays open";
    EXPECT_TRUE(stored("Employee", "eID", ann, "eLevel").toBool());
    e->close();
    EXPECT_TRUE(stored("Employee", "eID", ann, "eLevel").toBool()) << "nor through the close box";
    // The editor is still open after the refused close, so Cancel is needed to drop the change
    // before the next round.
    click(e->bCancel);

    // With Bea as a supervisor, the same change to Ann is accepted.
    givenRecord("Employee", {{"eName", "Bea Boss"}, {"eLevel", true}});
    e = edit(w, "Ann Boss");
    e->cLevel->click();
    click(e->bOk);
    EXPECT_FALSE(stored("Employee", "eID", ann, "eLevel").toBool()) << "another supervisor remains";
}

TEST_F(EmployeeTest, aPastedLoginAndPasswordAreStoredAsTheLoginComparesThem) {
    ui::Window* w = openList();
    click(button(w, "bAdd"));
    auto* e = editor();
    typeInto(e->tName, "Nora Quinn");
    // setText() skips the key handling, as a paste does, so capitals and trimming must also be
    // applied on storing. " nora " has to become "NORA" and "secret1 " has to match "SECRET1";
    // otherwise the stored values would not match at login.
    e->tLogin->setText(" nora ");
    e->tPassword->setText("secret1 ");
    click(e->bOk);
    const qint64 id =
        data::Database::scalar("SELECT eID FROM Employee WHERE eName = 'Nora Quinn'").toLongLong();
    EXPECT_EQ(stored("Employee", "eID", id, "eLogin").toString(), "NORA");
    EXPECT_TRUE(ui::Password::accepts(eWord(id), "SECRET1"));
}

TEST_F(EmployeeTest, enterWalksTheFieldsToOkAndTheEditorNamesItsHelp) {
    ui::Window* w = openList();
    click(button(w, "bAdd"));
    auto* e = editor();
    expectEnterWalks({e->tName, e->tAddress, e->tAddress2, e->tLogin, e->tPassword, e->cLevel,
                      e->tPhone, e->tPhone2, e->tNotes, e->bOk});
    // The walk ends with the focus on Ok without pressing it, so nothing may have been stored.
    EXPECT_EQ(countOf("Employee"), 0);
    EXPECT_EQ(e->f1Topic(), 6);
    click(e->bHelp);
    // F1 and the Help button lead to different topics in this editor, 6 and 21.
    EXPECT_EQ(ui::Help::lastTopic(), 21);
}

// The row is deleted after the list was filled, so the name can still be chosen although its
// record is gone. The editor must say so and must not store the employee again.
TEST_F(EmployeeTest, editingAnEmployeeDeletedElsewhereSaysNotFound) {
    const qint64 id = givenEmployee("Leaver");
    ui::Window* w = openList();
    expectEditOfDeletedSays(w, "Leaver", "DELETE FROM Employee WHERE eID = ?", id,
                            "Employee not found!");
    EXPECT_EQ(countOf("Employee"), 0);
}

} // namespace
} // namespace dalvoria::test
