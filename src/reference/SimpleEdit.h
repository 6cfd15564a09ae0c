#pragma once

// The edit window of the simple reference kinds (categories, hotels, groups,
// payment types, pickups, sources): one record of the kind's table in named
// boxes, with Ok, Cancel and Help. One class for every kind, driven by an
// EditKind.
//
// The hotel window also serves the reservation window's quick add: opened
// with CallerContext "ResAddHotel" it is captioned "Add a Hotel", sets
// HotelAdded and, on closing, clears CallerContext and hands control back to
// the reservation window (its opener) instead of the hotel list.

#include "BoundEditor.h"
#include "ui/FormParts.h"
#include "ui/Twips.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QLineEdit;
class QPushButton;

namespace dalvoria::reference {

struct EditBox {
    QString name;  // tName, tShortName, ...
    QString label; // empty: no label (a second address line); hidden boxes have none
    QString field;
    int limit = 0; // 0: no length rule
    QString lengthMessage;
    bool hidden = false; // the hidden id box (tNumber, tID)
};

struct EditKind {
    QString windowName = {}; // fCategoryEdit
    QString caption = {};
    QString table = {};
    QString idField = {};
    QString frameCaption = {};       // empty: no frame
    std::vector<EditBox> boxes = {}; // in Enter order; the last visible one moves to Ok
    QString okCaption = "Ok";
    bool hasHelp = true;
    int helpTopic = 0; // Help button and F1
    ui::Border border = ui::Border::Fixed;
    ui::TwipsPosition at{1500, 90};
    bool placeOnActivation = false;
    QString seekIndex = {};                 // "ID" or "Name"
    std::function<QVariant()> seekKey = {}; // from AppState
    QString notFound = {};
    QString noName = {};
    QString saveError = {}; // a value cannot be stored (3426)
    // The reservation window's quick add ("ResAddHotel"); empty for the others.
    QString quickAddContext = {};
    QString quickAddCaption = {};
};

class SimpleEdit : public BoundEditor {
    Q_OBJECT
public:
    explicit SimpleEdit(EditKind kind, QWidget* parent = nullptr);

    const EditKind& kind() const { return kind_; }
    QLineEdit* box(const QString& name) const;

    QPushButton* bOk = nullptr;
    QPushButton* bCancel = nullptr;
    QPushButton* bHelp = nullptr; // null on the payment type window

protected:
    void activated() override;
    void starting() override;
    QString closeRefusal() const override;
    void closing() override;

private:
    void ok();

    EditKind kind_;
    std::map<QString, QLineEdit*> boxes_;
    bool quickAdd_ = false;
};

} // namespace dalvoria::reference
