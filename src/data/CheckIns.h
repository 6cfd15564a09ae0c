#pragma once

// Vouchers' check codes and the guests checked in against them.
//
// A reservation's check code is a keyed hash (BLAKE2b, libsodium) of its
// number under the office's key (table CheckKey, made with the database and
// never shown): 40 bits as eight letters and digits of Crockford's base 32,
// and a ninth, a Luhn mod 32 check symbol, that catches a single mistyped
// symbol and most swapped neighbours. The code reveals nothing but that the
// office issued the number; reprinting gives the same code.
//
// A check-in is a row of CheckIn: pax of one line, when (UTC), by whom, at
// which desk. Checking in takes the database's write lock for the
// reservation's lines first (one write at a time on a file, the lines' rows
// on the server), so two desks scanning one voucher at once count it once.

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace dalvoria::data::checkins {

// A new office key: 32 random bytes as 64 hexadecimal digits.
QString newOfficeKey();
// The office's key as stored in the database open on db (a report's reader);
// empty when it has none (a database of an older schema, read as it is).
QByteArray officeKeyOn(QSqlDatabase db);
// The nine-symbol code of reservation number ("7K3M9QXZ4"), under the key
// of the program's database, or under key.
QString checkCode(qint64 number);
QString checkCode(qint64 number, const QByteArray& key);
// As printed for typing: "7K3M-9QXZ-4".
QString grouped(const QString& code);
// What the QR code holds: "1234-7K3M9QXZ4".
QString qrText(qint64 number);
// The text printed beside the QR code: "Check-in code: 1234  7K3M-9QXZ-4".
QString printedText(qint64 number);
QString printedText(qint64 number, const QString& code);
// Whether code (any case, dashes and blanks ignored, O read as 0, I and L as
// 1) is number's.
bool codeMatches(qint64 number, const QString& code);
// Whether code's check symbol fits its eight others.
bool checkSymbolFits(const QString& code);

// What was scanned or typed into the check-in box.
struct Scan {
    enum Kind { Empty, Number, Coded, Name };
    Kind kind = Empty;
    qint64 number = 0;
    QString code; // Coded: the code's symbols, upper case, without dashes
    QString name; // Name: the text to look for
};
Scan readScan(const QString& typed);

// Which lines a desk checks in: those of the day, optionally only one tour
// or one group.
struct Filter {
    QDate day;
    qint64 tour = 0;  // 0: any
    qint64 group = 0; // 0: any
};

struct Line {
    qint64 id = 0;
    QString tour;
    QString time; // "1:00 PM", empty when none
    int booked = 0;
    int checkedIn = 0;
};

struct Reservation {
    qint64 number = 0;
    QString name;
    QDate tourDate;
    bool cancelled = false;
    std::vector<Line> lines; // those the filter lets through
    int booked() const;
    int checkedIn() const;
};
std::optional<Reservation> reservation(qint64 number, const Filter& filter);
// Reservations of the filter's day whose guest name starts with name (at
// most limit, by name).
std::vector<Reservation> findByName(const QString& name, const Filter& filter, int limit = 20);

enum class Outcome { CheckedIn, AlreadyCheckedIn, NotToday, Cancelled, NoSuch, CodeMismatch };

struct Result {
    Outcome outcome = Outcome::NoSuch;
    QString words; // what the window says, exactly
    int pax = 0;   // checked in now (CheckedIn) or before (AlreadyCheckedIn)
    std::optional<Reservation> shown;
    std::vector<qint64> rows; // CheckIn rows added, for undo
};

struct Desk {
    QString by;   // the login
    QString desk; // the machine's name or the office's setting for it
};

// Checks in pax guests (0: all not yet checked in) of the reservation that
// scan names, on the filter's lines, at now.
Result checkIn(const Scan& scan, const Filter& filter, int pax, const Desk& desk,
               const QDateTime& now);
// For the tests of two desks at once: called inside a check-in's
// transaction after the lines were counted, before anything is added.
void setCountedHookForTests(std::function<void()> hook);

// Deletes the rows a check-in added.
void undo(const std::vector<qint64>& rows);

// Who turned up on a day, per tour: booked, checked in, and the guests of
// every reservation (cancelled reservations left out). The report of the
// day's no-shows prints these figures; nothing else counts them again.
struct NoShow {
    qint64 number = 0;
    QString name;
    QString voucher; // the agency's voucher number
    qint64 agency = 0;
    QString agencyName;
    int booked = 0;
    int checkedIn = 0;
    int noShowPax() const { return booked - checkedIn; }
};
struct TourDay {
    qint64 tour = 0;
    QString tourName;
    int booked = 0;
    int checkedIn = 0;
    std::vector<NoShow> guests;  // every reservation on the tour, by name
    std::vector<NoShow> noShows; // those with pax not checked in, by name
    int noShowPax() const { return booked - checkedIn; }
};
// tour 0: every tour of the day, by tour name. On the program's database,
// or on db (a report's connection).
std::vector<TourDay> noShows(const QDate& day, qint64 tour = 0);
std::vector<TourDay> noShows(QSqlDatabase db, const QDate& day, qint64 tour = 0);

// A group's guests on a day for the guide's list, with what the desks
// already checked in (cancelled reservations left out).
struct ManifestGuest {
    qint64 number = 0;
    QString name;
    QString voucher;
    QString time; // the line's departure, stored form "HH:MM:SS"; empty when none
    int pax = 0;
    int checkedIn = 0;
    QString lastCheckIn; // the last check-in's ciWhen (UTC, ISO text); empty when none
    QString hotel;
    QString room;
    QString pickup;
    QString location;
};
struct GroupDay {
    qint64 group = 0;
    QString name;
    QString description;
    std::optional<int> maxPax;
    int pax = 0;
    int checkedIn = 0;
    std::vector<ManifestGuest> guests; // by departure, then name
};
// group 0: every group of the day, by group name.
std::vector<GroupDay> manifest(QSqlDatabase db, const QDate& day, qint64 group = 0);

// "not today: booked for 12/16/26" ...: the words of each outcome.
QString wordsFor(Outcome o, const QDate& bookedFor = {}, const QString& at = {},
                 const QString& by = {});

} // namespace dalvoria::data::checkins
