#pragma once

// The login window: checks a login name and password against the Employee
// table, gives up after three refusals, makes further tries of a login wait
// after three refusals in a row (data/LoginFailures.h), and on success fills AppState from
// the employee and the first Company record and opens the main window.

#include "ui/Window.h"

#include <QDateTime>
#include <functional>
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
    // Said to a try during the wait that repeated refusals of login impose.
    static QString waitMessage(const QString& login, int seconds);
    // The clock the waits are counted by (UTC); empty: the real one again.
    static void setClock(std::function<QDateTime()> now);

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
    void countRefusal(const QString& user, const QDateTime& now);
    void forgetRefusals(const QString& user);
    void accept(qint64 employeeId, bool supervisor, const QVariant& eWord, const QString& typed,
                bool remake);

    int attempts_ = 0;
    std::unique_ptr<data::Cursor> employees_;
};

} // namespace dalvoria::app
