#pragma once

// The detail editor "Reservation Details": one Res2 line, added to the
// reservation AppState.DetailLink names or edited by AppState.DetailId.
// Prices the line from the chosen special, totals it from the pax, and
// computes the selling agency's commission (AppState.AgencyId) on every
// save. Left only through "Ok " (saved) or "Cancel" (discarded). "Ok "
// hands the line to the reservation window, which stores it with the
// reservation (fRes::pendingLines()); it is checked there as a save would.

#include "data/Cursor.h"
#include "domain/Drafts.h"
#include "ui/Window.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dalvoria::ui {
class LookupCombo;
class RecordBinder;
} // namespace dalvoria::ui

namespace dalvoria::reservations {

class fRes2 : public ui::Window {
    Q_OBJECT
public:
    explicit fRes2(QWidget* parent = nullptr);
    ~fRes2() override;

    data::Cursor& lineCursor() { return *line_; }

    ui::LookupCombo* cTour;
    ui::LookupCombo* cSpecial;
    QLineEdit* tPrice;
    QLineEdit* tPax;
    QLineEdit* tTime;
    QLineEdit* tTotal;
    ui::LookupCombo* cGroup;
    QPushButton* bSched;
    QLineEdit* tAmtCollect;
    QLineEdit* tNotes;
    QLineEdit* tDescrip;
    QLineEdit* tDescrip2;
    QLineEdit* tr2Link;
    QLineEdit* Text3;
    QLineEdit* tComm;
    // How full the chosen tour and group are on the tour date with this
    // line's pax, as the pax is typed.
    QLabel* lCapacity;
    QPushButton* bOk;
    QPushButton* bCancel;
    QPushButton* bHelp;

protected:
    void activated() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildLayout();
    void setUp();
    void showLine();
    void tourLeft();
    void specialEntered();
    void specialLeft();
    void setPrice(const data::Money& price);
    // The line as its boxes hold it now.
    domain::LineDraft draft() const;
    void paxLeft();
    // The pax field holds a whole number of passengers, not below 0 (or a
    // text that is not numeric at all, which the other checks refuse).
    bool paxIsACount() const;
    void timeLeft();
    void showCapacity();
    // Asks once before a save past a tour's or group's limit; false when the
    // operator would rather not book.
    bool bookPastLimit();
    void okClicked();
    // Begins the edit of a line the reservation window holds unsaved.
    void editPending(const QVariantList& values, const QStringList& fields, bool stored);
    // Hands the line over to the reservation window (or stores it, without one).
    void saveLine();
    void cancelClicked();
    void scheduleClicked();

    std::unique_ptr<data::Cursor> line_;   // Data1: the line
    std::unique_ptr<data::Cursor> agency_; // Data5: commission settings
    ui::RecordBinder* binder_ = nullptr;
    bool setUpDone_ = false;
    bool specialChanged_ = false;
    bool mayClose_ = false;
    QString acceptedQuestion_;
    qint64 pendingId_ = 0; // the line's number in the reservation window's lines
};

} // namespace dalvoria::reservations
