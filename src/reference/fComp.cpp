/*
 * Edits the single Company record. The constructor opens the record, builds the boxes and binds
 * them to its fields, in that order, and the base classes do the loading and storing. Ok saves
 * first and finishes only on success, while Cancel merely closes the window and so takes the
 * storing path of a normal close.
 */
#include "fComp.h"

#include "ui/FieldKeys.h"
#include "ui/FormParts.h"
#include "ui/Help.h"
#include "ui/Messages.h"
#include "ui/Twips.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dalvoria::reference {

fComp::fComp(QWidget* parent) : BoundEditor(parent, ui::flagsFor(ui::Border::Fixed)) {
    setObjectName("fComp");
    setWindowTitle("Company Information");
    // No key is passed, because the table is meant to hold one record and the first one is taken.
    openRecord("Company", {}, Opening::FirstRecord);

    auto* fields = new QGridLayout;
    tName = ui::addBox(fields, 0, "Name:", "tName");
    tA1 = ui::addBox(fields, 1, "Address:", "tA1");
    tA2 = ui::addBox(fields, 2, {}, "tA2");
    tA3 = ui::addBox(fields, 3, {}, "tA3");
    tPhone = ui::addBox(fields, 4, "Phone: ", "tPhone");
    tFax = ui::addBox(fields, 5, "Fax:", "tFax");
    tEmail = ui::addBox(fields, 6, "Email:", "tEmail");
    tWebsite = ui::addBox(fields, 7, "Website:", "tWebsite");
    tAdditional = ui::addBox(fields, 8, "Additional:", "tAdditional");
    tName->setMinimumWidth(ui::twipsWidth(4500, this));
    auto* taxFrame = new QGroupBox("Tax rate");
    auto* tax = new QVBoxLayout(taxFrame);
    tTaxrate = ui::named(new QLineEdit, "tTaxrate");
    tTaxrate->setAccessibleName("Tax rate");
    tax->addWidget(tTaxrate);
    bOk = ui::makeButton("bOk", "Ok", this);
    Command1 = ui::makeButton("Command1", "Cancel", this);
    bHelp = ui::makeButton("bHelp", "Help", this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(taxFrame);
    layout->addLayout(ui::buttonRow({bOk, Command1, bHelp}));
    ui::applyBorder(this, ui::Border::Fixed);

    // The three address lines share one limit and one message, so a change to the text or the 40
    // has to suit all of them.
    const QString address = "Please keep the 'Address' field lenght to 40 characters or less";
    bindBoxes({
        {tName, "cName", 50, "Please keep the 'Name' field lenght to 50 characters or less"},
        {tA1, "cA1", 40, address},
        {tA2, "cA2", 40, address},
        {tA3, "cA3", 40, address},
        {tPhone, "cPhone", 20, "Please keep the 'Phone' field lenght to 20 characters or less"},
        {tFax, "cFax", 20, "Please keep the 'Fax' field lenght to 20 characters or less"},
        {tEmail, "cEmail", 50, "Please keep the 'Email' field lenght to 50 characters or less"},
        {tWebsite, "cWebsite", 50,
         "Please keep the 'Website' field lenght to 50 characters or less"},
        {tAdditional, "cAdditional", 50,
         "Please keep the 'Additional' field lenght to 50 characters or less"},
        {tTaxrate, "cTaxrate"},
    });
    // The tax rate box is not in the Enter chain, which goes from tAdditional straight to Ok.
    ui::setEnterOrder({tName, tA1, tA2, tA3, tPhone, tFax, tEmail, tWebsite, tAdditional, bOk});

    // A value the database refuses (a tax rate that is not a number): the
    // window stays open with what was typed.
    connect(bOk, &QPushButton::clicked, this, [this] {
        // The empty argument means that this window supplies no messages of its own for a failed
        // save, unlike the agent and employee editors.
        if (save({}))
            finish();
    });
    // This calls close() and not discard(), which is the difference from the Cancel buttons of the
    // other editors here. Anyone changing it also changes whether typed values are kept.
    connect(Command1, &QPushButton::clicked, this, [this] { close(); });
    connect(bHelp, &QPushButton::clicked, this, [] { ui::Help::showTopic(13); });
}

// The position is set on activation instead of in the constructor, so it is applied again each
// time this runs, before the base class does its own activation work.
void fComp::activated() {
    ui::placeWindow(this, {1500, 90});
    ui::RecordEditor::activated();
}

} // namespace dalvoria::reference
