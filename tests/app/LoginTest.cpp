#include "TempDataDir.h"
#include "UiTest.h"
#include "app/fLogin.h"
#include "app/fMainTour.h"
#include "data/Database.h"
#include "data/LoginFailures.h"
#include "reference/fEmployeeSingle.h"
#include "ui/AppState.h"
#include "ui/Password.h"
#include "ui/Program.h"
#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace dalvoria;
using app::fLogin;
using app::fMainTour;
using data::Database;
using ui::appState;
using ui::Program;

namespace {

// The login and password are variants so that a case can store a database NULL with an empty
// QVariant(), which is different from storing an empty string.
struct Employee {
    QVariant login;
    QVariant word;
    bool supervisor = false;
};

// Inserts one row and finds its key by taking the highest eID, which relies on a new row getting a
// higher number than those before it. The name is fixed, so cases differ only in login, password
// and level, where a supervisor is stored as level 1 and anyone else as 0.
qint64 givenEmployee(const Employee& e) {
    Database::exec(
        "INSERT INTO Employee (eName, eLogin, eWord, eLevel) VALUES ('Someone', ?, ?, ?)",
        {e.login, e.word, e.supervisor ? 1 : 0});
    return Database::scalar("SELECT max(eID) FROM Employee").toLongLong();
}

// The tests take a null result as proof that no login has succeeded yet.
fMainTour* mainWindow() {
    return test::topWindow<fMainTour>();
}

// The members are built in the order they are declared and destroyed in reverse, so the data
// directory exists before the messages are scripted and before a test opens the window, and it
// goes last.
class LoginTest : public test::UiTest {
protected:
    // Call this after the rows are in place and before attempt(), which uses the pointer set here.
    // The check is an EXPECT because the fatal ASSERT macros cannot be used in a function that
    // returns a value.
    fLogin* showLogin() {
        login = new fLogin(dir.path());
        EXPECT_TRUE(ui::showAndActivate(login));
        return login;
    }

    // Types through key events rather than setText(), so whatever the boxes do to each keystroke,
    // such as upper-casing, takes part. Both boxes are cleared first because a refused attempt
    // leaves its text there; without that, typing "b" after a refused "a" would give "AB".
    void attempt(const QString& user, const QString& password) {
        login->tUser->setFocus();
        login->tUser->clear();
        QTest::keyClicks(login->tUser, user);
        login->tPassword->clear();
        QTest::keyClicks(login->tPassword, password);
        QTest::mouseClick(login->bOk, Qt::LeftButton);
    }

    test::TempDataDir dir;
    ui::ScopedScriptedMessages msgs;
    // Becomes null by itself if the window is destroyed, so a test can ask whether the login still
    // exists without touching freed memory.
    QPointer<fLogin> login;
};

// The employees are inserted in the order given, which matters for duplicate logins. User and
// password are the keys to type, before the boxes change their case.
struct LoginCase {
    const char* what;
    std::vector<Employee> employees;
    QString user;
    QString password;
    bool accepted;
};

class LoginCasesTest : public LoginTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginCasesTest, login) {
    const LoginCase& c = GetParam();
    for (const Employee& e : c.employees)
        givenEmployee(e);
    showLogin();
    attempt(c.user, c.password);

    // Even an accepted login must leave the window object alive, merely hidden, since the checks
    // below read its boxes.
    ASSERT_FALSE(login.isNull());
    // The box shows upper case but keeps outer blanks: "  jsmith " is expected back as "  JSMITH
    // ", although it matches the stored JSMITH. Blanks are therefore ignored in the comparison and
    // not removed from the box.
    EXPECT_EQ(login->tUser->text(), c.user.toUpper()) << c.what;
    if (c.accepted) {
        EXPECT_TRUE(msgs->texts().isEmpty()) << c.what;
        ASSERT_NE(mainWindow(), nullptr) << c.what;
        EXPECT_FALSE(login->isVisible()) << c.what;
    } else {
        // Comparing the whole list also proves that one refusal gives exactly one message, without
        // the closing message that follows the third.
        EXPECT_EQ(msgs->texts(), QStringList{fLogin::refusedMessage}) << c.what;
        EXPECT_EQ(mainWindow(), nullptr) << c.what;
        EXPECT_TRUE(login->isVisible()) << c.what;
        EXPECT_TRUE(login->tUser->hasFocus()) << c.what;
        EXPECT_EQ(login->tPassword->text(), c.password.toUpper())
            << c.what << ": the boxes keep their text";
    }
    // Holds for both outcomes: a success hands over to the main window, and a single refusal is
    // not enough to end the program.
    EXPECT_FALSE(Program::ended()) << c.what;
}

// Made from the upper-case word because typed keys reach the password box in upper case: typing
// "tiger" gives TIGER, which this hash has to accept.
const QString tigerHash = ui::Password::hash("TIGER");

// Tests are named by position, case0 onwards, so a case inserted in the middle renames all those
// after it. The description is printed only with a failure.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginCasesTest,
    ::testing::Values(
        LoginCase{"a name typed in lower case is taken in upper case",
                  {{"JSMITH", "TIGER"}},
                  "jsmith",
                  "TIGER",
                  true},
        LoginCase{"a stored login with a trailing blank still matches",
                  {{"JSMITH ", "TIGER"}},
                  "jsmith",
                  "TIGER",
                  true},
        LoginCase{"blanks around the typed name do not count",
                  {{"JSMITH", "TIGER"}},
                  "  jsmith ",
                  "TIGER",
                  true},
        LoginCase{"no stored password: an empty box logs in",
                  {{"JSMITH", QVariant()}},
                  "JSMITH",
                  "",
                  true},
        LoginCase{"no stored password: a box of blanks logs in",
                  {{"JSMITH", QVariant()}},
                  "JSMITH",
                  "   ",
                  true},
        LoginCase{"no stored password: a typed password is refused",
                  {{"JSMITH", QVariant()}},
                  "JSMITH",
                  "x",
                  false},
        LoginCase{"plain-text password typed in lower case",
                  {{"JSMITH", "TIGER"}},
                  "JSMITH",
                  "tiger",
                  true},
        LoginCase{"plain-text password, wrong", {{"JSMITH", "TIGER"}}, "JSMITH", "lion", false},
        LoginCase{
            "hash accepts its own password", {{"JSMITH", tigerHash}}, "jsmith", "tiger", true},
        LoginCase{"hash refuses any other", {{"JSMITH", tigerHash}}, "jsmith", "tigers", false},
        LoginCase{"the hash text itself is no password",
                  {{"JSMITH", tigerHash}},
                  "jsmith",
                  tigerHash,
                  false},
        LoginCase{"an unknown name is refused", {{"JSMITH", "TIGER"}}, "jdoe", "tiger", false},
        LoginCase{"a null login never matches, not even an empty name",
                  {{QVariant(), QVariant()}},
                  "",
                  "",
                  false},
        LoginCase{"duplicate login: only the first is tried",
                  {{"JSMITH", "FIRST"}, {"JSMITH", "SECOND"}},
                  "jsmith",
                  "second",
                  false},
        LoginCase{"duplicate login: the first one's password works",
                  {{"JSMITH", "FIRST"}, {"JSMITH", "SECOND"}},
                  "jsmith",
                  "first",
                  true},
        LoginCase{"an empty Employee table refuses every login", {}, "jsmith", "tiger", false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(LoginTest, successFillsAppStateFromTheEmployeeAndCompanyAndShowsTheMainWindowMaximised) {
    // The third value makes this employee a supervisor; left out, as in most other tests, it is
    // false.
    givenEmployee({"BOSS", "TIGER", true});
    // Set before the login, since the values have to be picked up on the way to the main window.
    // This settings text is expected to arrive in the application state unchanged.
    Database::exec("UPDATE Company SET cSetting = 'eedeeeeeeeeeed', cResDescrip = 'Occasion:'");
    showLogin();
    attempt("boss", "tiger");
    fMainTour* main = mainWindow();
    ASSERT_NE(main, nullptr);
    // Tests the one flag with a mask, because a window state can combine several flags and a plain
    // comparison could fail on an unrelated one.
    EXPECT_TRUE(main->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(appState().IsSupervisor);
    EXPECT_EQ(appState().EntrySettings, "eedeeeeeeeeeed");
    EXPECT_EQ(appState().AdditionalCaption, "Occasion:");
    // Accepts a login window that is either destroyed or only hidden.
    EXPECT_TRUE(login.isNull() || !login->isVisible());
}

// The statement runs as it stands before the login; settings and caption are what the application
// state must hold afterwards.
struct CompanyCase {
    const char* what;
    const char* sql;
    QString settings;
    QString caption;
};

class CompanySettingsTest : public LoginTest, public ::testing::WithParamInterface<CompanyCase> {};

TEST_P(CompanySettingsTest, missingOrEmptyCompanySettingsStillLogIn) {
    givenEmployee({"CLERK", "TIGER", false});
    // The UPDATE cases count on the fresh database already having a Company row. Without one they
    // would change nothing and repeat the case of the missing record.
    Database::exec(GetParam().sql);
    showLogin();
    attempt("clerk", "tiger");
    ASSERT_NE(mainWindow(), nullptr) << GetParam().what;
    EXPECT_FALSE(appState().IsSupervisor);
    EXPECT_EQ(appState().EntrySettings, GetParam().settings) << GetParam().what;
    EXPECT_EQ(appState().AdditionalCaption, GetParam().caption) << GetParam().what;
}

// Settings that are absent or NULL become all e, and short ones keep their start and are padded at
// the end, so "dd" turns into dd followed by e. A NULL caption passes the check against "" because
// Qt treats a null string and an empty one as equal.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompanySettingsTest,
    ::testing::Values(CompanyCase{"no Company record", "DELETE FROM Company", "eeeeeeeeeeeeee", ""},
                      CompanyCase{"empty settings",
                                  "UPDATE Company SET cSetting = NULL, cResDescrip = NULL",
                                  "eeeeeeeeeeeeee", ""},
                      CompanyCase{"short settings are filled up with e",
                                  "UPDATE Company SET cSetting = 'dd', cResDescrip = ''",
                                  "ddeeeeeeeeeeee", ""}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(LoginTest, thirdRefusalShowsBothMessagesAndEndsTheProgram) {
    givenEmployee({"JSMITH", "TIGER"});
    showLogin();
    attempt("jsmith", "a");
    attempt("jsmith", "b");
    // Two refusals must leave the program running; the limit is reached by the third.
    EXPECT_FALSE(Program::ended());
    // A different name with a password that would suit JSMITH: refusals are counted over the whole
    // window, not separately for each login.
    attempt("nobody", "tiger");
    // The third refusal still shows its own message first and the closing one after it, making
    // four in this order.
    EXPECT_EQ(msgs->texts(), (QStringList{fLogin::refusedMessage, fLogin::refusedMessage,
                                          fLogin::refusedMessage, fLogin::closingMessage}));
    EXPECT_TRUE(Program::ended());
    EXPECT_EQ(Program::exitCode(), ui::exitcode::loginRefused);
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_FALSE(login->isVisible());
}

// A clock the test moves by hand, from 2027-01-02 10:15 UTC.
class WaitingLoginTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        fLogin::setClock([this] { return now; });
    }
    void TearDown() override {
        fLogin::setClock({});
        LoginTest::TearDown();
    }
    // The program ended by three refusals, started again.
    void restart() {
        delete login.data();
        Program::reset();
        msgs->clear();
        showLogin();
    }
    QDateTime now = QDateTime::fromString("2027-01-02T10:15:00Z", Qt::ISODate);
};

TEST_F(WaitingLoginTest, afterThreeRefusalsATryWaitsUncheckedAcrossARestartAndSuccessClearsIt) {
    givenEmployee({"JSMITH", "TIGER"});
    showLogin();
    for (const char* wrong : {"a", "b", "c"})
        attempt("jsmith", wrong);
    ASSERT_TRUE(Program::ended());
    restart();
    // Half a second after the third refusal: the right password is not even
    // looked at, and the try is not one of the three that end the program.
    now = now.addMSecs(500);
    for (int i = 0; i < 4; ++i)
        attempt("jsmith", "tiger");
    EXPECT_EQ(msgs->texts(), QStringList(4, "Too many wrong passwords for JSMITH. Try again in 1 "
                                            "second."));
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_FALSE(Program::ended());
    EXPECT_EQ(login->attempts(), 0);
    // Once the wait is over a wrong password doubles it.
    now = now.addMSecs(500);
    attempt("jsmith", "d");
    now = now.addSecs(1);
    msgs->clear();
    attempt("jsmith", "tiger");
    EXPECT_EQ(msgs->texts(),
              QStringList{"Too many wrong passwords for JSMITH. Try again in 1 second."});
    now = now.addSecs(1);
    msgs->clear();
    attempt("jsmith", "tiger");
    EXPECT_TRUE(msgs->texts().isEmpty()) << qPrintable(msgs->texts().join("\n"));
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_EQ(data::loginfailures::refusalsInARow("JSMITH"), 0) << "a success clears the count";
}

TEST_F(WaitingLoginTest, anUnknownNameIsHeldUpAsAKnownOneIs) {
    givenEmployee({"JSMITH", "TIGER"});
    showLogin();
    for (const char* name : {"nobody", "nobody", "nobody"})
        attempt(name, "tiger");
    restart();
    attempt("nobody", "tiger");
    EXPECT_EQ(msgs->texts(),
              QStringList{"Too many wrong passwords for NOBODY. Try again in 1 second."});
    // Another login is not held up by it.
    msgs->clear();
    attempt("jsmith", "tiger");
    EXPECT_NE(mainWindow(), nullptr);
}

// The boundary on the other side of the limit: after two refusals the third attempt is still
// judged on its merits, and a right password adds no message.
TEST_F(LoginTest, successOnTheThirdAttemptOpensTheMainWindow) {
    givenEmployee({"JSMITH", "TIGER"});
    showLogin();
    attempt("jsmith", "a");
    attempt("jsmith", "b");
    attempt("jsmith", "tiger");
    EXPECT_EQ(msgs->texts(), (QStringList{fLogin::refusedMessage, fLogin::refusedMessage}));
    EXPECT_NE(mainWindow(), nullptr);
    EXPECT_FALSE(Program::ended());
}

TEST_F(LoginTest, enterMovesFromNameToPasswordToOkAndThenLogsIn) {
    givenEmployee({"JSMITH", "TIGER"});
    showLogin();
    login->tUser->setFocus();
    QTest::keyClicks(login->tUser, "jsmith");
    // Return in the name box only moves the focus; the login is not tried until Return is pressed
    // on the Ok button itself.
    QTest::keyClick(login->tUser, Qt::Key_Return);
    EXPECT_TRUE(login->tPassword->hasFocus());
    QTest::keyClicks(login->tPassword, "tiger");
    QTest::keyClick(login->tPassword, Qt::Key_Return);
    EXPECT_TRUE(login->bOk->hasFocus());
    EXPECT_EQ(mainWindow(), nullptr) << "reaching Ok must not press it";
    QTest::keyClick(login->bOk, Qt::Key_Return);
    EXPECT_NE(mainWindow(), nullptr);
}

TEST_F(LoginTest, passwordBoxShowsStarsAndMakesTheDataDirectoryTheWorkingDirectory) {
    showLogin();
    EXPECT_EQ(login->tPassword->echoMode(), QLineEdit::Password);
    // Both paths are made canonical because the temporary directory may be reached through a
    // symbolic link, in which case the plain strings would differ for the same place.
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(dir.path()).canonicalPath());
    EXPECT_EQ(login->windowTitle(), "Login to Dalvoria");
}

TEST_F(LoginTest, plainTextPasswordIsReplacedByItsHashAfterLogin) {
    // The key is kept so that the password can be read back from exactly this row after the login.
    const qint64 id = givenEmployee({"JSMITH", "TIGER"});
    showLogin();
    attempt("jsmith", "tiger");
    const QString stored =
        Database::scalar("SELECT eWord FROM Employee WHERE eID = ?", {id}).toString();
    // Two checks are needed: the first shows that the stored text is no longer plain, the second
    // that the new hash still belongs to the same password.
    EXPECT_TRUE(ui::Password::isHash(stored));
    EXPECT_TRUE(ui::Password::accepts(stored, "TIGER"));
}

// Text pasted into the boxes, which no key upper-cased; the first employee
// of the case is the one logging in.
class PastedLoginTest : public LoginCasesTest {};

// setText() sends no key events, so the boxes hold the text exactly as the case gives it. The
// class borrows the parameter type and helpers of LoginCasesTest but runs only this test, not the
// typed one.
TEST_P(PastedLoginTest, pastedTextIsTakenAsTyped) {
    const LoginCase& c = GetParam();
    // Each case needs at least one employee, because at(0) throws on an empty list.
    const qint64 id = givenEmployee(c.employees.at(0));
    showLogin();
    login->tUser->setText(c.user);
    login->tPassword->setText(c.password);
    QTest::mouseClick(login->bOk, Qt::LeftButton);
    EXPECT_EQ(mainWindow() != nullptr, c.accepted) << c.what;
    if (c.accepted) {
        // Checks that the session belongs to the employee inserted above, not merely that someone
        // got in.
        EXPECT_EQ(appState().LoginEmployeeId, id) << c.what;
        // Whatever form it was in, the stored password is now the hash of
        // the password as both windows take it.
        const QVariant stored = Database::scalar("SELECT eWord FROM Employee WHERE eID = ?", {id});
        // An employee without a password has nothing to compare, so an empty value is skipped.
        if (!stored.toString().isEmpty()) {
            EXPECT_TRUE(ui::Password::accepts(stored, ui::Password::normalised(c.password)))
                << c.what;
        }
    }
}

// A pasted "tiger" must be accepted against the hash of TIGER and also against the hash of tiger,
// while TIGERS fails against the latter. The jörg case needs case folding that goes beyond the
// ASCII letters.
INSTANTIATE_TEST_SUITE_P(
    Cases, PastedLoginTest,
    ::testing::Values(
        LoginCase{"a pasted lower-case password", {{"JSMITH", tigerHash}}, "JSMITH", "tiger", true},
        LoginCase{"a pasted password with outer blanks",
                  {{"JSMITH", tigerHash}},
                  "JSMITH",
                  " TIGER ",
                  true},
        LoginCase{"a pasted plain-text password in lower case",
                  {{"JSMITH", "TIGER"}},
                  "JSMITH",
                  "tiger",
                  true},
        LoginCase{"a pasted lower-case name", {{"JSMITH", tigerHash}}, "jsmith", "TIGER", true},
        LoginCase{"a login stored in lower case", {{"jsmith", tigerHash}}, "JSMITH", "TIGER", true},
        LoginCase{"a login stored in lower case, other letters",
                  {{"jörg", tigerHash}},
                  "JÖRG",
                  "TIGER",
                  true},
        LoginCase{"a hash an earlier editor made of a lower-case paste",
                  {{"JSMITH", ui::Password::hash("tiger")}},
                  "JSMITH",
                  "tiger",
                  true},
        LoginCase{"a hash an earlier editor made with a trailing blank",
                  {{"JSMITH", ui::Password::hash("TIGER ")}},
                  "JSMITH",
                  "TIGER ",
                  true},
        LoginCase{"another password", {{"JSMITH", tigerHash}}, "JSMITH", "lion", false},
        LoginCase{"a lower-case paste is no other password",
                  {{"JSMITH", ui::Password::hash("tiger")}},
                  "JSMITH",
                  "TIGERS",
                  false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The employee window stores what the login window compares, whichever way
// each box was filled.
struct BothWindowsCase {
    const char* what;
    QString editorLogin, editorPassword; // pasted into the employee window
    QString typedUser, typedPassword;    // typed at the login
};

class BothWindowsTest : public LoginTest, public ::testing::WithParamInterface<BothWindowsCase> {};

TEST_P(BothWindowsTest, whatTheEmployeeWindowStoresTheLoginAccepts) {
    const BothWindowsCase& c = GetParam();
    // Set before the editor is created, so that it opens for a new employee rather than an
    // existing one.
    appState().EditMode = "Add";
    auto* editor = new reference::fEmployeeSingle;
    ASSERT_TRUE(ui::showAndActivate(editor));
    editor->tName->setText("Jo Smith");
    editor->tLogin->setText(c.editorLogin);
    editor->tPassword->setText(c.editorPassword);
    QTest::mouseClick(editor->bOk, Qt::LeftButton);
    // Proves that the editor saved its record, and that the table was empty before. Otherwise a
    // refused login further down could not be told apart from a failed save.
    ASSERT_EQ(Database::scalar("SELECT count(*) FROM Employee").toInt(), 1) << c.what;
    // Removes the editor so that the login starts with no other window open.
    ui::discardAllWindows();

    showLogin();
    attempt(c.typedUser, c.typedPassword);
    EXPECT_NE(mainWindow(), nullptr) << c.what;
    EXPECT_TRUE(msgs->texts().isEmpty()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, BothWindowsTest,
                         ::testing::Values(BothWindowsCase{"lower case pasted into the editor",
                                                           "jsmith", "tiger", "jsmith", "tiger"},
                                           BothWindowsCase{
                                               "a trailing blank pasted into the editor", "JSMITH ",
                                               "TIGER ", "JSMITH", "TIGER"},
                                           BothWindowsCase{"a trailing blank typed at the login",
                                                           "JSMITH", "TIGER", "JSMITH ", "TIGER "}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Leaving by Cancel counts as a normal exit, unlike the separate exit code used after three
// refusals, and shows no message.
TEST_F(LoginTest, cancelEndsTheProgramAtOnce) {
    showLogin();
    QTest::mouseClick(login->bCancel, Qt::LeftButton);
    EXPECT_TRUE(Program::ended());
    EXPECT_EQ(Program::exitCode(), ui::exitcode::normal);
    EXPECT_TRUE(msgs->texts().isEmpty());
}

TEST_F(LoginTest, helpExplainsLoginsWithoutNamingAnyLoginOrPassword) {
    // Gives the help text a real login and password that it could reveal; with an empty table the
    // last two text checks would prove little.
    givenEmployee({"JSMITH", "TIGER"});
    showLogin();
    QTest::mouseClick(login->Command1, Qt::LeftButton);
    // Stops here if no message came, since the text read next would then mean nothing.
    ASSERT_EQ(msgs->texts().size(), 1);
    const QString help = msgs->lastText();
    EXPECT_TRUE(help.contains("Employees window"));
    EXPECT_TRUE(help.contains("supervisor"));
    EXPECT_FALSE(help.contains("JSMITH"));
    EXPECT_FALSE(help.contains("TIGER"));
    EXPECT_TRUE(login->isVisible());
}

} // namespace
