/*
 * Prepares the application state for each reservation window test, writes the records a test
 * starts from, and opens the window on them. SetUp must run before openRes, because it puts the
 * entry settings and the caption in the shared application state. The builders fill in field maps
 * and hand them to the shared test helpers, returning the new record's key for use in later
 * builders. TearDown discards the windows, so a test need not close its own.
 */
#include "ResFixture.h"

#include "data/Database.h"
#include "data/Schema.h"
#include "reservations/Windows.h"
#include "reservations/fRes.h"
#include "ui/AppState.h"
#include "ui/TestSupport.h"

namespace dalvoria::reservations {

using data::Money;

void ResFixture::SetUp() {
    ui::resetUiState();
    // A derived fixture that needs other settings changes entrySettings before calling this SetUp;
    // a later change to the member has no effect on the state.
    ui::appState().EntrySettings = entrySettings;
    ui::appState().AdditionalCaption = "Additional:";
    // The other subsystems' windows reach the reservation window through it.
    provideReservationEntry();
}

void ResFixture::TearDown() {
    ui::discardAllWindows();
}

qint64 ResFixture::insert(const QString& table, const QVariantMap& values) {
    return test::givenRecord(table, values);
}

namespace {
// The fields whose value is valid.
QVariantMap given(std::initializer_list<std::pair<const char*, QVariant>> fields) {
    // An invalid value leaves its field out of the map altogether, so the record has a field that
    // was never set, not one set to an empty text or zero.
    QVariantMap v;
    for (const auto& [name, value] : fields)
        if (value.isValid())
            v[name] = value;
    return v;
}
} // namespace

qint64 ResFixture::givenAgency(const QString& name, const QVariant& type, const QVariant& pct,
                               const QVariant& rate) {
    return test::givenAgency(name, given({{"aComm", type}, {"aPct", pct}, {"aRate", rate}}));
}

qint64 ResFixture::givenAgent(qint64 agency, const QString& name) {
    return test::givenAgent(agency, name);
}

qint64 ResFixture::givenHotel(const QString& name, const QString& phone) {
    return test::givenHotel(name, phone);
}

qint64 ResFixture::givenEmployee(const QString& name) {
    return test::givenEmployee(name);
}
qint64 ResFixture::givenPickup(const QString& name) {
    return test::givenPickup(name);
}
qint64 ResFixture::givenPayment(const QString& name) {
    return test::givenPayment(name);
}
qint64 ResFixture::givenSource(const QString& name) {
    return test::givenSource(name);
}

qint64 ResFixture::givenTour(const QString& name, const QVariant& limit) {
    return test::givenTour(name, given({{"tPersonLimit", limit}}));
}

qint64 ResFixture::givenSpecial(qint64 tour, const QString& name, Money price, bool extinct) {
    return test::givenSpecial(tour, name, QVariant::fromValue(price), {{"sExtinct", extinct}});
}

qint64 ResFixture::givenGroup(const QString& name, const QVariant& maxPax) {
    return test::givenGroup(name, given({{"gMaxPax", maxPax}}));
}

qint64 ResFixture::givenReservation(qint64 agency, const QDate& tourDate, const QString& name) {
    QVariantMap v{{"rDate", QDate(2024, 1, 2)}, {"rTourDate", tourDate}, {"rAgency", agency}};
    // Without a name the field is left out instead of being stored as an empty text.
    if (!name.isEmpty())
        v["rName"] = name;
    return test::givenReservation(v);
}

qint64 ResFixture::givenLine(qint64 reservation, qint64 tour, qint64 special, int pax, Money total,
                             const QVariant& group) {
    QVariantMap v{{"r2Tour", tour},
                  {"r2Special", special},
                  {"r2Pax", pax},
                  {"r2Total", QVariant::fromValue(total)}};
    // The line carries its own copy of the tour's name, and below of the special's name and price,
    // read back from the stored records. A key of 0 or less skips the copy.
    if (tour > 0)
        v["r2Descrip"] = stored("Tour", "tName", tour);
    if (special > 0) {
        v["r2Descrip2"] = stored("Special", "sName", special);
        v["r2Price"] = stored("Special", "sPrice", special);
    }
    if (group.isValid())
        v["r2Group"] = group;
    return test::givenLine(reservation, v);
}

QVariant ResFixture::stored(const QString& table, const QString& field, qint64 key) {
    return test::stored(table, field, key);
}

qint64 ResFixture::countOf(const QString& table) {
    return test::countOf(table);
}

fRes* ResFixture::openRes() {
    ui::appState().ResOpenedFromMain = true;
    ui::appState().ChildReturned = false;
    auto* w = new fRes;
    // A failed activation is recorded but does not stop the test, and the window is returned in
    // either case.
    EXPECT_TRUE(ui::showAndActivate(w));
    return w;
}

} // namespace dalvoria::reservations
