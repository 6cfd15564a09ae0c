// A child for the crash tests: saves reservations, or archives, until it is
// killed. It tells its parent on stdout, unbuffered, what it is about to
// commit ("begin N") and what has been committed ("saved N").
//
//   dalvoria_crash_child save DIR FIRST [delete] [die-before-commit=K]
//   dalvoria_crash_child archive DIR CUTOFF BATCH [die-after-step=K]
//   dalvoria_crash_child restore SRC DIR [die-after-step=K]
//   dalvoria_crash_child hold program DIR | hold wal FILE | hold reading FILE
//
// "delete" keeps the file in rollback-journal mode, as files made before the
// write-ahead log are, with a tiny page cache so that a save writes pages to
// the file before it commits. "die-before-commit=K" kills the child itself
// inside the K-th save's transaction, after its writes. "hold" keeps a file
// open until it is killed, saying "open" once it does: as the program does
// (Database::open on DIR/Tour.mdb, idle), a plain connection in the
// write-ahead-log mode (idle), or one inside a read transaction.

#include "data/Backup.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "tools/Archiver.h"

#include <QCoreApplication>
#include <QDir>
#include <csignal>
#include <sqlite3.h>
#include <unistd.h>

using namespace dalvoria;
using data::Cursor;
using data::Database;
using data::Source;

namespace {

void tell(const QByteArray& line) {
    const QByteArray l = line + "\n";
    (void)!::write(1, l.constData(), size_t(l.size()));
}

int save(const QString& dir, qint64 first, bool rollbackJournal, int dieAt) {
    Database::open(QDir(dir).filePath("Tour.mdb"));
    if (rollbackJournal) {
        Database::exec("PRAGMA journal_mode = DELETE");
        Database::exec("PRAGMA cache_size = 5");
    }
    Cursor res(Source::table("Res"));
    Cursor line(Source::table("Res2"));
    Cursor marker(Source::filtered("Hotel", "hName = 'crash marker'", {}));
    for (qint64 n = first;; ++n) {
        const QByteArray tag = QByteArray::number(n);
        Database::transaction([&] {
            res.addNew();
            res.setValue("rDate", QDate(2026, 12, 1));
            res.setValue("rTourDate", QDate(2026, 12, 15));
            res.setValue("rAgency", 1);
            res.setValue("rName", "crash " + tag);
            res.setValue("rNotes", QString(300, 'a')); // enough to spill pages
            res.update();
            for (int l = 0; l < 2; ++l) {
                line.addNew();
                line.setValue("r2Link", res.integer("rID"));
                line.setValue("r2Pax", l + 1);
                line.update();
            }
            marker.setValue("hContact", tag);
            marker.update();
            tell("begin " + tag);
            if (dieAt > 0 && n - first + 1 == dieAt)
                ::kill(::getpid(), SIGKILL);
        });
        tell("saved " + tag);
    }
}

int archive(const QString& dir, const QString& cutoff, int batch, int dieAfterStep) {
    Database::open(QDir(dir).filePath("Tour.mdb"));
    tools::Archiver a(QDate::fromString(cutoff, Qt::ISODate));
    a.setBatchSize(batch);
    int steps = 0;
    a.afterStep = [&steps, dieAfterStep](tools::ArchiveStep s) {
        tell("step " + tools::toString(s).toUtf8());
        if (dieAfterStep > 0 && ++steps == dieAfterStep)
            ::kill(::getpid(), SIGKILL);
    };
    a.run();
    Database::close();
    tell("done");
    return 0;
}

int restore(const QString& src, const QString& dir, int dieAfterStep) {
    int steps = 0;
    data::setRestoreStepHook([&steps, dieAfterStep](const QString& step) {
        tell("step " + step.toUtf8());
        if (dieAfterStep > 0 && ++steps == dieAfterStep)
            ::kill(::getpid(), SIGKILL);
    });
    try {
        data::restoreDatabases(src, dir, true);
    } catch (const data::BackupError& e) {
        tell("error " + e.message().toUtf8());
        return 2;
    }
    tell("done");
    return 0;
}

int hold(const QString& how, const QString& where) {
    if (how == "program") {
        Database::open(QDir(where).filePath("Tour.mdb"));
        tell("open");
        for (;;)
            ::pause();
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(where).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const char* sql = how == "wal" ? "PRAGMA journal_mode=WAL; SELECT count(*) FROM sqlite_master"
                                   : "BEGIN; SELECT count(*) FROM sqlite_master";
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        tell("error " + QByteArray(sqlite3_errmsg(db)));
        return 2;
    }
    tell("open");
    for (;;)
        ::pause();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() >= 4 && args[1] == "save") {
            int dieAt = 0;
            for (const QString& a : args.mid(4))
                if (a.startsWith("die-before-commit="))
                    dieAt = a.mid(18).toInt();
            return save(args[2], args[3].toLongLong(), args.contains("delete"), dieAt);
        }
        if (args.size() >= 5 && args[1] == "archive") {
            int dieAfter = 0;
            for (const QString& a : args.mid(5))
                if (a.startsWith("die-after-step="))
                    dieAfter = a.mid(15).toInt();
            return archive(args[2], args[3], args[4].toInt(), dieAfter);
        }
        if (args.size() >= 4 && args[1] == "restore") {
            int dieAfter = 0;
            for (const QString& a : args.mid(4))
                if (a.startsWith("die-after-step="))
                    dieAfter = a.mid(15).toInt();
            return restore(args[2], args[3], dieAfter);
        }
        if (args.size() >= 4 && args[1] == "hold")
            return hold(args[2], args[3]);
    } catch (const data::DbError& e) {
        tell("error " + e.numbered().toUtf8());
        return 2;
    }
    tell("usage: save DIR FIRST [delete] [die-before-commit=K] | archive DIR CUTOFF BATCH "
         "[die-after-step=K] | restore SRC DIR [die-after-step=K] | hold program|wal|reading "
         "WHERE");
    return 1;
}
