#pragma once

// The about box: the program's name, version and picture, the company it
// serves, and the libraries it is built on.

#include "ui/Window.h"

#include <QPointer>

class QLabel;
class QPushButton;

namespace dalvoria::app {

class fAbout : public ui::Window {
    Q_OBJECT
public:
    // owner: the window the box belongs to (kept out of the task bar with it).
    explicit fAbout(QWidget* owner = nullptr);

    QLabel* Picture1;
    QLabel* lTitle;
    QLabel* lVersion;
    QLabel* lDescription;
    QLabel* lLicensedTo;
    QLabel* lComponents;
    QLabel* lLicence;
    QPushButton* bOk;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QPointer<QWidget> owner_;
};

} // namespace dalvoria::app
