/*
 * Runs program start-up and the first-time setup dialog against a temporary folder that begins
 * empty, then checks both what is on the screen and what is left on disk. The fixtures build on
 * each other: the base one owns the folder and the scripted messages, the next adds showing and
 * filling the dialog, and the last repeats that with input that must be refused. A test shows the
 * dialog first, since filling and clicking go through the pointer this sets. Database is shared by
 * the whole process, so it is closed after each test.
 */
#include "app/StartUp.h"

#include "TestData.h"
#include "UiTest.h"
#include "app/SetupDialog.h"
#include "app/fLogin.h"
#include "data/Database.h"
#include "ui/Password.h"
#include "ui/Program.h"
#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace dalvoria;
using data::Database;

namespace {

class StartUpTest : public test::UiTest {
protected:
    // The database is closed here, while dir still exists. Members are destroyed only after
    // TearDown, and on Windows a file that is still open would keep the folder from being removed.
    void TearDown() override {
        UiTest::TearDown();
        Database::close();
    }
    QString mainFile() const { return dir.filePath("Tour.mdb"); }

    QTemporaryDir dir;
    ui::ScopedScriptedMessages msgs;
};

TEST_F(StartUpTest, databaseThatCannotBeOpenedIsExplainedAndTheProgramEndsCleanly) {
    ASSERT_TRUE(test::writeFile(mainFile(), "this is a letter, not a database"));

    EXPECT_EQ(app::startProgram(dir.path()), ui::exitcode::cannotStart);

    // This has to be an ASSERT: the checks below read the last message, which needs one to be
    // there.
    ASSERT_EQ(msgs->texts().size(), 1);
    EXPECT_TRUE(msgs->lastText().startsWith("Dalvoria cannot open its database " +
                                            QDir::toNativeSeparators(mainFile())));
    EXPECT_TRUE(msgs->lastText().contains("3343"));
    EXPECT_FALSE(Database::isOpen());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible());
    QFile again(mainFile());
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), "this is a letter, not a database") << "the file is left as it was";
}

TEST_F(StartUpTest, goodDatabaseOpensAndShowsTheLogin) {
    Database::createFresh(dir.path());
    // -1 goes with a start that worked: the database stays open and the login is on the screen. A
    // start that fails returns an exit code instead, as in the test above.
    EXPECT_EQ(app::startProgram(dir.path()), -1);
    EXPECT_TRUE(Database::isOpen());
    bool loginShown = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        loginShown |= qobject_cast<app::fLogin*>(w) && w->isVisible();
    EXPECT_TRUE(loginShown);
}

class SetupDialogTest : public StartUpTest {
protected:
    app::SetupDialog* showSetup() {
        setup = new app::SetupDialog(dir.path());
        EXPECT_TRUE(ui::showAndActivate(setup));
        return setup;
    }
    // The boxes are filled by key presses rather than by setting their text, so whatever a box
    // does while the user types also takes place. An empty string presses no key and leaves the
    // box as it was.
    void fill(const QString& name, const QString& login, const QString& password,
              const QString& again) {
        for (auto [box, text] :
             {std::pair{setup->tName, name}, std::pair{setup->tLogin, login},
              std::pair{setup->tPassword, password}, std::pair{setup->tPassword2, again}}) {
            box->setFocus();
            QTest::keyClicks(box, text);
        }
    }
    // The tests read result() from this after OK or Cancel has closed the dialog, so the dialog
    // must not delete itself on closing.
    app::SetupDialog* setup = nullptr;
};

TEST_F(SetupDialogTest, createsAnEmptyDatabaseWithTheSupervisorWhoThenLogsIn) {
    showSetup();
    fill("Pat Kahale", "pkahale", "sunrise7", "sunrise7");
    QTest::mouseClick(setup->bOk, Qt::LeftButton);

    EXPECT_TRUE(msgs->texts().isEmpty());
    EXPECT_EQ(setup->result(), QDialog::Accepted);
    // The login was typed as "pkahale"; it is reported and stored in capitals.
    EXPECT_EQ(setup->createdLogin(), "PKAHALE");
    ASSERT_TRUE(Database::isOpen());
    EXPECT_TRUE(QFile::exists(dir.filePath("Tour_arc.mdb")));
    auto q = Database::exec("SELECT eName, eLogin, eWord, eLevel FROM Employee");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "Pat Kahale");
    EXPECT_EQ(q.value(1).toString(), "PKAHALE");
    EXPECT_TRUE(ui::Password::isHash(q.value(2).toString()));
    // The password was typed as "sunrise7" and is checked here in capitals, so the stored hash
    // must accept that form too.
    EXPECT_TRUE(ui::Password::accepts(q.value(2), "SUNRISE7"));
    EXPECT_EQ(q.value(3).toInt(), 1);
    // A second row would mean that the new database holds someone besides the supervisor.
    EXPECT_FALSE(q.next());
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM Res").toInt(), 0);
}

TEST_F(SetupDialogTest, sampleDatabaseHasDataAndNoLoginWithoutAPassword) {
    showSetup();
    setup->optSample->setChecked(true);
    fill("Pat Kahale", "MSANTOS", "sunrise7", "sunrise7"); // the same login as a sample employee
    QTest::mouseClick(setup->bOk, Qt::LeftButton);

    ASSERT_EQ(setup->result(), QDialog::Accepted);
    EXPECT_GT(Database::scalar("SELECT count(*) FROM Res").toInt(), 100);
    // ifnull turns a NULL password into an empty one, so both kinds of missing password are
    // counted.
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM Employee WHERE eLogin IS NOT NULL AND "
                               "ifnull(eWord, '') = ''")
                  .toInt(),
              0);
    // trim also finds a login stored with spaces around it, so a sample employee left beside the
    // new supervisor would make this 2.
    EXPECT_EQ(
        Database::scalar("SELECT count(*) FROM Employee WHERE trim(eLogin) = 'MSANTOS'").toInt(),
        1);
    EXPECT_EQ(Database::scalar("SELECT eLevel FROM Employee WHERE eLogin = 'MSANTOS'").toInt(), 1);
}

struct RefusedSetup {
    const char* what;
    QString login;
    QString password;
    QString again;
};

class RefusedSetupTest : public SetupDialogTest,
                         public ::testing::WithParamInterface<RefusedSetup> {};

// Each refusal gives exactly one message, writes no file and leaves the dialog open, so the user
// can correct the entry.
TEST_P(RefusedSetupTest, createsNothing) {
    showSetup();
    fill("Pat", GetParam().login, GetParam().password, GetParam().again);
    QTest::mouseClick(setup->bOk, Qt::LeftButton);
    EXPECT_EQ(msgs->texts().size(), 1) << GetParam().what;
    EXPECT_FALSE(QFile::exists(mainFile())) << GetParam().what;
    EXPECT_TRUE(setup->isVisible()) << GetParam().what;
}

// Each case breaks one rule only. In the second, both passwords are empty and therefore equal, so
// the refusal can't come from the comparison. The tests are named case0 to case2.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedSetupTest,
                         ::testing::Values(RefusedSetup{"passwords differ", "PAT", "one", "two"},
                                           RefusedSetup{"no password", "PAT", "", ""},
                                           RefusedSetup{"no login", "", "one", "one"}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(SetupDialogTest, cancelCreatesNothing) {
    showSetup();
    QTest::mouseClick(setup->bCancel, Qt::LeftButton);
    EXPECT_EQ(setup->result(), QDialog::Rejected);
    EXPECT_FALSE(QFile::exists(mainFile()));
}

} // namespace
