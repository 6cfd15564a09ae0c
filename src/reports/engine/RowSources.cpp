/*
 * Offers named row sources, the guests who did not show up and the group manifest, whose records
 * come from the check-in module and not from a query built over tables. Each source rests on one
 * table that pairs a schema field with the function reading it from a record. That table gives
 * both the fields a source announces and the values its reader hands out, so the two cannot
 * differ. A caller finds a source by name, then has it read the day and an optional number from
 * the formulas and pass on one row for each guest.
 */
#include "RowSources.h"

#include "ReportError.h"
#include "data/CheckIns.h"
#include "data/DateText.h"

namespace dalvoria::reports {

namespace {

namespace ci = data::checkins;

// The names must exist in the schema, as the result of resolveField() is dereferenced directly.
FieldRef ref(const char* table, const char* field) {
    return *resolveField(QLatin1String(table), QLatin1String(field));
}

// A source's field and how a record of type Row gives its value.
template <typename Row> struct Offered {
    FieldRef field;
    std::function<QVariant(const Row&)> value;
};

QDate dayOf(const QMap<QString, QString>& formulas, const QString& source) {
    const QString text = formulas.value("DAY").trimmed();
    // The US form is tried first and the storage form second. A missing or empty DAY fits neither
    // and ends in the error, so no report runs without a day.
    std::optional<QDate> d = data::parseUsDate(text);
    if (!d)
        d = data::fromStorageDate(text);
    if (!d)
        throw ReportError(rerr::FormulaType,
                          QString("The %1 report needs its day in the formula DAY, as 12/16/2026; "
                                  "\"%2\" is not a date.")
                              .arg(source, text.left(40)));
    return *d;
}

// An absent or empty formula gives 0, the same as a typed 0. Signs below zero, other text such as
// "12a" and numbers too large for 64 bits are refused, so the result is never negative.
qint64 numberOf(const QMap<QString, QString>& formulas, const QString& name) {
    const QString text = formulas.value(name).trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok || n < 0)
        throw ReportError(rerr::FormulaType,
                          QString("The formula %1 holds a number (empty for all), not \"%2\".")
                              .arg(name, text.left(40)));
    return n;
}

// Gives the readers in the order of wanted, so that value i of a row belongs to wanted[i]. This
// holds only if each wanted field is among the offered ones: one that is not adds nothing, and the
// values after it would move up a place.
template <typename Row>
std::vector<std::function<QVariant(const Row&)>> valuesFor(const std::vector<Offered<Row>>& offered,
                                                           const std::vector<FieldRef>& wanted) {
    std::vector<std::function<QVariant(const Row&)>> out;
    for (const FieldRef& w : wanted)
        for (const auto& o : offered)
            if (o.field == w) {
                out.push_back(o.value);
                break;
            }
    return out;
}

template <typename Row> std::vector<FieldRef> fieldsOf(const std::vector<Offered<Row>>& offered) {
    std::vector<FieldRef> out;
    for (const auto& o : offered)
        out.push_back(o.field);
    return out;
}

// A guest of a tour's day.
struct NoShowRow {
    // Both pointers lead into the list that readNoShows() holds, so a row is good only during that
    // call.
    const ci::TourDay* day;
    const ci::NoShow* guest;
};

// Built once, at first use. To offer another field, add a line here; sources() and readNoShows()
// both take it from this table.
const std::vector<Offered<NoShowRow>>& noShowFields() {
    static const std::vector<Offered<NoShowRow>> f = {
        {ref("Tour", "tID"), [](const NoShowRow& r) { return QVariant(r.day->tour); }},
        {ref("Tour", "tName"), [](const NoShowRow& r) { return QVariant(r.day->tourName); }},
        {ref("Res", "rID"), [](const NoShowRow& r) { return QVariant(r.guest->number); }},
        {ref("Res", "rName"), [](const NoShowRow& r) { return QVariant(r.guest->name); }},
        {ref("Res", "rNumber"), [](const NoShowRow& r) { return QVariant(r.guest->voucher); }},
        {ref("Agency", "AID"), [](const NoShowRow& r) { return QVariant(r.guest->agency); }},
        {ref("Agency", "AName"), [](const NoShowRow& r) { return QVariant(r.guest->agencyName); }},
        // Booked and checked in: the pax of the guest's lines on the tour.
        {ref("Res2", "r2Pax"), [](const NoShowRow& r) { return QVariant(r.guest->booked); }},
        {ref("CheckIn", "ciPax"), [](const NoShowRow& r) { return QVariant(r.guest->checkedIn); }},
    };
    return f;
}

void readNoShows(QSqlDatabase db, const QMap<QString, QString>& formulas,
                 const std::vector<FieldRef>& wanted,
                 const std::function<void(const std::vector<QVariant>&)>& add) {
    const auto values = valuesFor(noShowFields(), wanted);
    const auto days = ci::noShows(db, dayOf(formulas, "no-shows"), numberOf(formulas, "TOUR"));
    // One buffer serves all rows: each value is overwritten for the next guest, so add must copy
    // what it wants to keep. A day without guests gives no row.
    std::vector<QVariant> row(values.size());
    for (const ci::TourDay& d : days)
        for (const ci::NoShow& g : d.guests) {
            for (size_t i = 0; i < values.size(); ++i)
                row[i] = values[i]({&d, &g});
            add(row);
        }
}

// Borrowed in the same way, from the list in readManifest().
struct ManifestRow {
    const ci::GroupDay* group;
    const ci::ManifestGuest* guest;
};

// For texts where empty means no value, such as a guest with no time or no check-in yet.
QVariant orNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

const std::vector<Offered<ManifestRow>>& manifestFields() {
    static const std::vector<Offered<ManifestRow>> f = {
        {ref("Groups", "gID"), [](const ManifestRow& r) { return QVariant(r.group->group); }},
        {ref("Groups", "gName"), [](const ManifestRow& r) { return QVariant(r.group->name); }},
        {ref("Groups", "gDescription"),
         [](const ManifestRow& r) { return QVariant(r.group->description); }},
        {ref("Groups", "gMaxPax"),
         [](const ManifestRow& r) {
             // A maximum that is set to 0 stays 0; only one that is not set becomes a null value.
             return r.group->maxPax ? QVariant(*r.group->maxPax) : QVariant();
         }},
        {ref("Res", "rID"), [](const ManifestRow& r) { return QVariant(r.guest->number); }},
        {ref("Res", "rName"), [](const ManifestRow& r) { return QVariant(r.guest->name); }},
        {ref("Res", "rNumber"), [](const ManifestRow& r) { return QVariant(r.guest->voucher); }},
        {ref("Res", "rRoom"), [](const ManifestRow& r) { return QVariant(r.guest->room); }},
        {ref("Res", "rPickupLocation"),
         [](const ManifestRow& r) { return QVariant(r.guest->location); }},
        {ref("Res2", "r2Time"), [](const ManifestRow& r) { return orNull(r.guest->time); }},
        {ref("Res2", "r2Pax"), [](const ManifestRow& r) { return QVariant(r.guest->pax); }},
        {ref("Hotel", "hName"), [](const ManifestRow& r) { return QVariant(r.guest->hotel); }},
        {ref("Pickup", "pName"), [](const ManifestRow& r) { return QVariant(r.guest->pickup); }},
        // The desks' marks: how many checked in (empty for none), and when
        // the last of them was (as stored: a time format shows it in the
        // office's local time).
        {ref("CheckIn", "ciPax"),
         [](const ManifestRow& r) {
             // The no-shows differ here: their ciPax passes a 0 on as a number.
             return r.guest->checkedIn > 0 ? QVariant(r.guest->checkedIn) : QVariant();
         }},
        {ref("CheckIn", "ciWhen"),
         [](const ManifestRow& r) { return orNull(r.guest->lastCheckIn); }},
    };
    return f;
}

void readManifest(QSqlDatabase db, const QMap<QString, QString>& formulas,
                  const std::vector<FieldRef>& wanted,
                  const std::function<void(const std::vector<QVariant>&)>& add) {
    const auto values = valuesFor(manifestFields(), wanted);
    const auto groups = ci::manifest(db, dayOf(formulas, "manifest"), numberOf(formulas, "GROUP"));
    // Reused from guest to guest as in readNoShows(), and a group without guests likewise gives no
    // row.
    std::vector<QVariant> row(values.size());
    for (const ci::GroupDay& g : groups)
        for (const ci::ManifestGuest& m : g.guests) {
            for (size_t i = 0; i < values.size(); ++i)
                row[i] = values[i]({&g, &m});
            add(row);
        }
}

const std::vector<RowSource>& sources() {
    // Neither filled again nor changed after the first call, so the pointers that rowSource()
    // hands out stay good and belong to no caller.
    static const std::vector<RowSource> s = {
        {"no-shows", fieldsOf(noShowFields()), &readNoShows},
        {"manifest", fieldsOf(manifestFields()), &readManifest},
    };
    return s;
}

} // namespace

// Each table once, in the order its first field is listed: Tour, Res, Agency, Res2, CheckIn for
// the no-shows.
QStringList RowSource::tables() const {
    QStringList out;
    for (const FieldRef& f : fields)
        if (!out.contains(f.table))
            out << f.table;
    return out;
}

// Case and surrounding blanks do not matter, so " Manifest " finds the manifest. An unknown name
// gives null, which the caller has to check.
const RowSource* rowSource(const QString& name) {
    for (const RowSource& s : sources())
        if (s.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

QStringList rowSourceNames() {
    QStringList out;
    for (const RowSource& s : sources())
        out << s.name;
    return out;
}

} // namespace dalvoria::reports
