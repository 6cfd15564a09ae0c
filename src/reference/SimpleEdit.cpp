/*
 * Builds an edit window for one record out of an EditKind. The constructor opens the record, makes
 * and binds a box per EditBox, then lays out the buttons; starting() switches to the quick add
 * when AppState's CallerContext asks for it, and closing() clears that context again. Ok stores
 * the record and finishes only if save() succeeds, while Cancel goes straight to discard().
 */
#include "SimpleEdit.h"

#include "ui/AppState.h"
#include "ui/FieldKeys.h"
#include "ui/Help.h"
#include "ui/Messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dalvoria::reference {

SimpleEdit::SimpleEdit(EditKind kind, QWidget* parent)
    : BoundEditor(parent, ui::flagsFor(kind.border)), kind_(std::move(kind)) {
    setObjectName(kind_.windowName);
    setWindowTitle(kind_.caption);
    // Comes before the loop over the boxes, because bindText() needs the binder_ that openRecord()
    // creates.
    openRecord(kind_.table,
               {.index = kind_.seekIndex, .key = kind_.seekKey, .notFound = kind_.notFound});

    auto* grid = new QGridLayout;
    std::vector<QWidget*> order;
    int row = 0;
    for (const EditBox& b : kind_.boxes) {
        QLineEdit* box = nullptr;
        if (b.hidden) {
            box = ui::hiddenBox(this, b.name);
            binder_->bindText(box, b.field, ui::RecordBinder::Form::ReadOnly);
        } else {
            box = ui::addBox(grid, row++, b.label, b.name);
            // A limit of 30 gives a minimum width of 2400 twips; 31, or 0 for no limit, gives
            // 4500.
            box->setMinimumWidth(ui::twipsWidth(b.limit > 30 || b.limit == 0 ? 4500 : 2400, this));
            binder_->bindText(box, b.field);
            if (b.limit > 0)
                ui::setLengthRule(box, b.limit, b.lengthMessage);
            order.push_back(box);
        }
        boxes_[b.name] = box;
    }
    // A kind has to include a box called tName: box() gives nullptr for an unknown name, and ok()
    // and closeRefusal() use the pointer untested.
    tName = box("tName");

    bOk = ui::makeButton("bOk", kind_.okCaption, this);
    bCancel = ui::makeButton("bCancel", "Cancel", this);
    if (kind_.hasHelp)
        bHelp = ui::makeButton("bHelp", "Help", this);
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
    layout->addLayout(bHelp ? ui::buttonRow({bOk, bCancel, bHelp}) : ui::buttonRow({bOk, bCancel}));
    ui::applyBorder(this, kind_.border);

    connect(bOk, &QPushButton::clicked, this, [this] { ok(); });
    connect(bCancel, &QPushButton::clicked, this, [this] { discard(); });
    if (bHelp)
        connect(bHelp, &QPushButton::clicked, this,
                [this] { ui::Help::showTopic(kind_.helpTopic); });

    if (!kind_.placeOnActivation)
        ui::placeWindow(this, kind_.at);
}

QLineEdit* SimpleEdit::box(const QString& name) const {
    auto it = boxes_.find(name);
    return it == boxes_.end() ? nullptr : it->second;
}

void SimpleEdit::activated() {
    if (kind_.placeOnActivation)
        ui::placeWindow(this, kind_.at);
    if (kind_.helpTopic > 0)
        setF1Topic(kind_.helpTopic);
    ui::RecordEditor::activated();
}

void SimpleEdit::starting() {
    auto& app = ui::appState();
    // The isEmpty() test keeps a kind without a quick add from matching a CallerContext that is
    // itself empty.
    if (!kind_.quickAddContext.isEmpty() && app.CallerContext == kind_.quickAddContext) {
        quickAdd_ = true;
        setWindowTitle(kind_.quickAddCaption);
        app.HotelAdded = true;
    }
}

void SimpleEdit::ok() {
    if (tName->text().isEmpty()) {
        ui::Messages::information(kind_.noName);
        return;
    }
    if (save({.valueCannotBeStored = kind_.saveError,
              .otherErrorPrefix = QStringLiteral("There has been an error")}))
        finish();
}

QString SimpleEdit::closeRefusal() const {
    return tName->text().isEmpty() ? ui::noNameReason : QString();
}

void SimpleEdit::closing() {
    // quickAdd_ limits this to a window that took up the context in starting(); otherwise
    // CallerContext is left as it was found.
    if (quickAdd_)
        ui::appState().CallerContext.clear();
}

} // namespace dalvoria::reference
