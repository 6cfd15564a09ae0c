#pragma once

// The login window: checks a login name and password against the Employee
// table, gives up after three refusals, and on success fills AppState from
// the employee and the first Company record and opens the main window.

#include "ui/Window.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dalvoria::data {
class Cursor;
}

namespace dalvoria::app {

class fLogin : public ui::Window {
    Q_OBJECT
public:
    static constexpr int maxAttempts = 3;
    static const QString refusedMessage;
    static const QString closingMessage;
    static const QString helpMessage;

    // dataDirectory becomes the working directory, so that every window
    // finds Tour.mdb (and Tour.hlp) by its bare name; empty leaves it.
    explicit fLogin(const QString& dataDirectory = {});
    ~fLogin() override;

    int attempts() const { return attempts_; }

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* tUser;
    QLabel* Label3;
    QLineEdit* tPassword;
    QPushButton* bOk;
    QPushButton* bCancel;
    QPushButton* Command1;
    QLabel* Picture1;

signals:
    // The main window is shown; the login window closes right after.
    void loggedIn();

private:
    void bOk_Click();
    void refuse();
    void accept(qint64 employeeId, bool supervisor, const QVariant& eWord, const QString& typed,
                bool remake);

    int attempts_ = 0;
    std::unique_ptr<data::Cursor> employees_;
};

} // namespace dalvoria::app
