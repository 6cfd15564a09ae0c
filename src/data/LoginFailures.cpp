#include "LoginFailures.h"

#include "Database.h"

#include <algorithm>

namespace dalvoria::data::loginfailures {

namespace {

// The server's lock for counting a refusal, held to the end of the
// transaction ("Dalv" "Logn").
constexpr qint64 loginLockKey = 0x44616C764C6F676ELL;

// UTC text that sorts as it compares: "2027-01-02T10:15:00Z".
QString utcText(const QDateTime& t) {
    return t.toUTC().toString(Qt::ISODate);
}

QDateTime fromUtcText(const QString& s) {
    return QDateTime::fromString(s, Qt::ISODate); // the "Z" makes it UTC
}

// Stored names are at most the field's width; longer typed names share it.
QString stored(const QString& login) {
    return login.left(100);
}

} // namespace

int waitAfter(int refusals) {
    if (refusals < freeRefusals)
        return 0;
    const int doublings = refusals - freeRefusals;
    return doublings >= 6 ? longestWait : std::min(longestWait, 1 << doublings);
}

int secondsToWait(const QString& login, const QDateTime& now) {
    const QVariant next =
        Database::scalar("SELECT lfNextTry FROM LoginFailure WHERE lfLogin = ?", {stored(login)});
    if (next.isNull() || next.toString().isEmpty())
        return 0;
    const QDateTime at = fromUtcText(next.toString());
    if (!at.isValid())
        return 0;
    const qint64 ms = now.msecsTo(at);
    if (ms <= 0)
        return 0;
    return int(std::min<qint64>((ms + 999) / 1000, longestWait));
}

int refusalsInARow(const QString& login) {
    return Database::scalar("SELECT lfCount FROM LoginFailure WHERE lfLogin = ?", {stored(login)})
        .toInt();
}

void recordRefusal(const QString& login, const QDateTime& now) {
    const QString name = stored(login);
    Database::transaction([&] {
        // Two PCs refusing the same name at once must not both add it (the
        // file's write transaction is one at a time already).
        if (onServer())
            Database::exec("SELECT pg_advisory_xact_lock(?)", {loginLockKey});
        Database::exec("DELETE FROM LoginFailure WHERE lfLast < ?", {utcText(now.addDays(-1))});
        QSqlQuery q =
            Database::exec("SELECT lfID, lfCount FROM LoginFailure WHERE lfLogin = ?", {name});
        const bool known = Database::next(q);
        const qint64 id = known ? q.value(0).toLongLong() : 0;
        const int count = (known ? q.value(1).toInt() : 0) + 1;
        q.finish();
        const int wait = waitAfter(count);
        const QVariant next = wait > 0 ? QVariant(utcText(now.addSecs(wait))) : QVariant();
        if (known)
            Database::exec(
                "UPDATE LoginFailure SET lfCount = ?, lfLast = ?, lfNextTry = ? WHERE lfID = ?",
                {count, utcText(now), next, id});
        else
            Database::exec("INSERT INTO LoginFailure (lfLogin, lfCount, lfLast, lfNextTry) VALUES "
                           "(?, ?, ?, ?)",
                           {name, count, utcText(now), next});
        Database::exec("DELETE FROM LoginFailure WHERE lfID NOT IN (SELECT lfID FROM "
                       "LoginFailure ORDER BY lfLast DESC, lfID DESC LIMIT ?)",
                       {keptNames});
    });
}

void clearRefusals(const QString& login) {
    Database::transaction(
        [&] { Database::exec("DELETE FROM LoginFailure WHERE lfLogin = ?", {stored(login)}); });
}

} // namespace dalvoria::data::loginfailures
