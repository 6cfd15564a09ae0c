#pragma once

// Tells the windows that show data when a save has changed the database,
// whoever made it: this program (each top-level commit), another program
// on the same file (SQLite's data_version, read on a timer while the event
// loop is idle: one cheap pragma, no file read), or another clerk on the
// server (PostgreSQL's LISTEN/NOTIFY: every save's transaction sends the
// notification before its COMMIT, so it arrives only with the data).
//
// Nothing watches until a window asks for changes(); the command line and
// the tests that never ask pay nothing. Changes close together are folded
// into one signal.

#include <QObject>
#include <QPointer>

class QSqlDriver;
class QTimer;

namespace dalvoria::data {

class ChangeWatch : public QObject {
    Q_OBJECT
public:
    // The one watch, started on first use.
    static ChangeWatch& changes();
    // Called by the data layer after a top-level COMMIT (no-op until the
    // watch runs).
    static void committedHere();
    // The notification channel every save on the server sends to.
    static constexpr const char* channel = "dalvoria_saved";

    // How often the file's data version is read (ms).
    void setPollInterval(int ms);
    // Reads the data version now (tests, and the timer).
    void poll();

signals:
    void changed();

private:
    ChangeWatch();
    void signalSoon();
    void followConnection();

    QTimer* poll_ = nullptr;
    QTimer* fold_ = nullptr;
    QPointer<QSqlDriver> listening_;
    qint64 dataVersion_ = -1;
    QString path_;
};

} // namespace dalvoria::data
