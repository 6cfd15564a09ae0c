#include "fAgent.h"

#include "FormParts.h"
#include "ui/AppState.h"
#include "ui/FieldKeys.h"
#include "ui/LookupCombo.h"
#include "ui/Messages.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

namespace dalvoria::reference {

QWidget* reservationWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "fRes")
            return w;
    return nullptr;
}

fAgent::fAgent(QWidget* agencyEditor, QWidget* parent)
    : ui::Window(parent, flagsFor(Border::Sizable)), agencyEditor_(agencyEditor) {
    setObjectName("fAgent");
    setWindowTitle("Agent Details");
    data1_ = std::make_unique<data::Cursor>(data::Source::table("AgencyEmployee"));
    binder_ = new RecordBinder(*data1_, "AgencyEmployee", this);

    auto* grid = new QGridLayout;
    tName = addBox(grid, 0, "Name:", "tName");
    tNotes = addBox(grid, 1, "Notes:", "tNotes");
    tName->setMinimumWidth(ui::twipsToPixels(4000, this));
    bOk = makeButton(this, "bOk", "Ok");
    bCancel = makeButton(this, "bCancel", "Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bOk);
    buttons->addWidget(bCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    binder_->bindText(tName, "AeName");
    binder_->bindText(tNotes, "AeNotes");
    ui::setLengthRule(tName, 40, "Please keep the 'Name' field lenght to 40 characters or less");
    ui::setLengthRule(tNotes, 50, "Please keep the 'Notes' field lenght to 50 characters or less");
    ui::setEnterOrder({tName, tNotes, bOk});

    connect(bOk, &QPushButton::clicked, this, [this] { ok(); });
    connect(bCancel, &QPushButton::clicked, this, [this] { cancel(); });
    data1_->onReposition = [this] { binder_->load(); };
    ui::placeWindow(this, {2650, 1620});
}

fAgent::~fAgent() {
    data1_->onReposition = nullptr;
}

void fAgent::activated() {
    if (!initialised_)
        initialise();
}

QVariant fAgent::agency() const {
    if (reservationMode_) {
        QWidget* res = reservationWindow();
        if (auto* combo = res ? res->findChild<ui::LookupCombo*>("cAgency") : nullptr)
            return combo->key();
        if (auto* combo = res ? res->findChild<QComboBox*>("cAgency") : nullptr)
            return combo->currentData();
        return {};
    }
    if (auto* id = agencyEditor_ ? agencyEditor_->findChild<QLineEdit*>("tID") : nullptr)
        if (!id->text().isEmpty())
            return id->text().toLongLong();
    return {};
}

void fAgent::closeSoon() {
    closeDecided_ = true;
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void fAgent::initialise() {
    initialised_ = true;
    auto& app = ui::appState();
    app.ChildReturned = true;
    if (app.CallerContext == "Res") {
        reservationMode_ = true;
        setWindowTitle("Add an Agent");
        app.HotelAdded = true;
    }
    const bool editing = app.EditMode == "Edit";
    app.EditMode.clear();
    try {
        if (!editing) {
            const QVariant owner = agency();
            if (!owner.isValid() || owner.isNull()) {
                // An agent always belongs to an agency.
                ui::Messages::information(
                    "You must select an Agency before you can add an agent to it");
                closeSoon();
                return;
            }
            data1_->addNew();
            data1_->setValue("AeAgency", owner);
        } else {
            data1_->setIndex("ID");
            if (!data1_->seek(app.AgentId)) {
                ui::Messages::information("Agent not found");
                closeSoon();
                return;
            }
            data1_->edit();
        }
        binder_->load();
    } catch (const data::DbError& e) {
        ui::Messages::information("There has been an error: " + e.numbered());
    }
    tName->setFocus(Qt::OtherFocusReason);
}

void fAgent::ok() {
    if (tName->text().isEmpty()) {
        ui::Messages::information(
            "You cannot save an Agent without a name. Either add a name or use <Cancel> to go "
            "back to the Agency screen");
        return;
    }
    const CursorOutcome saved = saveRecord(*data1_);
    if (!saved.ok) {
        if (saved.error && saved.error->number() == data::err::ValueCannotBeStored)
            ui::Messages::information(
                "The agent notes may be up to 50 characters. Please make sure your notes are "
                "that short before attempting to save this record.");
        else if (saved.error)
            ui::Messages::information("There has been an error" + saved.error->numbered());
        return;
    }
    closeDecided_ = true;
    close();
}

void fAgent::cancel() {
    if (data1_->editMode() != data::EditMode::None)
        data1_->cancelUpdate();
    closeDecided_ = true;
    close();
}

void fAgent::closeEvent(QCloseEvent* e) {
    if (!closeDecided_) {
        // The close box stores what was typed; a new agent into which nothing
        // was typed (its agency was set for the user) is not stored.
        if (data1_->editMode() == data::EditMode::Adding && !binder_->userChanged())
            data1_->cancelUpdate();
        if (!storeOrAskOnClose(*data1_, {}, windowTitle())) {
            e->ignore();
            return;
        }
    }
    closeDecided_ = true;
    if (reservationMode_) {
        ui::appState().CallerContext.clear();
        if (QWidget* res = reservationWindow()) {
            res->setEnabled(true);
            if (auto* agent = res->findChild<QWidget*>("cAgent"))
                agent->setFocus(Qt::OtherFocusReason);
        }
    }
    ui::Window::closeEvent(e);
}

} // namespace dalvoria::reference
