#pragma once

// "Check-in": guests checked in at the desk or the bus door, from the
// keyboard alone. A USB scanner types the voucher's QR code and Enter; a
// typed code, a reservation number or the start of a guest's name does as
// well. "3*" before a code checks in three of its guests; Ctrl+Z undoes the
// last check-in. Each answer is said in words, in a colour and with a beep.

#include "data/CheckIns.h"
#include "ui/Window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace dalvoria::tools {

class fCheckIn : public ui::Window {
    Q_OBJECT
public:
    explicit fCheckIn(QWidget* parent = nullptr);

    QLineEdit* tDate;
    QComboBox* cTour;
    QComboBox* cGroup;
    QLineEdit* tScan;
    QLabel* lAnswer; // the outcome's words
    QLabel* lCount;  // "3 of 4 pax checked in"
    QLabel* lGuest;  // the reservation shown
    QTableWidget* gLines;
    QPushButton* bNoShows;  // the day's no-shows of the chosen tour (or every tour)
    QPushButton* bManifest; // the chosen group's manifest (or every group's)

    // What the last scan answered (the tests read it).
    const data::checkins::Result& lastResult() const { return last_; }

    // The desk's name: the machine's, unless the office set one
    // (DALVORIA_DESK in the environment).
    static QString deskName();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void scan();
    void undo();
    void show(const data::checkins::Result& r, const QString& words);
    void showLines(const data::checkins::Reservation& r);
    data::checkins::Filter filter() const;
    void openReport(bool manifest);
    QString login() const;

    data::checkins::Result last_;
    std::vector<qint64> undoRows_;
    std::vector<data::checkins::Reservation> found_; // a name's matches
};

} // namespace dalvoria::tools
