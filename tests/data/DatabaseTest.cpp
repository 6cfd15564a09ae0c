/*
 * Exercises Database at the level of files: creating and opening them, refusing unsuitable ones,
 * copying rows to the archive, keeping row counts and rolling back. A plain TempDataDir starts a
 * test with the database open, while TempDataDir with false leaves the files closed for the test
 * to open itself. The open database is shared by the whole process through static calls, so tests
 * close it before they open another file. Where a refusal must leave a file alone, its digest is
 * compared before and after in addition to the error number.
 */
#include "data/Database.h"

#include "TempDataDir.h"
#include "TestData.h"
#include "data/Cursor.h"
#include "data/Schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace dalvoria::data;
using dalvoria::test::digestOf;
using dalvoria::test::errorNumberOf;
using dalvoria::test::TempDataDir;

namespace {

TEST(DatabaseFiles, freshDatabaseHasSchemaCompanyArchiveAndVersion) {
    TempDataDir dir;
    EXPECT_TRUE(QFile::exists(dir.file("Tour_arc.mdb")));
    Cursor company(Source::table("Company"));
    ASSERT_EQ(company.recordCount(), 1);
    EXPECT_EQ(company.text("cSetting"), "eeeeeeeeeeeeee");
    EXPECT_EQ(company.text("cResDescrip"), "Additional:");
    EXPECT_EQ(Database::scalar("PRAGMA user_version").toInt(), Schema::version);
    EXPECT_EQ(Database::scalar("PRAGMA journal_mode").toString(), "wal");
    // Opening a cursor on a saved query is enough to show that it exists and can be run, even with
    // no rows.
    for (const char* q : {"Sched1", "Commission", "CommissionAll"})
        EXPECT_NO_THROW(Cursor(Source::table(q))) << q;
    Database::close();
    // The archive holds the same tables, and no company record of its own.
    Database::open(dir.file("Tour_arc.mdb"));
    EXPECT_EQ(Cursor(Source::table("Company")).recordCount(), 0);
}

TEST(DatabaseFiles, createRefusesWhereTourMdbExistsAndChangesNothing) {
    TempDataDir dir(false);
    const QByteArray before = digestOf(dir.file("Tour.mdb"));
    // createFresh takes the folder, finds Tour.mdb in it and must stop before it writes.
    EXPECT_EQ(errorNumberOf([&] { Database::createFresh(dir.path()); }), err::FileExists);
    EXPECT_EQ(digestOf(dir.file("Tour.mdb")), before);
}

TEST(DatabaseFiles, createLeavesAnExistingArchiveAlone) {
    QTemporaryDir dir;
    // This text is no database, so any attempt to set up or replace the archive would show in the
    // digest.
    ASSERT_TRUE(dalvoria::test::writeFile(dir.filePath("Tour_arc.mdb"), "earlier archive"));
    Database::createFresh(dir.path());
    EXPECT_EQ(digestOf(dir.filePath("Tour_arc.mdb")),
              QCryptographicHash::hash("earlier archive", QCryptographicHash::Sha256));
}

TEST(DatabaseFiles, refusesFilesThatAreNotOursWithoutWritingThem) {
    QTemporaryDir dir;
    // Each case makes its own file at the path it is handed and names the error that opening it
    // must give.
    struct Case {
        const char* what;
        std::function<void(const QString&)> make;
        int number;
    } cases[] = {
        {"text file",
         [](const QString& p) { dalvoria::test::writeFile(p, "hello, not a database"); },
         err::UnrecognizedDatabase},
        {"empty file", [](const QString& p) { dalvoria::test::writeFile(p); },
         err::UnrecognizedDatabase},
        {"other sqlite database",
         [](const QString& p) {
             Database::createFile(p, false);
             Database::open(p);
             // The file is complete and has the right version apart from this one table, so the
             // refusal has to come from looking at the tables.
             Database::exec("DROP TABLE Hotel");
             Database::close();
         },
         err::UnrecognizedDatabase},
        {"newer schema",
         [](const QString& p) {
             Database::createFile(p, false);
             Database::open(p);
             // Here the version alone differs, by one, and must give an error of its own instead
             // of "unrecognized".
             Database::exec(QString("PRAGMA user_version = %1").arg(Schema::version + 1));
             Database::close();
         },
         err::NewerSchema},
        {"missing file", [](const QString&) {}, err::FileNotFound},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString("case%1.mdb").arg(n++));
        c.make(path);
        // Stays empty just for the missing file, which has nothing to compare. The empty file
        // still has a digest and is compared.
        const QByteArray before = QFile::exists(path) ? digestOf(path) : QByteArray();
        try {
            Database::open(path);
            ADD_FAILURE() << c.what << " was opened";
        } catch (const DbError& e) {
            EXPECT_EQ(e.number(), c.number) << c.what;
            // The message must name the path, so that the user can tell which file was meant; the
            // missing file is exempt from this check.
            if (c.number != err::FileNotFound) {
                EXPECT_TRUE(e.description().contains(QDir::toNativeSeparators(path)))
                    << qPrintable(e.description());
            }
        }
        // A failed open must not leave a half-opened database behind for the next case.
        EXPECT_FALSE(Database::isOpen());
        if (!before.isEmpty()) {
            EXPECT_EQ(digestOf(path), before) << c.what;
        }
    }
}

// Makes a folder read-only even for root (whose permission bits do not
// bind), through the immutable flag; false where the file system cannot.
bool makeReadOnly(const QString& path, bool readOnly) {
    if (geteuid() != 0) {
        // The execute bit stays set because a folder cannot be entered without it.
        const auto rw = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
        return QFile::setPermissions(path, readOnly ? rw : rw | QFileDevice::WriteOwner);
    }
    // execute gives a negative number when the program cannot be started or crashes, so that also
    // counts as false and the callers skip their test.
    return QProcess::execute("chattr", {readOnly ? "+i" : "-i", path}) == 0;
}

TEST(DatabaseFiles, readOnlyDataDirectoryIsRefusedClearly) {
    TempDataDir dir(false);
    if (!makeReadOnly(dir.path(), true))
        GTEST_SKIP() << "cannot make a folder read-only here";
    const QByteArray before = digestOf(dir.file("Tour.mdb"));
    int number = 0;
    QString text;
    try {
        Database::open(dir.file("Tour.mdb"));
    } catch (const DbError& e) {
        number = e.number();
        text = e.description();
    }
    // Both results are stored first and asserted later, after the folder has been made writable
    // again.
    const int createNumber = [&] {
        try {
            // Needs a new subfolder inside the read-only one, so it must fail before any database
            // is made.
            Database::createFresh(dir.path() + "/sub");
        } catch (const DbError& e) {
            return e.number();
        }
        return 0;
    }();
    // Must run before the test ends, since a read-only folder could not be emptied and removed.
    makeReadOnly(dir.path(), false);
    EXPECT_EQ(number, err::CannotOpenFile);
    EXPECT_TRUE(text.contains("read-only")) << text;
    EXPECT_EQ(createNumber, err::CannotOpenFile);
    EXPECT_EQ(digestOf(dir.file("Tour.mdb")), before);
    EXPECT_FALSE(Database::isOpen());
}

TEST(DatabaseFiles, readOnlyFileIsRefusedClearly) {
    TempDataDir dir(false);
    // Here the folder stays writable and the file alone is read-only, which must give the same
    // error.
    if (!makeReadOnly(dir.file("Tour.mdb"), true))
        GTEST_SKIP() << "cannot make a file read-only here";
    int number = 0;
    try {
        Database::open(dir.file("Tour.mdb"));
    } catch (const DbError& e) {
        number = e.number();
    }
    makeReadOnly(dir.file("Tour.mdb"), false);
    EXPECT_EQ(number, err::CannotOpenFile);
}

TEST(DataDirectory, givenThenProgramDirWithDatabaseThenPerUser) {
    QTemporaryDir program, user;
    // A given directory is returned as it stands, without a check that it exists.
    EXPECT_EQ(resolveDataDirectory("/x/given", program.path(), user.path()), "/x/given");
    EXPECT_EQ(resolveDataDirectory("", program.path(), user.path()), user.path());
    // An empty file is enough: the choice depends on the name being there, not on a usable
    // database.
    dalvoria::test::writeFile(QDir(program.path()).filePath("Tour.mdb"));
    EXPECT_EQ(resolveDataDirectory("", program.path(), user.path()), program.path());
}

TEST(Archive, appendSkipsRowsAlreadyThereAndNeedsTheFile) {
    TempDataDir dir;
    for (int i = 0; i < 3; ++i)
        Database::exec("INSERT INTO Hotel (hName) VALUES (?)", {QString("H%1").arg(i)});
    // Keys 1 and 2 are copied first, so the next call for the whole table adds just the third, and
    // another one adds none.
    EXPECT_EQ(Database::appendToArchive("Hotel", "hID <= ?", {2}), 2);
    EXPECT_EQ(Database::appendToArchive("hotel"), 1);
    EXPECT_EQ(Database::appendToArchive("Hotel"), 0);
    // A new archive has no company record, so the first call copies it and the second finds it
    // there.
    EXPECT_EQ(Database::appendToArchive("Company"), 1);
    EXPECT_EQ(Database::appendToArchive("Company"), 0);
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM arc.Hotel").toInt(), 3);
    EXPECT_EQ(errorNumberOf([] { Database::appendToArchive("NoSuch"); }), err::NoSuchTable);
    Database::close();
    // Removed while the database is closed, so that it is opened again without an archive.
    // Appending must then fail and not quietly create the file.
    QFile::remove(dir.file("Tour_arc.mdb"));
    Database::open(dir.file("Tour.mdb"));
    EXPECT_EQ(errorNumberOf([] { Database::appendToArchive("Hotel"); }), err::FileNotFound);
    EXPECT_FALSE(QFile::exists(dir.file("Tour_arc.mdb")));
}

TEST(RowCounts, followInsertsAndDeletesAndAreRebuiltWhenMissing) {
    TempDataDir dir;
    Database::exec("INSERT INTO Hotel (hName) VALUES ('a'), ('b'), ('c')");
    Database::exec("DELETE FROM Hotel WHERE hName = 'b'");
    EXPECT_EQ(Cursor(Source::table("Hotel")).recordCount(), 2);
    // Takes away the kept counts. Opening the file again must rebuild them from the rows present:
    // 2 hotels and 1 company.
    Database::exec("DROP TABLE RowCounts");
    Database::close();
    Database::open(dir.file("Tour.mdb"));
    EXPECT_EQ(Cursor(Source::table("Hotel")).recordCount(), 2);
    EXPECT_EQ(Cursor(Source::table("Company")).recordCount(), 1);
    // The count must also follow inserts made after the rebuild, not just be right once: 2 + 1 =
    // 3.
    Database::exec("INSERT INTO Hotel (hName) VALUES ('d')");
    EXPECT_EQ(Database::rowCount("Hotel"), 3);
}

TEST(Archive, aReplacedArchiveFileReceivesTheNextRowsNotTheOldOne) {
    TempDataDir dir;
    Database::exec("INSERT INTO Hotel (hName) VALUES ('first')");
    EXPECT_EQ(Database::appendToArchive("Hotel"), 1);
    // The first append has already used the old file. The database stays open here while the file
    // under that name is replaced.
    QFile::remove(dir.file("Tour_arc.mdb"));
    Database::createFile(dir.file("Tour_arc.mdb"), false);
    EXPECT_EQ(Database::appendToArchive("Hotel"), 1)
        << "the new, empty archive takes the row again";
    // After detaching, the next append has to reach the archive anew. It copies nothing, which
    // shows that the row is in the new file.
    Database::detachArchive();
    EXPECT_EQ(Database::appendToArchive("Hotel"), 0);
    Database::close();
    Database::open(dir.file("Tour_arc.mdb"));
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM Hotel").toInt(), 1);
}

TEST(Transactions, failureRollsBackEveryStatement) {
    TempDataDir dir;
    EXPECT_THROW(Database::transaction([] {
                     Database::exec("INSERT INTO Hotel (hName) VALUES ('kept?')");
                     // 41 characters are more than hName takes, so this insert fails after the
                     // first has succeeded. The error must reach the caller, and the first row
                     // must be gone.
                     Database::exec("INSERT INTO Hotel (hName) VALUES (?)", {QString(41, 'x')});
                 }),
                 DbError);
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM Hotel").toInt(), 0);
}

} // namespace
