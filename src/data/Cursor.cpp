// The record cursor's face: what windows call, over its pieces (the
// reader of records, the edit buffer, the save). A move or a close settles
// a pending change first, through Validate and the save.

#include "CursorImpl.h"
#include "Database.h"
#include "DateText.h"
#include "FieldValue.h"
#include "RowWriter.h"

#include <algorithm>

namespace dalvoria::data {

using cursor::Cond;
using cursor::FindFrom;
using cursor::Place;
using cursor::reconnecting;

// Condition and parameters stay empty here, so the source stands for the whole table.
Source Source::table(const QString& name, const QString& index) {
    Source s;
    s.kind = Kind::Table;
    s.name = name;
    s.index = index;
    return s;
}

// Builds on table(), so a filtered source keeps Kind::Table and differs from a whole table only in
// its condition and that condition's parameters.
Source Source::filtered(const QString& name, const QString& condition, const QVariantList& params,
                        const QString& index) {
    Source s = table(name, index);
    s.condition = condition;
    s.params = params;
    return s;
}

// The statement's full text travels in name, the field that holds a table name for the other two
// kinds, so code reading name must look at kind first. No index or condition is set.
Source Source::sql(const QString& text, const QVariantList& params) {
    Source s;
    s.kind = Kind::Sql;
    s.name = text;
    s.params = params;
    return s;
}

// --- the pieces together ------------------------------------------------------

void Cursor::Impl::reposition() {
    if (self->onReposition)
        self->onReposition();
}

// Settles the pending edit before the cursor goes anywhere. The moves reach it through leaveFor(),
// while updateRecord() and close() call it directly. With no edit open it returns at once and
// leaves last as it was, so lastSave() still tells of the earlier save.
SaveResult Cursor::Impl::leave(Action action) {
    if (mode == EditMode::None)
        return {SaveOutcome::NothingToSave, {}};
    // Both are local copies handed to onValidate, which can turn the action into Cancel or change
    // whether the record is saved. The answer is read back from them below.
    Action act = action;
    bool save = dirty;
    if (self->onValidate)
        self->onValidate(act, save);
    // Cancel comes before the save flag is looked at, and the edit is not dropped: the buffer
    // stays pending for the user to go on with.
    if (act == Action::Cancel)
        return last = {SaveOutcome::Cancelled, {}};
    // Reached when nothing was changed, or when onValidate cleared save. In the second case the
    // typed changes are thrown away, and the result is still NothingToSave.
    if (!save) {
        dropEdit();
        return last = {SaveOutcome::NothingToSave, {}};
    }
    return saved();
}

// A move cannot hand back the result of the save it made first: a failure
// is told to onError (a conflict the user chose to keep pending is no error
// to report), and the move does not happen.
bool Cursor::Impl::leaveFor(Action action) {
    const SaveResult r = leave(action);
    if (r.outcome == SaveOutcome::Failed && r.error && self->onError)
        self->onError(*r.error);
    return r.ok();
}

// Ends the edit without saving. When clear() hands back a standing, the cursor is put back there;
// otherwise it stays where it is.
void Cursor::Impl::dropEdit() {
    commitUnknown = false;
    if (const std::optional<Standing> before = clear())
        standAgain(*before);
}

// --- construction -------------------------------------------------------------

Cursor::Cursor(const Source& source) : Cursor(source, Database::program()) {}

// The Impl must exist before setSource() runs, because that call already uses its connection and
// its reader.
Cursor::Cursor(const Source& source, Connection& connection)
    : d(std::make_unique<Impl>(this, connection)) {
    setSource(source);
}

// Defaulted here rather than in the class, because the unique_ptr needs the complete Impl to
// delete it.
Cursor::~Cursor() = default;

const Source& Cursor::source() const {
    return d->src;
}

// Unlike a move, this drops a pending edit without asking onValidate and without saving. A caller
// that wants to keep the changes must settle them first, for instance with close().
void Cursor::setSource(const Source& source) {
    return reconnecting(*d->conn, [&]() -> void {
        d->dropEdit();
        d->open(source);
        d->reposition();
    });
}

// --- navigation ---------------------------------------------------------------

bool Cursor::moveFirst() {
    // The moves share this shape: settle the edit, move, then tell the window through
    // reposition(). False means the edit could not be settled, and the cursor has not moved.
    return reconnecting(*d->conn, [&]() -> bool {
        if (!d->leaveFor(Action::MoveFirst))
            return false;
        d->toFirst();
        d->reposition();
        return true;
    });
}

bool Cursor::moveLast() {
    return reconnecting(*d->conn, [&]() -> bool {
        if (!d->leaveFor(Action::MoveLast))
            return false;
        d->toLast();
        d->reposition();
        return true;
    });
}

bool Cursor::moveNext() {
    return reconnecting(*d->conn, [&]() -> bool {
        // Already past the end with no edit open, the move succeeds without firing onReposition.
        // The mode is tested too because a record being added still has to be settled, whatever
        // place says.
        if (d->place == Place::Eof && d->mode == EditMode::None)
            return true;
        if (!d->leaveFor(Action::MoveNext))
            return false;
        d->toNext();
        d->reposition();
        return true;
    });
}

bool Cursor::movePrevious() {
    return reconnecting(*d->conn, [&]() -> bool {
        if (d->place == Place::Bof && d->mode == EditMode::None)
            return true;
        if (!d->leaveFor(Action::MovePrevious))
            return false;
        d->toPrevious();
        d->reposition();
        return true;
    });
}

bool Cursor::requery() {
    return reconnecting(*d->conn, [&]() -> bool {
        if (!d->leaveFor(Action::Requery))
            return false;
        // What was read before is discarded only after the edit is settled. A source without a
        // keyset then has its rows read again at once, since toFirst() needs them.
        d->invalidate();
        if (!d->keyset)
            d->readAll();
        d->toFirst();
        d->reposition();
        return true;
    });
}

// A record being added counts as current whatever place says, so isBof() and isEof() are both
// false during an add, even one begun on an empty table.
bool Cursor::isBof() const {
    return d->mode != EditMode::Adding && d->place == Place::Bof;
}
bool Cursor::isEof() const {
    return d->mode != EditMode::Adding && d->place == Place::Eof;
}
bool Cursor::hasCurrent() const {
    return d->mode == EditMode::Adding || d->place == Place::Row;
}

qint64 Cursor::recordCount() const {
    return reconnecting(*d->conn, [&] { return d->recordCount(); });
}

bool Cursor::isRecordCountKnown() const {
    return d->isRecordCountKnown();
}

std::optional<qint64> Cursor::recordCountBelow(qint64 limit) const {
    return reconnecting(*d->conn, [&] { return d->recordCountBelow(limit); });
}

std::optional<std::pair<qint64, qint64>> Cursor::keyRange() const {
    return reconnecting(*d->conn, [&] { return d->keyRange(); });
}

qint64 Cursor::countKeyRange(qint64 from, qint64 to) const {
    return reconnecting(*d->conn, [&] { return d->countKeyRange(from, to); });
}

qint64 Cursor::absolutePosition() const {
    return reconnecting(*d->conn, [&]() -> qint64 {
        if (d->mode == EditMode::Adding)
            return -1;
        return d->currentPosition();
    });
}

// During an add this is a filled optional holding -1, which a caller must tell apart from an empty
// one, meaning the position is not known.
std::optional<qint64> Cursor::knownPosition() const {
    if (d->mode == EditMode::Adding)
        return -1;
    return d->knownPosition();
}

bool Cursor::countPosition(int ms, qint64 firstSliceKeys) {
    // An added record has no position to count, so the work is reported as finished.
    return reconnecting(*d->conn, [&]() -> bool {
        if (d->mode == EditMode::Adding)
            return true;
        return d->countPosition(ms, firstSliceKeys);
    });
}

bool Cursor::isOnLastRecord() const {
    return reconnecting(*d->conn, [&]() -> bool {
        if (d->mode == EditMode::Adding || d->place != Place::Row)
            return false;
        return d->isOnLast();
    });
}

bool Cursor::setAbsolutePosition(qint64 position) {
    return reconnecting(*d->conn, [&]() -> bool {
        // A row past the end is not found by its offset either, so a count not
        // yet taken is not taken here (a grid counting its rows in slices).
        if (position < 0 || (isRecordCountKnown() && position >= recordCount()))
            return false;
        if (!d->leaveFor(Action::Bookmark))
            return false;
        // By now the edit has been settled, so false from here does not mean that the changes are
        // still pending.
        if (!d->toPosition(position))
            return false;
        d->reposition();
        return true;
    });
}

std::optional<Bookmark> Cursor::bookmark() const {
    if (d->place != Place::Row || d->mode == EditMode::Adding)
        return std::nullopt;
    // Which number serves as the bookmark depends on whether the source has a keyset, so a
    // bookmark should only be given back to the source it came from.
    return d->keyset ? d->key : d->at;
}

bool Cursor::gotoBookmark(Bookmark b) {
    return reconnecting(*d->conn, [&]() -> bool {
        if (!d->leaveFor(Action::Bookmark))
            return false;
        d->toBookmark(b);
        d->reposition();
        return true;
    });
}

// --- finding --------------------------------------------------------------------

bool Cursor::Impl::find(FindFrom from, const Cond& cond) {
    // False has two causes: the pending edit could not be settled, or nothing matched. Only a
    // match fires onReposition.
    return reconnecting(*conn, [&]() -> bool {
        if (!leaveFor(Action::Find))
            return false;
        const bool found = findFrom(from, cond);
        if (found)
            reposition();
        return found;
    });
}

bool Cursor::findFirst(const QString& c, const QVariantList& p) {
    return d->find(FindFrom::First, {c, p});
}
bool Cursor::findLast(const QString& c, const QVariantList& p) {
    return d->find(FindFrom::Last, {c, p});
}
bool Cursor::findNext(const QString& c, const QVariantList& p) {
    return d->find(FindFrom::Next, {c, p});
}
bool Cursor::findPrevious(const QString& c, const QVariantList& p) {
    return d->find(FindFrom::Previous, {c, p});
}
bool Cursor::noMatch() const {
    return d->noMatch;
}

// --- index and seek ---------------------------------------------------------------

void Cursor::setIndex(const QString& indexName) {
    return reconnecting(*d->conn, [&]() -> void {
        if (!d->leaveFor(Action::Requery))
            return;
        // The index is applied before its name is recorded, so if applying it throws, index() goes
        // on naming the old one. The move to the first record follows because the order has
        // changed.
        d->applyIndex(indexName);
        d->src.index = indexName;
        d->invalidate();
        d->toFirst();
        d->reposition();
    });
}

QString Cursor::index() const {
    return d->src.index;
}

bool Cursor::seek(const QVariant& keyValue) {
    return reconnecting(*d->conn, [&]() -> bool {
        // Tested before the edit is settled, so a seek without an index throws with the pending
        // changes untouched.
        if (!d->keyset || d->src.index.isEmpty())
            throw DbError(err::NoIndex, "Seek needs a current index, and none is set.");
        if (!d->leaveFor(Action::Find))
            return false;
        const bool found = d->seekKey(keyValue);
        if (found)
            d->reposition();
        return found;
    });
}

// --- fields -----------------------------------------------------------------------

int Cursor::fieldCount() const {
    return int(d->cols.size());
}
QString Cursor::fieldName(int i) const {
    return d->cols.at(size_t(i)).name;
}
bool Cursor::hasField(const QString& name) const {
    return d->columnIndex(name) >= 0;
}

// A value set in the open edit wins over the one in the row. The test for a current record lets an
// add through, because addNew() has filled the row with blanks even when place is not on a row.
QVariant Cursor::value(const QString& name) const {
    const int i = d->requireColumn(name);
    if (d->mode != EditMode::None) {
        auto it = d->pending.find(i);
        if (it != d->pending.end())
            return it->second;
    }
    if (d->place != Place::Row && d->mode != EditMode::Adding)
        throw DbError(err::NoCurrentRecord, "No current record.");
    return d->logical(i, d->row[i]);
}

// An empty string counts as null too, so callers cannot tell the two apart here.
bool Cursor::isNull(const QString& name) const {
    const QVariant v = value(name);
    return !v.isValid() || v.isNull() ||
           (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

QString Cursor::text(const QString& name) const {
    return shownText(value(name));
}

// Null and text that does not parse both give a default Money, so use isNull() where the
// difference matters.
Money Cursor::money(const QString& name) const {
    const QVariant v = value(name);
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>();
    if (!v.isValid() || v.isNull())
        return {};
    return Money::parse(v.toString()).value_or(Money());
}

qint64 Cursor::integer(const QString& name) const {
    const QVariant v = value(name);
    // The fraction is dropped toward zero: an amount of 2.75 gives 2, and -2.75 gives -2.
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>().raw() / Money::scale;
    return v.toLongLong();
}

QDate Cursor::date(const QString& name) const {
    const QVariant v = value(name);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    // Text that is no date gives an invalid QDate rather than an error.
    return parseUsDate(v.toString()).value_or(QDate());
}

// --- editing -----------------------------------------------------------------------

EditMode Cursor::editMode() const {
    return d->mode;
}
bool Cursor::isDirty() const {
    return d->dirty;
}

// Does nothing when an edit or an add is already open, so repeated calls keep the changes gathered
// so far.
void Cursor::edit() {
    if (d->mode != EditMode::None)
        return;
    d->requireCurrent();
    d->begin(EditMode::Editing);
}

void Cursor::addNew() {
    if (!d->leaveFor(Action::AddNew))
        return;
    const TableDef* t = d->writeTables.empty() ? nullptr : d->writeTables.front();
    if (!t)
        throw DbError(err::ReadOnly, "This record source cannot take new records.");
    // The counter first: when it cannot be reserved, the record shown stays.
    const FieldDef* counter = t->counter();
    const qint64 k =
        counter ? reconnecting(*d->conn, [&] { return d->conn->reserveCounter(t->name); }) : 0;
    // Taken before row and key are overwritten below, and kept in beforeAdd so that a cancelled
    // add can return to the record shown earlier.
    const cursor::RecordReader::Standing before = d->standing();
    QVariantList blank;
    // Yes/No columns start at 0 and the others at null. A column without a definition, such as a
    // computed one, is null as well.
    for (const auto& c : d->cols)
        blank << ((c.def && c.def->type == FieldType::YesNo) ? QVariant(qint64(0)) : QVariant());
    d->row = blank;
    if (counter) {
        const int ki = d->columnIndex(counter->name);
        // The source may leave out the counter's column. The reserved number then goes only into
        // key, and only for a keyset.
        if (ki >= 0)
            d->row[ki] = k;
        if (d->keyset)
            d->key = k;
    }
    d->begin(EditMode::Adding);
    d->beforeAdd = before;
    d->reposition();
}

void Cursor::setValue(const QString& name, const QVariant& v) {
    // The name is resolved first, so an unknown field fails before an edit is opened.
    const int i = d->requireColumn(name);
    if (d->mode == EditMode::None)
        edit();
    d->set(i, d->cols[size_t(i)].def, v);
}

// The resolver is not kept in this cursor's Impl but wherever installedResolver() points, so
// setting it can reach beyond this one cursor.
void Cursor::setConflictResolver(ConflictResolver resolver) {
    installedResolver() = std::move(resolver);
}

const SaveResult& Cursor::lastSave() const {
    return d->last;
}

// Goes straight to saved(), without the onValidate step in leave(), and throws a failure.
// updateRecord() asks onValidate and returns the failure in its result.
SaveOutcome Cursor::update() {
    const SaveResult r = d->saved();
    if (r.error)
        throw *r.error;
    return r.outcome;
}

SaveResult Cursor::updateRecord() {
    if (d->mode == EditMode::None)
        return {SaveOutcome::NothingToSave, {}};
    return d->leave(Action::Update);
}

void Cursor::cancelUpdate() {
    if (d->mode == EditMode::None)
        throw DbError(err::UpdateWithoutEdit, "There is no edit in progress to save or cancel.");
    // Read before dropEdit() ends the edit. Only a cancelled add changes which record is shown, so
    // only then is the window told.
    const bool wasAdding = d->mode == EditMode::Adding;
    d->dropEdit();
    if (wasAdding)
        d->reposition();
}

bool Cursor::remove() {
    // Removing a record that is still being added just cancels the add; no row is deleted, yet the
    // answer is true.
    if (d->mode == EditMode::Adding) {
        cancelUpdate();
        return true;
    }
    d->requireCurrent();
    // Changes pending on the record about to go are dropped, neither validated nor saved.
    if (d->mode == EditMode::Editing)
        d->dropEdit();
    // Filled in by deleteTable() and used to pick the key value out of the row when there is no
    // keyset; with one, key already names the record.
    int k = -1;
    const TableDef* t = d->deleteTable(&k);
    if (!t)
        throw DbError(err::ReadOnly, "Records of this source cannot be deleted.");
    // Nothing deleted: someone else deleted it first. It is gone either way,
    // and the counts read before no longer hold.
    const bool deleted =
        cursor::RowWriter{*d->conn}.remove(*t, d->keyset ? QVariant(d->key) : d->row[k]);
    if (!deleted)
        d->invalidate();
    d->afterRemove();
    d->reposition();
    return deleted;
}

// Only settles the pending edit, with onValidate having its say. The result tells the caller
// whether the window may go; the connection is left open.
SaveResult Cursor::close() {
    return d->leave(Action::Close);
}

std::vector<QVariantList> Cursor::rows(qint64 offset, qint64 n) const {
    return reconnecting(*d->conn, [&] { return d->rows(offset, n); });
}

QVariantList Cursor::column(int i) const {
    return reconnecting(*d->conn, [&] { return d->column(i); });
}

} // namespace dalvoria::data
