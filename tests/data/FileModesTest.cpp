// The files and folders the program makes are its owner's alone (600 and
// 700) whatever the umask; a file it replaces keeps the mode it had.

#include "data/FileModes.h"

#include "TestData.h"
#include "data/Backup.h"
#include "data/Database.h"
#include "data/Server.h"
#include "data/Transfer.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace dalvoria;
using namespace dalvoria::data;
using dalvoria::test::modeOf;
using dalvoria::test::ScopedUmask;

namespace {

// One row of the check made at the end of the first test. The mode is octal text, compared with
// the string modeOf returns, and the first field is printed when that comparison fails.
struct Made {
    const char* what;
    QString path;
    const char* mode;
};

TEST(FileModes, everythingTheProgramMakesIsPrivateWhateverTheUmask) {
    // A mask of 077 would turn a plain 0666 into 600 by itself, so it proves little alone. With 0
    // nothing is taken away, and a file passes just when its mode was set on purpose.
    for (const unsigned mask : {022u, 077u, 0u}) {
        // The mask is printed as two octal digits: 022 is 18, and 18 / 8 = 2 and 18 % 8 = 2 give
        // "umask 022".
        SCOPED_TRACE("umask 0" + std::to_string(mask / 8) + std::to_string(mask % 8));
        ScopedUmask umask(mask);
        QTemporaryDir root;
        const QDir top(root.path());
        // Neither "office" nor "data" exists yet, so createFresh has to make both levels, and the
        // table below checks both.
        const QString data = top.filePath("office/data");
        Database::createFresh(data);
        Database::open(QDir(data).filePath(mainFileName));
        Database::exec("INSERT INTO Hotel (hName) VALUES ('Harbour')");
        Database::checkArchive(); // attaches the archive, as archiving does
        const QString wal = QDir(data).filePath(QString(mainFileName) + "-wal");
        const QString shm = QDir(data).filePath(QString(mainFileName) + "-shm");
        ASSERT_TRUE(QFileInfo::exists(wal));
        // Read while the database is still open, because SQLite removes the -wal and -shm files
        // when the last connection closes cleanly.
        const QString walMode = modeOf(wal), shmMode = modeOf(shm);
        Database::close();
        backupDatabases(data, top.filePath("backups/monday"));
        // This folder is made by the test under the mask, so its own mode is not in the table,
        // just that of the dalvoria.ini written into it.
        ASSERT_TRUE(top.mkdir("server"));
        writeServerSettings(top.filePath("server"),
                            ServerAddress::parse("postgresql://localhost/office"));
        transferData(data, top.filePath("moved/data"));
        restoreDatabases(top.filePath("backups/monday"), top.filePath("restored"), false);

        const std::vector<Made> made = {
            {"the data directory", data, "700"},
            {"the folder above it", top.filePath("office"), "700"},
            {"the database", QDir(data).filePath(mainFileName), "600"},
            {"the archive", QDir(data).filePath(archiveFileName), "600"},
            {"the backup folder", top.filePath("backups/monday"), "700"},
            {"the backup's database", top.filePath("backups/monday/Tour.mdb"), "600"},
            {"the backup's archive", top.filePath("backups/monday/Tour_arc.mdb"), "600"},
            {"the backup's checksums", top.filePath("backups/monday/SHA256SUMS"), "600"},
            {"dalvoria.ini", top.filePath("server/dalvoria.ini"), "600"},
            {"a transfer's folder", top.filePath("moved/data"), "700"},
            {"a transfer's database", top.filePath("moved/data/Tour.mdb"), "600"},
            {"a transfer's archive", top.filePath("moved/data/Tour_arc.mdb"), "600"},
            {"a restore's folder", top.filePath("restored"), "700"},
            {"a restored database", top.filePath("restored/Tour.mdb"), "600"},
            {"a restored archive", top.filePath("restored/Tour_arc.mdb"), "600"},
        };
        // EXPECT rather than ASSERT, so one wrong mode does not hide the rows after it.
        for (const Made& m : made)
            EXPECT_EQ(modeOf(m.path), m.mode) << m.what << ": " << qPrintable(m.path);
        EXPECT_EQ(walMode, "600") << "the write-ahead log";
        EXPECT_EQ(shmMode, "600") << "the shared-memory file";
    }
}

// An office that shares its data folder with a group keeps it shared
// across a restore; the file moved aside keeps its mode too.
TEST(FileModes, aRestoredFileKeepsTheModeOfTheFileItReplaces) {
    // Under 022 a plain 0666 file would come out as 644. So 640 below can come just from the
    // replaced file, and 600 from the program's own choice.
    ScopedUmask umask(022);
    QTemporaryDir root;
    const QDir top(root.path());
    const QString data = top.filePath("data");
    Database::createFresh(data);
    backupDatabases(data, top.filePath("backup"));
    const QString main = QDir(data).filePath(mainFileName);
    // The archive is left alone here. Its 600 at the end shows that each file takes the mode of
    // its own predecessor, not that of the main database.
    ASSERT_EQ(::chmod(QFile::encodeName(main).constData(), 0640), 0);
    restoreDatabases(top.filePath("backup"), data, true);
    EXPECT_EQ(modeOf(main), "640");
    EXPECT_EQ(modeOf(main + beforeRestoreSuffix), "640");
    EXPECT_EQ(modeOf(QDir(data).filePath(archiveFileName)), "600");
}

TEST(FileModes, foldersThatExistAreLeftAsTheyAre) {
    ScopedUmask umask(022);
    QTemporaryDir root;
    const QString shared = QDir(root.path()).filePath("shared");
    ASSERT_TRUE(QDir().mkdir(shared));
    // The mode is set with chmod because mkdir's result depends on the umask. The leading 2 is the
    // setgid bit, which on Linux new subfolders inherit, so the plain 700 expected of them means
    // they do not carry it.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 02770), 0);
    // One call makes two levels, and both are checked, so the folder in between must be as private
    // as the last one.
    EXPECT_TRUE(filemodes::makeFolders(shared + "/temp/a"));
    EXPECT_EQ(modeOf(shared), "2770");
    EXPECT_EQ(modeOf(shared + "/temp"), "700");
    EXPECT_EQ(modeOf(shared + "/temp/a"), "700");
    // A file in the way is no folder.
    ASSERT_TRUE(test::writeFile(shared + "/file"));
    // A path that runs through a regular file must be reported by the return value, not by an
    // exception, which would end the test.
    EXPECT_FALSE(filemodes::makeFolders(shared + "/file/b"));
}

} // namespace
