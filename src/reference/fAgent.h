#pragma once

// The agent editor ("Agent Details"): one agent of an agency. Opened by the
// agency editor, it takes the agency from that editor's hidden tID box.
// Opened by the reservation window's quick add (CallerContext "Res"), it is
// captioned "Add an Agent", takes the agency chosen in the reservation
// window's combo cAgency, and on closing hands the focus back to that
// window's agent combo cAgent.

#include "RecordBinder.h"
#include "ui/Window.h"

#include <QPointer>
#include <memory>

class QLineEdit;
class QPushButton;

namespace dalvoria::reference {

class fAgent : public ui::Window {
    Q_OBJECT
public:
    // agencyEditor: the window whose hidden tID box holds the agency
    // (null when the reservation window opens the agent editor).
    explicit fAgent(QWidget* agencyEditor = nullptr, QWidget* parent = nullptr);
    ~fAgent() override;

    QLineEdit* tName = nullptr;
    QLineEdit* tNotes = nullptr;
    QPushButton* bOk = nullptr;
    QPushButton* bCancel = nullptr;

    data::Cursor& record() { return *data1_; }

protected:
    void activated() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void initialise();
    QVariant agency() const;
    void ok();
    void cancel();
    void closeSoon();

    QPointer<QWidget> agencyEditor_;
    std::unique_ptr<data::Cursor> data1_;
    RecordBinder* binder_ = nullptr;
    bool initialised_ = false;
    bool reservationMode_ = false;
    bool closeDecided_ = false;
};

// The reservation window, found by its name among the top-level windows.
QWidget* reservationWindow();

} // namespace dalvoria::reference
