#include "ToolsFixture.h"

#include "data/Cursor.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "tools/Windows.h"
#include "ui/AppState.h"
#include "ui/Help.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

namespace dalvoria::test {

using data::Cursor;
using data::Source;

qint64 givenRecord(const QString& table, const QVariantMap& fields) {
    Cursor c(Source::filtered(table, "0", {}));
    c.addNew();
    const data::TableDef* t = data::Schema::instance().table(table);
    const qint64 id = t->counter() ? c.integer(t->counter()->name) : 0;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        c.setValue(it.key(), it.value());
    c.update();
    return id;
}

qint64 givenAgency(const QString& name) { return givenRecord("Agency", {{"AName", name}}); }

qint64 givenAgent(qint64 agency, const QString& name) {
    return givenRecord("AgencyEmployee", {{"AeAgency", agency}, {"AeName", name}});
}

qint64 givenReservation(QDate tourDate, const QVariantMap& fields, qint64 agency) {
    QVariantMap f = fields;
    f["rAgency"] = agency ? agency : givenAgency("Booking Agency");
    if (!f.contains("rDate"))
        f["rDate"] = tourDate.addDays(-7);
    f["rTourDate"] = tourDate;
    return givenRecord("Res", f);
}

qint64 givenLine(qint64 reservation, const QVariantMap& fields) {
    QVariantMap f = fields;
    f["r2Link"] = reservation;
    if (!f.contains("r2Pax"))
        f["r2Pax"] = 2;
    return givenRecord("Res2", f);
}

QVariant stored(const QString& table, const QString& keyField, const QVariant& key, const QString& field) {
    Cursor c(Source::filtered(table, keyField + " = ?", {key}));
    if (c.isEof())
        return {};
    return c.value(field);
}

Rows rowsOf(const QString& file, const QString& table) {
    Rows out;
    const QString name = "tools-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(file);
        db.setConnectOptions("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000");
        EXPECT_TRUE(db.open()) << file;
        const data::TableDef* t = data::Schema::instance().table(table);
        QStringList cols;
        for (const auto& f : t->fields)
            cols << f.name;
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QString("SELECT %1, %2 FROM %3").arg(t->keyColumn(), cols.join(", "), t->name)))
            << file << " " << table;
        while (q.next()) {
            QVariantList row;
            for (int i = 1; i <= int(cols.size()); ++i)
                row << q.value(i);
            out[q.value(0).toLongLong()] = row;
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

std::vector<qint64> keysOf(const Rows& rows) {
    std::vector<qint64> keys;
    for (const auto& [k, v] : rows)
        keys.push_back(k);
    return keys;
}

void quickWrites() {
    data::Database::exec("PRAGMA synchronous=OFF");
    data::Database::appendToArchive("Res", "0"); // attaches the archive as "arc"
    data::Database::exec("PRAGMA arc.synchronous=OFF");
}

ui::Window* shownWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            if (auto* win = qobject_cast<ui::Window*>(w))
                return win;
    return nullptr;
}

void activate(QWidget* w) {
    if (!w)
        return;
    w->activateWindow();
    w->raise();
    (void)QTest::qWaitForWindowActive(w, 1000);
}

void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

void closeAllWindows() {
    ui::Help::reset();
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<ui::Window*>(w))
            windows.emplace_back(w);
    for (auto& w : windows)
        if (w && w->isVisible())
            w->close();
    for (auto& w : windows)
        delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void WindowTest::SetUp() {
    closeAllWindows();
    db = std::make_unique<TempDataDir>();
    ui::resetAppState();
    ui::Window::forgetLastActive();
    ui::Help::reset();
    ui::Help::setHelpFile("Tour.hlp");
    ui::WindowRegistry::clear();
    tools::registerWindows();
    mainWindow = new ui::Window;
    mainWindow->setObjectName("fMainTour");
    mainWindow->show();
    activate(mainWindow);
}

void WindowTest::TearDown() {
    closeAllWindows();
    db.reset();
}

ui::Window* WindowTest::openFromMain(const QString& name) {
    ui::Window* w = ui::openRegistered(mainWindow, name);
    EXPECT_NE(w, nullptr) << name;
    activate(w);
    return w;
}

} // namespace dalvoria::test
