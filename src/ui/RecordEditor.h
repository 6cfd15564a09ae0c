#pragma once

// Base of the windows that edit one record (the reference editors, the
// commission payment editor). It owns what they all do alike; each window
// keeps only its fields and its own checks:
//
// - start: on first becoming active the window reads AppState.EditMode and
//   clears it. "Edit" seeks the record by the key its opener left in
//   AppState and edits it (a record that is not there is said and the window
//   closes: typing on would change whatever record the cursor stands on);
//   anything else begins a new record.
// - Ok: the window checks its fields, then save() stores the record or says
//   why it cannot (the window stays open with what was typed), then finish().
// - Cancel: discard() drops what is pending and closes.
// - The close box (and any close() that is not a decided finish) follows the
//   one close-box rule of the edit windows: a pending change that passes the
//   window's checks (closeRefusal) is stored, as the bound cursor does when
//   its window closes; one that the checks or the database refuse is never
//   stored: the window says why and asks "Close the window without saving
//   your changes?" (OK closes and drops it, Cancel keeps the window open). A
//   new record into which nothing was typed is dropped without a word.
//
//   class fThing : public ui::RecordEditor {
//       fThing() : RecordEditor(nullptr, flags) {
//           setRecord(std::make_unique<data::Cursor>(data::Source::table("Thing")),
//                     {.key = [] { return QVariant(ui::appState().ThingId); },
//                      .notFound = "Thing not found!"});
//           connect(bOk, &QPushButton::clicked, this, [this] {
//               if (!tName->text().isEmpty() && save({.otherErrorPrefix = "..."}))
//                   finish();
//           });
//           connect(bCancel, &QPushButton::clicked, this, [this] { discard(); });
//       }
//       void showRecord() override { binder->load(); tName->setFocus(); }
//   };

#include "Window.h"
#include "data/Cursor.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QCloseEvent;

namespace dalvoria::ui {

// The outcome of a cursor save (updateRecord, close), or of the Validate
// before it throwing.
struct CursorOutcome {
    bool ok = true;
    std::optional<data::DbError> error; // none with !ok: the cursor's Validate kept it pending
};
CursorOutcome saveRecord(data::Cursor& cursor);  // updateRecord()
CursorOutcome closeRecord(data::Cursor& cursor); // close()

// The close-box question, after the reason the record cannot be stored.
QString closeQuestion(const QString& reason);
inline const QString noNameReason = QStringLiteral("The record has no name and cannot be saved.");

class RecordEditor : public Window {
    Q_OBJECT
public:
    // How the window comes to its record.
    enum class Opening {
        ByEditMode,  // AppState.EditMode "Edit": the record of the key; else a new record
        AlwaysEdit,  // the record of the key, whatever EditMode says
        FirstRecord, // the table's first record (a new one when there is none), taken up
                     // again on every activation that finds nothing pending
    };
    // How an edit finds its record.
    struct Lookup {
        QString index = QStringLiteral("ID");
        std::function<QVariant()> key = nullptr;
        QString notFound = {}; // said when no record has the key
    };
    // What a refused save says.
    struct SaveMessages {
        // A value too long or of the wrong type (3426); empty: said as other errors.
        QString valueCannotBeStored = {};
        // Put before the numbered error; empty: the standard error message.
        QString otherErrorPrefix = {};
    };
    // What the close box does after the window's own steps.
    enum class CloseBox {
        Store,    // the close-box rule: store, or ask when it cannot be stored
        Discard,  // drop what is pending without a word
        KeepOpen, // the window's own step refused (it has said why)
    };

    RecordEditor(QWidget* parent, Qt::WindowFlags flags);
    ~RecordEditor() override;

    data::Cursor& record() { return *record_; }
    Opening opening() const { return opening_; }

protected:
    // Called by the subclass's constructor.
    void setRecord(std::unique_ptr<data::Cursor> cursor, Lookup lookup,
                   Opening opening = Opening::ByEditMode);

    // Steps a window may add to the lifecycle.
    // Before the record is sought or begun (caption of a quick add, flags).
    virtual void starting() {}
    // Begins a new record; false when the window cannot have one (it has
    // said why and closes).
    virtual bool beginNew();
    // A failure while the record is sought or begun; true goes on to
    // showRecord() with the window open.
    virtual bool startFailed(const data::DbError& e);
    // Shows the record just sought or begun: fills the boxes, puts the focus
    // in the first field.
    virtual void showRecord() {}
    // A later activation (back from a child window or another window).
    virtual void cameBack() {}
    // The close box's first step: drop a record that must not be stored, or
    // refuse to close, before the close-box rule.
    virtual CloseBox beforeCloseBox() { return CloseBox::Store; }
    // Why the window's own checks refuse the pending record (empty: they pass).
    virtual QString closeRefusal() const { return {}; }
    // Whether closing has anything to store.
    virtual bool hasPendingChange() const;
    // Stores the pending record for the close box. A failure with an error
    // leads to the question; one without (the window has said why, or its
    // Validate kept the record pending) keeps the window open.
    virtual CursorOutcome storePending();
    // Once a close has been accepted, whichever way (tidy up after it).
    virtual void closing() {}

    // For the window's buttons.
    // Ok's save: true when stored; otherwise says why and leaves the record
    // pending with what was typed.
    bool save(const SaveMessages& messages);
    // Closes with the record settled (saved or discarded).
    void finish();
    // Drops what is pending and closes (Cancel).
    void discard();
    // Says message and closes once the current showing is over.
    void closeWithout(const QString& message);

    void activated() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void start();
    void dropPending();
    bool storeOrAsk();

    std::unique_ptr<data::Cursor> record_;
    Lookup lookup_;
    Opening opening_ = Opening::ByEditMode;
    bool started_ = false;
    bool decided_ = false;
};

} // namespace dalvoria::ui
