#include "SimpleEdit.h"

#include "ui/AppState.h"
#include "ui/FieldKeys.h"
#include "ui/Help.h"
#include "ui/Messages.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

namespace dalvoria::reference {

SimpleEdit::SimpleEdit(EditKind kind, QWidget* parent)
    : ui::Window(parent, flagsFor(kind.border)), kind_(std::move(kind)) {
    setObjectName(kind_.windowName);
    setWindowTitle(kind_.caption);
    cursor_ = std::make_unique<data::Cursor>(data::Source::table(kind_.table));
    binder_ = new RecordBinder(*cursor_, kind_.table, this);

    auto* grid = new QGridLayout;
    std::vector<QWidget*> order;
    int row = 0;
    for (const EditBox& b : kind_.boxes) {
        QLineEdit* box = nullptr;
        if (b.hidden) {
            box = hiddenBox(this, b.name);
            binder_->bindText(box, b.field, RecordBinder::Form::ReadOnly);
        } else {
            box = addBox(grid, row++, b.label, b.name);
            box->setMinimumWidth(
                ui::twipsToPixels(b.limit > 30 || b.limit == 0 ? 4500 : 2400, this));
            binder_->bindText(box, b.field);
            if (b.limit > 0)
                ui::setLengthRule(box, b.limit, b.lengthMessage);
            order.push_back(box);
        }
        boxes_[b.name] = box;
    }

    bOk = makeButton(this, "bOk", kind_.okCaption);
    bCancel = makeButton(this, "bCancel", "Cancel");
    if (kind_.hasHelp)
        bHelp = makeButton(this, "bHelp", "Help");
    order.push_back(bOk);
    ui::setEnterOrder(order);

    auto* layout = new QVBoxLayout(this);
    if (!kind_.frameCaption.isEmpty()) {
        auto* frame = new QGroupBox(kind_.frameCaption, this);
        frame->setLayout(grid);
        layout->addWidget(frame);
    } else {
        layout->addLayout(grid);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {bOk, bCancel, bHelp})
        if (b)
            buttons->addWidget(b);
    layout->addLayout(buttons);
    applyBorder(this, kind_.border);

    connect(bOk, &QPushButton::clicked, this, [this] { ok(); });
    connect(bCancel, &QPushButton::clicked, this, [this] { cancel(); });
    if (bHelp)
        connect(bHelp, &QPushButton::clicked, this,
                [this] { ui::Help::showTopic(kind_.helpTopic); });
    cursor_->onReposition = [this] { binder_->load(); };

    if (!kind_.placeOnActivation)
        ui::placeWindow(this, kind_.at);
}

SimpleEdit::~SimpleEdit() {
    cursor_->onReposition = nullptr;
}

QLineEdit* SimpleEdit::box(const QString& name) const {
    auto it = boxes_.find(name);
    return it == boxes_.end() ? nullptr : it->second;
}

QLineEdit* SimpleEdit::nameBox() const {
    return box("tName");
}

void SimpleEdit::activated() {
    if (kind_.placeOnActivation)
        ui::placeWindow(this, kind_.at);
    if (kind_.helpTopic > 0)
        setF1Topic(kind_.helpTopic);
    // The window's opener is hidden or disabled while it is open, so this is
    // its one set-up; a later activation (back from help) changes nothing.
    if (initialised_)
        return;
    initialised_ = true;
    auto& app = ui::appState();
    if (!kind_.quickAddContext.isEmpty() && app.CallerContext == kind_.quickAddContext) {
        quickAdd_ = true;
        setWindowTitle(kind_.quickAddCaption);
        app.HotelAdded = true;
    }
    const bool editing = app.EditMode == "Edit";
    app.EditMode.clear();
    try {
        if (!editing) {
            cursor_->addNew();
        } else {
            cursor_->setIndex(kind_.seekIndex);
            if (!cursor_->seek(kind_.seekKey())) {
                ui::Messages::information(kind_.notFound);
                // Nothing to edit: typing here would change whatever record the
                // cursor stands on, so the window goes back to its list.
                closeDecided_ = true;
                QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
                return;
            }
            cursor_->edit();
        }
    } catch (const data::DbError& e) {
        ui::Messages::error(e);
    }
    binder_->load();
    if (QLineEdit* n = nameBox())
        n->setFocus(Qt::OtherFocusReason);
}

void SimpleEdit::ok() {
    if (nameBox()->text().isEmpty()) {
        ui::Messages::information(kind_.noName);
        return;
    }
    const CursorOutcome saved = saveRecord(*cursor_);
    if (!saved.ok) {
        if (saved.error && saved.error->number() == data::err::ValueCannotBeStored)
            ui::Messages::information(kind_.saveError);
        else if (saved.error)
            ui::Messages::information("There has been an error" + saved.error->numbered());
        return;
    }
    closeDecided_ = true;
    close();
}

void SimpleEdit::cancel() {
    if (cursor_->editMode() != data::EditMode::None)
        cursor_->cancelUpdate();
    closeDecided_ = true;
    close();
}

void SimpleEdit::closeEvent(QCloseEvent* e) {
    if (!closeDecided_) {
        const QString refusal = nameBox()->text().isEmpty() ? noNameReason : QString();
        if (!storeOrAskOnClose(*cursor_, refusal, windowTitle())) {
            e->ignore();
            return;
        }
    }
    closeDecided_ = true;
    if (quickAdd_)
        ui::appState().CallerContext.clear();
    ui::Window::closeEvent(e);
}

} // namespace dalvoria::reference
