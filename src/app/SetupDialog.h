#pragma once

// First start: the data directory holds no Tour.mdb yet. The window offers a
// new empty database or the sample database and asks for the first
// supervisor's name, login name and password (typed twice); "Create" makes
// the database with that supervisor and leaves it open.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace dalvoria::app {

class SetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit SetupDialog(const QString& dataDirectory, QWidget* parent = nullptr);

    QLabel* lIntro;
    QRadioButton* optEmpty;
    QRadioButton* optSample;
    QLineEdit* tName;
    QLineEdit* tLogin;
    QLineEdit* tPassword;
    QLineEdit* tPassword2;
    QPushButton* bOk;
    QPushButton* bCancel;

    // The login name the database was created with (upper case).
    QString createdLogin() const { return createdLogin_; }

private:
    void create();

    QString directory_;
    QString createdLogin_;
};

} // namespace dalvoria::app
