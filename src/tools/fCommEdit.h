#pragma once

// "Enter Commission Payment Details": records the payment of one detail
// line's commission (amount, date, check number, paid).

#include "ui/Window.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dalvoria::data {
class Cursor;
}

namespace dalvoria::tools {

class fCommEdit : public ui::Window {
    Q_OBJECT
public:
    explicit fCommEdit(QWidget* parent = nullptr);
    ~fCommEdit() override;

    QLabel* Label1;
    QLineEdit* tAmount;
    QLabel* Label2;
    QLineEdit* tPayDate;
    QLabel* Label3;
    QLineEdit* tChecknum;
    QCheckBox* cPaid;
    QPushButton* bOk;
    QPushButton* bCancel;

    data::Cursor& cursor() const { return *data_; }

    // The check number box holds at most this many characters.
    static constexpr int checknumLength = 15;

protected:
    void activated() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void load();
    bool save();
    void finish();

    std::unique_ptr<data::Cursor> data_;
    bool setUp_ = false;
    bool loaded_ = false;
    bool finishing_ = false;
    // What the boxes showed when the line was loaded: only what the user
    // changed is written back, so a shown (rounded) amount never replaces
    // the stored one.
    QString shownAmount_, shownPayDate_, shownChecknum_;
};

} // namespace dalvoria::tools
