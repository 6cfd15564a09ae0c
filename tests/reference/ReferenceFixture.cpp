#include "ReferenceFixture.h"

#include "data/Database.h"
#include "data/Schema.h"
#include "reference/Windows.h"
#include "ui/AppState.h"
#include "ui/Help.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace dalvoria::test {

using data::Cursor;
using data::Source;

qint64 givenRecord(const QString& table, const QVariantMap& fields) {
    Cursor c(Source::table(table));
    c.addNew();
    const data::TableDef* t = data::Schema::instance().table(table);
    const qint64 id = t->counter() ? c.integer(t->counter()->name) : 0;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        c.setValue(it.key(), it.value());
    c.update();
    return id;
}

qint64 givenCategory(const QString& name) {
    return givenRecord("Category", {{"CName", name}});
}

qint64 givenHotel(const QString& name, const QString& phone) {
    return givenRecord("Hotel", {{"hName", name}, {"hPhone", phone}});
}

qint64 givenAgency(const QString& name, const QVariantMap& more) {
    QVariantMap f = more;
    f["AName"] = name;
    return givenRecord("Agency", f);
}

qint64 givenAgent(qint64 agency, const QString& name) {
    return givenRecord("AgencyEmployee", {{"AeAgency", agency}, {"AeName", name}});
}

qint64 givenTour(const QString& name) {
    return givenRecord("Tour", {{"tName", name}});
}

qint64 givenSpecial(qint64 tour, const QString& name, const QString& price) {
    return givenRecord("Special", {{"sTour", tour}, {"sName", name}, {"sPrice", price}});
}

qint64 givenReservation(const QVariantMap& fields) {
    QVariantMap f = fields;
    if (!f.contains("rAgency"))
        f["rAgency"] = givenAgency("Booking Agency");
    if (!f.contains("rDate"))
        f["rDate"] = QDate(2024, 3, 1);
    if (!f.contains("rTourDate"))
        f["rTourDate"] = QDate(2024, 3, 5);
    return givenRecord("Res", f);
}

qint64 givenLine(qint64 reservation, const QVariantMap& fields) {
    QVariantMap f = fields;
    f["r2Link"] = reservation;
    if (!f.contains("r2Pax"))
        f["r2Pax"] = 2;
    return givenRecord("Res2", f);
}

QVariant stored(const QString& table, const QString& keyField, const QVariant& key,
                const QString& field) {
    Cursor c(Source::filtered(table, keyField + " = ?", {key}));
    if (c.isEof())
        return {};
    return c.value(field);
}

qint64 countOf(const QString& table, const QString& condition, const QVariantList& params) {
    QString sql = "SELECT count(*) FROM " + table;
    if (!condition.isEmpty())
        sql += " WHERE " + condition;
    return data::Database::scalar(sql, params).toLongLong();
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
    // The window may close itself meanwhile (a record not found), so it is
    // watched through a guarded pointer.
    QPointer<QWidget> p(w);
    w->activateWindow();
    for (int i = 0; i < 100 && p && p->isVisible() && !p->isActiveWindow(); ++i)
        QTest::qWait(5);
}

void typeInto(QWidget* box, const QString& text) {
    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(box, text);
}

void pressEnter(QWidget* w) {
    QTest::keyClick(w, Qt::Key_Return);
}

void click(QPushButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

void leave(QWidget* box, QWidget* to) {
    box->setFocus(Qt::OtherFocusReason);
    to->setFocus(Qt::TabFocusReason);
}

bool waitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i)
        QTest::qWait(5);
    return done();
}

void closeAllWindows() {
    ui::Help::reset();
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<ui::Window*>(w))
            windows.emplace_back(w);
    for (auto& w : windows)
        if (w && w->isVisible())
            w->close();
    // Hidden openers, and windows that refused to close, go as well.
    for (auto& w : windows)
        delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void ReferenceTest::SetUp() {
    closeAllWindows();
    db = std::make_unique<TempDataDir>();
    ui::resetAppState();
    ui::Window::forgetLastActive();
    ui::Help::reset();
    ui::Help::setHelpFile("Tour.hlp");
    ui::WindowRegistry::clear();
    reference::registerWindows();
    mainWindow = new ui::Window;
    mainWindow->setObjectName("fMainTour");
    mainWindow->show();
    activate(mainWindow);
}

void ReferenceTest::TearDown() {
    // Questions asked while closing are answered Cancel; they must not
    // count against the test, which has already made its checks.
    closeAllWindows();
    db.reset();
}

ui::Window* ReferenceTest::openFromMain(const QString& name) {
    ui::Window* w = ui::openRegistered(mainWindow, name);
    EXPECT_NE(w, nullptr) << name;
    activate(w);
    return w;
}

} // namespace dalvoria::test
