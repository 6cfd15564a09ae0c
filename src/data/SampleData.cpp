/*
 * Fills an empty database with invented agencies, hotels, tours and reservations, the same ones
 * for the same options. The reference lists are written first, and their ids, prices and phones
 * are kept in memory, because each reservation and its lines are drawn from them. Reservations
 * then go in by batches, each in its own transaction, while the secondary indexes of the two large
 * tables are absent on a local file. Every random choice comes from one generator, so the order of
 * the draws is part of the result: adding, removing or moving one changes all that follow.
 */
#include "SampleData.h"

#include "Database.h"
#include "DateText.h"
#include "Money.h"
#include "Schema.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <optional>
#include <vector>

namespace dalvoria::data {

namespace {

// Our own generator rather than <random>'s distributions, whose results
// differ between standard libraries: a seed must give the same file
// everywhere.
class Rng {
public:
    // Multiplying by an odd number is one-to-one modulo 2^64, so different seeds start from
    // different states, and seed 0 does not start from zero. The unsigned arithmetic wraps by
    // definition, here and in next().
    explicit Rng(std::uint64_t seed)
        : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}

    // The state only advances by a fixed step; the mixing is done on a copy. The draws below use
    // the upper 32 bits of the result.
    std::uint64_t next() { // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= result < n
    int below(int n) { return int(((next() >> 32) * std::uint64_t(n)) >> 32); }
    // Both ends are included: between(-2, 2) is -2 + below(5), which gives -2 to 2. hi must not be
    // less than lo.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // below(100) gives 0 to 99, so 0 percent is never true and 100 percent always is. One number
    // is drawn either way.
    bool percent(int p) { return below(100) < p; }
    // Returns a reference into c, so c must outlive its use, and it must not be empty, as there
    // would be no element to refer to.
    template <typename C> const auto& pick(const C& c) {
        return c[size_t(below(int(std::size(c))))];
    }
    // An index drawn by the given weights.
    template <typename C> int weighted(const C& weights) {
        int sum = 0;
        for (int w : weights)
            sum += w;
        // Walks the weights, taking each one off r until r falls inside one. With {55, 28, 12, 5}
        // the sum is 100; r = 60 passes the first weight, becomes 5, which is below 28, and gives
        // index 1.
        int r = below(sum);
        int i = 0;
        for (int w : weights) {
            if (r < w)
                return i;
            r -= w;
            ++i;
        }
        // Reached only when no weight is positive, since r starts below the sum. It then names the
        // last index.
        return i - 1;
    }

private:
    // The generator's entire memory; nothing else influences the next draw.
    std::uint64_t state_;
};

// The length of this list enters each draw made from it, so adding or reordering names changes the
// file a seed produces. The same goes for the other lists that are drawn from.
const char* const firstNames[] = {
    "James",  "Mary",  "Robert",  "Patricia", "John",    "Jennifer", "Michael", "Linda",
    "David",  "Susan", "William", "Karen",    "Richard", "Lisa",     "Joseph",  "Nancy",
    "Thomas", "Betty", "Charles", "Sandra",   "Daniel",  "Ashley",   "Matthew", "Emily",
    "Kenji",  "Yuki",  "Hiroshi", "Akiko",    "Liam",    "Olivia",   "Noah",    "Emma",
    "Lucas",  "Sofia", "Mateo",   "Isabella", "Chen",    "Mei",      "Wei",     "Ana",
    "Pedro",  "Lucia", "Hans",    "Greta",    "Pierre",  "Claire",   "Marco",   "Giulia",
    "Sean",   "Aoife", "Raj",     "Priya",    "Kai",     "Leilani",  "Keoni",   "Malia"};

const char* const lastNames[] = {
    "Smith",     "Johnson",  "Williams",  "Brown",    "Jones",    "Garcia",    "Miller",  "Davis",
    "Rodriguez", "Martinez", "Hernandez", "Lopez",    "Wilson",   "Anderson",  "Thomas",  "Taylor",
    "Moore",     "Jackson",  "Martin",    "Lee",      "Thompson", "White",     "Harris",  "Clark",
    "Lewis",     "Robinson", "Walker",    "Young",    "Allen",    "King",      "Wright",  "Scott",
    "Tanaka",    "Suzuki",   "Watanabe",  "Yamamoto", "Nakamura", "Kobayashi", "Sato",    "Ito",
    "Wong",      "Chan",     "Nguyen",    "Kim",      "Park",     "Mueller",   "Schmidt", "Fischer",
    "Dubois",    "Moreau",   "Rossi",     "Russo",    "O'Brien",  "Murphy",    "Kelly",   "Silva",
    "Santos",    "Kealoha",  "Kahale",    "Akana",    "Patel",    "Singh",     "Cohen",   "Levy"};

struct CategoryRow {
    const char* name;
    const char* shortName;
    const char* description;
};
// A row's position decides its id: the first is stored as 1, the next as 2. Agencies are given a
// category by drawing from that range.
const CategoryRow categories[] = {{"Travel agency", "TA", "Retail travel agencies"},
                                  {"Hotel activity desk", "HD", "Activity desks in hotel lobbies"},
                                  {"Concierge", "CON", "Hotel and condominium concierges"},
                                  {"Online reseller", "WEB", "Web sites reselling our tours"},
                                  {"Wholesaler", "WHS", "Wholesale tour packagers"},
                                  {"Cruise line", "CRU", "Shore excursion desks of cruise lines"}};

// Combined with the kinds below, the 15 words make 15 * 7 = 105 different agency names before a
// number has to be added.
const char* const agencyWords[] = {"Aloha",     "Island", "Sunrise", "Coral",      "Harbor",
                                   "Pacific",   "Golden", "Lagoon",  "Trade Wind", "Rainbow",
                                   "Seabreeze", "Palm",   "Summit",  "Coastal",    "Paradise"};
const char* const agencyKinds[] = {"Travel",   "Tours",      "Vacations", "Activity Desk",
                                   "Holidays", "Excursions", "Getaways"};
const char* const streets[] = {"Kalakaua Ave", "Main St",   "Harbor Rd", "Ocean Dr",
                               "Beach Walk",   "Market St", "King St",   "Lagoon Dr"};

const char* const hotelWords[] = {
    "Royal",       "Ocean",  "Palm", "Sands",  "Grand",         "Harbor View", "Seaside", "Lagoon",
    "Beachcomber", "Garden", "Reef", "Sunset", "Coconut Grove", "Marina",      "Hibiscus"};
const char* const hotelKinds[] = {"Hotel", "Resort", "Inn", "Suites", "Lodge", "Villas", "Tower"};

struct SimpleRow {
    const char* name;
    const char* description;
};
// Reservations refer to a pickup by its position plus one, which holds because writeSimpleLists
// numbers the rows in this order. Payments and sources work the same way.
const SimpleRow pickups[] = {{"Hotel lobby", "Main entrance of the guest's hotel"},
                             {"Harbor Pier 2", "Beside the ticket booth"},
                             {"Airport", "Arrivals, curbside zone C"},
                             {"Downtown Station", "Bus bay 4"},
                             {"Beach Park", "Parking lot by the lifeguard tower"},
                             {"Mall entrance", "Ocean side entrance"},
                             {"Marina gate", "Gate B"},
                             {"Convention Center", "Front drive"}};
// The last payment type is collected by the guide on the tour.
const SimpleRow payments[] = {{"Cash", "Paid in cash at the office"},
                              {"Credit card", "Charged to a credit card"},
                              {"Voucher", "Prepaid agency voucher"},
                              {"Invoice agency", "Billed to the agency monthly"},
                              {"Collect on tour", "The guide collects on the day"}};
// Counts from 0, so the stored payment id is 5. It must follow the entry if the list above is
// reordered, because writeLine uses it to decide whether an amount is left to collect.
constexpr int collectPaymentIndex = 4;
const SimpleRow sources[] = {
    {"Walk-in", "Came to the office"},           {"Phone", "Called the office"},
    {"Agency desk", "Booked through an agency"}, {"Website", "Booked on our web site"},
    {"Hotel concierge", "Sent by a concierge"},  {"Repeat guest", "Toured with us before"}};

struct GroupRow {
    const char* name;
    const char* description;
    int maxPax;
};
const GroupRow groups[] = {{"Bus 1", "Motorcoach, driver-guide", 52},
                           {"Bus 2", "Motorcoach, driver-guide", 52},
                           {"Bus 3", "Motorcoach", 48},
                           {"Bus 4", "Mini coach", 29},
                           {"Van A", "Passenger van", 14},
                           {"Van B", "Passenger van", 14},
                           {"Boat Crew 1", "Main deck", 120},
                           {"Boat Crew 2", "Upper deck", 60},
                           {"Walking group", "Guide on foot", 25},
                           {"VIP", "Private car", 4}};

struct TourRow {
    const char* name;
    const char* shortName;
    const char* description;
    // Prices and costs are in cents here and become Money only when the tour is written.
    int priceCents;
    int costCents;
    int personLimit;
    int minutes;
    // Needs at least one entry, because a line picks its time from this list. The text goes into
    // the database as written.
    std::vector<const char*> departures;
};
const TourRow tours[] = {{"Circle Island Tour",
                          "CIRCLE",
                          "Full day around the island with lunch",
                          8900,
                          3500,
                          52,
                          480,
                          {"07:30:00", "08:00:00"}},
                         {"Harbor Sunset Cruise",
                          "SUNSET",
                          "Two and a half hours on the water",
                          6500,
                          2200,
                          120,
                          150,
                          {"17:00:00"}},
                         {"Volcano Crater Hike",
                          "CRATER",
                          "Guided hike to the crater rim",
                          7500,
                          2500,
                          24,
                          300,
                          {"06:30:00", "09:00:00"}},
                         {"City Lights Evening Tour",
                          "LIGHTS",
                          "Lookouts and the old town by night",
                          4900,
                          1800,
                          48,
                          180,
                          {"19:00:00"}},
                         {"Snorkel Reef Adventure",
                          "REEF",
                          "Boat, gear and lunch included",
                          9500,
                          4000,
                          40,
                          270,
                          {"08:30:00", "12:30:00"}},
                         {"Waterfall Rainforest Walk",
                          "FALLS",
                          "Easy walk to two waterfalls",
                          6900,
                          2400,
                          30,
                          240,
                          {"08:00:00", "13:00:00"}},
                         {"Historic Downtown Walk",
                          "TOWN",
                          "Palace, churches and the harbor front",
                          3500,
                          900,
                          25,
                          120,
                          {"09:00:00", "14:00:00"}},
                         {"Whale Watching Cruise",
                          "WHALE",
                          "In season, sightings guaranteed",
                          8500,
                          3000,
                          100,
                          150,
                          {"08:00:00", "11:00:00", "14:00:00"}},
                         {"Plantation and Farm Tour",
                          "FARM",
                          "Coffee, fruit and a tasting",
                          5900,
                          2000,
                          45,
                          210,
                          {"09:30:00"}},
                         {"Helicopter Coast Flight",
                          "HELI",
                          "Forty-five minutes over the coast",
                          24900,
                          15000,
                          6,
                          45,
                          {"09:00:00", "11:00:00", "13:00:00", "15:00:00"}},
                         {"Dinner Show and Luau",
                          "LUAU",
                          "Buffet dinner, show and open bar",
                          11500,
                          5500,
                          300,
                          210,
                          {"17:30:00"}},
                         {"Botanical Garden Tour",
                          "GARDEN",
                          "Guided tram through the gardens",
                          4500,
                          1500,
                          60,
                          120,
                          {"10:00:00"}}};

struct EmployeeRow {
    const char* name;
    const char* login;
    const char* phone;
};
const EmployeeRow employees[] = {
    {"Maria Santos", "MSANTOS", "(555) 201-1101"}, {"Kevin Wong", "KWONG", "(555) 201-1102"},
    {"Leilani Akana", "LAKANA", "(555) 201-1103"}, {"Thomas Keller", "TKELLER", "(555) 201-1104"},
    {"Ana Ribeiro", "ARIBEIRO", "(555) 201-1105"}, {"Daniel Brooks", "DBROOKS", "(555) 201-1106"}};

const char* const chargeReasons[] = {"Lunch upgrade", "Park entrance fee", "Photo package",
                                     "Hotel transfer", "Equipment rental"};
const char* const resNotes[] = {"Needs wheelchair access",    "Call the day before",
                                "Celebrating an anniversary", "Speaks Japanese only",
                                "Late arrival at the hotel",  "Vegetarian meals"};
const char* const lineNotes[] = {"Window seats please", "Child seat needed", "Vegetarian lunch",
                                 "Bring reef-safe sunscreen", "Birthday on the day"};
const char* const additionals[] = {"Honeymoon", "Birthday", "VIP", "Repeat", "Staff"};
const char* const pickupSpots[] = {"Front entrance", "Bus stop #12", "Lobby bell desk",
                                   "Side street entrance", "Valet stand"};

// What reservations need to know of an agency already written: its id, the prefix of its voucher
// numbers, its commission terms and its agents.
struct Agency {
    qint64 id;
    QString shortName;
    std::optional<QString> comm; // nullopt: the type was never set
    std::optional<double> pct;
    // An amount per passenger, whereas pct is applied to the line total. chooseCommission sets at
    // most one of the two.
    std::optional<Money> rate;
    // Ids in AgencyEmployee. Never empty once writeAgencies has stored the agency, so a
    // reservation can draw from it without a check.
    std::vector<qint64> agents;
};

struct Special {
    qint64 id;
    QString name;
    // The price for one passenger; a line multiplies it by its pax.
    Money price;
    // No longer sold, but still used on lines dated in the first part of the range.
    bool extinct;
};

struct Tour {
    qint64 id;
    QString name;
    // Holds at least one special that is not extinct, which writeLine relies on to end its search.
    std::vector<Special> specials;
    std::vector<QString> departures;
};

// Filled by writeReference and only read while reservations are written. Employee and group ids
// run from 1 without gaps, so their counts are enough to draw a valid id.
struct Reference {
    std::vector<Agency> agencies;
    std::vector<Tour> tours;
    std::vector<qint64> hotels;
    // Parallel to hotels: the same index gives a hotel's id and its phone, so the two must be
    // appended to together.
    std::vector<QString> hotelPhones;
    int employeeCount = 0;
    int groupCount = 0;
};

// Lets an optional text that was not drawn reach the database as null instead of as a blank.
QVariant orNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// The detail editor's rule: no type, nothing; "Flat rate" (exactly),
// rate per passenger; any other type, a percentage of the line total.
Money commissionFor(const Agency& a, Money total, int pax) {
    // Only a type that was set and left blank ends here. One that was never set passes both tests
    // and reaches the percentage.
    if (a.comm && a.comm->isEmpty())
        return Money();
    // The rate counts passengers and ignores the total: 2.50 for 4 passengers is 10.00. A
    // percentage does the reverse: 12.5 percent of 178.00 is 22.25, however many travel.
    if (a.comm && *a.comm == QLatin1String("Flat rate"))
        return a.rate ? *a.rate * pax : Money();
    return a.pct ? total.percentOf(*a.pct) : Money();
}

// Loading into an empty file risks nothing of value, so while it lasts the
// commits need not wait for the disk, and a large page cache holds the
// indexes while they are built. The connection's own settings come back
// afterwards.
class BulkLoad {
public:
    // Must run outside a transaction, as SQLite does not let the synchronous setting change inside
    // one. That is why run() creates this object before it opens the first.
    BulkLoad() {
        if (onServer())
            return; // the server tunes its own cache; its commits stay durable
        // Both settings are read before either is changed, since the destructor has no other
        // record of them.
        cacheSize_ = Database::scalar("PRAGMA cache_size");
        synchronous_ = Database::scalar("PRAGMA synchronous");
        // A negative cache size is counted in KiB instead of pages, so this is 256 MiB whatever
        // the page size.
        Database::exec("PRAGMA cache_size = -262144");
        Database::exec("PRAGMA synchronous = OFF");
    }
    ~BulkLoad() {
        // On the server nothing was read or changed, and the invalid value tells the destructor
        // that there is nothing to put back.
        if (!cacheSize_.isValid())
            return;
        // The destructor also runs while a failed load's exception is passing through, and a
        // second exception leaving it would end the program.
        try {
            Database::exec(QString("PRAGMA cache_size = %1").arg(cacheSize_.toLongLong()));
            Database::exec(QString("PRAGMA synchronous = %1").arg(synchronous_.toInt()));
        } catch (const DbError&) {
            // The connection is gone; the next one starts with its own settings.
        }
    }
    // A copy would restore the settings a second time, perhaps while the load was still going on.
    BulkLoad(const BulkLoad&) = delete;
    BulkLoad& operator=(const BulkLoad&) = delete;

private:
    QVariant cacheSize_;
    QVariant synchronous_;
};

class Writer {
public:
    explicit Writer(const SampleOptions& o)
        : options_(o), rng_(o.seed), db_(Database::connection()) {}

    void run() {
        // Comes before anything is changed, so a refused database keeps its rows, its indexes and
        // its settings.
        refuseNonEmpty();
        BulkLoad bulk;
        // The reference rows and the dropped indexes belong to one transaction: if a list fails,
        // the indexes come back with the rollback.
        Database::transaction([&] {
            writeReference();
            dropReservationIndexes();
        });
        // Batches committed before a failure stay in the database, so the indexes are rebuilt even
        // then, and the first error is passed on. The rows left behind make refuseNonEmpty reject
        // another run on the same file.
        try {
            writeReservations();
        } catch (...) {
            try {
                Database::transaction([&] { createReservationIndexes(); });
            } catch (const DbError&) {
                // The first failure is the one worth reporting.
            }
            throw;
        }
        Database::transaction([&] { createReservationIndexes(); });
        // Rows were inserted with ids numbered by this class, so the counters are brought up to
        // date once the last row is in.
        Database::catchUpCounters();
    }

private:
    // Each statement is prepared once and executed for many rows, which saves parsing it again. An
    // error is reported with the SQL as written here, not as translated for the server.
    QSqlQuery prepare(const QString& sql) {
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        if (!q.prepare(onServer() ? serverSql(sql) : sql))
            throw Database::errorFrom(q, sql);
        return q;
    }

    // Binds by position and replaces every value, so nothing of the previous row is carried over
    // as long as the list has one entry for each placeholder. Optional columns therefore need an
    // explicit null.
    static void execute(QSqlQuery& q, const QVariantList& given) {
        const QVariantList values = onServer() ? serverParams(given) : given;
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (!q.exec())
            throw Database::errorFrom(q, q.lastQuery());
    }

    // The secondary indexes of the two big tables are built once at the end,
    // by sorting, rather than updated row by row: those updates cost most of
    // a large load's time and its journal writes.
    void dropReservationIndexes() {
        if (onServer())
            return; // built in the server's own order; kept while loading
        // The statements the schema itself creates its indexes with are kept for the rebuild, so
        // the indexes come back exactly as defined there.
        const QStringList ddl = Schema::instance().createStatements();
        for (const char* name : {"Res", "Res2"}) {
            const TableDef* t = Schema::instance().table(name);
            for (const IndexDef& i : t->indexes) {
                // The primary index is not dropped.
                if (i.primary)
                    continue;
                const QString physical = Schema::physicalIndexName(*t, i);
                // The space at the end matters: without it, an index whose name begins with this
                // one's name would match as well and be collected twice.
                const QString prefix = "CREATE INDEX IF NOT EXISTS " + physical + " ";
                for (const QString& sql : ddl)
                    if (sql.startsWith(prefix))
                        deferredIndexes_ << sql;
                Database::exec("DROP INDEX IF EXISTS " + physical);
            }
        }
    }

    // The list is empty on the server and when nothing was dropped, and the call then does
    // nothing.
    void createReservationIndexes() {
        for (const QString& sql : deferredIndexes_)
            Database::exec(sql);
    }

    void refuseNonEmpty() {
        // Tables are looked at one after the other, and the first with a record stops the load
        // before any write.
        for (const TableDef& t : Schema::instance().tables()) {
            // The office's own records, made with the database.
            if (t.name == QLatin1String("Company") || t.secret)
                continue;
            // EXISTS can stop at the first row, so a large table costs no more than a small one. A
            // table name cannot be bound as a parameter and is put into the text from the schema.
            if (Database::scalar(QString("SELECT EXISTS (SELECT 1 FROM %1)").arg(t.name)).toBool())
                throw DbError(err::GeneralFailure,
                              QString("The sample data goes into an empty database, but table "
                                      "'%1' already holds records. Nothing was written.")
                                  .arg(t.name));
        }
    }

    // One for every per reservations, kept within lo and hi. With per 2500 and limits 12 and 400,
    // 100000 reservations give 40, while 10000 give 4 and are raised to 12. The lower limit also
    // ensures that even a load of no reservations has its lists.
    qint64 scaled(qint64 per, qint64 lo, qint64 hi) const {
        return std::clamp(options_.reservations / per, lo, hi);
    }

    // Draws are made one statement at a time: the order in which function
    // arguments are evaluated is the compiler's choice.
    QString guestName() {
        const char* last = rng_.pick(lastNames);
        const char* first = rng_.pick(firstNames);
        return QString("%1, %2").arg(QLatin1String(last), QLatin1String(first));
    }

    // Given name first, the reverse of guestName in both the text and the order of the draws.
    QString personName() {
        const char* first = rng_.pick(firstNames);
        const char* last = rng_.pick(lastNames);
        return QString("%1 %2").arg(QLatin1String(first), QLatin1String(last));
    }

    QString address() {
        // Drawn into a variable first so that the number comes before the street in the sequence.
        const int number = rng_.between(10, 2999);
        return QString("%1 %2").arg(number).arg(QLatin1String(rng_.pick(streets)));
    }

    // The last part is padded to four digits, so a draw of 42 reads 0042.
    QString phone() {
        return QString("(555) %1-%2")
            .arg(rng_.between(200, 989))
            .arg(rng_.between(0, 9999), 4, 10, QLatin1Char('0'));
    }

    // An UPDATE that matches no row is not an error: without a Company row, or with a name already
    // entered, the table stays as it is.
    void writeCompany() {
        // Fill the company's own data only where nobody has yet.
        Database::exec("UPDATE Company SET cName = ?, cA1 = ?, cA2 = ?, cPhone = ?, cFax = ?, "
                       "cEmail = ?, cWebsite = ?, cTaxrate = ? "
                       "WHERE rowid = (SELECT min(rowid) FROM Company) AND cName IS NULL",
                       {"Blue Horizon Sightseeing", "1450 Harbor Rd, Suite 210",
                        "Port Allen, HI 96705", "(555) 201-1100", "(555) 201-1199",
                        "office@bluehorizon.example", "www.bluehorizon.example", 4.166});
    }

    // Agencies need the number of categories, so those go first. The order of the remaining steps
    // matters too, because several of them draw from the generator.
    void writeReference() {
        writeCompany();
        const int categoryCount = writeCategories();
        writeAgencies(categoryCount);
        writeHotels();
        writeSimpleLists();
        writeTours();
        writeEmployees();
    }

    int writeCategories() {
        QSqlQuery q = prepare("INSERT INTO Category (CID, CName, cShortName, CDescription) "
                              "VALUES (?, ?, ?, ?)");
        qint64 id = 0;
        // Ids are counted up from 1, so the last one assigned is also the number of rows, which
        // the caller uses as the upper end of its draw.
        for (const auto& c : categories)
            execute(q, {++id, c.name, c.shortName, c.description});
        return int(id);
    }

    // Agencies with one to five agents each.
    void writeAgencies(int categoryCount) {
        QSqlQuery q =
            prepare("INSERT INTO Agency (AID, AName, aShortname, aAddress, aAddress2, aPhone, "
                    "aPhone2, aFax, aContact, aNotes, aCategory, aComm, aPct, aRate, aBilltax) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        QSqlQuery agentQ = prepare(
            "INSERT INTO AgencyEmployee (AeID, AeAgency, AeName, AeNotes) VALUES (?, ?, ?, ?)");
        // One agency for every 2500 reservations, at least 12 and at most 400.
        const qint64 agencyCount = scaled(2500, 12, 400);
        const int combos = int(std::size(agencyWords) * std::size(agencyKinds));
        qint64 agentId = 0;
        for (qint64 i = 0; i < agencyCount; ++i) {
            Agency a;
            a.id = i + 1;
            const int n = int(i % combos);
            // The word changes with each agency and the kind after every 15: number 0 is Aloha
            // Travel, 1 is Island Travel and 15 is Aloha Tours.
            QString name = QString("%1 %2").arg(
                QLatin1String(agencyWords[size_t(n) % std::size(agencyWords)]),
                QLatin1String(agencyKinds[size_t(n) / std::size(agencyWords)]));
            // Once all 105 pairs are used they repeat with a number: agency 105, counted from 0,
            // becomes Aloha Travel 2.
            if (i >= combos)
                name += QString(" %1").arg(i / combos + 1);
            // At least three digits, so agency 7 is A007; the cut keeps the result to five
            // characters.
            a.shortName = QString("A%1").arg(a.id, 3, 10, QLatin1Char('0')).left(5);
            chooseCommission(a, i);
            const QVariant comm = a.comm ? QVariant(*a.comm) : QVariant();
            // The entries of a braced list are evaluated from left to right, unlike function
            // arguments, so draws may be made inside it. A failed chance skips the draw that
            // depends on it, which is still the same for the same seed.
            execute(q, {a.id, name, a.shortName, address(),
                        rng_.percent(30) ? QVariant(QString("Suite %1").arg(rng_.between(100, 990)))
                                         : QVariant(),
                        phone(), rng_.percent(40) ? QVariant(phone()) : QVariant(),
                        rng_.percent(50) ? QVariant(phone()) : QVariant(), personName(),
                        rng_.percent(20) ? QVariant("Pays monthly") : QVariant(),
                        qint64(rng_.between(1, categoryCount)), comm,
                        a.pct ? QVariant(*a.pct) : QVariant(),
                        a.rate ? QVariant(qint64(a.rate->raw())) : QVariant(),
                        rng_.percent(10) ? 1 : 0});
            const int agents = rng_.between(1, 5);
            // Agent ids run on from one agency to the next, and the first agent of each is marked
            // as its main contact.
            for (int k = 0; k < agents; ++k) {
                a.agents.push_back(++agentId);
                execute(agentQ, {agentId, a.id, personName(),
                                 k == 0 ? QVariant("Main contact") : QVariant()});
            }
            ref_.agencies.push_back(std::move(a));
        }
    }

    // Every kind of commission setting occurs, the common ones most.
    void chooseCommission(Agency& a, qint64 i) {
        static const double pcts[] = {10.0, 12.5, 15.0, 20.0};
        static const int rateCents[] = {200, 250, 500, 750};
        // Goes by the agency's place instead of by chance, so even the smallest load of 12 has
        // each kind. Of every eight agencies four get a percentage, two a flat rate, one a blank
        // type and one no type at all. Only the first two kinds draw a number.
        switch (i % 8) {
        case 0:
        case 2:
        case 4:
        case 7:
            a.comm = QStringLiteral("Percentage");
            a.pct = rng_.pick(pcts);
            break;
        case 1:
        case 5:
            a.comm = QStringLiteral("Flat rate");
            a.rate = Money::fromCents(rng_.pick(rateCents));
            break;
        case 3:
            a.comm = QString(""); // no commission
            break;
        case 6:
            a.pct = 10.0; // type never chosen: the percentage rule applies
            break;
        }
    }

    void writeHotels() {
        QSqlQuery q =
            prepare("INSERT INTO Hotel (hID, hName, hShortName, hAddress1, hAddress2, hPhone, "
                    "hContact) VALUES (?, ?, ?, ?, ?, ?, ?)");
        // One hotel for every 4000 reservations, at least 20 and at most 250.
        const qint64 hotelCount = scaled(4000, 20, 250);
        const int hotelCombos = int(std::size(hotelWords) * std::size(hotelKinds));
        for (qint64 i = 0; i < hotelCount; ++i) {
            const int n = int(i % hotelCombos);
            QString name =
                QString("%1 %2").arg(QLatin1String(hotelWords[size_t(n) % std::size(hotelWords)]),
                                     QLatin1String(hotelKinds[size_t(n) / std::size(hotelWords)]));
            if (i >= hotelCombos)
                name += QString(" %1").arg(i / hotelCombos + 1);
            // Kept in a variable because the hotel's row and its guests' reservations show the
            // same number.
            const QString tel = phone();
            ref_.hotels.push_back(i + 1);
            ref_.hotelPhones.push_back(tel);
            execute(q, {i + 1, name, QString("H%1").arg(i + 1, 3, 10, QLatin1Char('0')).left(5),
                        address(), QVariant(), tel, personName()});
        }
    }

    // Pickups, payment types, sources and groups.
    void writeSimpleLists() {
        QSqlQuery q = prepare("INSERT INTO Pickup (pID, pName, pDescrip) VALUES (?, ?, ?)");
        qint64 id = 0;
        for (const auto& p : pickups)
            execute(q, {++id, p.name, p.description});
        q = prepare("INSERT INTO Payment (pID, pName, pDescrip) VALUES (?, ?, ?)");
        // Each list is a table of its own, so its numbering starts again at 1.
        id = 0;
        for (const auto& p : payments)
            execute(q, {++id, p.name, p.description});
        q = prepare("INSERT INTO Source (sID, sName, sDescrip) VALUES (?, ?, ?)");
        id = 0;
        for (const auto& s : sources)
            execute(q, {++id, s.name, s.description});
        q = prepare("INSERT INTO Groups (gID, gName, gDescription, gMaxPax) VALUES (?, ?, ?, ?)");
        id = 0;
        for (const auto& g : groups)
            execute(q, {++id, g.name, g.description, g.maxPax});
        // Only the groups' count is kept; pickups, payments and sources are drawn by the length of
        // their arrays.
        ref_.groupCount = int(id);
    }

    // Tours with their price variants (specials).
    void writeTours() {
        QSqlQuery q =
            prepare("INSERT INTO Tour (tID, tName, tShortName, tDescrip, tPrice, tCost, "
                    "tPersonLimit, tTourLenght, tNotes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        QSqlQuery specialQ = prepare("INSERT INTO Special (sID, sTour, sName, sDescrip, sPrice, "
                                     "sNetPrice, sExtinct) VALUES (?, ?, ?, ?, ?, ?, ?)");
        qint64 specialId = 0;
        qint64 id = 0;
        // Nothing here is drawn, so tours and specials are the same in every sample database,
        // whatever the seed or size.
        for (const auto& t : tours) {
            Tour tour;
            tour.id = ++id;
            tour.name = QString::fromLatin1(t.name);
            for (const char* d : t.departures)
                tour.departures.push_back(QString::fromLatin1(d));
            const Money price = Money::fromCents(t.priceCents);
            execute(q, {tour.id, tour.name, t.shortName, t.description, qint64(price.raw()),
                        qint64(Money::fromCents(t.costCents).raw()), t.personLimit, t.minutes,
                        id % 4 == 0 ? QVariant("Closed on public holidays") : QVariant()});
            struct Variant {
                const char* name;
                const char* description;
                int percentOfPrice;
                bool extinct;
            };
            // Every tour has these two, and neither is extinct. Removing that guarantee would let
            // writeLine search forever for a special still sold.
            std::vector<Variant> variants = {
                {"Adult", "Ages 12 and up", 100, false},
                {"Child (3-11)", "Children from 3 to 11 years", 60, false}};
            // The tour's number decides the further variants. Tour 1 gets the senior rate and the
            // retired promotion, tour 3 the senior and the hotel desk rate, and tour 2 neither of
            // them.
            if (id % 2 == 1)
                variants.push_back({"Senior (65+)", "Guests 65 years and older", 90, false});
            if (id % 3 == 0)
                variants.push_back({"Hotel desk rate", "Rate for hotel activity desks", 85, false});
            // Retired price variants still appear on old reservations.
            if (id % 3 == 1)
                variants.push_back(
                    {"Winter promo", "Last winter's promotion, no longer sold", 75, true});
            for (const Variant& v : variants) {
                // Multiplied before dividing, so no cents are lost on the way: for a tour at 8900
                // cents, 60 percent is 5340 and 75 percent is 6675. Special ids run on across all
                // tours.
                Special s{++specialId, QString::fromLatin1(v.name),
                          Money::fromCents(std::int64_t(t.priceCents) * v.percentOfPrice / 100),
                          v.extinct};
                // The net price is 70 percent of this special's own price, not of the tour's.
                execute(specialQ, {s.id, tour.id, s.name, v.description, qint64(s.price.raw()),
                                   qint64(s.price.percentOf(70).raw()), s.extinct ? 1 : 0});
                tour.specials.push_back(std::move(s));
            }
            ref_.tours.push_back(std::move(tour));
        }
    }

    void writeEmployees() {
        QSqlQuery q =
            prepare("INSERT INTO Employee (eID, eName, eAddress, eAddress2, ePhone, ePhone2, "
                    "eNotes, eLogin, eWord, eLevel) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        qint64 id = 0;
        for (const auto& e : employees)
            // No passwords: whoever sets up logins chooses them.
            execute(q, {++id, e.name, address(), QVariant(), e.phone, QVariant(), QVariant(),
                        e.login, QVariant(), 0});
        // Reservations draw the employee as 1 plus a number below this count.
        ref_.employeeCount = int(id);
    }

    // Tour dates lie within the spread around the chosen day; a reservation
    // is entered up to this many days before its tour.
    static constexpr int maxLead = 60;

    // What every reservation of a load shares: the statements, the dates of
    // the range as stored, and the days before which commissions are paid and
    // from which retired specials are no longer sold.
    struct ReservationRun {
        QSqlQuery resQ;
        QSqlQuery lineQ;
        qint64 total = 0;
        // Always odd: the spread on either side and the chosen day in the middle. Days are
        // numbered from 0, which is first.
        int days = 0;
        QDate first;
        std::vector<QString> dateText; // from first - maxLead on
        // Short weekday names under the same index as dateText.
        std::vector<QString> dayText;
        // A day number. The chosen day has number spread, so spread - 30 lies 30 days before it;
        // with a spread of 30 or less no day qualifies and no commission is paid.
        int paidBefore = 0;
        // A day number one third into the range, for example 243 of 731 days.
        int retiredFrom = 0;
        // The last line id used. It lives here so that the numbering continues over reservations
        // and batches.
        qint64 lineId = 0;
    };

    ReservationRun startReservations() {
        ReservationRun run;
        run.resQ = prepare(
            "INSERT INTO Res (rID, rDate, rTourDate, rDay, rAgency, rAgencyEmployee, rEmployee, "
            "rName, rHotel, rRoom, rPhone, rNumber, rNotes, rPickup, rPickupPax, "
            "rPickupLocation, rPayment, rSource, rAdditional, rAcharge, rChDescrip, rTotal, "
            "rDeleted) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?)");
        run.lineQ = prepare(
            "INSERT INTO Res2 (r2ID, r2Link, r2Tour, r2Special, r2Descrip, r2Descrip2, r2Pax, "
            "r2Price, r2Total, r2Time, r2Group, r2AmtCollect, r2Comm, r2Notes, r2CommPaid, "
            "r2DatePaid, r2Checknum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

        // Negative options count as zero: no reservations are written, or all tours fall on the
        // chosen day.
        run.total = std::max<qint64>(0, options_.reservations);
        const int spread = std::max(0, options_.spreadDays);
        run.days = 2 * spread + 1;
        run.first = options_.around.addDays(-spread);
        // Dates as stored, made once: formatting a million of them costs more
        // than the inserts.
        run.dateText.resize(size_t(run.days + maxLead));
        run.dayText.resize(size_t(run.days + maxLead));
        // Index 0 stands for maxLead days before the first tour day, so tour day d is found at d +
        // maxLead, and going back by up to maxLead days for the entry date stays inside the list.
        const QDate textFirst = run.first.addDays(-maxLead);
        for (int i = 0; i < run.days + maxLead; ++i) {
            run.dateText[size_t(i)] = toStorageDate(textFirst.addDays(i));
            run.dayText[size_t(i)] = weekdayShortName(textFirst.addDays(i));
        }
        // Commissions are paid monthly, for tours that are at least a month
        // past; the retired specials were sold in the first part of the range.
        run.paidBefore = spread - 30;
        run.retiredFrom = run.days / 3;
        return run;
    }

    void writeReservations() {
        ReservationRun run = startReservations();
        for (qint64 done = 0; done < run.total;) {
            // At least one reservation per batch, or a batch size of zero would never end the
            // loop. The last batch is cut to fit: 2500 in batches of 1000 end at 1000, 2000 and
            // 2500.
            const qint64 end = std::min(run.total, done + std::max<qint64>(1, options_.batchSize));
            Database::transaction([&] {
                for (qint64 i = done; i < end; ++i)
                    writeReservation(run, i);
            });
            // Moved on only after the commit, so progress reports nothing that could still be
            // rolled back. The callback may be left empty.
            done = end;
            if (options_.progress)
                options_.progress(done, run.total);
        }
    }

    // Reservation i (its number i + 1) with its lines.
    void writeReservation(ReservationRun& run, qint64 i) {
        // One to four lines, with 55 in 100 reservations having just one.
        static const int lineWeights[] = {55, 28, 12, 5};
        static const int chargeCents[] = {500, 1000, 1500, 2500, 4000};
        const qint64 rid = i + 1;
        // Reservation numbers follow the tour dates loosely.
        int day = int(i * run.days / std::max<qint64>(run.total, 1)) + rng_.between(-2, 2);
        // The shift of up to two days can pass either end of the range, where no text was
        // prepared. With 1000 reservations over 731 days, number 500 falls on day 365, give or
        // take two.
        day = std::clamp(day, 0, run.days - 1);
        // The smaller of two even draws favours short leads, so most guests book close to the
        // tour. Which of the two is evaluated first makes no difference to the result.
        const int lead = std::min(rng_.below(maxLead + 1), rng_.below(maxLead + 1));
        const size_t tourIx = size_t(day + maxLead);
        const size_t entryIx = tourIx - size_t(lead);
        const Agency& agency = ref_.agencies[size_t(rng_.below(int(ref_.agencies.size())))];
        // Stored as rDeleted. The reservation keeps its lines and totals, but none of its
        // commissions count as paid.
        const bool cancelled = rng_.percent(3);
        const int hotelIx = rng_.below(int(ref_.hotels.size()));
        const int paymentIx = rng_.below(int(std::size(payments)));
        const int lines = 1 + rng_.weighted(lineWeights);

        Money sum;
        int paxSum = 0;
        // Lines are written before their reservation because its row carries their total and
        // passenger count. They can already refer to it, as its number is known in advance.
        for (int k = 0; k < lines; ++k)
            sum += writeLine(run, rid, day, agency, cancelled, paymentIx, paxSum);

        Money charge;
        QVariant chargeWhy;
        // The charge and its reason are set together, so a reservation has both or neither. The
        // charge is added to the reservation's total but belongs to no line and earns no
        // commission.
        if (rng_.percent(8)) {
            charge = Money::fromCents(rng_.pick(chargeCents));
            chargeWhy = QString::fromLatin1(rng_.pick(chargeReasons));
        }
        const bool withAgent = rng_.percent(85);
        // The agency's short name and six digits, such as A007-004321; the rest have no voucher.
        const QString voucher = rng_.percent(70)
                                    ? QString("%1-%2")
                                          .arg(agency.shortName)
                                          .arg(rng_.between(0, 999999), 6, 10, QLatin1Char('0'))
                                    : QString();
        QString room;
        if (rng_.percent(85)) {
            const int floor = rng_.between(1, 30);
            // The floor comes before a two-digit room: floor 12 and room 7 give 1207.
            room = QString::number(floor * 100 + rng_.between(1, 40));
        }
        // The first date is the day of entry and the second the day of the tour; the weekday
        // belongs to the tour. Draws inside the list happen in the order of the columns, so moving
        // a column also changes the data.
        execute(run.resQ,
                {rid,
                 run.dateText[entryIx],
                 run.dateText[tourIx],
                 run.dayText[tourIx],
                 agency.id,
                 withAgent ? QVariant(agency.agents[size_t(rng_.below(int(agency.agents.size())))])
                           : QVariant(),
                 qint64(1 + rng_.below(ref_.employeeCount)),
                 guestName(),
                 ref_.hotels[size_t(hotelIx)],
                 orNull(room),
                 ref_.hotelPhones[size_t(hotelIx)],
                 orNull(voucher),
                 rng_.percent(6) ? QVariant(rng_.pick(resNotes)) : QVariant(),
                 qint64(1 + rng_.below(int(std::size(pickups)))),
                 paxSum,
                 rng_.percent(25) ? QVariant(rng_.pick(pickupSpots)) : QVariant(),
                 qint64(paymentIx + 1),
                 qint64(1 + rng_.below(int(std::size(sources)))),
                 rng_.percent(5) ? QVariant(rng_.pick(additionals)) : QVariant(),
                 qint64(charge.raw()),
                 chargeWhy,
                 qint64((sum + charge).raw()),
                 cancelled ? 1 : 0});
    }

    // One line of reservation rid on tour day; adds its pax to paxSum and
    // returns its total.
    Money writeLine(ReservationRun& run, qint64 rid, int day, const Agency& agency, bool cancelled,
                    int paymentIx, int& paxSum) {
        // One to seven passengers; the weights add up to 100, and couples are the most frequent at
        // 40.
        static const int paxWeights[] = {18, 40, 14, 16, 6, 4, 2};
        const Tour& tour = ref_.tours[size_t(rng_.below(int(ref_.tours.size())))];
        const Special* special = nullptr;
        // Draws again while a retired special comes up on a day it was no longer sold. This ends
        // because each tour has specials that are not extinct.
        do {
            special = &tour.specials[size_t(rng_.below(int(tour.specials.size())))];
        } while (special->extinct && day >= run.retiredFrom);
        const int pax = 1 + rng_.weighted(paxWeights);
        const Money lineTotal = special->price * pax;
        const Money comm = commissionFor(agency, lineTotal, pax);
        // The chance is drawn only when the other conditions hold, so a cancelled, unpaid or
        // recent line uses one number less. Lines without a commission are never marked as paid.
        const bool paid = !cancelled && comm > Money() && day < run.paidBefore && rng_.percent(85);
        QVariant datePaid, checknum;
        if (paid) {
            // One check per agency and month of tours.
            const QDate tourDate = run.first.addDays(day);
            // The 15th of the month after the tour: a tour on 20 March is paid on 15 April.
            // Starting from the first of the month keeps the month step from being shortened at a
            // month's end.
            const QDate paidOn =
                QDate(tourDate.year(), tourDate.month(), 1).addMonths(1).addDays(14);
            datePaid = toStorageDate(paidOn);
            // Two digits of the year, two of the month and three of the agency: agency 7 paid in
            // April of a year ending in 24 gives 2404007. There are at most 400 agencies, so no
            // two share a number in the same month.
            checknum = QString::number((paidOn.year() % 100) * 100000 + paidOn.month() * 1000 +
                                       agency.id % 1000);
        }
        paxSum += pax;
        // Tour and special names are copied into the line beside their ids. The amount to collect
        // is the line's total when the guide takes the payment, and otherwise 0.
        execute(run.lineQ,
                {++run.lineId, rid, tour.id, special->id, tour.name, special->name, pax,
                 qint64(special->price.raw()), qint64(lineTotal.raw()),
                 rng_.percent(92) ? QVariant(rng_.pick(tour.departures)) : QVariant(),
                 rng_.percent(60) ? QVariant(qint64(1 + rng_.below(ref_.groupCount))) : QVariant(),
                 qint64(paymentIx == collectPaymentIndex ? lineTotal.raw() : 0), qint64(comm.raw()),
                 rng_.percent(4) ? QVariant(rng_.pick(lineNotes)) : QVariant(), paid ? 1 : 0,
                 datePaid, checknum});
        return lineTotal;
    }

    // A reference, so the caller's options must outlive the Writer.
    const SampleOptions& options_;
    Rng rng_;
    // The prepared inserts run on this connection, so it has to be the one whose transactions
    // Database opens, or the batches would not cover them.
    QSqlDatabase db_;
    Reference ref_;
    // The CREATE INDEX statements of the indexes that were dropped, in the order they will be
    // built again.
    QStringList deferredIndexes_;
};

} // namespace

// The Writer exists for this one statement only, so its reference to options stays valid
// throughout. Errors pass on to the caller.
void writeSampleData(const SampleOptions& options) {
    Writer(options).run();
}

} // namespace dalvoria::data
