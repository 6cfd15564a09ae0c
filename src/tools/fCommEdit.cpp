#include "fCommEdit.h"

#include "data/Cursor.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "domain/Values.h"
#include "ui/AppState.h"
#include "ui/FieldKeys.h"
#include "ui/FormParts.h"
#include "ui/LeaveCheck.h"
#include "ui/Messages.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace dalvoria::tools {

namespace {
constexpr int helpTopic = 18;
}

fCommEdit::fCommEdit(QWidget* parent) : ui::RecordEditor(parent, Qt::Window) {
    setObjectName("fCommEdit");
    setWindowTitle("Enter Commission Payment Details");
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setF1Topic(helpTopic);

    // The line is sought whatever EditMode says: the list opens it only to edit.
    setRecord(
        std::make_unique<data::Cursor>(data::Source::table("Res2", "ID")),
        {.key = [] { return QVariant(ui::appState().PaymentId); }, .notFound = "Voucher not found"},
        Opening::AlwaysEdit);

    tAmount = ui::named(new QLineEdit(this), "tAmount");
    Label1 = ui::named(new QLabel("Commission Amt:", this), "Label1");
    Label1->setBuddy(tAmount);
    tPayDate = ui::named(new QLineEdit(this), "tPayDate");
    Label2 = ui::named(new QLabel("Date of Payment:", this), "Label2");
    Label2->setBuddy(tPayDate);
    tChecknum = ui::named(new QLineEdit(this), "tChecknum");
    Label3 = ui::named(new QLabel("Check #:", this), "Label3");
    Label3->setBuddy(tChecknum);
    cPaid = ui::named(new QCheckBox("Paid", this), "cPaid");
    bOk = ui::named(new QPushButton("Ok", this), "bOk");
    bCancel = ui::named(new QPushButton("Cancel", this), "bCancel");

    auto* form = new QFormLayout;
    form->addRow(Label1, tAmount);
    form->addRow(Label2, tPayDate);
    form->addRow(Label3, tChecknum);
    form->addRow(QString(), cPaid);
    auto* buttons = ui::buttonRow({bOk, bCancel});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Wide enough for the whole caption in the title bar (set in bold by
    // most window managers), beside the window's icon and close button.
    QFont titleFont = font();
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) +
                           8 * QFontMetrics(titleFont).height();
    layout->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Fixed, QSizePolicy::Fixed));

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
        if (storePending().ok)
            finish();
    });
    connect(bCancel, &QPushButton::clicked, this, [this] { discard(); });

    ui::placeWindow(this, {.top = 3195, .left = 5400});
}

fCommEdit::~fCommEdit() = default;

bool fCommEdit::startFailed(const data::DbError& e) {
    ui::Messages::error(e);
    closeWithout("Voucher not found");
    return false;
}

void fCommEdit::showRecord() {
    load();
    cPaid->setChecked(true);
    tAmount->setFocus(Qt::OtherFocusReason);
    ui::AppState& app = ui::appState();
    app.EditMode.clear();
    app.PaymentId = 0;
    app.ChildReturned = true;
}

void fCommEdit::load() {
    const data::Cursor& c = record();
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

ui::CursorOutcome fCommEdit::storePending() {
    if (!loaded_)
        return {};
    if (tAmount->text().trimmed().isEmpty())
        tAmount->setText("0");
    if (!ui::runLeaveCheck(tAmount))
        return {false, std::nullopt};
    try {
        // Start from the stored line, so a value refused by an earlier Ok
        // and typed back since is not written after all.
        if (record().editMode() != data::EditMode::None)
            record().cancelUpdate();
        record().edit();
        if (tAmount->text() != shownAmount_)
            record().setValue("r2Comm", domain::amountField(tAmount->text()));
        if (tPayDate->text() != shownPayDate_)
            record().setValue("r2DatePaid", tPayDate->text());
        if (tChecknum->text() != shownChecknum_)
            record().setValue("r2Checknum", tChecknum->text());
        record().setValue("r2CommPaid", cPaid->isChecked());
        record().update();
    } catch (const data::DbError& e) {
        // The user chose to go back to the form over a conflict: said already.
        if (record().lastSave().outcome == data::SaveOutcome::KeptPending)
            return {false, std::nullopt};
        if (e.number() == data::err::ValueCannotBeStored)
            ui::Messages::information("You have entered some invalid data. Please check your data. "
                                      "Your Check # field may be over the "
                                      "max lenght of 15 characters. There also may be a "
                                      "non-numeric value in the Amount field, or an "
                                      "invalid date in the date field.");
        else
            ui::Messages::information("You have recieved the following error: " + e.numbered());
        return {false, std::nullopt};
    }
    return {};
}

void fCommEdit::closing() {
    // The list refreshes when it is back, whichever way the line was left.
    if (loaded_)
        ui::appState().ChildReturned = true;
}

} // namespace dalvoria::tools
