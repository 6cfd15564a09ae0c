#include "ResFixture.h"

#include "data/Database.h"
#include "data/Schema.h"
#include "reservations/Windows.h"
#include "reservations/fRes.h"
#include "ui/AppState.h"
#include "ui/LookupCombo.h"
#include "ui/MaskedDateEdit.h"
#include "ui/TestSupport.h"

#include <QAction>
#include <QLineEdit>

namespace dalvoria::reservations {

using data::Cursor;
using data::Money;
using data::Source;

void ResFixture::SetUp() {
    ui::resetUiState();
    ui::appState().EntrySettings = entrySettings;
    ui::appState().AdditionalCaption = "Additional:";
    // The other subsystems' windows reach the reservation window through it.
    provideReservationEntry();
}

void ResFixture::TearDown() {
    ui::discardAllWindows();
}

qint64 ResFixture::insert(const QString& table, const QVariantMap& values) {
    Cursor c(Source::table(table));
    c.addNew();
    const QString counter = c.fieldName(0); // every table but Company leads with its counter
    for (auto it = values.begin(); it != values.end(); ++it)
        c.setValue(it.key(), it.value());
    const qint64 key = c.integer(counter);
    c.update();
    return key;
}

qint64 ResFixture::givenAgency(const QString& name, const QVariant& type, const QVariant& pct,
                               const QVariant& rate) {
    QVariantMap v{{"AName", name}};
    if (type.isValid())
        v["aComm"] = type;
    if (pct.isValid())
        v["aPct"] = pct;
    if (rate.isValid())
        v["aRate"] = rate;
    return insert("Agency", v);
}

qint64 ResFixture::givenAgent(qint64 agency, const QString& name) {
    return insert("AgencyEmployee", {{"AeAgency", agency}, {"AeName", name}});
}

qint64 ResFixture::givenHotel(const QString& name, const QString& phone) {
    QVariantMap v{{"hName", name}};
    if (!phone.isEmpty())
        v["hPhone"] = phone;
    return insert("Hotel", v);
}

qint64 ResFixture::givenEmployee(const QString& name) {
    return insert("Employee", {{"eName", name}});
}
qint64 ResFixture::givenPickup(const QString& name) {
    return insert("Pickup", {{"pName", name}});
}
qint64 ResFixture::givenPayment(const QString& name) {
    return insert("Payment", {{"pName", name}});
}
qint64 ResFixture::givenSource(const QString& name) {
    return insert("Source", {{"sName", name}});
}

qint64 ResFixture::givenTour(const QString& name, const QVariant& limit) {
    QVariantMap v{{"tName", name}};
    if (limit.isValid())
        v["tPersonLimit"] = limit;
    return insert("Tour", v);
}

qint64 ResFixture::givenSpecial(qint64 tour, const QString& name, Money price, bool extinct) {
    return insert("Special", {{"sTour", tour},
                              {"sName", name},
                              {"sPrice", QVariant::fromValue(price)},
                              {"sExtinct", extinct}});
}

qint64 ResFixture::givenGroup(const QString& name, const QVariant& maxPax) {
    QVariantMap v{{"gName", name}};
    if (maxPax.isValid())
        v["gMaxPax"] = maxPax;
    return insert("Groups", v);
}

qint64 ResFixture::givenReservation(qint64 agency, const QDate& tourDate, const QString& name) {
    QVariantMap v{{"rDate", QDate(2024, 1, 2)}, {"rTourDate", tourDate}, {"rAgency", agency}};
    if (!name.isEmpty())
        v["rName"] = name;
    return insert("Res", v);
}

qint64 ResFixture::givenLine(qint64 reservation, qint64 tour, qint64 special, int pax, Money total,
                             const QVariant& group) {
    QVariantMap v{{"r2Link", reservation},
                  {"r2Tour", tour},
                  {"r2Special", special},
                  {"r2Pax", pax},
                  {"r2Total", QVariant::fromValue(total)}};
    if (tour > 0)
        v["r2Descrip"] = stored("Tour", "tName", tour);
    if (special > 0) {
        v["r2Descrip2"] = stored("Special", "sName", special);
        v["r2Price"] = stored("Special", "sPrice", special);
    }
    if (group.isValid())
        v["r2Group"] = group;
    return insert("Res2", v);
}

QVariant ResFixture::stored(const QString& table, const QString& field, qint64 key) {
    const data::TableDef* t = data::Schema::instance().table(table);
    Cursor c(Source::filtered(table, t->keyColumn() + " = ?", {key}));
    if (!c.hasCurrent())
        return {};
    const QVariant v = c.value(field);
    return v.isNull() ? QVariant() : v;
}

qint64 ResFixture::countOf(const QString& table) {
    return data::Database::scalar("SELECT count(*) FROM " + table).toLongLong();
}

fRes* ResFixture::openRes() {
    ui::appState().ResOpenedFromMain = true;
    ui::appState().ChildReturned = false;
    auto* w = new fRes;
    EXPECT_TRUE(ui::showAndActivate(w));
    return w;
}

void ResFixture::focus(QWidget* w) {
    // Focus events reach only the active window's widgets.
    if (QApplication::activeWindow() != w->window())
        ui::showAndActivate(w->window());
    w->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
}

void ResFixture::type(QWidget* w, const QString& text) {
    QTest::keyClicks(w, text);
}

void ResFixture::enter(QWidget* w) {
    QTest::keyClick(w, Qt::Key_Return);
}

void ResFixture::choose(ui::LookupCombo* combo, const QString& text) {
    focus(combo);
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, text);
}

void ResFixture::settle(QWidget* w) {
    gone();
    ui::showAndActivate(w);
}

void ResFixture::typeDate(ui::MaskedDateEdit* field, const QString& digits) {
    focus(field);
    field->selectAll();
    // The first digit replaces the selection, as when the operator types over it.
    if (digits.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, digits);
}

void ResFixture::append(QLineEdit* box, const QString& text) {
    focus(box);
    box->end(false);
    QTest::keyClicks(box, text);
}

void ResFixture::click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void ResFixture::trigger(QWidget* window, const char* action) {
    QAction* a = window->findChild<QAction*>(action);
    ASSERT_TRUE(a) << action;
    a->trigger();
}

QString ResFixture::focusedName() {
    return focused() ? focused()->objectName() : QString("(none)");
}

} // namespace dalvoria::reservations
