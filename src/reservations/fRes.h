#pragma once

// The reservation entry window: one Res record at a time through the
// reservation cursor (every reservation, in rID order), its detail lines in
// a grid, the look-ups of the header, the Enter walk along the fields, the
// entry settings, and the save-and-advance "Ok ".
//
// What other windows use of it:
//  - reservationCursor(): the list and search windows move it; every move
//    runs this window's Reposition, so it shows the found record with its
//    own lines. isAddingNew()/discardNewRecord() drop a pending new record
//    first; bookmark()/gotoBookmark() on the cursor remember and restore a
//    position. A refused move (Validate, a failed save) returns false and
//    keeps the pending change.
//  - instance(): the open reservation window (there is at most one).
//  - ui::ReservationEntry, for the other subsystems: the chosen agency
//    (cAgency's key, the agent window's quick add), the tour date (the
//    hidden tTourDate, the group schedule) and refreshAgents() (the agent
//    window's close puts the focus back into cAgent).
//  - tAcharge / tTotal: the detail editor's close puts the focus into one.
//
// Its printouts run through the ui::ReservationPrinting that the reports
// provide.

#include "ReservationLines.h"
#include "data/Cursor.h"
#include "data/DbError.h"
#include "ui/ReservationEntry.h"
#include "ui/Window.h"

#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace dalvoria::ui {
class LookupCombo;
class MaskedDateEdit;
class RecordBinder;
enum class ReservationPrintout;
} // namespace dalvoria::ui

namespace dalvoria::reservations {

class LinesModel;
class NavigatorBar;

class fRes : public ui::Window, public ui::ReservationEntry {
    Q_OBJECT
public:
    explicit fRes(QWidget* parent = nullptr);
    ~fRes() override;

    static fRes* instance();

    data::Cursor& reservationCursor() { return *res_; }
    data::Cursor& linesCursor() { return *lines_; }
    // The lines the grid shows: those stored, with the ones added, changed
    // or deleted since, which are stored with the reservation when it is
    // saved (in the same transaction) and dropped with it.
    ReservationLines& pendingLines() { return shownLines_; }
    // A line was added, changed or deleted: the reservation now has a change
    // to save, which takes the lines along.
    void linesChanged();
    bool isAddingNew() const;
    // Drops a pending new record with its lines; the record shown before it
    // comes back.
    void discardNewRecord();
    // Drops the pending new record only when the operator never touched it
    // (what leaving it by "<" does); true when one was dropped.
    bool dropUntouchedNewRecord();

    // The control order list of the Enter walk (24 places, 21 filled).
    void Fill_ControlArray();
    const QStringList& controlOrder() const { return order_; }
    // Moves the focus on from the named control along the control order.
    void GotoNextControl(const QString& name);
    // Disables the fields that the entry settings mark "d"; never enables.
    void Customize_ResEntry();
    // Sum of the lines' totals plus the additional charge, into tTotal.
    void Calculate_Total();
    // 1 no digit, 0 partial or not a date, 2 a valid mm/dd/yy date.
    int IsValidDate(const ui::MaskedDateEdit* field, int digitCount) const;

    // ui::ReservationEntry.
    QVariant currentAgency() const override;
    QDate tourDate() const override;
    void refreshAgents() override;
    void endOfSession() override;

    // Controls; other windows and the tests find them by these names.
    ui::LookupCombo* cEmployee;
    ui::MaskedDateEdit* MaskedEdit1;
    QLineEdit* tDate;
    QComboBox* cDay;
    QLineEdit* tID;
    ui::LookupCombo* cAgency;
    ui::LookupCombo* cAgent;
    QPushButton* bAddAgent;
    ui::MaskedDateEdit* MaskedEdit2;
    QLineEdit* tTourDate;
    QLineEdit* tDay;
    QCheckBox* Check1;
    QPushButton* bSched;
    QTableView* gDetails;
    QPushButton* bDAdd;
    QPushButton* bDEdit;
    QPushButton* bDDelete;
    QLineEdit* tAcharge;
    QLineEdit* tChDescrip;
    QLineEdit* tTotal;
    ui::LookupCombo* cPickup;
    QLineEdit* tPickupPax;
    QLineEdit* tPickupLocation;
    QLineEdit* tName;
    QLineEdit* tNumber;
    ui::LookupCombo* cHotel;
    QPushButton* bHotelEdit;
    QLineEdit* tRoom;
    QLineEdit* tPhone;
    QLineEdit* tNotes;
    ui::LookupCombo* cPaytype;
    ui::LookupCombo* cSource;
    QLabel* Label17;
    QLineEdit* tAdditional;
    QPushButton* bOk;
    QPushButton* bCancel;
    QPushButton* bHelp;
    QLineEdit* tCounter;
    NavigatorBar* Data1;

    QAction* mReciept;
    QAction* mPrint;
    QAction* mConf;
    QAction* mExit;
    QAction* mAdd;
    QAction* mDelete;
    QAction* mHistory;
    QAction* mList;
    QAction* mSearch;
    QAction* mResHelp;

protected:
    void activated() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // fRes.cpp: layout, cursors and the record lifecycle.
    void buildLayout();
    QMenuBar* buildMenus();
    QHBoxLayout* buildTopLine();   // entered by, entry date, reservation number
    QFrame* buildAgencyRow();      // agency, agent, tour date and day
    QGroupBox* buildTourDetails(); // the lines, their buttons and the charges
    QGroupBox* buildPickupDetails();
    QFrame* buildGuest();
    QVBoxLayout* buildRightColumn(); // cancelled, schedule, Ok, Close, Help, the counter
    void openCursors();
    void reposition();
    void validate(data::Action& action, bool& save);
    void cursorFailed(const data::DbError& e);
    // A save that failed (not one the clerk chose to keep pending) told as a move's is.
    void saveFailed(const data::SaveResult& r);
    void showCounter();
    // Counts the current record's position between events, a slice of
    // positionSliceMs at a time, and shows it when known.
    void countPositionSoon();
    static constexpr int positionSliceMs = 4;
    void fitCounterTo(qint64 records); // the counter's box wide enough for "M of M"
    bool isLastRecord() const;
    bool agencyAndTourDateEmpty() const;
    void navigate(data::Action action);
    void print(ui::ReservationPrintout which);
    void okClicked();
    bool saveForOk();
    bool startNewRecord();
    void addReservation();
    void exitClicked();
    void cancelReservation();
    void askCancelQuestion();
    void setFieldsWritable(bool writable);

    // Dates.
    void dateTyped(ui::MaskedDateEdit* field);
    void storeDate(ui::MaskedDateEdit* field, const QDate& d);
    void showStoredDate(ui::MaskedDateEdit* field);
    void tourDateLeft();

    // fResKeys.cpp: Enter and length rules.
    void setUpKeys();
    QWidget* control(const QString& name) const;

    // fResLookups.cpp: the header look-ups.
    void setUpLookups();
    void showLookups();
    void agentFocusIn();
    void agentFocusOut();
    void widenAgentList();
    void hotelFocusIn();
    void hotelFocusOut();
    void addAgentClicked();
    void addHotelClicked();
    // Opens a quick add ("*") and brings the focus back to box when it closes.
    void openQuickAdd(const QString& windowName, QWidget* box);

    // fResLines.cpp: detail lines, charges and totals.
    void setUpLines();
    static data::Source linesOf(const QVariant& rID);
    void pointLinesAt(const QVariant& rID);
    void refreshLines();
    QVariant currentLineId() const;
    QString currentLineTour() const;
    void openDetail(bool keepEnabled);
    void detailAddClicked();
    void detailEditClicked();
    void detailDoubleClicked();
    void detailDeleteClicked();
    void focusAfterDetail();

    std::unique_ptr<data::Cursor> res_;
    std::unique_ptr<data::Cursor> lines_;
    ReservationLines shownLines_;
    LinesModel* linesModel_ = nullptr;
    ui::RecordBinder* binder_ = nullptr;
    QStringList order_;
    std::optional<QVariant> hotelAtFocus_;
    qint64 counterFittedTo_ = -1; // the record count the counter's width was measured for
    bool agentNarrowed_ = false;
    bool positionCounting_ = false; // a slice of the position count is due
    bool quietMoves_ = false;       // a compound move repositions once, at its end
    bool checkMouseFocus_ = false;
    bool closeAccepted_ = false;
    bool newTouched_ = false; // the operator changed something of the pending new record
    bool ending_ = false;     // the program is ending: nothing is asked or told
};

} // namespace dalvoria::reservations
