#pragma once

// The special editor ("Tour Special Details"): one price variant of a tour.
// A new special takes its tour from the tour editor's hidden tID box, so it
// can be added while the tour itself is still being added.

#include "RecordBinder.h"
#include "ui/Window.h"

#include <QPointer>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace dalvoria::reference {

class fSpecial : public ui::Window {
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

    data::Cursor& record() { return *data1_; }

protected:
    void activated() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void initialise();
    void ok();
    void discardAndClose();

    QPointer<QWidget> tourEditor_;
    std::unique_ptr<data::Cursor> data1_;
    RecordBinder* binder_ = nullptr;
    bool initialised_ = false;
    bool closeDecided_ = false;
};

} // namespace dalvoria::reference
