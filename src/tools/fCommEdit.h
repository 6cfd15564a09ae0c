#pragma once

// "Enter Commission Payment Details": records the payment of one detail
// line's commission (amount, date, check number, paid).

#include "ui/RecordEditor.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dalvoria::tools {

class fCommEdit : public ui::RecordEditor {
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

    data::Cursor& cursor() { return record(); }

    // The check number box holds at most this many characters.
    static constexpr int checknumLength = 15;

protected:
    bool startFailed(const data::DbError& e) override;
    void showRecord() override;
    // The boxes are not bound: once the line is shown, closing writes them.
    bool hasPendingChange() const override { return loaded_; }
    // Writes what was changed; a refusal is said here and keeps the window
    // open, without the close-box question.
    ui::CursorOutcome storePending() override;
    void closing() override;

private:
    void load();

    bool loaded_ = false;
    // What the boxes showed when the line was loaded: only what the user
    // changed is written back, so a shown (rounded) amount never replaces
    // the stored one.
    QString shownAmount_, shownPayDate_, shownChecknum_;
};

} // namespace dalvoria::tools
