#pragma once

// A fresh database and a scripted message service for each reservation
// window test, with builders in the words of these tests (written by the
// shared ones) and the shared helpers that type and press keys as an
// operator would.

#include "Input.h"
#include "TempDataDir.h"
#include "TestData.h"
#include "data/Cursor.h"
#include "data/Money.h"
#include "ui/ScriptedMessages.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace dalvoria::ui {
class LookupCombo;
class MaskedDateEdit;
} // namespace dalvoria::ui

namespace dalvoria::reservations {

class fRes;

using test::append;
using test::choose;
using test::click;
using test::focus;
using test::focused;
using test::focusedName;
using test::gone;
using test::settle;
using test::trigger;
using test::type;
using test::typeDate;
// Enter, as these tests call it.
inline void enter(QWidget* w) {
    test::pressEnter(w);
}

class ResFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builders: each returns the new record's counter.
    qint64 insert(const QString& table, const QVariantMap& values);
    qint64 givenAgency(const QString& name, const QVariant& type = {}, const QVariant& pct = {},
                       const QVariant& rate = {});
    qint64 givenAgent(qint64 agency, const QString& name);
    qint64 givenHotel(const QString& name, const QString& phone = {});
    qint64 givenEmployee(const QString& name);
    qint64 givenPickup(const QString& name);
    qint64 givenPayment(const QString& name);
    qint64 givenSource(const QString& name);
    qint64 givenTour(const QString& name, const QVariant& limit = {});
    qint64 givenSpecial(qint64 tour, const QString& name, data::Money price, bool extinct = false);
    qint64 givenGroup(const QString& name, const QVariant& maxPax = {});
    qint64 givenReservation(qint64 agency, const QDate& tourDate, const QString& name = {});
    qint64 givenLine(qint64 reservation, qint64 tour, qint64 special, int pax, data::Money total,
                     const QVariant& group = {});

    // A field of one stored record (logical value; invalid when null or no such record).
    QVariant stored(const QString& table, const QString& field, qint64 key);
    qint64 countOf(const QString& table);

    // Opens the reservation window as the main window does and makes it active.
    fRes* openRes();

    QString entrySettings = "eeeeeeeeeeeeee";
    test::TempDataDir data_;
    ui::ScopedScriptedMessages msgs;
};

} // namespace dalvoria::reservations
