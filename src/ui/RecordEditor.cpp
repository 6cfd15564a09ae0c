/*
 * Runs the life of a window that edits one record through a data::Cursor. activated() leads to
 * start(), which begins an edit or a new record and then calls showRecord(). On the way out
 * closeEvent() has the pending change stored or dropped, unless decided_ says that this is
 * settled, as finish(), discard() and closeWithout() do. setRecord() must come before the first
 * activation, because start() uses record_ at once.
 */
#include "RecordEditor.h"

#include "AppState.h"
#include "Messages.h"

#include <QCloseEvent>
#include <QMetaObject>

namespace dalvoria::ui {

namespace {

// The cursor's save calls report in their SaveResult; Validate may throw.
template <typename Op> CursorOutcome runCaught(data::Cursor& cursor, Op op) {
    // ok false without an error means that the save did not go through but there is nothing to
    // report; save() and storeOrAsk() then return false without a message.
    CursorOutcome out;
    try {
        const data::SaveResult r = (cursor.*op)();
        out.ok = r.ok();
        // A change the user chose to keep pending is no failure to report.
        if (r.outcome == data::SaveOutcome::Failed)
            out.error = r.error;
    } catch (const data::DbError& e) {
        out.ok = false;
        out.error = e;
    }
    return out;
}

} // namespace

CursorOutcome saveRecord(data::Cursor& cursor) {
    return runCaught(cursor, &data::Cursor::updateRecord);
}
CursorOutcome closeRecord(data::Cursor& cursor) {
    return runCaught(cursor, &data::Cursor::close);
}

QString closeQuestion(const QString& reason) {
    return reason + "\n\nClose the window without saving your changes?";
}

RecordEditor::RecordEditor(QWidget* parent, Qt::WindowFlags flags) : Window(parent, flags) {}

RecordEditor::~RecordEditor() = default;

void RecordEditor::setRecord(std::unique_ptr<data::Cursor> cursor, Lookup lookup, Opening opening) {
    record_ = std::move(cursor);
    lookup_ = std::move(lookup);
    opening_ = opening;
}

void RecordEditor::activated() {
    if (opening_ == Opening::FirstRecord) {
        // What is being typed stays; the record is taken up again only when
        // nothing is pending.
        if (record_->editMode() == data::EditMode::None)
            start();
        return;
    }
    // The opener is hidden or disabled while the window is open, so the
    // first activation is its one set-up.
    if (started_) {
        cameBack();
        return;
    }
    // Set before start(), which may show a message box: an activation that arrives when the box
    // closes must not begin the record a second time.
    started_ = true;
    start();
}

void RecordEditor::start() {
    starting();
    auto& app = appState();
    bool editing = opening_ == Opening::AlwaysEdit;
    if (opening_ == Opening::ByEditMode) {
        editing = app.EditMode == "Edit";
        // Used up at once, so that an "Edit" meant for this window does not also decide how the
        // next one opens.
        app.EditMode.clear();
    }
    try {
        if (opening_ == Opening::FirstRecord) {
            if (record_->recordCount() > 0) {
                record_->moveFirst();
                record_->edit();
            } else {
                record_->addNew();
            }
        } else if (editing) {
            if (!lookup_.index.isEmpty())
                record_->setIndex(lookup_.index);
            if (!record_->seek(lookup_.key ? lookup_.key() : QVariant())) {
                closeWithout(lookup_.notFound);
                return;
            }
            record_->edit();
        } else if (!beginNew()) {
            return;
        }
    } catch (const data::DbError& e) {
        // On true, which the base version returns after its message, the window still goes on to
        // showRecord().
        if (!startFailed(e))
            return;
    }
    showRecord();
}

bool RecordEditor::beginNew() {
    record_->addNew();
    return true;
}

bool RecordEditor::startFailed(const data::DbError& e) {
    Messages::error(e);
    return true;
}

bool RecordEditor::hasPendingChange() const {
    // start() opens an edit before the user has touched anything, so the edit mode alone does not
    // prove a change.
    return record_->editMode() != data::EditMode::None && record_->isDirty();
}

CursorOutcome RecordEditor::storePending() {
    return closeRecord(*record_);
}

bool RecordEditor::save(const SaveMessages& messages) {
    const CursorOutcome saved = saveRecord(*record_);
    if (saved.ok || !saved.error)
        return saved.ok;
    const data::DbError& e = *saved.error;
    if (e.number() == data::err::ValueCannotBeStored && !messages.valueCannotBeStored.isEmpty())
        Messages::information(messages.valueCannotBeStored);
    else if (!messages.otherErrorPrefix.isEmpty())
        Messages::information(messages.otherErrorPrefix + e.numbered());
    else
        Messages::error(e);
    return false;
}

void RecordEditor::finish() {
    // Set first, because close() runs closeEvent() before it returns.
    decided_ = true;
    close();
}

void RecordEditor::dropPending() {
    if (record_->editMode() != data::EditMode::None)
        record_->cancelUpdate();
}

void RecordEditor::discard() {
    // Must happen here: closeEvent() leaves the record alone once decided_ is set.
    dropPending();
    finish();
}

void RecordEditor::closeWithout(const QString& message) {
    Messages::information(message);
    decided_ = true;
    // Queued because start() calls this while the window is still being activated; the close runs
    // once control is back in the event loop.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

bool RecordEditor::storeOrAsk() {
    if (!hasPendingChange()) {
        dropPending();
        return true;
    }
    QString reason = closeRefusal();
    // A reason from closeRefusal() skips the attempt to store; otherwise a failed storePending()
    // supplies the reason. OK then drops the changes, while Cancel returns false and the window
    // stays open with them.
    if (reason.isEmpty()) {
        const CursorOutcome stored = storePending();
        if (stored.ok)
            return true;
        if (!stored.error)
            return false;
        reason = "The record cannot be saved: " + stored.error->description();
    }
    if (!Messages::okCancel(closeQuestion(reason), windowTitle()))
        return false;
    dropPending();
    return true;
}

void RecordEditor::closeEvent(QCloseEvent* e) {
    if (!decided_) {
        bool mayClose = true;
        switch (beforeCloseBox()) {
        case CloseBox::Store:
            mayClose = storeOrAsk();
            break;
        case CloseBox::Discard:
            dropPending();
            break;
        case CloseBox::KeepOpen:
            mayClose = false;
            break;
        }
        if (!mayClose) {
            e->ignore();
            return;
        }
    }
    // A further close event then goes straight to closing() and the base class, without storing or
    // asking again.
    decided_ = true;
    closing();
    Window::closeEvent(e);
}

} // namespace dalvoria::ui
