// The office on a PostgreSQL server under load: eight clerk processes, each
// opening, editing and saving reservations and their lines and adding new
// ones through the record cursor, two of them editing the same few records
// on purpose. Bounded (time and count) and local (the benchmarks' cluster,
// Unix socket only); not a test of CTest.
//
//   bench_clerks [--data-dir DIR] [--seconds 60] [--reservations 10000]
//
// A fresh database with the sample on the cluster in DIR/pg (see
// BenchServer), dropped at the end. Each save appends a token of its own to
// the record (rNotes, a line's r2Descrip2) or names a new reservation with
// it; a conflict is answered by a headless resolver that records it and
// takes the other clerk's record, on which the clerk appends its token again.
// At the end the database must hold exactly the tokens of the saves reported
// done, once each; the two clerks on the same records must have met
// conflicts and the others none; every new key is reported by one save only
// and the counters go on past them. Prints saves per second and the save
// times; exits non-zero on any fault.

#include "BenchData.h"
#include "data/Cursor.h"
#include "data/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <unistd.h>

using namespace dalvoria;
using namespace dalvoria::data;

namespace {

constexpr int clerkCount = 8;
constexpr int sharedClerks = 2;      // clerks 0 and 1 edit the same records
constexpr int sharedRecords = 3;     // ... these few reservations and their lines
constexpr int recordsPerClerk = 40;  // every other clerk has records of its own
constexpr qint64 maxActions = 50000; // per clerk: bounded also when the server is fast

void tell(const QByteArray& line) {
    const QByteArray l = line + "\n";
    (void)!::write(1, l.constData(), size_t(l.size()));
}

QString appended(const QVariant& before, const QString& token) {
    const QString b = before.toString();
    return b.isEmpty() ? token : b + " " + token;
}

// One clerk. Output lines (parsed by the parent):
//   saved TABLE KEY TOKEN MS      an edit stored
//   added TOKEN RID LINE1 LINE2 MS a new reservation stored
//   conflict TABLE KEY KIND       reported to this clerk by the cursor
//   attempt MS                    any save's time, stored or not
//   stats actions=N errors=E [first error]
class Clerk {
public:
    Clerk(int index, const QList<qint64>& keys)
        : index_(index), keys_(keys), rng_(std::uint32_t(1000 + index)),
          shared_(index < sharedClerks) {}

    int run(const QString& dir, int seconds) {
        QString firstError;
        qint64 actions = 0, errors = 0;
        try {
            Database::open(QDir(dir).filePath(mainFileName));
            Cursor::setConflictResolver([](const SaveConflict& c) {
                const bool changed = c.kind == SaveConflict::Kind::Changed;
                tell(QString("conflict %1 %2 %3")
                         .arg(c.table)
                         .arg(c.key)
                         .arg(changed ? "changed" : "deleted")
                         .toUtf8());
                return changed ? ConflictChoice::TakeTheirs : ConflictChoice::Drop;
            });
            Cursor reservations(Source::table("Res"));
            bench::ReservationSaver saver;
            QElapsedTimer total;
            total.start();
            while (total.elapsed() < seconds * 1000LL && actions < maxActions) {
                const QString token = QString("k%1n%2").arg(index_).arg(++actions);
                const qint64 key = keys_[int(rng_() % unsigned(keys_.size()))];
                const unsigned pick = rng_() % 100;
                try {
                    if (pick < 45) {
                        reservations.findFirst("rID = ?", {key});
                        editUntilSaved(reservations, "Res", "rNotes", token);
                    } else if (pick < 85) {
                        Cursor lines(Source::filtered("Res2", "r2Link = ?", {key}));
                        for (qint64 n = rng_() % unsigned(std::max<qint64>(lines.recordCount(), 1));
                             n > 0; --n)
                            lines.moveNext();
                        editUntilSaved(lines, "Res2", "r2Descrip2", token);
                    } else {
                        QElapsedTimer one;
                        one.start();
                        const auto k = saver.save(token, token);
                        const double ms = one.nsecsElapsed() / 1e6;
                        tell(QString("attempt %1").arg(ms).toUtf8());
                        tell(QString("added %1 %2 %3 %4 %5")
                                 .arg(token)
                                 .arg(k.reservation)
                                 .arg(k.lines[0])
                                 .arg(k.lines[1])
                                 .arg(ms)
                                 .toUtf8());
                    }
                } catch (const DbError& e) {
                    if (++errors == 1)
                        firstError = e.numbered();
                    saver.cancel();
                    if (reservations.editMode() != EditMode::None)
                        reservations.cancelUpdate();
                }
            }
            Database::close();
        } catch (const DbError& e) {
            ++errors;
            firstError = e.numbered();
        }
        tell(QString("stats actions=%1 errors=%2 %3")
                 .arg(actions)
                 .arg(errors)
                 .arg(firstError.left(300))
                 .toUtf8());
        return errors ? 1 : 0;
    }

private:
    // Appends token to field of the cursor's record and saves; after a
    // conflict the cursor holds the other clerk's record, and the token is
    // appended to that.
    void editUntilSaved(Cursor& c, const char* table, const char* field, const QString& token) {
        if (!c.hasCurrent())
            return;
        for (int attempt = 0; attempt < 20; ++attempt) {
            const qint64 key = c.integer(std::strcmp(table, "Res") == 0 ? "rID" : "r2ID");
            c.setValue(field, appended(c.value(field), token));
            // The two on the same records take a moment over the form, as a
            // clerk does, so that the other's save falls in between.
            if (shared_)
                QThread::usleep(rng_() % 4000);
            QElapsedTimer one;
            one.start();
            const SaveOutcome outcome = c.update();
            const double ms = one.nsecsElapsed() / 1e6;
            tell(QString("attempt %1").arg(ms).toUtf8());
            if (outcome == SaveOutcome::Saved) {
                tell(QString("saved %1 %2 %3 %4").arg(table).arg(key).arg(token).arg(ms).toUtf8());
                return;
            }
            if (outcome != SaveOutcome::TookTheirs)
                throw DbError(0, QString("unexpected save outcome %1 on %2 %3")
                                     .arg(int(outcome))
                                     .arg(table)
                                     .arg(key));
        }
        throw DbError(0, QString("%1 %2 not saved after 20 conflicts").arg(table).arg(token));
    }

    int index_;
    QList<qint64> keys_;
    std::mt19937 rng_;
    bool shared_;
};

struct Outcome {
    std::map<std::pair<QString, qint64>, std::multiset<QString>> saved; // (table, key) -> tokens
    std::map<QString, QList<qint64>> added;                             // token -> rID, lines
    std::vector<double> attempts;
    std::map<QString, std::vector<double>> savedTimes; // "Res", "Res2", "new"
    qint64 saves = 0;
    qint64 conflicts[clerkCount] = {};
    qint64 errors = 0;
    QStringList faults;
};

void readClerk(int clerk, const QByteArray& out, Outcome& o) {
    bool stats = false;
    for (const QByteArray& raw : out.split('\n')) {
        const QStringList w = QString::fromUtf8(raw).split(' ');
        if (w[0] == "saved" && w.size() == 5) {
            o.saved[{w[1], w[2].toLongLong()}].insert(w[3]);
            o.savedTimes[w[1]].push_back(w[4].toDouble());
            ++o.saves;
        } else if (w[0] == "added" && w.size() == 6) {
            o.added[w[1]] = {w[2].toLongLong(), w[3].toLongLong(), w[4].toLongLong()};
            o.savedTimes["new"].push_back(w[5].toDouble());
            ++o.saves;
        } else if (w[0] == "conflict") {
            ++o.conflicts[clerk];
        } else if (w[0] == "attempt" && w.size() == 2) {
            o.attempts.push_back(w[1].toDouble());
        } else if (w[0] == "stats") {
            stats = true;
            const qint64 errors = w.value(2).section('=', 1).toLongLong();
            o.errors += errors;
            if (errors)
                o.faults << QString("clerk %1: %2").arg(clerk).arg(QString::fromUtf8(raw));
        }
    }
    if (!stats)
        o.faults << QString("clerk %1 ended without its stats").arg(clerk);
}

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = size_t(std::ceil(p * double(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

// The tokens stored in one text field, in order.
std::multiset<QString> tokensOf(const QVariant& v) {
    const QStringList t = v.toString().split(' ', Qt::SkipEmptyParts);
    return {t.begin(), t.end()};
}

int loadTest(const QString& root, int seconds, qint64 reservations, const QString& program) {
    bench::BenchServer server(root);
    const QString database = "bench_clerks";
    server.createDatabase(database);
    QTemporaryDir dir;
    Database::createOnServer(dir.path(), server.url(database));
    const QString path = QDir(dir.path()).filePath(mainFileName);
    Database::open(path);
    std::fprintf(stderr, "Writing the %lld reservation sample on the server\n",
                 static_cast<long long>(reservations));
    writeSampleData(bench::benchSampleOptions(reservations));

    // The records the clerks edit, their notes emptied so that they come to
    // hold the tokens only.
    QList<qint64> keys;
    QSqlQuery q = Database::exec("SELECT rID FROM Res WHERE rDeleted = 0 AND EXISTS (SELECT 1 "
                                 "FROM Res2 WHERE r2Link = rID) ORDER BY rID DESC LIMIT ?",
                                 {sharedRecords + (clerkCount - sharedClerks) * recordsPerClerk});
    while (Database::next(q))
        keys << q.value(0).toLongLong();
    Database::transaction([&] {
        for (qint64 k : keys) {
            Database::exec("UPDATE Res SET rNotes = NULL WHERE rID = ?", {k});
            Database::exec("UPDATE Res2 SET r2Descrip2 = NULL WHERE r2Link = ?", {k});
        }
    });
    const qint64 lastRes = Database::scalar("SELECT max(rID) FROM Res").toLongLong();
    const qint64 lastLine = Database::scalar("SELECT max(r2ID) FROM Res2").toLongLong();
    Database::close();

    std::printf("%d clerks for %d s on a %lld reservation database on the server; clerks 0 and 1 "
                "edit the same %d reservations, each other clerk %d of its own\n",
                clerkCount, seconds, static_cast<long long>(reservations), sharedRecords,
                recordsPerClerk);
    std::vector<std::unique_ptr<QProcess>> clerks;
    for (int i = 0; i < clerkCount; ++i) {
        const QList<qint64> own =
            i < sharedClerks
                ? keys.mid(0, sharedRecords)
                : keys.mid(sharedRecords + (i - sharedClerks) * recordsPerClerk, recordsPerClerk);
        QStringList ownText;
        for (qint64 k : own)
            ownText << QString::number(k);
        auto p = std::make_unique<QProcess>();
        // Into files: a pipe nobody reads would stall a clerk when full.
        p->setStandardOutputFile(dir.filePath(QString("clerk%1.txt").arg(i)));
        p->start(program, {"--clerk", dir.path(), QString::number(seconds), QString::number(i),
                           ownText.join(',')});
        clerks.push_back(std::move(p));
    }
    Outcome o;
    for (int i = 0; i < clerkCount; ++i) {
        if (!clerks[size_t(i)]->waitForFinished((seconds + 300) * 1000)) {
            clerks[size_t(i)]->kill();
            clerks[size_t(i)]->waitForFinished();
            o.faults << QString("clerk %1 did not end").arg(i);
        }
        QFile out(dir.filePath(QString("clerk%1.txt").arg(i)));
        out.open(QIODevice::ReadOnly);
        readClerk(i, out.readAll(), o);
    }

    // What the database holds against what the clerks were told was saved.
    Database::open(path);
    qint64 lost = 0, extra = 0, doubled = 0;
    auto compare = [&](const std::multiset<QString>& stored, const std::multiset<QString>& said) {
        for (const QString& t : said)
            if (!stored.count(t))
                ++lost;
        for (const QString& t : stored) {
            if (!said.count(t))
                ++extra;
            else if (stored.count(t) > 1)
                ++doubled;
        }
    };
    for (qint64 k : keys) {
        compare(tokensOf(Database::scalar("SELECT rNotes FROM Res WHERE rID = ?", {k})),
                o.saved[{"Res", k}]);
        QSqlQuery lines = Database::exec("SELECT r2ID, r2Descrip2 FROM Res2 WHERE r2Link = ?", {k});
        while (Database::next(lines))
            compare(tokensOf(lines.value(1)), o.saved[{"Res2", lines.value(0).toLongLong()}]);
    }
    // Every reservation and line stored since is one reported added, under
    // the key the clerk was given, and no key was given twice.
    std::set<qint64> resKeys, lineKeys;
    qint64 keyFaults = 0;
    for (const auto& [token, k] : o.added) {
        keyFaults += !resKeys.insert(k[0]).second + !lineKeys.insert(k[1]).second +
                     !lineKeys.insert(k[2]).second;
    }
    qint64 newRes = 0, newLines = 0;
    QSqlQuery added = Database::exec("SELECT rID, rName FROM Res WHERE rID > ?", {lastRes});
    while (Database::next(added)) {
        ++newRes;
        const auto it = o.added.find(added.value(1).toString());
        if (it == o.added.end() || it->second[0] != added.value(0).toLongLong())
            ++keyFaults;
    }
    QSqlQuery addedLines =
        Database::exec("SELECT r2ID, r2Link, r2Descrip2 FROM Res2 WHERE r2ID > ?", {lastLine});
    while (Database::next(addedLines)) {
        ++newLines;
        const auto it = o.added.find(addedLines.value(2).toString());
        if (it == o.added.end() || it->second[0] != addedLines.value(1).toLongLong() ||
            !it->second.mid(1).contains(addedLines.value(0).toLongLong()))
            ++keyFaults;
    }
    if (newRes != qint64(o.added.size()) || newLines != 2 * qint64(o.added.size()))
        ++keyFaults;
    // The counters go on past every key handed out.
    const qint64 nextRes = Database::reserveCounter("Res");
    const qint64 nextLine = Database::reserveCounter("Res2");
    if (!resKeys.empty() && nextRes <= *resKeys.rbegin())
        ++keyFaults;
    if (!lineKeys.empty() && nextLine <= *lineKeys.rbegin())
        ++keyFaults;
    Database::close();
    server.dropDatabase(database);

    qint64 otherConflicts = 0;
    for (int i = sharedClerks; i < clerkCount; ++i)
        otherConflicts += o.conflicts[i];
    const qint64 sharedConflicts = o.conflicts[0] + o.conflicts[1];
    std::printf("saves: %lld in %d s = %.1f saves/s (edits of a reservation or a line, and new "
                "reservations with two lines; %lld new)\n",
                static_cast<long long>(o.saves), seconds, double(o.saves) / seconds,
                static_cast<long long>(o.added.size()));
    std::printf("save time over %zu saves tried: median %.1f ms, 99th percentile %.1f ms, "
                "longest %.1f ms\n",
                o.attempts.size(), percentile(o.attempts, 0.5), percentile(o.attempts, 0.99),
                percentile(o.attempts, 1.0));
    for (const auto& [kind, times] : o.savedTimes)
        std::printf("  %s saved: %zu, median %.1f ms, 99th percentile %.1f ms\n",
                    kind == "new"   ? "new reservation"
                    : kind == "Res" ? "reservation edit"
                                    : "line edit",
                    times.size(), percentile(times, 0.5), percentile(times, 0.99));
    std::printf("conflicts reported: clerk 0: %lld, clerk 1: %lld, the other six: %lld\n",
                static_cast<long long>(o.conflicts[0]), static_cast<long long>(o.conflicts[1]),
                static_cast<long long>(otherConflicts));
    std::printf("tokens lost: %lld, duplicated: %lld, stored but never reported saved: %lld; key "
                "faults: %lld (new reservations %lld, lines %lld)\n",
                static_cast<long long>(lost), static_cast<long long>(doubled),
                static_cast<long long>(extra), static_cast<long long>(keyFaults),
                static_cast<long long>(newRes), static_cast<long long>(newLines));
    for (const QString& f : o.faults)
        std::printf("%s\n", qPrintable(f));
    const bool ok = o.faults.isEmpty() && o.errors == 0 && lost == 0 && doubled == 0 &&
                    extra == 0 && keyFaults == 0 && sharedConflicts > 0 && otherConflicts == 0;
    std::printf("%s\n", ok ? "PASSED" : "FAILED");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 6 && args[1] == "--clerk") {
        QList<qint64> keys;
        for (const QString& k : args[5].split(','))
            keys << k.toLongLong();
        return Clerk(args[4].toInt(), keys).run(args[2], args[3].toInt());
    }
    const char* usage = "usage: bench_clerks [--data-dir DIR] [--seconds 60] "
                        "[--reservations 10000]\n";
    if (bench::wantsHelp(argc, argv)) {
        std::printf("%s", usage);
        return 0;
    }
    QString root = QStringLiteral(DALVORIA_BENCH_DATA_DIR);
    int seconds = 60;
    qint64 reservations = 10000;
    // Every option takes a value: a word left over is a usage fault, never ignored.
    for (int i = 1; i < args.size(); i += 2) {
        const bool known =
            args[i] == "--data-dir" || args[i] == "--seconds" || args[i] == "--reservations";
        if (!known || i + 1 >= args.size()) {
            std::fprintf(stderr, "%s", usage);
            return 2;
        }
        if (args[i] == "--data-dir")
            root = args[i + 1];
        else if (args[i] == "--seconds")
            seconds = args[i + 1].toInt();
        else
            reservations = args[i + 1].toLongLong();
    }
    if (seconds < 1 || seconds > 3600 || reservations < 1000) {
        std::fprintf(stderr, "bench_clerks: 1 to 3600 seconds, at least 1000 reservations\n");
        return 2;
    }
    try {
        QDir().mkpath(root);
        return loadTest(root, seconds, reservations, QCoreApplication::applicationFilePath());
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_clerks: %s\n", qPrintable(e.numbered()));
        return 1;
    }
}
