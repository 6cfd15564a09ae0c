#include "ChangeWatch.h"

#include "Database.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QTimer>

namespace dalvoria::data {

namespace {
ChangeWatch* running = nullptr;
}

ChangeWatch& ChangeWatch::changes() {
    static ChangeWatch* watch = new ChangeWatch;
    return *watch;
}

ChangeWatch::ChangeWatch() {
    running = this;
    poll_ = new QTimer(this);
    poll_->setInterval(500);
    connect(poll_, &QTimer::timeout, this, &ChangeWatch::poll);
    poll_->start();
    // A save of several statements commits once, but a run of saves (an
    // archive, a transfer) should not refresh every window per row.
    fold_ = new QTimer(this);
    fold_->setSingleShot(true);
    fold_->setInterval(50);
    connect(fold_, &QTimer::timeout, this, &ChangeWatch::changed);
    poll();
}

void ChangeWatch::setPollInterval(int ms) {
    poll_->setInterval(ms);
}

void ChangeWatch::committedHere() {
    if (running)
        running->signalSoon();
}

void ChangeWatch::signalSoon() {
    if (!fold_->isActive())
        fold_->start();
}

void ChangeWatch::followConnection() {
    // A reconnect or a reopened database brings a new driver; the listening
    // goes with the connection and is taken up again on the new one.
    QSqlDriver* driver = Database::connection().driver();
    if (driver == listening_)
        return;
    listening_ = driver;
    dataVersion_ = -1;
    path_ = Database::path();
    // What was saved before the watch took up this connection (a reopened
    // or reconnected database) has not been told: the windows read afresh
    // once, and from here on each change is told.
    signalSoon();
    if (!onServer())
        return;
    driver->subscribeToNotification(channel);
    connect(driver, &QSqlDriver::notification, this,
            [this](const QString& name, QSqlDriver::NotificationSource source, const QVariant&) {
                // Our own saves were told already, at their commit.
                if (name == channel && source != QSqlDriver::SelfSource)
                    signalSoon();
            });
}

void ChangeWatch::poll() {
    // Inside a transaction the version is our own work in progress.
    if (!Database::isOpen() || Database::inTransaction())
        return;
    try {
        followConnection();
        if (onServer())
            return;
        // data_version changes when another connection has committed to the
        // file since this connection last looked; our own commits leave it
        // as it is (committedHere() tells those).
        const qint64 version = Database::scalar("PRAGMA data_version").toLongLong();
        if (dataVersion_ >= 0 && version != dataVersion_)
            signalSoon();
        dataVersion_ = version;
    } catch (const DbError&) {
        // A database that cannot be read now is told by the next save.
    }
}

} // namespace dalvoria::data
