/*
 * Edits one tour together with the specials that belong to it. The constructor opens the record,
 * builds the widgets, binds boxes to columns and connects the signals, in that order, because the
 * later steps use the widgets of the earlier ones. When the record moves, the boxes are loaded and
 * the grid is pointed at that tour's specials. A special typed into the grid's last row stays in
 * the model until commitNewRow stores it: when the grid leaves the row, on Ok, or when a tour that
 * is not being added is closed by its close box. Cancel drops whatever is still unstored there.
 */
#include "fTourSingle.h"

#include "ReferenceData.h"
#include "SelectedKey.h"
#include "SpecialsModel.h"
#include "fSpecial.h"
#include "ui/AppState.h"
#include "ui/FieldKeys.h"
#include "ui/FormParts.h"
#include "ui/GridExport.h"
#include "ui/GridFit.h"
#include "ui/Help.h"
#include "ui/LeaveCheck.h"
#include "ui/Messages.h"
#include "ui/Twips.h"
#include "ui/WindowProtocol.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace dalvoria::reference {

namespace {
constexpr int helpTopic = 9;
const QString numberMessage =
    QStringLiteral("Please enter a number here, or leave it blank (or a 0 is ok ) to continue");
const QString specialOnReservation =
    QStringLiteral("The Special selected is currently referenced by the system (On a Reservation), "
                   "and cannot be deleted until "
                   "those records have been archived or all references to it have been removed");
} // namespace

fTourSingle::fTourSingle(QWidget* parent)
    : OwnerEditor(parent, ui::flagsFor(ui::Border::Fixed), "tID",
                  {.table = "Special",
                   .ownerField = "sTour",
                   .keyField = "sID",
                   .inUse = {"Res2", "Special", specialOnReservation}}) {
    setObjectName("fTourSingle");
    setWindowTitle("Tour Details");
    // The onReposition handler is set only in wireControls, so nothing this call does can reach
    // the boxes, which do not exist yet.
    openRecord("Tour", {.key = keyIn(&ui::AppState::TourId), .notFound = "Tour not found!"});

    buildLayout();
    bindFields();
    wireControls();
    setF1Topic(helpTopic);
    ui::placeWindow(this, {555, 90});
}

void fTourSingle::buildLayout() {
    auto* Frame1 = ui::named(new QGroupBox("Tour"), "Frame1");
    auto* fields = new QGridLayout(Frame1);
    tName = ui::addBox(fields, 0, "Name:", "tName");
    tShortname = ui::addBox(fields, 1, "Abbrv:", "tShortname");
    tDescrip = ui::addBox(fields, 2, "Description:", "tDescrip");
    Text3 = ui::addBox(fields, 3, "List Price: ", "Text3");
    Text4 = ui::addBox(fields, 4, "Cost: ", "Text4");
    Text5 = ui::addBox(fields, 5, "Capacity: ", "Text5");
    Text6 = ui::addBox(fields, 6, "Length (mins):", "Text6");
    tNotes = ui::addBox(fields, 7, "Notes: ", "tNotes");
    tID = ui::hiddenBox(this, "tID");
    tName->setMinimumWidth(ui::twipsWidth(4500, this));

    auto* Frame2 = ui::named(new QGroupBox, "Frame2");
    auto* specialsBox = new QVBoxLayout(Frame2);
    gSpecials = ui::named(new QTableView, "gSpecials");
    ui::offerExport(gSpecials, [this] { return windowTitle(); });
    gSpecials->setAccessibleName("Specials");
    specials_ = new SpecialsModel(this);
    gSpecials->setModel(specials_);
    // The key column stays in the model, where edit and delete read it as sID, and is only hidden
    // from view. This has to follow setModel: a view without a model has no columns to hide.
    gSpecials->setColumnHidden(SpecialsModel::ID, true);
    gSpecials->setTabKeyNavigation(true);
    gSpecials->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    gSpecials->setMinimumSize(ui::twipsSize({.width = 7500, .height = 2000}, this));
    ui::fitColumns(gSpecials, {SpecialsModel::Name, SpecialsModel::Description});
    ui::fitRows(gSpecials);
    // The grid widens (and the window with it) to show descriptions whole,
    // as far as the screen allows.
    connect(specials_, &QAbstractItemModel::modelReset, this, [this] {
        // The floor is 7500 twips; the ceiling is the screen less a margin and less the window's
        // own width around the grid. With 1920 pixels available, a 12 pixel margin, a window of
        // 700 and a grid of 600, the ceiling is 1920 - 12 - 100 = 1808. If 7500 twips are 500
        // pixels, contents of 300 give 500, of 900 give 900 and of 2500 give 1808. Without a
        // screen the ceiling is 0 and the floor wins.
        const QScreen* s = screen();
        const int most = s ? s->availableGeometry().width() - ui::twipsToPixels(2 * 90, this) -
                                 (width() - gSpecials->width())
                           : 0;
        gSpecials->setMinimumWidth(
            std::max(ui::twipsWidth(7500, this), std::min(ui::widthShowingAll(gSpecials), most)));
    });
    // Lets eventFilter see the Delete key before the grid does, which would otherwise take it as
    // ordinary input.
    gSpecials->installEventFilter(this);
    auto* caption = new QLabel("Specials");
    caption->setBuddy(gSpecials);
    bAdd = ui::makeButton("bAdd", "Add", this);
    bEdit = ui::makeButton("bEdit", "Edit", this);
    bDelete = ui::makeButton("bDelete", "Delete", this);
    auto* specialButtons = new QHBoxLayout;
    for (QPushButton* b : {bAdd, bEdit, bDelete})
        specialButtons->addWidget(b);
    specialButtons->addStretch();
    specialsBox->addWidget(caption);
    specialsBox->addWidget(gSpecials);
    specialsBox->addLayout(specialButtons);

    bOk = ui::makeButton("bOk", "Ok", this);
    bCancel = ui::makeButton("bCancel", "Cancel", this);
    bHelp = ui::makeButton("bHelp", "Help", this);
    auto* buttons = ui::buttonRow({bOk, bCancel, bHelp});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addLayout(buttons);
    ui::applyBorder(this, ui::Border::Fixed);
}

void fTourSingle::bindFields() {
    using Form = ui::RecordBinder::Form;
    // The number is the length limit its message quotes; the money and number boxes carry none and
    // rely on the leave checks below. If a limit changes, its message has to change with it.
    bindBoxes({
        {tName, "tName", 50, "Please keep your 'Name' field lenght to 50 characters or less"},
        {tShortname, "tShortName", 6,
         "Please keep your 'Short Name' field lenght to 6 characters or less"},
        {tDescrip, "tDescrip", 50,
         "Please keep your 'Description' field lenght to 50 characters or less"},
        {Text3, "tPrice", 0, {}, Form::Money},
        {Text4, "tCost", 0, {}, Form::Money},
        {Text5, "tPersonLimit"},
        {Text6, "tTourLenght"},
        {tNotes, "tNotes", 100, "Please keep your 'Notes' field lenght to 100 characters or less"},
        {tID, "tID", 0, {}, Form::ReadOnly},
    });
    // A price left blank becomes 0. Text that is no number brings the message, becomes 0 and keeps
    // the focus in the box.
    const auto money = ui::LeaveCheck().currencyFormat().emptyBecomesZero().refuse(
        ui::LeaveCheck::Invalid::BecomesZeroAndKeepsFocus, numberMessage);
    ui::setLeaveCheck(Text3, money);
    ui::setLeaveCheck(Text4, money);
    // Capacity and length are whole numbers: a fraction is refused here, as
    // a word is, rather than at "Ok" with the dollar-values message.
    const auto number =
        ui::LeaveCheck()
            .refuse(ui::LeaveCheck::Invalid::BecomesZeroAndKeepsFocus, numberMessage)
            .within(ui::LeaveCheck::Range::Whole,
                    ui::LeaveCheck::Invalid::BecomesZeroAndKeepsFocus);
    // Unlike the money check, this one does not ask for a blank to become 0.
    ui::setLeaveCheck(Text5, number);
    ui::setLeaveCheck(Text6, number);
    // Enter in the notes leads to Add, not to Ok, so entering data from box to box does not end in
    // saving and closing.
    ui::setEnterOrder({tName, tShortname, tDescrip, Text3, Text4, Text5, Text6, tNotes, bAdd});
}

void fTourSingle::wireControls() {
    connect(bAdd, &QPushButton::clicked, this, [this] { addSpecial(); });
    connect(bEdit, &QPushButton::clicked, this, [this] { editSpecial(); });
    connect(bDelete, &QPushButton::clicked, this, [this] {
        // Read once, so the row that was tested is the row that is deleted.
        const int row = currentSpecialRow();
        if (row < 0) {
            // No special is chosen (the tour may have none yet): nothing to delete.
            ui::Messages::information("Please select a Special before you try to delete ");
            return;
        }
        deleteSpecial(row, true);
    });
    connect(bOk, &QPushButton::clicked, this, [this] { ok(); });
    connect(bCancel, &QPushButton::clicked, this, [this] { cancel(); });
    connect(bHelp, &QPushButton::clicked, this, [] { ui::Help::showTopic(helpTopic); });

    // Errors inside the model are shown here, which is why callers that get false from
    // commitNewRow simply stop without a message of their own.
    specials_->onError = [](const data::DbError& e) { ui::Messages::error(e); };
    // What was typed into the new row is stored when the grid leaves the row:
    // another row becomes current, or the focus goes elsewhere in the window.
    connect(gSpecials->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                // Moving between cells of the new row stores nothing; only a change of row does,
                // and an invalid new index counts as one since its row is -1. The call is queued
                // so that the model is not changed while the view is still in the middle of moving
                // its current cell. The selection model belongs to the model set in buildLayout: a
                // later setModel would replace it and lose this connection.
                if (before.isValid() && specials_->isNewRow(before.row()) &&
                    now.row() != before.row())
                    QMetaObject::invokeMethod(
                        this, [this] { commitTypedSpecial(); }, Qt::QueuedConnection);
            });
    focusWatch_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* before, QWidget* now) {
            // A cell's editor is a descendant of the grid, so going from the grid into an editor
            // and back does not count as leaving.
            auto inGrid = [this](QWidget* w) {
                return w && (w == gSpecials || gSpecials->isAncestorOf(w));
            };
            // A null new widget means the focus left the program, and another window may be a
            // dialog over this one; in both cases the typed row stays open.
            if (inGrid(before) && !inGrid(now) && now && now->window() == this)
                QMetaObject::invokeMethod(
                    this, [this] { commitTypedSpecial(); }, Qt::QueuedConnection);
        });

    record().onValidate = [this](data::Action&, bool& save) {
        // Silent by design of the callback: ok() and addSpecial() test the name themselves first,
        // so that the user is told.
        if (tName->text().isEmpty())
            save = false; // a tour without a name is never stored
    };
    // The boxes are loaded first, so a failure to read the specials still leaves the tour's own
    // fields filled. A record without an id leaves the grid as it was.
    record().onReposition = [this] {
        binder_->load();
        if (record().hasCurrent() && !record().isNull("tID")) {
            try {
                specials_->showTour(record().value("tID"));
            } catch (const data::DbError& e) {
                ui::Messages::error(e);
            }
        }
    };
}

fTourSingle::~fTourSingle() {
    // The base classes destroy the grid and the boxes, which moves the focus:
    // the watch must not see a window that is no longer a fTourSingle.
    disconnect(focusWatch_);
    // The handler reads tName, so it must be gone before the base classes take the boxes down.
    record().onValidate = nullptr;
    // Grid and model are both destroyed later as children; parting them here keeps either from
    // calling on the other during that.
    gSpecials->setModel(nullptr);
}

void fTourSingle::activated() {
    ui::Help::setHelpFile("Tour.hlp");
    setF1Topic(helpTopic);
    ui::RecordEditor::activated();
    // Every activation, the return from the special editor included, starts
    // in the name: never on "Ok", where Space or Enter would save and close.
    tName->setFocus(Qt::OtherFocusReason);
}

void fTourSingle::reloadOwned() {
    try {
        specials_->reload();
    } catch (const data::DbError& e) {
        ui::Messages::error(e);
    }
}

// Goes by the current cell, not the selection. No current cell and the empty last row both give
// -1, so Edit and Delete treat them alike.
int fTourSingle::currentSpecialRow() const {
    const QModelIndex current = gSpecials->currentIndex();
    if (!current.isValid() || specials_->isNewRow(current.row()))
        return -1;
    return current.row();
}

// The result is ignored because nothing waits for it here; ok() and beforeCloseBox() do use it, to
// stay open.
void fTourSingle::commitTypedSpecial() {
    specials_->commitNewRow();
}

void fTourSingle::addSpecial() {
    if (tName->text().isEmpty()) {
        ui::Messages::information(
            "Please enter a Tour name before attempting to add a Special to this Tour");
        return;
    }
    // The special editor gets this window so that it can read the tour from the tID box.
    openNewOwned(new fSpecial(this));
}

void fTourSingle::editSpecial() {
    const int row = currentSpecialRow();
    if (row < 0) {
        ui::Messages::information("Please select a Special to Edit");
        return;
    }
    // The constructor is passed only this window, so the special's key and the mode travel through
    // the application state and have to be set before the editor is created.
    ui::appState().SpecialId = specials_->value(row, "sID").toLongLong();
    ui::appState().EditMode = "Edit";
    ui::openWindow(this, new fSpecial(this), ui::Opening::DisableOpener);
}

// The button passes true for ask, the Delete key false. The focus then returns to the grid, so the
// keyboard can go on from there.
void fTourSingle::deleteSpecial(int row, bool ask) {
    deleteOwned(specials_->value(row, "sID"), specials_->value(row, "sName").toString(), ask);
    gSpecials->setFocus(Qt::OtherFocusReason);
}

bool fTourSingle::eventFilter(QObject* watched, QEvent* e) {
    // Keys typed into a cell's editor go to the editor, not to the grid.
    if (watched == gSpecials && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        // A row chosen by its record selector is deleted by the Delete key.
        const QModelIndexList rows = gSpecials->selectionModel()->selectedRows();
        if (!rows.isEmpty()) {
            const int row = rows.first().row();
            // The new row exists only in the model and is dropped there; a stored one goes through
            // the database.
            if (specials_->isNewRow(row))
                specials_->dropNewRow();
            else
                deleteSpecial(row, false);
            return true;
        }
    }
    return ui::Window::eventFilter(watched, e);
}

void fTourSingle::ok() {
    if (tName->text().isEmpty()) {
        ui::Messages::information(
            "Please enter a Tour name before pressing <Ok> to save it. Otherwise, use <Cancel> "
            "to exit.");
        return;
    }
    // The typed special goes before the tour: if it cannot be stored, the tour is not saved either
    // and the window stays open for correction.
    if (!specials_->commitNewRow())
        return;
    if (save({.valueCannotBeStored = QStringLiteral(
                  "There is some invalid data in one of the fields on the entry screen. Please "
                  "make sure your fields for dollar values (price, cost) have numbers in them, "
                  "and not letters. Please also make sure your Tour Description field does not "
                  "exceed 50 characters in lenght"),
              .otherErrorPrefix = QStringLiteral("There has been an error. ")}))
        finish();
}

void fTourSingle::cancel() {
    // Dropped before the discard, so no typed row is left that a later commit could write.
    specials_->dropNewRow();
    discard();
}

ui::RecordEditor::CloseBox fTourSingle::beforeCloseBox() {
    // A new tour closed through the close box is discarded.
    if (record().editMode() == data::EditMode::Adding) {
        specials_->dropNewRow();
        ui::Messages::information("We're in");
        return CloseBox::Discard;
    }
    // A tour that is not being added is stored on closing, unless the typed special cannot be;
    // then the window stays open.
    return specials_->commitNewRow() ? CloseBox::Store : CloseBox::KeepOpen;
}

} // namespace dalvoria::reference
