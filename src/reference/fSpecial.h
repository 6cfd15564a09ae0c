#pragma once

// The special editor ("Tour Special Details"): one price variant of a tour.
// A new special takes its tour from the tour editor's hidden tID box, so it
// can be added while the tour itself is still being added.

#include "RecordBinder.h"
#include "ui/RecordEditor.h"

#include <QPointer>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace dalvoria::reference {

class fSpecial : public ui::RecordEditor {
    Q_OBJECT
public:
    // tourEditor: the window whose hidden tID box holds the tour.
    explicit fSpecial(QWidget* tourEditor = nullptr, QWidget* parent = nullptr);
    ~fSpecial() override;

    QLineEdit* tName = nullptr;
    QLineEdit* tDescrip = nullptr;
    QLineEdit* tPrice = nullptr;
    QLineEdit* tNetPrice = nullptr;
    QCheckBox* cExtinct = nullptr;
    QLineEdit* tID = nullptr; // hidden: sID
    QPushButton* bOk = nullptr;
    QPushButton* bCancel = nullptr;

protected:
    void activated() override;
    void starting() override;
    bool beginNew() override;
    void showRecord() override;
    CloseBox beforeCloseBox() override;

private:
    void ok();

    QPointer<QWidget> tourEditor_;
    RecordBinder* binder_ = nullptr;
};

} // namespace dalvoria::reference
