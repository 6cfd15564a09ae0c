#pragma once

// "Reservation Search": finds reservations in the reservation window's own
// cursor by guest name, voucher number or reservation number. "Search" lands
// on the most recent match, each "Next" steps back to an earlier one.

#include "ui/Window.h"

#include <QPointer>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dalvoria::reservations {
class fRes;
}

namespace dalvoria::reservations::search {

class fResSearch2 : public ui::Window {
    Q_OBJECT
public:
    explicit fResSearch2(QWidget* parent = nullptr);

    QGroupBox* Frame1;
    QComboBox* cIndex;
    QLabel* Label1;
    QLineEdit* tSearch;
    QPushButton* bOk;
    QPushButton* bNext;
    QPushButton* bCancel2;

protected:
    void activated() override;
    void showEvent(QShowEvent* e) override;

private:
    // Moves the reservation cursor to the last match (before the current
    // record when stepping back); false when there is none.
    enum class Outcome { Found, NotFound, Refused };
    Outcome find(bool stepBack);
    void search();
    void next();

    QPointer<fRes> res_;
    bool filled_ = false;
};

} // namespace dalvoria::reservations::search
