#pragma once

// "Archive Reservations": moves reservations with tour dates before the typed
// cut-off, and their detail lines, into Tour_arc.mdb (Archiver does the work).

#include "ui/Window.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QGroupBox;

namespace dalvoria::tools {

class fArchive : public ui::Window {
    Q_OBJECT
public:
    explicit fArchive(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Text1;
    QGroupBox* Frame1;
    QLabel* Label2;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* bHelp;
    QProgressBar* pbProgress;
    QLabel* lProgress;

    bool isRunning() const { return running_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void archive();
    void setRunning(bool running);

    bool running_ = false;
};

} // namespace dalvoria::tools
