/*
 * Drives the backup and restore actions of the main window against a temporary data folder, with
 * scripted answers in place of message boxes and of the folder dialog. The fixture's chooser
 * returns whatever `chosen` holds when an action asks, so a test sets the folder first, queues an
 * answer for a question it wants confirmed, and only then triggers the action. The outcome is read
 * from the last message, the rows in Hotel and the files beside the database. A refused restore
 * must leave the database open, its rows as they were and no before-restore copy.
 */
#include "app/BackupEntries.h"

#include "TempDataDir.h"
#include "app/fMainTour.h"
#include "data/Database.h"
#include "ui/AppState.h"
#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace dalvoria;
using data::Database;

namespace {

class BackupEntriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::resetUiState();
        ui::appState().IsSupervisor = true;
        main = new app::fMainTour;
        ASSERT_TRUE(ui::showAndActivate(main));
        // The lambda reads `chosen` at each call, so one installation serves several folders. It
        // captures the fixture, so TearDown must put the previous chooser back before the fixture
        // is destroyed.
        previous = app::installFolderChooser([this](QWidget*, const QString&) { return chosen; });
    }
    void TearDown() override {
        app::installFolderChooser(previous);
        ui::discardAllWindows();
    }
    qint64 hotels() { return Database::scalar("SELECT count(*) FROM Hotel").toLongLong(); }

    test::TempDataDir dir;
    ui::ScopedScriptedMessages msgs;
    QTemporaryDir scratch;
    QString chosen;
    app::FolderChooser previous;
    app::fMainTour* main = nullptr;
};

TEST_F(BackupEntriesTest, supervisorBacksUpAndRestoresFromTheToolsMenu) {
    Database::exec("INSERT INTO Hotel (hName) VALUES ('Kept')");
    chosen = scratch.filePath("monday");
    main->mBackup->trigger();
    EXPECT_TRUE(msgs->lastText().startsWith("The backup in " + chosen + " is complete and checked"))
        << msgs->lastText().toStdString();
    EXPECT_TRUE(QFileInfo::exists(chosen + "/SHA256SUMS"));
    EXPECT_TRUE(main->findChildren<QProgressDialog*>().isEmpty());

    // Added after the backup, so a count of 1 after the restore means that 'Kept' came back and
    // 'Later' went with the replaced file.
    Database::exec("INSERT INTO Hotel (hName) VALUES ('Later')");
    msgs->queue(ui::Answer::ok());
    main->mRestore->trigger();
    EXPECT_EQ(msgs->unanswered(), 0);
    EXPECT_TRUE(msgs->lastText().startsWith("The backup in " + chosen + " is restored"))
        << msgs->lastText().toStdString();
    ASSERT_TRUE(Database::isOpen());
    EXPECT_EQ(hotels(), 1);
    EXPECT_TRUE(QFileInfo::exists(dir.file("Tour.mdb.before-restore")));
}

TEST_F(BackupEntriesTest, damagedBackupChangesNothingAndTheDataStaysOpen) {
    chosen = scratch.filePath("b");
    main->mBackup->trigger();
    {
        // One byte appended after the backup makes the archive file differ from what was saved.
        // The block closes the file, so the byte is written out before the restore reads it.
        QFile f(chosen + "/Tour_arc.mdb");
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("x");
    }
    Database::exec("INSERT INTO Hotel (hName) VALUES ('Current')");
    msgs->queue(ui::Answer::ok());
    main->mRestore->trigger();
    EXPECT_TRUE(msgs->lastText().startsWith("Nothing was restored."))
        << msgs->lastText().toStdString();
    EXPECT_TRUE(msgs->lastText().contains(QDir::toNativeSeparators(chosen + "/Tour_arc.mdb")));
    ASSERT_TRUE(Database::isOpen());
    EXPECT_EQ(hotels(), 1);
    EXPECT_FALSE(QFileInfo::exists(dir.file("Tour.mdb.before-restore")));
}

// Whether process pid has path open (its descriptors, as /proc lists them).
bool holdsOpen(qint64 pid, const QString& path) {
    const QDir fds(QString("/proc/%1/fd").arg(pid));
    // Each entry is a link to an open file, with its path resolved; hence the canonical path on
    // the other side. A process that has ended lists nothing and gives false.
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget(fds.filePath(fd)) == QFileInfo(path).canonicalFilePath())
            return true;
    return false;
}

// Another clerk's program on the same files, waiting at its login: the
// restore would swap the file from under it, and its saves would go on into
// the file kept beside.
TEST_F(BackupEntriesTest, restoreIsRefusedWhileAnotherProgramHasTheDataOpen) {
    chosen = scratch.filePath("b");
    main->mBackup->trigger();
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    other.setProcessEnvironment(env);
    other.start(DALVORIA_PROGRAM, {"--data-dir", dir.path()});
    ASSERT_TRUE(other.waitForStarted(10000));
    // A started process has not necessarily opened its database yet, so this polls for up to 200 ×
    // 50 ms, about ten seconds.
    for (int i = 0; i < 200 && !holdsOpen(other.processId(), dir.file("Tour.mdb")); ++i)
        QTest::qWait(50);
    ASSERT_TRUE(holdsOpen(other.processId(), dir.file("Tour.mdb")));

    Database::exec("INSERT INTO Hotel (hName) VALUES ('Current')");
    msgs->queue(ui::Answer::ok());
    main->mRestore->trigger();
    other.kill();
    other.waitForFinished();
    EXPECT_TRUE(msgs->lastText().startsWith("Nothing was restored."))
        << msgs->lastText().toStdString();
    EXPECT_TRUE(msgs->lastText().contains("is open in another program"))
        << msgs->lastText().toStdString();
    ASSERT_TRUE(Database::isOpen());
    EXPECT_EQ(hotels(), 1);
    EXPECT_FALSE(QFileInfo::exists(dir.file("Tour.mdb.before-restore")));
}

TEST_F(BackupEntriesTest, cancellingTheQuestionOrTheFolderDoesNothing) {
    chosen.clear();
    main->mBackup->trigger();
    main->mRestore->trigger();
    EXPECT_TRUE(msgs->texts().isEmpty());
    chosen = scratch.path();
    main->mRestore->trigger(); // the question is answered Cancel
    // The single text is the restore question itself: no result message follows a Cancel.
    EXPECT_EQ(msgs->texts().size(), 1);
    EXPECT_TRUE(Database::isOpen());
}

// Does without the fixture, whose SetUp creates the window for a supervisor; here the flag must be
// false before the window is constructed.
TEST(BackupEntries, areForSupervisorsOnly) {
    test::TempDataDir dir;
    ui::resetUiState();
    ui::appState().IsSupervisor = false;
    auto* main = new app::fMainTour;
    EXPECT_FALSE(main->mBackup->isEnabled());
    EXPECT_FALSE(main->mRestore->isEnabled());
    ui::discardAllWindows();
}

} // namespace
