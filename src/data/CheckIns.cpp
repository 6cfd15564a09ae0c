#include "CheckIns.h"

#include "Database.h"
#include "DateText.h"
#include "DbError.h"
#include "History.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <sodium.h>

namespace dalvoria::data::checkins {

namespace {

constexpr char alphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int symbols = 8; // before the check symbol

int valueOf(QChar c) {
    switch (c.toUpper().unicode()) {
    case 'O':
        return 0;
    case 'I':
    case 'L':
        return 1;
    default:
        break;
    }
    const char u = char(c.toUpper().toLatin1());
    for (int i = 0; i < 32; ++i)
        if (alphabet[i] == u)
            return i;
    return -1;
}

// Luhn mod 32: every second symbol from the right doubled, its digits in
// base 32 added.
int checkValue(const int* v, int n) {
    int sum = 0;
    bool twice = true;
    for (int i = n - 1; i >= 0; --i) {
        int x = v[i];
        if (twice) {
            x *= 2;
            x = x / 32 + x % 32;
        }
        sum += x;
        twice = !twice;
    }
    return (32 - sum % 32) % 32;
}

// Upper case, dashes and blanks gone, look-alikes read as the alphabet's.
QString normalized(const QString& code) {
    QString out;
    for (QChar c : code) {
        if (c == u'-' || c.isSpace())
            continue;
        const int v = valueOf(c);
        out += v < 0 ? QChar(u'?') : QChar(alphabet[v]);
    }
    return out;
}

QByteArray officeKey() {
    const QVariant k = Database::scalar("SELECT ckKey FROM CheckKey ORDER BY ckID LIMIT 1");
    const QByteArray key = QByteArray::fromHex(k.toString().toLatin1());
    if (key.size() < int(crypto_generichash_KEYBYTES_MIN))
        throw DbError(err::NoCurrentRecord, "The database holds no check-in key.");
    return key;
}

std::function<void()> countedHook;

QString utcText(const QDateTime& t) {
    return t.toUTC().toString(Qt::ISODate);
}

QString lineSql(const Filter& f) {
    QString sql = "SELECT r2ID, r2Descrip, r2Time, r2Pax, (SELECT sum(ciPax) FROM CheckIn WHERE "
                  "ciLine = r2ID) FROM Res2 WHERE r2Link = ?";
    if (f.tour)
        sql += " AND r2Tour = ?";
    if (f.group)
        sql += " AND +r2Group = ?"; // the reservation's lines, not the group's index
    return sql + " ORDER BY r2Time, r2ID";
}

QVariantList lineParams(qint64 number, const Filter& f) {
    QVariantList p{number};
    if (f.tour)
        p << f.tour;
    if (f.group)
        p << f.group;
    return p;
}

void readLines(Reservation& r, const Filter& f) {
    QSqlQuery q = Database::exec(lineSql(f), lineParams(r.number, f));
    while (Database::next(q)) {
        Line l;
        l.id = q.value(0).toLongLong();
        l.tour = q.value(1).toString();
        if (const auto t = fromStorageTime(q.value(2).toString()))
            l.time = toTimeText(*t);
        l.booked = q.value(3).toInt();
        l.checkedIn = q.value(4).toInt();
        r.lines.push_back(l);
    }
}

Reservation fromRow(const QSqlQuery& q) {
    Reservation r;
    r.number = q.value(0).toLongLong();
    r.name = q.value(1).toString();
    r.tourDate = fromStorageDate(q.value(2).toString()).value_or(QDate());
    r.cancelled = q.value(3).toBool();
    return r;
}

Result said(Outcome o, std::optional<Reservation> r, const QString& words, int pax = 0) {
    Result out;
    out.outcome = o;
    out.shown = std::move(r);
    out.words = words;
    out.pax = pax;
    return out;
}

} // namespace

int Reservation::booked() const {
    int n = 0;
    for (const Line& l : lines)
        n += l.booked;
    return n;
}

int Reservation::checkedIn() const {
    int n = 0;
    for (const Line& l : lines)
        n += l.checkedIn;
    return n;
}

QString newOfficeKey() {
    unsigned char key[32];
    randombytes_buf(key, sizeof key);
    const QString hex = QByteArray(reinterpret_cast<const char*>(key), sizeof key).toHex();
    sodium_memzero(key, sizeof key);
    return hex;
}

QByteArray officeKeyOn(QSqlDatabase db) {
    QSqlQuery q(db);
    if (!q.exec("SELECT ckKey FROM CheckKey ORDER BY ckID LIMIT 1") || !q.next())
        return {};
    const QByteArray key = QByteArray::fromHex(q.value(0).toString().toLatin1());
    return key.size() < int(crypto_generichash_KEYBYTES_MIN) ? QByteArray() : key;
}

QString checkCode(qint64 number) {
    return checkCode(number, officeKey());
}

QString checkCode(qint64 number, const QByteArray& key) {
    const QByteArray message = "dalvoria check-in " + QByteArray::number(number);
    unsigned char hash[16];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(message.data()),
                       size_t(message.size()), reinterpret_cast<const unsigned char*>(key.data()),
                       size_t(key.size()));
    quint64 bits = 0;
    for (int i = 0; i < 5; ++i)
        bits = (bits << 8) | hash[i];
    int v[symbols];
    QString code;
    for (int i = 0; i < symbols; ++i) {
        v[i] = int((bits >> (5 * (symbols - 1 - i))) & 31);
        code += QChar(alphabet[v[i]]);
    }
    code += QChar(alphabet[checkValue(v, symbols)]);
    return code;
}

QString grouped(const QString& code) {
    return code.left(4) + "-" + code.mid(4, 4) + "-" + code.mid(8);
}

QString qrText(qint64 number) {
    return QString::number(number) + "-" + checkCode(number);
}

QString printedText(qint64 number) {
    return printedText(number, checkCode(number));
}

QString printedText(qint64 number, const QString& code) {
    return QString("Check-in code: %1  %2").arg(number).arg(grouped(code));
}

bool checkSymbolFits(const QString& code) {
    const QString c = normalized(code);
    if (c.size() != symbols + 1 || c.contains(u'?'))
        return false;
    int v[symbols];
    for (int i = 0; i < symbols; ++i)
        v[i] = valueOf(c[i]);
    return valueOf(c[symbols]) == checkValue(v, symbols);
}

bool codeMatches(qint64 number, const QString& code) {
    if (!checkSymbolFits(code))
        return false;
    const QByteArray a = normalized(code).toLatin1();
    const QByteArray b = checkCode(number).toLatin1();
    return sodium_memcmp(a.data(), b.data(), size_t(b.size())) == 0;
}

Scan readScan(const QString& typed) {
    static const QRegularExpression coded(R"(^\s*(\d{1,12})[\s-]+([0-9A-Za-z][0-9A-Za-z\s-]*)$)");
    static const QRegularExpression number(R"(^\s*(\d{1,12})\s*$)");
    Scan s;
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return s;
    if (const auto m = number.match(t); m.hasMatch()) {
        s.kind = Scan::Number;
        s.number = m.captured(1).toLongLong();
    } else if (const auto c = coded.match(t); c.hasMatch()) {
        s.kind = Scan::Coded;
        s.number = c.captured(1).toLongLong();
        s.code = normalized(c.captured(2));
    } else {
        s.kind = Scan::Name;
        s.name = t;
    }
    return s;
}

std::optional<Reservation> reservation(qint64 number, const Filter& filter) {
    QSqlQuery q =
        Database::exec("SELECT rID, rName, rTourDate, rDeleted FROM Res WHERE rID = ?", {number});
    if (!Database::next(q))
        return std::nullopt;
    Reservation r = fromRow(q);
    q.finish();
    readLines(r, filter);
    return r;
}

std::vector<Reservation> findByName(const QString& name, const Filter& filter, int limit) {
    std::vector<Reservation> out;
    QSqlQuery q = Database::exec("SELECT rID, rName, rTourDate, rDeleted FROM Res WHERE "
                                 "rTourDate = ? AND rName LIKE ? ORDER BY rName, rID LIMIT ?",
                                 {toStorageDate(filter.day), name + "%", limit});
    while (Database::next(q))
        out.push_back(fromRow(q));
    q.finish();
    for (Reservation& r : out)
        readLines(r, filter);
    return out;
}

QString wordsFor(Outcome o, const QDate& bookedFor, const QString& at, const QString& by) {
    switch (o) {
    case Outcome::CheckedIn:
        return "checked in";
    case Outcome::AlreadyCheckedIn:
        return QString("already checked in at %1 by %2").arg(at, by);
    case Outcome::NotToday:
        return "not today: booked for " + toMmDdYy(bookedFor);
    case Outcome::Cancelled:
        return "cancelled";
    case Outcome::NoSuch:
        return "no such reservation";
    case Outcome::CodeMismatch:
        return "code does not match";
    }
    return {};
}

Result checkIn(const Scan& scan, const Filter& filter, int pax, const Desk& desk,
               const QDateTime& now) {
    if (scan.kind != Scan::Number && scan.kind != Scan::Coded)
        return said(Outcome::NoSuch, std::nullopt, wordsFor(Outcome::NoSuch));
    std::optional<Reservation> r = reservation(scan.number, filter);
    if (!r)
        return said(Outcome::NoSuch, std::nullopt, wordsFor(Outcome::NoSuch));
    // A wrong code says nothing of the reservation it names.
    if (scan.kind == Scan::Coded && !codeMatches(scan.number, scan.code))
        return said(Outcome::CodeMismatch, std::nullopt, wordsFor(Outcome::CodeMismatch));
    if (r->cancelled)
        return said(Outcome::Cancelled, r, wordsFor(Outcome::Cancelled));
    if (r->tourDate != filter.day)
        return said(Outcome::NotToday, r, wordsFor(Outcome::NotToday, r->tourDate));
    Result out;
    Database::transaction([&] {
        // The lines' rows locked before they are counted: a second desk
        // waits here and then counts what the first added.
        if (onServer())
            Database::exec("SELECT r2ID FROM Res2 WHERE r2Link = ? FOR UPDATE", {r->number});
        r->lines.clear();
        readLines(*r, filter);
        if (countedHook)
            countedHook();
        int wanted = pax > 0 ? pax : r->booked();
        for (Line& l : r->lines) {
            const int take = std::min(wanted, std::max(0, l.booked - l.checkedIn));
            if (take <= 0)
                continue;
            out.rows.push_back(history::insertRecord("CheckIn", {{"ciLine", l.id},
                                                                 {"ciRes", r->number},
                                                                 {"ciPax", take},
                                                                 {"ciWhen", utcText(now)},
                                                                 {"ciBy", desk.by.left(20)},
                                                                 {"ciDesk", desk.desk.left(64)}}));
            l.checkedIn += take;
            wanted -= take;
            out.pax += take;
        }
    });
    if (out.pax > 0) {
        out.outcome = Outcome::CheckedIn;
        out.words = wordsFor(Outcome::CheckedIn);
        out.shown = r;
        return out;
    }
    // Nothing left to check in: who did, and when.
    QSqlQuery q = Database::exec(
        "SELECT ciWhen, ciBy FROM CheckIn WHERE ciRes = ? ORDER BY ciWhen DESC, ciID DESC LIMIT 1",
        {r->number});
    QString at;
    QString by;
    if (Database::next(q)) {
        const QDateTime when = QDateTime::fromString(q.value(0).toString(), Qt::ISODate);
        at = when.toLocalTime().toString("hh:mm");
        by = q.value(1).toString();
    }
    return said(Outcome::AlreadyCheckedIn, r, wordsFor(Outcome::AlreadyCheckedIn, {}, at, by),
                r->checkedIn());
}

namespace {

// Our SQL with bound values on db; a refusal or a read cut short throws.
class Reading {
public:
    Reading(QSqlDatabase db, const QString& sql, const QVariantList& params) : q_(db) {
        q_.setForwardOnly(true);
        if (!Database::prepare(q_, sql))
            fail();
        Database::bind(q_, params);
        if (!q_.exec())
            fail();
    }
    bool next() {
        if (q_.next())
            return true;
        if (q_.lastError().isValid())
            fail();
        return false;
    }
    QVariant value(int i) const { return q_.value(i); }

private:
    [[noreturn]] void fail() const {
        throw DbError(err::GeneralFailure,
                      "The check-ins could not be read: " + q_.lastError().text());
    }
    QSqlQuery q_;
};

// The pax of a line that the desks checked in.
constexpr const char* checkedInPax =
    "(SELECT coalesce(sum(ciPax), 0) FROM CheckIn WHERE ciLine = Res2.r2ID)";

} // namespace

std::vector<TourDay> noShows(const QDate& day, qint64 tour) {
    return noShows(Database::connection(), day, tour);
}

std::vector<TourDay> noShows(QSqlDatabase db, const QDate& day, qint64 tour) {
    QString sql =
        QString("SELECT Res2.r2Tour, Tour.tName, Res.rID, Res.rName, Res.rNumber, "
                "Res.rAgency, Agency.AName, sum(Res2.r2Pax), sum(%1) "
                "FROM Res JOIN Res2 ON Res2.r2Link = Res.rID LEFT JOIN Tour ON Tour.tID = "
                "Res2.r2Tour LEFT JOIN Agency ON Agency.AID = Res.rAgency "
                "WHERE Res.rTourDate = ? AND Res.rDeleted = 0")
            .arg(checkedInPax);
    QVariantList params{toStorageDate(day)};
    if (tour) {
        sql += " AND Res2.r2Tour = ?";
        params << tour;
    }
    sql += " GROUP BY Res2.r2Tour, Tour.tName, Res.rID, Res.rName, Res.rNumber, Res.rAgency, "
           "Agency.AName ORDER BY Tour.tName, Res2.r2Tour, Res.rName, Res.rID";
    std::vector<TourDay> out;
    Reading q(db, sql, params);
    while (q.next()) {
        const qint64 t = q.value(0).toLongLong();
        if (out.empty() || out.back().tour != t)
            out.push_back({t, q.value(1).toString(), 0, 0, {}, {}});
        TourDay& d = out.back();
        NoShow n{q.value(2).toLongLong(), q.value(3).toString(), q.value(4).toString(),
                 q.value(5).toLongLong(), q.value(6).toString(), q.value(7).toInt(),
                 q.value(8).toInt()};
        d.booked += n.booked;
        d.checkedIn += n.checkedIn;
        if (n.checkedIn < n.booked)
            d.noShows.push_back(n);
        d.guests.push_back(std::move(n));
    }
    return out;
}

std::vector<GroupDay> manifest(QSqlDatabase db, const QDate& day, qint64 group) {
    QString sql =
        QString("SELECT Res2.r2Group, Groups.gName, Groups.gDescription, Groups.gMaxPax, Res.rID, "
                "Res.rName, Res.rNumber, min(Res2.r2Time), sum(Res2.r2Pax), sum(%1), "
                "max((SELECT max(ciWhen) FROM CheckIn WHERE ciLine = Res2.r2ID)), Hotel.hName, "
                "Res.rRoom, Pickup.pName, Res.rPickupLocation "
                "FROM Res JOIN Res2 ON Res2.r2Link = Res.rID JOIN Groups ON Groups.gID = "
                "Res2.r2Group LEFT JOIN Hotel ON Hotel.hID = Res.rHotel LEFT JOIN Pickup ON "
                "Pickup.pID = Res.rPickup WHERE Res.rTourDate = ? AND Res.rDeleted = 0")
            .arg(checkedInPax);
    QVariantList params{toStorageDate(day)};
    if (group) {
        sql += " AND +Res2.r2Group = ?"; // from the day's reservations, as the schedule
        params << group;
    }
    sql += " GROUP BY Res2.r2Group, Groups.gName, Groups.gDescription, Groups.gMaxPax, Res.rID, "
           "Res.rName, Res.rNumber, Hotel.hName, Res.rRoom, Pickup.pName, Res.rPickupLocation "
           "ORDER BY Groups.gName, Res2.r2Group, min(Res2.r2Time), Res.rName, Res.rID";
    std::vector<GroupDay> out;
    Reading q(db, sql, params);
    while (q.next()) {
        const qint64 g = q.value(0).toLongLong();
        if (out.empty() || out.back().group != g) {
            GroupDay d;
            d.group = g;
            d.name = q.value(1).toString();
            d.description = q.value(2).toString();
            if (!q.value(3).isNull())
                d.maxPax = q.value(3).toInt();
            out.push_back(std::move(d));
        }
        GroupDay& d = out.back();
        ManifestGuest m;
        m.number = q.value(4).toLongLong();
        m.name = q.value(5).toString();
        m.voucher = q.value(6).toString();
        m.time = q.value(7).toString();
        m.pax = q.value(8).toInt();
        m.checkedIn = q.value(9).toInt();
        m.lastCheckIn = q.value(10).toString();
        m.hotel = q.value(11).toString();
        m.room = q.value(12).toString();
        m.pickup = q.value(13).toString();
        m.location = q.value(14).toString();
        d.pax += m.pax;
        d.checkedIn += m.checkedIn;
        d.guests.push_back(std::move(m));
    }
    return out;
}

void setCountedHookForTests(std::function<void()> hook) {
    countedHook = std::move(hook);
}

void undo(const std::vector<qint64>& rows) {
    Database::transaction([&] {
        for (qint64 id : rows)
            history::deleteRecord("CheckIn", id);
    });
}

} // namespace dalvoria::data::checkins
