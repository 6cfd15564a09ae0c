/*
 * Turns the stored change history of one record into readable rows and shows them in a modal
 * dialog. The F9 key set up by addHistoryKey asks for the record's key and passes it to
 * showHistory, which opens a HistoryView; its constructor reads the entries and puts each through
 * historyRow. That function words the action, names the record and its parent, and formats the
 * values through fixed lookup tables, with a database query where a value refers to another
 * record. The entries are read once, so an open dialog does not follow later changes.
 */
#include "HistoryView.h"

#include "data/Database.h"
#include "data/DateText.h"
#include "data/Money.h"
#include "data/Schema.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dalvoria::ui {

namespace {

namespace history = data::history;

// The labels of the windows that edit the tracked tables.
const QHash<QString, QString>& labels() {
    // Keyed by the field name alone, so a name must stay unique across all the tables listed here.
    // The lookup is case-sensitive: "AName" and "aShortname" have to be spelled as they are
    // stored.
    static const QHash<QString, QString> l = {
        {"rEmployee", "Entered By"},
        {"rDate", "Date"},
        {"rAgency", "Agency"},
        {"rAgencyEmployee", "Agt"},
        {"rTourDate", "Tourdate"},
        {"rDay", "Day"},
        {"rDeleted", "Cancelled"},
        {"rAcharge", "Addl. Charges"},
        {"rChDescrip", "Descrip"},
        {"rTotal", "Total Charges"},
        {"rPickup", "Pickup"},
        {"rPickupPax", "Pax #"},
        {"rPickupLocation", "Location"},
        {"rName", "Name"},
        {"rNumber", "Voucher#"},
        {"rHotel", "Hotel/Loc"},
        {"rRoom", "Room"},
        {"rPhone", "Phone"},
        {"rNotes", "Notes"},
        {"rPayment", "Pay Type"},
        {"rSource", "Source"},
        {"rAdditional", "Additional"},
        {"r2Link", "Reservation"},
        {"r2Tour", "Tour"},
        {"r2Special", "Special"},
        {"r2Price", "Price"},
        {"r2Pax", "Pax Amt"},
        {"r2Time", "Dep. Time"},
        {"r2Total", "Total"},
        {"r2Group", "Group"},
        {"r2AmtCollect", "Amt Collect"},
        {"r2Notes", "Special Notes"},
        {"r2Comm", "Commission"},
        {"r2CommPaid", "Paid"},
        {"r2DatePaid", "Date Paid"},
        {"r2Checknum", "Check #"},
        {"r2Descrip", "Description"},
        {"r2Descrip2", "Description 2"},
        {"AName", "Name"},
        {"aShortname", "Short Name"},
        {"aAddress", "Address"},
        {"aAddress2", "Address 2"},
        {"aPhone", "Phone"},
        {"aPhone2", "Alt Phone"},
        {"aFax", "Fax"},
        {"aContact", "Contact"},
        {"aNotes", "Notes"},
        {"aCategory", "Category"},
        {"aComm", "Type"},
        {"aRate", "Rate"},
        {"aPct", "Pct"},
        {"aBilltax", "Do not use tax on billing"},
        {"AeAgency", "Agency"},
        {"AeName", "Name"},
        {"AeNotes", "Notes"},
        {"tName", "Name"},
        {"tShortName", "Abbrv"},
        {"tDescrip", "Description"},
        {"tPrice", "List Price"},
        {"tCost", "Cost"},
        {"tPersonLimit", "Capacity"},
        {"tTourLenght", "Length (mins)"},
        {"tNotes", "Notes"},
        {"sTour", "Tour"},
        {"sName", "Name"},
        {"sDescrip", "Description"},
        {"sPrice", "Price"},
        {"sNetPrice", "Net Price"},
        {"sExtinct", "No longer in use"},
        {"eName", "Name"},
        {"eAddress", "Address"},
        {"eAddress2", "Address 2"},
        {"ePhone", "Phone"},
        {"ePhone2", "Phone 2"},
        {"eNotes", "Notes"},
        {"eLogin", "Login Name"},
        {"eWord", "Password"},
        {"eLevel", "Supervisor"},
        // Agency accounts: a payment received, a commission payment (a
        // check for many lines), an adjustment.
        {"apAgency", "Agency"},
        {"apDate", "Date received"},
        {"apAmount", "Amount"},
        {"apPayment", "Method"},
        {"apReference", "Reference"},
        {"apNote", "Note"},
        {"apEmployee", "Entered By"},
        {"cpAgency", "Agency"},
        {"cpDate", "Date of Payment"},
        {"cpChecknum", "Check #"},
        {"cpAmount", "Amount"},
        {"cpEmployee", "Entered By"},
        {"cplPayment", "Commission payment"},
        {"cplLine", "Line"},
        {"cplAmount", "Commission"},
        {"aaAgency", "Agency"},
        {"aaDate", "Date"},
        {"aaAmount", "Amount"},
        {"aaReason", "Reason"},
        {"aaEmployee", "Entered By"},
        {"ciLine", "Line"},
        {"ciRes", "Reservation"},
        {"ciPax", "Checked in"},
        {"ciWhen", "When"},
        {"ciBy", "By"},
        {"ciDesk", "Desk"},
        // Closed periods, in the words of their window, and the balances
        // kept of a closed month.
        {"pcMonth", "Month"},
        {"pcClosedBy", "Closed by"},
        {"pcClosedWho", "Closed by (name)"},
        {"pcClosedWhen", "Closed on"},
        {"pcReopenedBy", "Reopened by"},
        {"pcReopenedWho", "Reopened by (name)"},
        {"pcReopenedWhen", "Reopened on"},
        {"pcReason", "Reason"},
        {"pcTaxrate", "Tax rate"},
        {"psPeriod", "Closed period"},
        {"psAgency", "Agency"},
        {"psAmount", "Balance of the month"},
        {"psBilltax", "Do not use tax on billing"},
    };
    return l;
}

// These names go straight into the text of a query, as table and column names cannot be bound as
// parameters. They must therefore stay constants written here and never come from input.
struct Reference {
    const char* table;
    const char* name;
    const char* key;
};

// What a reference field names, and the field its name is in.
const QHash<QString, Reference>& references() {
    // A field found here is shown by name instead of number. Fields such as r2Link, cplPayment and
    // psPeriod have a label but no entry, so shownValue formats them by their declared type.
    static const QHash<QString, Reference> r = {
        {"rEmployee", {"Employee", "eName", "eID"}},
        {"rAgency", {"Agency", "AName", "AID"}},
        {"rAgencyEmployee", {"AgencyEmployee", "AeName", "AeID"}},
        {"rHotel", {"Hotel", "hName", "hID"}},
        {"rPickup", {"Pickup", "pName", "pID"}},
        {"rPayment", {"Payment", "pName", "pID"}},
        {"rSource", {"Source", "sName", "sID"}},
        {"r2Tour", {"Tour", "tName", "tID"}},
        {"r2Special", {"Special", "sName", "sID"}},
        {"r2Group", {"Groups", "gName", "gID"}},
        {"aCategory", {"Category", "CName", "CID"}},
        {"AeAgency", {"Agency", "AName", "AID"}},
        {"sTour", {"Tour", "tName", "tID"}},
        {"apAgency", {"Agency", "AName", "AID"}},
        {"apPayment", {"Payment", "pName", "pID"}},
        {"apEmployee", {"Employee", "eName", "eID"}},
        {"cpAgency", {"Agency", "AName", "AID"}},
        {"cpEmployee", {"Employee", "eName", "eID"}},
        {"aaAgency", {"Agency", "AName", "AID"}},
        {"aaEmployee", {"Employee", "eName", "eID"}},
        {"pcClosedBy", {"Employee", "eName", "eID"}},
        {"pcReopenedBy", {"Employee", "eName", "eID"}},
        {"psAgency", {"Agency", "AName", "AID"}},
    };
    return r;
}

// A table not listed goes by its own name, so an entry of a newly tracked table still reads
// sensibly before it is added here.
QString recordName(const QString& table) {
    static const QHash<QString, QString> n = {
        {"Res", "Reservation"},
        {"Res2", "Line"},
        {"Agency", "Agency"},
        {"AgencyEmployee", "Agent"},
        {"Tour", "Tour"},
        {"Special", "Special"},
        {"Employee", "Employee"},
        {"Company", "Company information"},
        {"AgencyPayment", "Payment received"},
        {"CommissionPayment", "Commission payment"},
        {"CommissionPaymentLine", "Commission payment line"},
        {"AgencyAdjustment", "Adjustment"},
        {"CheckIn", "Check-in"},
        {"ClosedPeriod", "Closed period"},
        {"ClosedPeriodSum", "Kept balance"},
    };
    return n.value(table, table);
}

QString parentName(const QString& table) {
    if (table == "Res2" || table == "CheckIn")
        return "reservation";
    if (table == "AgencyEmployee" || table == "AgencyPayment" || table == "CommissionPayment" ||
        table == "AgencyAdjustment")
        return "agency";
    if (table == "Special")
        return "tour";
    if (table == "CommissionPaymentLine")
        return "commission payment";
    if (table == "ClosedPeriodSum")
        return "closed period";
    return {};
}

// What happened, as the window that did it says it.
QString actionWords(const QString& table, const QString& action) {
    // In each of these branches an action other than "add" or "delete" counts as a change.
    if (table == "CheckIn")
        return action == "add" ? "Checked in" : action == "delete" ? "Check-in undone" : "Changed";
    // A closed period's row is added when the month is closed, and a change to that row is worded
    // as its reopening.
    if (table == "ClosedPeriod")
        return action == "add" ? "Closed" : action == "delete" ? "Deleted" : "Reopened";
    if (table == "AgencyPayment" || table == "CommissionPayment" ||
        table == "CommissionPaymentLine" || table == "AgencyAdjustment")
        return action == "add" ? "Recorded" : action == "delete" ? "Deleted" : "Changed";
    return action == "add" ? "Added" : action == "delete" ? "Deleted" : "Changed";
}

} // namespace

// A field without a label is shown under its stored name, so a change to it is still listed. The
// table plays no part in the choice.
QString fieldLabel(const QString& table, const QString& field) {
    Q_UNUSED(table);
    return labels().value(field, field);
}

// Tries the special cases first and the field's declared type last. A value that cannot be parsed
// falls through to its plain text at the end, so odd old data still shows something.
QString shownValue(const QString& table, const QString& field, const QVariant& stored) {
    // A number 0 is not empty, since its text is "0"; it goes on to be formatted like other
    // values.
    if (stored.isNull() || !stored.isValid() || stored.toString().isEmpty())
        return "(empty)";
    const data::TableDef* t = data::Schema::instance().table(table);
    const data::FieldDef* f = t ? t->field(field) : nullptr;
    // History may name a table or field that the schema does not have. Its text is then shown as
    // it is, and the conversion below, which needs the table's definition, is not reached.
    if (!f)
        return stored.toString();
    const QVariant v = history::storedValue(*t, field, stored);
    // This has to come before the switch on the type, which would show the bare number.
    if (const auto r = references().constFind(field); r != references().constEnd()) {
        try {
            // The name is looked up when the row is built, so an old entry shows the name the
            // record has now, not the one it had at the time of the change. Each reference value
            // costs one query.
            const QVariant name = data::Database::scalar(
                QString("SELECT %1 FROM %2 WHERE %3 = ?").arg(r->name, r->table, r->key), {v});
            if (name.isValid() && !name.toString().isEmpty())
                return name.toString();
        } catch (const data::DbError&) {
            // The number, then.
        }
        // Reached when the record is gone, its name is empty or the query failed: key 17 reads
        // "#17".
        return QString("#%1").arg(v.toLongLong());
    }
    // The day is dropped, and the fixed locale keeps the month's name in English whatever the
    // system's language. Text that is no date goes on to the switch.
    if (field == "pcMonth") // a month is closed, not a day
        if (const auto d = data::fromStorageDate(v.toString()))
            return QLocale(QLocale::English, QLocale::UnitedStates).toString(*d, "MMMM yyyy");
    if (field == "ciWhen" || field == "pcClosedWhen" ||
        field == "pcReopenedWhen") { // UTC as stored, shown in local time
        // The text must carry its offset, such as a final Z, for toLocalTime to move it; without
        // one Qt reads it as local time already.
        const QDateTime when = QDateTime::fromString(v.toString(), Qt::ISODate);
        if (when.isValid()) {
            // The date is taken after the conversion as well, as it can differ: 02:30 UTC is 9:30
            // PM of the day before at five hours behind UTC.
            const QDateTime local = when.toLocalTime();
            return data::toShortDate(local.date()) + " " + local.time().toString("h:mm:ss AP");
        }
    }
    // A date or time that does not parse leaves the switch by its break and is shown as plain text
    // below.
    switch (f->type) {
    case data::FieldType::Currency:
        return data::Money::fromRaw(v.toLongLong()).toString();
    case data::FieldType::Date:
        if (const auto d = data::fromStorageDate(v.toString()))
            return data::toShortDate(*d);
        break;
    case data::FieldType::Time:
        if (const auto tm = data::fromStorageTime(v.toString()))
            return data::toTimeText(*tm);
        break;
    case data::FieldType::YesNo:
        return v.toLongLong() ? "Yes" : "No";
    default:
        break;
    }
    return v.toString();
}

// Builds the four texts of one grid row. It may query the database through shownValue, once for
// each reference value.
HistoryRow historyRow(const history::Entry& e) {
    HistoryRow r;
    const QDateTime local = e.when.toLocalTime();
    r.when = data::toShortDate(local.date()) + " " + local.time().toString("h:mm:ss AP");
    r.who = e.via.isEmpty() ? e.who : e.who + " (" + e.via + ")";
    // Company information is named without a key; other records get theirs, as in "Tour 5".
    r.record = e.table == "Company" ? recordName(e.table)
                                    : QString("%1 %2").arg(recordName(e.table)).arg(e.key);
    // Both are needed: a table that has a parent kind, and an entry whose parent key is not 0.
    if (!parentName(e.table).isEmpty() && e.parent)
        r.record += QString(" of %1 %2").arg(parentName(e.table)).arg(e.parent);
    QStringList parts;
    // The secret test comes before the action, so neither value reaches the text, even for an
    // added or deleted record. A changed value gives a part like "Pax #: 2 → 4"; its three places
    // are filled by one arg call, so a note that itself contains "%2" is shown as typed.
    for (const history::FieldChange& f : e.fields) {
        const QString label = fieldLabel(e.table, f.field);
        if (f.secret)
            parts << label + ": changed";
        else if (e.action == "add")
            parts << label + ": " + shownValue(e.table, f.field, f.after);
        else if (e.action == "delete")
            parts << label + ": " + shownValue(e.table, f.field, f.before);
        else
            parts << QString("%1: %2 → %3")
                         .arg(label, shownValue(e.table, f.field, f.before),
                              shownValue(e.table, f.field, f.after));
    }
    // An entry with no fields shows the action alone; otherwise the parts follow it, as in "Added:
    // Name: Smith; Room: 12".
    const QString what = actionWords(e.table, e.action);
    r.change = parts.isEmpty() ? what : what + ": " + parts.join("; ");
    return r;
}

HistoryView::HistoryView(QWidget* parent, const QString& table, qint64 key)
    : QDialog(parent), grid_(new QTableWidget(this)) {
    setObjectName("fHistory");
    setWindowTitle(QString("History of %1 %2").arg(recordName(table).toLower()).arg(key));
    grid_->setObjectName("gHistory");
    // The count, the captions and the order of the cells in the loop below must agree.
    grid_->setColumnCount(4);
    grid_->setHorizontalHeaderLabels({"When", "Who", "Record", "Change"});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    const std::vector<history::Entry> entries = history::ofRecord(table, key);
    // The rows must exist before the loop, because setItem does not place an item outside the
    // table's range.
    grid_->setRowCount(int(entries.size()));
    for (int i = 0; i < int(entries.size()); ++i) {
        const HistoryRow r = historyRow(entries[size_t(i)]);
        const QStringList cells{r.when, r.who, r.record, r.change};
        for (int c = 0; c < cells.size(); ++c) {
            // The table owns the item once it is set. The tool tip gives the whole text where the
            // column is too narrow for it.
            auto* item = new QTableWidgetItem(cells[c]);
            item->setToolTip(cells[c]);
            grid_->setItem(i, c, item);
        }
    }
    // Runs after the cells are filled, since it measures them. The last column, Change, then
    // stretches over the width that is left.
    grid_->resizeColumnsToContents();
    auto* close = new QPushButton("Close", this);
    close->setObjectName("bClose");
    // Accepting also deletes the dialog when it was opened by showHistory, which sets it to be
    // deleted on close.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
    resize(900, 420);
}

// A key of 0 or less opens nothing, so a window with no record to show can return 0 from its
// keyOf.
void showHistory(QWidget* parent, const QString& table, qint64 key) {
    if (key <= 0)
        return;
    // show returns at once and no pointer is kept, so the dialog has to delete itself when closed.
    // It is made modal before it is shown, as a change of modality has no effect on a visible
    // window.
    auto* view = new HistoryView(parent, table, key);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setModal(true);
    view->show();
}

// keyOf is called at each press, not here, so the history is that of the record the window holds
// at that moment. It is copied into the connection, which ends with the window; whatever it refers
// to must live as long.
void addHistoryKey(QWidget* window, const QString& table, std::function<qint64()> keyOf) {
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), window);
    // The key works wherever the focus is inside the window, not just on one of its fields.
    f9->setContext(Qt::WindowShortcut);
    QObject::connect(f9, &QShortcut::activated, window,
                     [window, table, keyOf] { showHistory(window, table, keyOf()); });
}

} // namespace dalvoria::ui
