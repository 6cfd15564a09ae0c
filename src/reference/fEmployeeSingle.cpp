/*
 * Edits one employee, including the login name, password and supervisor mark. Most boxes are bound
 * straight to fields, but the password box is not: takePassword normalises and hashes what was
 * typed and puts the result into the pending record. Both ways of storing, the Ok button and the
 * close box, must therefore pass through takePassword before the record is saved. An empty name
 * blocks either way.
 */
#include "fEmployeeSingle.h"

#include "EmployeeRules.h"
#include "SelectedKey.h"
#include "ui/AppState.h"
#include "ui/FieldKeys.h"
#include "ui/FormParts.h"
#include "ui/Help.h"
#include "ui/Messages.h"
#include "ui/Password.h"
#include "ui/PasswordBox.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace dalvoria::reference {

fEmployeeSingle::fEmployeeSingle(QWidget* parent)
    : BoundEditor(parent, ui::flagsFor(ui::Border::Fixed)) {
    setObjectName("fEmployeeSingle");
    setWindowTitle("Employee Details");
    openRecord("Employee",
               {.key = keyIn(&ui::AppState::EmployeeId), .notFound = "Employee not found!"});

    auto* frame = new QGroupBox("Employee");
    auto* fields = new QGridLayout(frame);
    tName = ui::addBox(fields, 0, "Name:", "tName");
    tAddress = ui::addBox(fields, 1, "Address:", "tAddress");
    tAddress2 = ui::addBox(fields, 2, {}, "tAddress2");
    tLogin = ui::addBox(fields, 3, "Login Name:", "tLogin");
    tPassword = ui::addBox(fields, 4, "Password:", "tPassword");
    ui::showAsStars(tPassword);
    cLevel = ui::named(new QCheckBox("Supervisor"), "cLevel");
    fields->addWidget(cLevel, 5, 1);
    tPhone = ui::addBox(fields, 6, "Phone:", "tPhone");
    tPhone2 = ui::addBox(fields, 7, "Alt Phone:", "tPhone2");
    tNotes = ui::addBox(fields, 8, "Notes:", "tNotes");
    tName->setMinimumWidth(ui::twipsWidth(4500, this));
    bOk = ui::makeButton("bOk", "Ok ", this);
    bCancel = ui::makeButton("bCancel", "Cancel", this);
    bHelp = ui::makeButton("bHelp", "Help", this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(ui::buttonRow({bOk, bCancel, bHelp}));
    ui::applyBorder(this, ui::Border::Fixed);

    // The password entry has an empty field name, so the box gets the length rule without being
    // tied to a field. This keeps the stored hash out of the box and plain text out of the record.
    bindBoxes({
        {tName, "eName", 40, "Please keep the 'Name' field lenght to 40 characters or less"},
        {tAddress, "eAddress", 50,
         "Please keep the 'Address' field lenght to 50 characters or less"},
        {tAddress2, "eAddress2", 50,
         "Please keep the 'Address' field lenght to 50 characters or less"},
        {tLogin, "eLogin", 20,
         "Please keep the 'Login Name' field lenght to 20 characters or less"},
        {tPassword, {}, 20, "Please keep the 'Password' field lenght to 20 characters or less"},
        {tPhone, "ePhone", 20, "Please keep the 'Phone' field lenght to 20 characters or less"},
        {tPhone2, "ePhone2", 20,
         "Please keep the 'Alternate Phone' field lenght to 20 characters or less"},
        {tNotes, "eNotes", 50, "Please keep the 'Notes' field lenght to 50 characters or less"},
    });
    binder_->bindCheck(cLevel, "eLevel");
    // This covers typing only, so takePassword normalises the text again before it is used.
    ui::setUpperCaseTyping(tLogin);
    ui::setUpperCaseTyping(tPassword);
    ui::setEnterOrder(
        {tName, tAddress, tAddress2, tLogin, tPassword, cLevel, tPhone, tPhone2, tNotes, bOk});

    connect(bOk, &QPushButton::clicked, this, [this] { ok(); });
    connect(bCancel, &QPushButton::clicked, this, [this] { discard(); });
    connect(bHelp, &QPushButton::clicked, this, [] { ui::Help::showTopic(21); });
    setF1Topic(6);
    ui::placeWindow(this, {1500, 90});
}

// The box is emptied whenever a record is shown, so a password typed for one record cannot be
// carried over to another.
void fEmployeeSingle::showRecord() {
    tPassword->clear();
    BoundEditor::showRecord();
}

// Runs the supervisor check first, so that a refusal returns before this method has put a login or
// hash into the record. The return value tells the callers whether they may go on to save.
bool fEmployeeSingle::takePassword() {
    // Login and password as the login window compares them, pasted text
    // included; the last supervisor keeps the mark.
    const QString login = ui::normalisedLogin(tLogin->text());
    const QString password = ui::Password::normalised(tPassword->text());
    try {
        // An empty text means the mark may stay as the check box has it; otherwise the text is the
        // reason, shown as it is.
        if (const QString refused =
                supervisorMarkRefusal(record().value("eID"), cLevel->isChecked());
            !refused.isEmpty()) {
            ui::Messages::information(refused);
            return false;
        }
        // The login is written only if it differs from the record's. For example, " anna " is
        // normalised to "ANNA": a record with "anna" is changed, one that already holds "ANNA" is
        // left alone.
        if (!login.isEmpty() && login != record().text("eLogin"))
            record().setValue("eLogin", login);
        // An empty box means no new password, so eWord keeps the present hash. Hashing an empty
        // string here would replace the password each time another field was edited.
        if (!password.isEmpty())
            record().setValue("eWord", ui::Password::hash(password));
        return true;
    } catch (const data::DbError& e) {
        // Database errors are shown with their own details. Other runtime errors, such as a failed
        // hash, get a general message, and both cases end in false so that nothing is saved.
        ui::Messages::error(e);
    } catch (const std::runtime_error&) {
        ui::Messages::information("The password cannot be stored now. Please try again.");
    }
    return false;
}

// The order is name, then password, then save: the hash has to be in the pending record by the
// time save writes it.
void fEmployeeSingle::ok() {
    if (tName->text().isEmpty()) {
        ui::Messages::information(
            "You cannot save an Employee without a name. Either add a name or use <Cancel> to "
            "go back to the Agency screen");
        return;
    }
    if (!takePassword())
        return;
    if (save({.valueCannotBeStored = QStringLiteral(
                  "Some data you have entered is not being allowed by the system. Please note "
                  "that Phone numbers may only be 15 characters long. Also, the Notes field may "
                  "only be 50 characters long. Please make any changes and try to save your "
                  "work again")}))
        finish();
}

ui::RecordEditor::CloseBox fEmployeeSingle::beforeCloseBox() {
    // A typed password goes into the record the close box stores.
    if (!tName->text().isEmpty() && !takePassword())
        return CloseBox::KeepOpen;
    return CloseBox::Store;
}

// An empty string means there is no objection to closing.
QString fEmployeeSingle::closeRefusal() const {
    return tName->text().isEmpty() ? ui::noNameReason : QString();
}

} // namespace dalvoria::reference
