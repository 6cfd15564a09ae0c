#include "Schema.h"

namespace dalvoria::data {

namespace {

using T = FieldType;

// These helpers fill FieldDef by position: name, type, width, required. Reordering the struct's
// members would silently change what every declaration below means.
FieldDef counter(const char* n) {
    return {n, T::Counter, 0, false};
}
FieldDef lng(const char* n, bool req = false) {
    return {n, T::Long, 0, req};
}
FieldDef whole(const char* n) {
    return {n, T::Whole, 0, false};
}
FieldDef money(const char* n) {
    return {n, T::Currency, 0, false};
}
FieldDef number(const char* n) {
    return {n, T::Number, 0, false};
}
FieldDef date(const char* n, bool req = false) {
    return {n, T::Date, 0, req};
}
FieldDef time(const char* n) {
    return {n, T::Time, 0, false};
}
FieldDef yesno(const char* n) {
    return {n, T::YesNo, 0, false};
}
// A width of 0 leaves the column without a length check, as for rNotes; any larger width becomes a
// CHECK clause in columnDefinition.
FieldDef text(const char* n, int width = 0) {
    return {n, T::Text, width, false};
}

// The fixed name "ID" lets a caller ask any table that has a counter for its key index by the same
// name. No CREATE INDEX is issued for it, since the counter's PRIMARY KEY clause already provides
// one.
IndexDef pk(const char* field) {
    return {"ID", field, true};
}
IndexDef idx(const char* name, const char* field) {
    return {name, field, false};
}

// Refusals in a row of one typed login name (known or not), so that guessing
// slows down across restarts and PCs; times are UTC text.
TableDef loginFailureTable() {
    return {"LoginFailure",
            {counter("lfID"), text("lfLogin", 100), whole("lfCount"), text("lfLast", 20),
             text("lfNextTry", 20)},
            {pk("lfID"), idx("Login", "lfLogin")},
            2,
            false};
}

// Who changed which record of the tracked tables, and how: one row per
// insert, update or delete, written in the change's own transaction. hFields
// is a JSON array of {"f": field, "o": old, "n": new} in the stored form (a
// secret field: {"f": field, "changed": true}); hParent is the record the row
// belongs to (a line's reservation). Archived with its reservation, not as
// reference data.
TableDef historyTable() {
    return {"History",
            {counter("hID"), text("hWhen", 20), lng("hEmployee"), text("hWho", 100),
             text("hVia", 100), text("hTable", 30), lng("hKey"), lng("hParent"), text("hAction", 6),
             text("hFields")},
            {pk("hID"), idx("Record", "hKey"), idx("Parent", "hParent"), idx("When", "hWhen")},
            3,
            false};
}

// What the desks' check-ins keep (version 5).
std::vector<TableDef> checkInTables() {
    return {
        // Guests checked in at a desk or the bus door: one row per check-in
        // (its undo deletes it), pax of one reservation line; times UTC text.
        {"CheckIn",
         {counter("ciID"), lng("ciLine"), lng("ciRes"), whole("ciPax"), text("ciWhen", 20),
          text("ciBy", 20), text("ciDesk", 64)},
         {pk("ciID"), idx("Line", "ciLine"), idx("Res", "ciRes")},
         5,
         false},
        // The office's key of the vouchers' check codes, made once with the
        // database: never shown, never read by a report.
        {"CheckKey", {counter("ckID"), text("ckKey", 64)}, {pk("ckID")}, 5, false, true},
    };
}

std::vector<TableDef> accountTables();
std::vector<TableDef> closedPeriodTables();
std::vector<TableDef> monthSumTables();

// The tables added since the first version, each with the version of its
// migration.
std::vector<TableDef> addedTables() {
    std::vector<TableDef> tables = {loginFailureTable(), historyTable()};
    for (auto* group : {accountTables, checkInTables, closedPeriodTables, monthSumTables})
        for (TableDef& t : group())
            tables.push_back(std::move(t));
    return tables;
}

std::vector<TableDef> declareTables() {
    std::vector<TableDef> tables = {
        {"Res",
         {counter("rID"),          date("rDate", true),
          date("rTourDate", true), text("rDay", 3),
          lng("rAgency", true),    lng("rAgencyEmployee"),
          lng("rEmployee"),        text("rName", 100),
          lng("rHotel"),           text("rRoom", 10),
          text("rPhone", 50),      text("rNumber", 50),
          text("rNotes"),          lng("rPickup"),
          whole("rPickupPax"),     text("rPickupLocation", 50),
          lng("rPayment"),         lng("rSource"),
          text("rAdditional", 15), money("rAcharge"),
          text("rChDescrip", 50),  money("rTotal"),
          yesno("rDeleted")},
         {pk("rID"), idx("TourDate", "rTourDate"), idx("Date", "rDate"), idx("Agency", "rAgency"),
          idx("AgencyEmployee", "rAgencyEmployee"), idx("Employee", "rEmployee"),
          idx("Name", "rName"), idx("Hotel", "rHotel"), idx("Number", "rNumber"),
          idx("pickup", "rPickup"), idx("payment", "rPayment"), idx("source", "rSource")}},
        {"Res2",
         {counter("r2ID"), lng("r2Link"), lng("r2Tour"), lng("r2Special"), text("r2Descrip"),
          text("r2Descrip2"), whole("r2Pax"), money("r2Price"), money("r2Total"), time("r2Time"),
          lng("r2Group"), money("r2AmtCollect"), money("r2Comm"), text("r2Notes", 100),
          yesno("r2CommPaid"), date("r2DatePaid"), text("r2Checknum", 15)},
         // "Link" is ours: the lines of one reservation, and archiving by reservation number.
         // "DatePaid" (version 6): the commissions paid in a period, for the balances.
         {pk("r2ID"), idx("Link", "r2Link"), idx("Tour", "r2Tour"), idx("Special", "r2Special"),
          idx("group", "r2Group"), idx("DatePaid", "r2DatePaid")}},
        {"Agency",
         {counter("AID"), text("AName", 50), text("aShortname", 5), text("aAddress", 50),
          text("aAddress2", 50), text("aPhone", 20), text("aPhone2", 20), text("aFax", 20),
          text("aContact", 50), text("aNotes", 50), lng("aCategory"), text("aComm"), number("aPct"),
          money("aRate"), yesno("aBilltax")},
         {pk("AID"), idx("category", "aCategory")}},
        {"AgencyEmployee",
         {counter("AeID"), lng("AeAgency"), text("AeName", 40), text("AeNotes", 50)},
         {pk("AeID"), idx("Agency", "AeAgency")}},
        {"Category",
         {counter("CID"), text("CName", 30), text("cShortName", 5), text("CDescription", 50)},
         {pk("CID")}},
        {"Company",
         {text("cName", 50), text("cA1", 40), text("cA2", 40), text("cA3", 40), text("cPhone", 20),
          text("cFax", 20), text("cEmail", 50), text("cWebsite", 50), text("cAdditional", 50),
          number("cTaxrate"), text("cSetting", 14), text("cResDescrip", 15)},
         {}},
        {"Employee",
         {counter("eID"), text("eName", 40), text("eAddress", 50), text("eAddress2", 50),
          text("ePhone", 20), text("ePhone2", 20), text("eNotes", 50), text("eLogin", 20),
          text("eWord", 255), yesno("eLevel")},
         {pk("eID"), idx("Name", "eName"), idx("Login", "eLogin")}},
        {"Groups",
         {counter("gID"), text("gName", 20), text("gDescription", 50), whole("gMaxPax")},
         {pk("gID")}},
        {"Hotel",
         {counter("hID"), text("hName", 40), text("hShortName", 5), text("hAddress1", 50),
          text("hAddress2", 50), text("hPhone", 20), text("hContact", 40)},
         {pk("hID"), idx("Name", "hName")}},
        {"Payment", {counter("pID"), text("pName"), text("pDescrip")}, {pk("pID")}},
        {"Pickup", {counter("pID"), text("pName", 20), text("pDescrip", 50)}, {pk("pID")}},
        {"Source", {counter("sID"), text("sName", 30), text("sDescrip", 50)}, {pk("sID")}},
        {"Special",
         {counter("sID"), lng("sTour"), text("sName", 30), text("sDescrip", 100), money("sPrice"),
          money("sNetPrice"), yesno("sExtinct")},
         {pk("sID"), idx("Tour", "sTour")}},
        {"Tour",
         {counter("tID"), text("tName", 50), text("tShortName", 6), text("tDescrip", 50),
          money("tPrice"), money("tCost"), whole("tPersonLimit"), whole("tTourLenght"),
          text("tNotes", 100)},
         {pk("tID"), idx("Name", "tName")}},
    };
    for (TableDef& t : addedTables())
        tables.push_back(std::move(t));
    return tables;
}

std::vector<TableDef> accountTables() {
    return {
        // An agency's account beside its reservations' lines: money received
        // from it, commission paid to it (one payment covers many lines, whose
        // r2CommPaid, r2DatePaid and r2Checknum it sets), adjustments (debit
        // positive, credit negative) and the months closed to change.
        {"AgencyPayment",
         {counter("apID"), lng("apAgency"), date("apDate"), money("apAmount"), lng("apPayment"),
          text("apReference", 30), text("apNote", 100), lng("apEmployee")},
         {pk("apID"), idx("Agency", "apAgency"), idx("Date", "apDate")},
         4,
         false},
        {"CommissionPayment",
         {counter("cpID"), lng("cpAgency"), date("cpDate"), text("cpChecknum", 15),
          money("cpAmount"), lng("cpEmployee")},
         {pk("cpID"), idx("Agency", "cpAgency")},
         4,
         false},
        {"CommissionPaymentLine",
         {counter("cplID"), lng("cplPayment"), lng("cplLine"), money("cplAmount")},
         {pk("cplID"), idx("Payment", "cplPayment"), idx("Line", "cplLine")},
         4,
         false},
        {"AgencyAdjustment",
         {counter("aaID"), lng("aaAgency"), date("aaDate"), money("aaAmount"),
          text("aaReason", 100), lng("aaEmployee")},
         {pk("aaID"), idx("Agency", "aaAgency")},
         4,
         false},
    };
}

// The months closed to change (version 6): one row per closing, kept when
// the month is reopened (who, when, why); a month is closed while it has a
// row not reopened. pcMonth is the month's first day; times are UTC text.
// The agencies' balances of a closed month are kept beside it, frozen at
// the closing: what the month adds to each agency's balance, by the rule,
// with the company's tax rate and each agency's aBilltax they were made
// with (a sum made with others is not used).
std::vector<TableDef> closedPeriodTables() {
    return {
        {"ClosedPeriod",
         {counter("pcID"), date("pcMonth"), lng("pcClosedBy"), text("pcClosedWho", 100),
          text("pcClosedWhen", 20), lng("pcReopenedBy"), text("pcReopenedWho", 100),
          text("pcReopenedWhen", 20), text("pcReason", 100), number("pcTaxrate")},
         {pk("pcID"), idx("Month", "pcMonth")},
         6,
         false},
        {"ClosedPeriodSum",
         {counter("psID"), lng("psPeriod"), lng("psAgency"), money("psAmount"), yesno("psBilltax")},
         {pk("psID"), idx("Period", "psPeriod")},
         6,
         false},
    };
}

// The agencies' sums of ended months (version 7), made the first time a
// balance reads the month and dropped, in the same transaction, by any
// write that changes the month's figures: what the month's reservation
// lines and additional charges add to each agency's balance by the rule
// (payments and adjustments are always read afresh). A month is kept while
// it has its marker row (msAgency null); every row carries the company's
// tax rate it was made with and the agency's aBilltax, and a sum made with
// others is not used.
std::vector<TableDef> monthSumTables() {
    return {
        {"MonthSum",
         {counter("msID"), date("msMonth"), lng("msAgency"), money("msAmount"), yesno("msBilltax"),
          number("msTaxrate")},
         {pk("msID"), idx("Month", "msMonth")},
         7,
         false},
    };
}

// Shared by both commission views, so they differ in their condition alone. Each view column is
// published under its bare field name, so no two entries may have the same field, even from
// different tables.
std::vector<ViewColumn> commissionColumns() {
    return {{"Res", "rNumber"},
            {"Res", "rName"},
            {"Res2", "r2ID"},
            {"Agency", "AName"},
            {"AgencyEmployee", "AeName"},
            {"Res", "rTourDate"},
            {"Res2", "r2Pax"},
            {"Res2", "r2Price"},
            {"Res2", "r2Total"},
            {"Res2", "r2CommPaid"},
            {"Res2", "r2Comm"},
            {"Res2", "r2DatePaid"},
            {"Res2", "r2Checknum"},
            {"Res", "rID"},
            {"Res", "rAgency"},
            {"Res2", "r2Descrip"}};
}

// Entries are name, columns, joins, condition and key field. The key r2ID stays unique because
// every join from a Res2 line goes to another table's counter and so finds at most one row. Sched1
// uses inner joins throughout: a line without a matching tour or special does not appear in it.
std::vector<ViewDef> declareViews() {
    // The left joins keep a line whose agency or agency employee is missing and leave those names
    // null. The inner join to Res drops a line that has no reservation.
    const QString commissionFrom =
        "Res2 JOIN Res ON Res2.r2Link = Res.rID "
        "LEFT JOIN Agency ON Res.rAgency = Agency.AID "
        "LEFT JOIN AgencyEmployee ON Res.rAgencyEmployee = AgencyEmployee.AeID";
    // Cancelled reservations owe no commission and carry no passengers, so
    // every saved query leaves them out.
    return {
        {"Sched1",
         {{"Res2", "r2ID"},
          {"Res", "rID"},
          {"Tour", "tName"},
          {"Special", "sName"},
          {"Tour", "tID"},
          {"Tour", "tPersonLimit"},
          {"Res", "rTourDate"},
          {"Res2", "r2Pax"},
          {"Special", "sID"},
          {"Res2", "r2Group"},
          {"Res2", "r2Time"}},
         "Res2 JOIN Res ON Res2.r2Link = Res.rID JOIN Tour ON Res2.r2Tour = Tour.tID "
         "JOIN Special ON Res2.r2Special = Special.sID",
         "Res.rDeleted = 0",
         "r2ID"},
        {"Commission", commissionColumns(), commissionFrom,
         "Res.rDeleted = 0 AND ifnull(Res2.r2CommPaid, 0) = 0", "r2ID"},
        {"CommissionAll", commissionColumns(), commissionFrom, "Res.rDeleted = 0", "r2ID"},
    };
}

} // namespace

const ColumnDialect& sqliteDialect() {
    // Each clause starts with a space because columnDefinition appends it directly. A null text
    // passes the width check: the length of null is null, and a CHECK refuses a row only when its
    // condition is false.
    static const ColumnDialect d{"INTEGER",
                                 "REAL",
                                 "TEXT",
                                 " PRIMARY KEY AUTOINCREMENT",
                                 " CHECK(length(%1) <= %2)",
                                 " NOT NULL DEFAULT 0 CHECK(%1 IN (0, 1))"};
    return d;
}

// Currency shares the integer type because amounts are held in ten-thousandths: 12.50 is stored as
// 125000, with no rounding from binary fractions. Dates and times share the text type.
QString columnType(FieldType t, const ColumnDialect& dialect) {
    switch (t) {
    case T::Counter:
    case T::Long:
    case T::Whole:
    case T::Currency:
    case T::YesNo:
        return dialect.integerType;
    case T::Number:
        return dialect.realType;
    case T::Date:
    case T::Time:
    case T::Text:
        return dialect.textType;
    }
    // Reached only by a value outside the enumeration. The switch has no default label, so a
    // compiler can warn when a new FieldType is not handled.
    return dialect.textType;
}

// The clauses are appended in a fixed order after the type. For example, rDay with width 3 becomes
// "rDay TEXT CHECK(length(rDay) <= 3)" in the SQLite dialect, and the required rDate becomes
// "rDate TEXT NOT NULL".
QString columnDefinition(const FieldDef& f, const ColumnDialect& dialect) {
    QString c = f.name + " " + columnType(f.type, dialect);
    if (f.type == FieldType::Counter)
        c += dialect.counterClause;
    if (f.required)
        c += " NOT NULL";
    if (f.type == FieldType::Text && f.width > 0)
        c += dialect.widthCheck.arg(f.name).arg(f.width);
    if (f.type == FieldType::YesNo)
        c += dialect.yesNoCheck.arg(f.name);
    return c;
}

// Every column is given its bare field name as alias, for example "Res2.r2ID AS r2ID", so that the
// names a cursor reads are those that ViewDef::column and keyField use.
QString ViewDef::createStatement() const {
    QStringList cols;
    for (const auto& c : columns)
        cols << c.table + "." + c.field + " AS " + c.field;
    QString sql = QString("CREATE VIEW %1 AS SELECT %2 FROM %3").arg(name, cols.join(", "), from);
    if (!where.isEmpty())
        sql += " WHERE " + where;
    return sql;
}

// The pointer refers into this table's own vector and is valid as long as the table exists and its
// fields are not changed.
const FieldDef* TableDef::field(const QString& n) const {
    int i = fieldIndex(n);
    return i < 0 ? nullptr : &fields[size_t(i)];
}

// Ignores case, as SQL does for unquoted names. Callers must test for -1 before using the result
// as an index.
int TableDef::fieldIndex(const QString& n) const {
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(n, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const IndexDef* TableDef::index(const QString& n) const {
    for (const auto& i : indexes)
        if (i.name.compare(n, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

const FieldDef* TableDef::counter() const {
    for (const auto& f : fields)
        if (f.type == FieldType::Counter)
            return &f;
    return nullptr;
}

// SQLite gives an ordinary table a rowid without being told. The server has none, so its schema
// adds a real column of that name to tables without a counter.
QString TableDef::keyColumn() const {
    const FieldDef* c = counter();
    return c ? c->name : QStringLiteral("rowid");
}

// Compares the field name alone; the table a column comes from plays no part.
const ViewColumn* ViewDef::column(const QString& n) const {
    for (const auto& c : columns)
        if (c.field.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Built on the first call, which C++ makes safe when several threads arrive together, and kept
// until the program ends.
const Schema& Schema::instance() {
    static const Schema s;
    return s;
}

Schema::Schema() : tables_(declareTables()), views_(declareViews()) {}

const TableDef* Schema::table(const QString& n) const {
    for (const auto& t : tables_)
        if (t.name.compare(n, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

const ViewDef* Schema::view(const QString& n) const {
    for (const auto& v : views_)
        if (v.name.compare(n, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

// A table is looked for before a view, so a view with a table's name would be hidden. For a view
// the column is traced to its base table: Commission and rName lead to Res.rName, a text of width
// 100. The second call ends there, because view columns name tables.
std::optional<FieldDef> Schema::fieldOf(const QString& tableOrView, const QString& f) const {
    if (const TableDef* t = table(tableOrView)) {
        if (const FieldDef* fd = t->field(f))
            return *fd;
        // A known table without this field ends the search; views are not tried.
        return std::nullopt;
    }
    if (const ViewDef* v = view(tableOrView)) {
        if (const ViewColumn* c = v->column(f))
            return fieldOf(c->table, c->field);
    }
    return std::nullopt;
}

// The first table in declaration order wins. Only the type may be relied on, since widths differ:
// pName gives Payment's unbounded field, not the one of width 20 in Pickup.
const FieldDef* Schema::anyField(const QString& f) const {
    for (const auto& t : tables_)
        if (const FieldDef* fd = t.field(f))
            return fd;
    return nullptr;
}

// Index names must be unique within a SQLite database, while Employee, Hotel and Tour each have an
// index called "Name". The prefix keeps them apart, as in Hotel_Name.
QString Schema::physicalIndexName(const TableDef& t, const IndexDef& i) {
    return t.name + "_" + i.name;
}

QStringList Schema::createStatements() const {
    QStringList out;
    for (const auto& t : tables_) {
        QStringList cols;
        for (const auto& f : t.fields)
            cols << columnDefinition(f, sqliteDialect());
        out << QString("CREATE TABLE %1 (%2)").arg(t.name, cols.join(", "));
        for (const auto& i : t.indexes) {
            if (i.primary)
                continue;
            // Text keys sort and match without regard to case, as the office
            // expects of a name list or a seek on a name.
            const FieldDef* f = t.field(i.field);
            // SQLite uses an index for a comparison or a sort only when the collation agrees, so
            // queries on these text fields must say COLLATE NOCASE as well to profit from it.
            const QString collate = (f && f->type == FieldType::Text) ? " COLLATE NOCASE" : "";
            out << QString("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3%4)")
                       .arg(physicalIndexName(t, i), t.name, i.field, collate);
        }
    }
    // On a fresh database the tables are still empty here, so every count starts at 0 and the
    // triggers are in place before the first row arrives.
    out << rowCountStatements();
    for (const auto& v : views_)
        out << v.createStatement();
    return out;
}

QStringList Schema::rowCountStatements() const {
    // Counting a million rows takes longer than a window may wait to show
    // "N of M"; triggers keep each table's count instead.
    QStringList out;
    out << QString("CREATE TABLE IF NOT EXISTS %1 (tableName TEXT PRIMARY KEY, n INTEGER NOT NULL) "
                   "WITHOUT ROWID")
               .arg(rowCountTable);
    for (const auto& t : tables_)
        out << rowCountStatementsFor(t.name);
    return out;
}

QStringList Schema::rowCountStatementsFor(const QString& table) {
    return {QString("INSERT OR REPLACE INTO %1 (tableName, n) SELECT '%2', count(*) FROM %2")
                .arg(rowCountTable, table),
            QString("CREATE TRIGGER IF NOT EXISTS %2_counted_insert AFTER INSERT ON %2 BEGIN "
                    "UPDATE %1 SET n = n + 1 WHERE tableName = '%2'; END")
                .arg(rowCountTable, table),
            QString("CREATE TRIGGER IF NOT EXISTS %2_counted_delete AFTER DELETE ON %2 BEGIN "
                    "UPDATE %1 SET n = n - 1 WHERE tableName = '%2'; END")
                .arg(rowCountTable, table)};
}

} // namespace dalvoria::data
