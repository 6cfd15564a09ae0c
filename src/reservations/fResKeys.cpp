// The reservation window's keyboard: the control order list and its walk,
// what Enter does in each field, the length limits, and the entry settings
// that take fields out of the walk.

#include "EntrySettings.h"
#include "fRes.h"
#include "ui/AppState.h"
#include "ui/FieldKeys.h"
#include "ui/LookupCombo.h"
#include "ui/MaskedDateEdit.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace dalvoria::reservations {

using ui::Messages;

namespace {

// The names below fill places 0 to 20, with bOk at 20. The places after it stay empty strings,
// which the walk passes over.
constexpr int orderSize = 24;
constexpr int walkEnd = 22; // the walk never looks at this place or beyond

// The order is the order of the walk. Each entry must equal the objectName of its widget, since
// both the search for the current field and the lookup go by that name; a name without a widget is
// passed over silently.
const QStringList filledOrder = {
    "MaskedEdit1", "cAgency",     "cAgent",  "MaskedEdit2", "bDAdd",           "tAcharge",
    "tChDescrip",  "tTotal",      "cPickup", "tPickupPax",  "tPickupLocation", "tName",
    "tNumber",     "cHotel",      "tRoom",   "tPhone",      "tNotes",          "cPaytype",
    "cSource",     "tAdditional", "bOk",
};

// Controls the walk always stops at.
const QStringList alwaysTaken = {"MaskedEdit2", "bDAdd", "tTotal", "tName", "tNotes", "bOk"};

} // namespace

// Has to run before the first walk: with an empty order_ no field can be located. The list may not
// grow beyond orderSize.
void fRes::Fill_ControlArray() {
    order_ = QStringList(orderSize);
    for (int i = 0; i < filledOrder.size(); ++i)
        order_[i] = filledOrder[i];
}

QWidget* fRes::control(const QString& name) const {
    if (name.isEmpty())
        return nullptr;
    return findChild<QWidget*>(name);
}

// Finds the named field, then gives the focus to the next entry that is always taken or enabled.
// From tTotal at 7, with cPickup at 8 disabled and tPickupPax at 9 enabled, the focus goes to
// tPickupPax.
void fRes::GotoNextControl(const QString& name) {
    int found = -1;
    for (int i = 0; i <= walkEnd && i < order_.size(); ++i) {
        if (!name.isEmpty() && order_[i] == name) {
            found = i;
            break;
        }
    }
    int start = found + 1;
    if (found < 0) {
        Messages::information("Cannot locate field");
        start = walkEnd + 1;
    }
    for (int i = start;; ++i) {
        if (i >= walkEnd) {
            Messages::information("there has been a problem");
            return;
        }
        const QString entry = order_.value(i);
        // cAgent is never a stop of the walk, because Enter in cAgency moves there directly.
        if (entry.isEmpty() || entry == "cAgent")
            continue;
        QWidget* w = control(entry);
        if (!w)
            continue;
        if (alwaysTaken.contains(entry) || w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void fRes::Customize_ResEntry() {
    const QString settings = ui::appState().EntrySettings;
    // The row number plus one is the position in the settings, so the rows must keep this order.
    // There are 14, and settingCount must not exceed that. Position 1 takes out agency and agent
    // together.
    const std::vector<std::vector<QWidget*>> byPosition = {
        {cAgency, cAgent}, {cDay},        {tAcharge}, {tChDescrip}, {cPickup}, {tPickupPax},
        {tPickupLocation}, {tNumber},     {cHotel},   {tRoom},      {tPhone},  {cPaytype},
        {cSource},         {tAdditional},
    };
    for (int position = 1; position <= settingCount; ++position)
        if (isDisabledForEntry(settings, position))
            for (QWidget* w : byPosition[size_t(position - 1)])
                w->setEnabled(false);
}

void fRes::setUpKeys() {
    auto walk = [this](QWidget* w) {
        // The name is copied when the key is set up, so the widget must already have its
        // objectName by then.
        const QString name = w->objectName();
        ui::setEnterAction(w, [this, name] { GotoNextControl(name); });
    };
    // A fixed move does not ask whether its target is enabled. It is used towards controls the
    // walk always takes, or from cAgency to cAgent, which are disabled together.
    auto focusTo = [](QWidget* from, QWidget* to) { ui::moveOnEnter(from, to); };

    ui::moveOnEnter(cEmployee, MaskedEdit1);
    walk(MaskedEdit1);
    focusTo(cAgency, cAgent);
    ui::setEnterAction(cAgent, [this] {
        if (cDay->isEnabled())
            MaskedEdit2->setFocus(Qt::TabFocusReason);
        else
            GotoNextControl("cAgent");
    });
    walk(MaskedEdit2);
    focusTo(tDay, bDAdd);
    walk(tAcharge);
    focusTo(tChDescrip, tTotal);
    walk(tTotal);
    walk(cPickup);
    walk(tPickupPax);
    focusTo(tPickupLocation, tName);
    walk(tName);
    walk(tNumber);
    walk(cHotel);
    walk(tRoom);
    focusTo(tPhone, tNotes);
    walk(tNotes);
    walk(cPaytype);
    walk(cSource);
    focusTo(tAdditional, bOk);
    // Enter in the lines grid goes on as the walk from the total does: to
    // the pickup, or past it when the settings took it out.
    ui::setEnterAction(gDetails, [this] { GotoNextControl("tTotal"); });
    // Enter presses these two buttons instead of moving on from them.
    ui::pressOnEnter(bDAdd);
    ui::pressOnEnter(bOk);

    // The limit stands in the number and again in the message, so the two have to be changed
    // together.
    ui::setLengthRule(tName, 100, "Please keep the 'Name' field lenght to 100 characters or less");
    ui::setLengthRule(tNumber, 50,
                      "Please keep the 'Voucher Number' field lenght to 50 characters or less");
    ui::setLengthRule(tRoom, 10, "Please keep the 'Room' field lenght to 10 characters or less");
    ui::setLengthRule(tPhone, 50, "Please keep the 'Phone' field lenght to 50 characters or less");
    ui::setLengthRule(tPickupLocation, 50,
                      "Please keep the 'Pickup Location' field lenght to 50 characters or less");
    ui::setLengthRule(tChDescrip, 50,
                      "Please keep the 'Charge Description' field lenght to 50 characters or less");
    ui::setLengthRule(tAdditional, 15,
                      "Please keep your 'Additional' field lenght to 15 characters or less");
    ui::setLengthRule(tDay, 3, "Please keep the 'Day' field lenght to 3 characters or less");
}

} // namespace dalvoria::reservations
