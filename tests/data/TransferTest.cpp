// Moving a whole database between the kinds of data directory: file to
// server and back, keys, counters and archive included, verified; a target
// that is not empty is refused untouched.

#include "data/Transfer.h"

#include "SmallDisk.h"
#include "TestData.h"
#include "TestServer.h"
#include "data/Database.h"
#include "data/History.h"
#include "data/SampleData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dalvoria::data;
using dalvoria::test::TestServer;

namespace {

class TransferTest : public ::testing::Test {
protected:
    QTemporaryDir fileDir, serverDir, backDir;
    QStringList made;

    void SetUp() override {
        Database::createFresh(fileDir.path());
        Database::open(QDir(fileDir.path()).filePath(mainFileName));
        SampleOptions o;
        o.reservations = 120;
        o.around = QDate(2026, 6, 1);
        writeSampleData(o);
        history::updateRecord("Res", 10, {{"rName", "Changed before the transfer"}});
        // Something in the archive, and a burnt counter past the last key.
        Database::appendToArchive("Res", "rID <= 5");
        Database::appendToArchive("Res2", "r2Link <= 5");
        Database::exec("DELETE FROM Res2 WHERE r2Link <= 5");
        Database::exec("DELETE FROM Res WHERE rID <= 5");
        burnt = Database::reserveCounter("Res");
        Database::close();
        made << TestServer::instance().createDatabase();
        Database::createOnServer(serverDir.path(), TestServer::instance().url(made.last()));
    }
    void TearDown() override {
        Database::close();
        for (const QString& d : made)
            TestServer::instance().dropDatabase(d);
    }
    qint64 burnt = 0;
};

TEST_F(TransferTest, fileToServerAndBackKeepsEveryRowCounterAndArchive) {
    const auto up = transferData(fileDir.path(), serverDir.path());
    const auto down = transferData(serverDir.path(), backDir.path());
    ASSERT_EQ(up.size(), down.size());
    qint64 reservations = 0;
    for (size_t i = 0; i < up.size(); ++i) {
        SCOPED_TRACE(up[i].name.toStdString());
        EXPECT_EQ(up[i].name, down[i].name);
        EXPECT_EQ(up[i].rows, down[i].rows);
        EXPECT_EQ(up[i].checksum, down[i].checksum);
        if (up[i].name == "Res")
            reservations = up[i].rows;
        if (up[i].name == "History") {
            EXPECT_EQ(up[i].rows, 1) << "the history goes with the data";
        }
        if (up[i].name == "archive.Res") {
            EXPECT_EQ(up[i].rows, 5);
        }
    }
    EXPECT_EQ(reservations, 115);
    // Each copy goes on counting past the number the source had burnt.
    for (const QString& dir : {serverDir.path(), backDir.path()}) {
        Database::open(QDir(dir).filePath(mainFileName));
        EXPECT_EQ(Database::rowCount("Res"), 115) << qPrintable(dir);
        EXPECT_EQ(Database::reserveCounter("Res"), burnt + 1) << qPrintable(dir);
        EXPECT_EQ(Database::scalar("SELECT count(*) FROM Company").toInt(), 1);
        Database::close();
    }
    EXPECT_TRUE(QFile::exists(QDir(backDir.path()).filePath(archiveFileName)));
    // The file copy's search index holds every name the copy was given.
    Database::open(QDir(backDir.path()).filePath(mainFileName));
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM Res WHERE length(rName) >= 3 AND rID NOT IN "
                               "(SELECT rowid FROM ResSearch WHERE ResSearch MATCH 'rName : \"' "
                               "|| replace(dalvoria_fold(Res.rName), '\"', '\"\"') || '\"')")
                  .toInt(),
              0);
    EXPECT_EQ(Database::scalar("SELECT group_concat(rowid) FROM ResSearch WHERE ResSearch MATCH "
                               "'rName : \"changed before\"'")
                  .toString(),
              "10");
    Database::close();
}

TEST_F(TransferTest, aTargetThatIsNotEmptyIsRefusedAndLeftAsItWas) {
    transferData(fileDir.path(), serverDir.path());
    // Into the same server again, and onto the file's own folder's kin.
    QTemporaryDir again;
    EXPECT_EQ(
        dalvoria::test::errorNumberOf([&] { transferData(fileDir.path(), serverDir.path()); }),
        err::FileExists);
    EXPECT_EQ(
        dalvoria::test::errorNumberOf([&] { transferData(serverDir.path(), fileDir.path()); }),
        err::FileExists);
    Database::open(QDir(serverDir.path()).filePath(mainFileName));
    EXPECT_EQ(Database::rowCount("Res"), 115);
    Database::close();
    EXPECT_FALSE(QFile::exists(QDir(fileDir.path()).filePath(QString(mainFileName) + ".transfer")));
}

// A target folder on a small disk: the transfer runs out of room while
// making the main file, the archive (the main file's scratch copy was left
// there), while copying or while committing, and each time leaves nothing
// there, as its message says.
TEST(TransferToAFullDisk, saysSoAndLeavesNothingInTheTarget) {
    QTemporaryDir source;
    Database::createFresh(source.path());
    Database::open(QDir(source.path()).filePath(mainFileName));
    SampleOptions o;
    o.reservations = 3000;
    o.around = QDate(2026, 6, 1);
    writeSampleData(o);
    Database::close();
    for (const char* size : {"size=64k", "size=256k", "size=512k", "size=1m"}) {
        SCOPED_TRACE(size);
        QTemporaryDir target;
        dalvoria::test::SmallDisk disk;
        if (!disk.mount(target.path(), size))
            GTEST_SKIP() << "mounting a small tmpfs is not permitted here (needs root)";
        QString message;
        EXPECT_EQ(dalvoria::test::errorNumberOf([&] { transferData(source.path(), target.path()); },
                                                &message),
                  err::DiskFull)
            << qPrintable(message);
        EXPECT_TRUE(message.contains("the disk is full", Qt::CaseInsensitive))
            << qPrintable(message);
        EXPECT_EQ(
            QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
    }
}

} // namespace
