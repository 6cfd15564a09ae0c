/*
 * Edits one special of a tour. An existing special is found through AppState::SpecialId, and a new
 * one takes its tour from the editor that opened this window. Fields are bound once in the
 * constructor; after that Ok either saves the record or, when the name is empty, discards it.
 */
#include "fSpecial.h"

#include "SelectedKey.h"
#include "ui/AppState.h"
#include "ui/FieldKeys.h"
#include "ui/FormParts.h"
#include "ui/LeaveCheck.h"
#include "ui/Messages.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dalvoria::reference {

fSpecial::fSpecial(QWidget* tourEditor, QWidget* parent)
    : OwnedEditor(tourEditor, ui::flagsFor(ui::Border::Fixed), parent) {
    setObjectName("fSpecial");
    setWindowTitle("Tour Special Details");
    openRecord("Special",
               {.key = keyIn(&ui::AppState::SpecialId), .notFound = "Special not found"});

    auto* Frame1 = ui::named(new QGroupBox("Special"), "Frame1");
    auto* fields = new QGridLayout(Frame1);
    tName = ui::addBox(fields, 0, "Name: ", "tName");
    tDescrip = ui::addBox(fields, 1, "Description:", "tDescrip");
    tPrice = ui::addBox(fields, 2, "Price:", "tPrice");
    tNetPrice = ui::addBox(fields, 3, "Net Price:", "tNetPrice");
    cExtinct = ui::named(new QCheckBox("No longer in use"), "cExtinct");
    fields->addWidget(cExtinct, 4, 1);
    tID = ui::hiddenBox(this, "tID");
    tDescrip->setMinimumWidth(ui::twipsWidth(5000, this));
    bOk = ui::makeButton("bOk", "Ok", this);
    bCancel = ui::makeButton("bCancel", "Cancel", this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(ui::buttonRow({bOk, bCancel}));
    ui::applyBorder(this, ui::Border::Fixed);

    using Form = ui::RecordBinder::Form;
    // The prices are bound as money and have no length rule, since the leave check below looks
    // after their content. The hidden tID only shows the key and is ReadOnly.
    bindBoxes({
        {tName, "sName", 30, "Please keep your 'Name' field lenght to 30 characters or less"},
        {tDescrip, "sDescrip", 100,
         "Please keep your 'Description' field lenght to 100 characters or less"},
        {tPrice, "sPrice", 0, {}, Form::Money},
        {tNetPrice, "sNetPrice", 0, {}, Form::Money},
        {tID, "sID", 0, {}, Form::ReadOnly},
    });
    binder_->bindCheck(cExtinct, "sExtinct");
    // One set of rules serves both price boxes. Leaving a box empty turns it into zero; text such
    // as "abc" brings up the message, becomes zero and keeps the focus in the box, so the user
    // sees the replaced value before moving on.
    const auto money = ui::LeaveCheck().currencyFormat().emptyBecomesZero().refuse(
        ui::LeaveCheck::Invalid::BecomesZeroAndKeepsFocus,
        "Please enter a number here, or leave it blank (or a 0 is ok ) to continue");
    ui::setLeaveCheck(tPrice, money);
    ui::setLeaveCheck(tNetPrice, money);
    // The "No longer in use" box is not in the Enter chain, which goes from the net price to Ok.
    ui::setEnterOrder({tName, tDescrip, tPrice, tNetPrice, bOk});

    connect(bOk, &QPushButton::clicked, this, [this] { ok(); });
    connect(bCancel, &QPushButton::clicked, this, [this] { discard(); });
    setF1Topic(9);
    ui::placeWindow(this, {3315, 375});
}

// The help topic is set again on each activation, before the base class does its part.
void fSpecial::activated() {
    setF1Topic(9);
    ui::RecordEditor::activated();
}

void fSpecial::starting() {
    // The tour editor re-reads its specials when it is back, saved or not.
    ui::appState().ChildReturned = true;
}

bool fSpecial::beginNew() {
    // A special always belongs to a tour.
    return beginOwned(ownerFromEditor(), "sTour",
                      "Please enter a Tour name before attempting to add a Special to this Tour");
}

void fSpecial::ok() {
    // Unlike the agent editor, which stays open and asks for a name, this window takes an empty
    // name as nothing to keep. A description or price typed without a name is therefore discarded
    // too, and the return keeps save from running afterwards.
    if (tName->text().isEmpty()) {
        ui::Messages::information(
            "Without entering a name for this Special, there are no changes to save.");
        discard();
        return;
    }
    // Finishing depends on a successful save. The first text covers values the database cannot
    // store, and the prefix introduces any other error.
    if (save({.valueCannotBeStored = QStringLiteral(
                  "You have entered some invalid data. Please check your Description field. It "
                  "may be over the max lenght of 100 characters. There also may be a "
                  "non-numeric value in the Price field"),
              .otherErrorPrefix = QStringLiteral("You have recieved the following error: ")}))
        finish();
}

} // namespace dalvoria::reference
