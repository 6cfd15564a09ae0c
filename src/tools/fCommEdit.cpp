#include "fCommEdit.h"

#include "data/Cursor.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "ui/AppState.h"
#include "ui/FieldKeys.h"
#include "ui/LeaveCheck.h"
#include "ui/Messages.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dalvoria::tools {

namespace {
constexpr int helpTopic = 18;
}

fCommEdit::fCommEdit(QWidget* parent) : ui::Window(parent) {
    setObjectName("fCommEdit");
    setWindowTitle("Enter Commission Payment Details");
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setF1Topic(helpTopic);

    data_ = std::make_unique<data::Cursor>(data::Source::table("Res2", "ID"));

    tAmount = new QLineEdit(this);
    tAmount->setObjectName("tAmount");
    Label1 = new QLabel("Commission Amt:", this);
    Label1->setObjectName("Label1");
    Label1->setBuddy(tAmount);
    tPayDate = new QLineEdit(this);
    tPayDate->setObjectName("tPayDate");
    Label2 = new QLabel("Date of Payment:", this);
    Label2->setObjectName("Label2");
    Label2->setBuddy(tPayDate);
    tChecknum = new QLineEdit(this);
    tChecknum->setObjectName("tChecknum");
    Label3 = new QLabel("Check #:", this);
    Label3->setObjectName("Label3");
    Label3->setBuddy(tChecknum);
    cPaid = new QCheckBox("Paid", this);
    cPaid->setObjectName("cPaid");
    bOk = new QPushButton("Ok", this);
    bOk->setObjectName("bOk");
    bCancel = new QPushButton("Cancel", this);
    bCancel->setObjectName("bCancel");

    auto* form = new QFormLayout;
    form->addRow(Label1, tAmount);
    form->addRow(Label2, tPayDate);
    form->addRow(Label3, tChecknum);
    form->addRow(QString(), cPaid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bOk);
    buttons->addWidget(bCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ui::moveOnEnter(tAmount, tPayDate);
    ui::moveOnEnter(tPayDate, tChecknum);
    ui::moveOnEnter(tChecknum, bOk);
    ui::setLengthRule(tChecknum, checknumLength,
                      "Please keep your 'Check number' field lenght to 15 characters or less");
    // An amount is shown again as money when left; anything else stays as
    // typed and is refused at save with the invalid-data message. A negative
    // amount is no payment: refused when left and at save.
    ui::setLeaveCheck(tAmount, ui::LeaveCheck().currencyFormat().within(
                                   ui::LeaveCheck::Range::NotNegative,
                                   ui::LeaveCheck::Invalid::KeepsTextAndFocus,
                                   "You have entered a negative value in the Amount field. A "
                                   "Commission Amount may not be less than 0, please check it "
                                   "before continuing."));

    connect(bOk, &QPushButton::clicked, this, [this] {
        if (save())
            finish();
    });
    connect(bCancel, &QPushButton::clicked, this, [this] {
        if (data_->editMode() != data::EditMode::None)
            data_->cancelUpdate();
        finish();
    });

    ui::placeWindow(this, {.top = 3195, .left = 5400});
}

fCommEdit::~fCommEdit() = default;

void fCommEdit::activated() {
    // Only the first activation sets the editor up: coming back to it later
    // must not seek a line again with the id already cleared.
    if (setUp_)
        return;
    setUp_ = true;
    ui::AppState& app = ui::appState();
    bool found = false;
    try {
        found = data_->seek(app.PaymentId);
    } catch (const data::DbError& e) {
        ui::Messages::error(e);
    }
    if (!found) {
        ui::Messages::information("Voucher not found");
        finishing_ = true;
        // Closed once the showing that activated it is over.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    load();
    cPaid->setChecked(true);
    data_->edit();
    tAmount->setFocus(Qt::OtherFocusReason);
    app.EditMode.clear();
    app.PaymentId = 0;
    app.ChildReturned = true;
}

void fCommEdit::load() {
    const data::Cursor& c = *data_;
    shownAmount_ = c.isNull("r2Comm") ? QString() : c.money("r2Comm").toString();
    const QDate paid = c.date("r2DatePaid");
    shownPayDate_ = paid.isValid() ? data::toShortDate(paid) : QString();
    shownChecknum_ = c.text("r2Checknum");
    tAmount->setText(shownAmount_);
    tPayDate->setText(shownPayDate_);
    tChecknum->setText(shownChecknum_);
    cPaid->setChecked(!c.isNull("r2CommPaid") && c.value("r2CommPaid").toBool());
    loaded_ = true;
}

bool fCommEdit::save() {
    if (!loaded_)
        return true;
    if (tAmount->text().trimmed().isEmpty())
        tAmount->setText("0");
    if (!ui::runLeaveCheck(tAmount))
        return false;
    try {
        // Start from the stored line, so a value refused by an earlier Ok
        // and typed back since is not written after all.
        if (data_->editMode() != data::EditMode::None)
            data_->cancelUpdate();
        data_->edit();
        if (tAmount->text() != shownAmount_)
            data_->setValue("r2Comm", tAmount->text());
        if (tPayDate->text() != shownPayDate_)
            data_->setValue("r2DatePaid", tPayDate->text());
        if (tChecknum->text() != shownChecknum_)
            data_->setValue("r2Checknum", tChecknum->text());
        data_->setValue("r2CommPaid", cPaid->isChecked());
        data_->update();
    } catch (const data::DbError& e) {
        if (e.number() == data::err::ValueCannotBeStored)
            ui::Messages::information(
                "You have entered some invalid data. Please check your data. Your Check # field may be over the "
                "max lenght of 15 characters. There also may be a non-numeric value in the Amount field, or an "
                "invalid date in the date field.");
        else
            ui::Messages::information("You have recieved the following error: " + e.numbered());
        return false;
    }
    return true;
}

void fCommEdit::finish() {
    ui::appState().ChildReturned = true;
    finishing_ = true;
    close();
}

void fCommEdit::closeEvent(QCloseEvent* e) {
    // The window's close box keeps what was entered, as a move off the
    // record would; a refused save keeps the window open.
    if (!finishing_ && !save()) {
        e->ignore();
        return;
    }
    if (!finishing_)
        ui::appState().ChildReturned = true;
    finishing_ = true;
    ui::Window::closeEvent(e);
}

} // namespace dalvoria::tools
