#pragma once

// A fresh database and a scripted message service for each reservation
// window test, with small builders that write through the data layer and
// helpers that type and press keys as an operator would.

#include "TempDataDir.h"
#include "data/Cursor.h"
#include "data/Money.h"
#include "ui/ScriptedMessages.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVariantMap>
#include <gtest/gtest.h>

// Qt's strings are containers to GoogleTest, which would print them as
// lists of QChar bytes; print them as text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << "[\"" << l.join("\", \"").toStdString() << "\"]";
}

namespace dalvoria::ui {
class LookupCombo;
class MaskedDateEdit;
} // namespace dalvoria::ui

namespace dalvoria::reservations {

class fRes;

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

    // Keys.
    static void focus(QWidget* w);
    static void type(QWidget* w, const QString& text);
    static void enter(QWidget* w);
    // Types at the end of the box's text.
    static void append(QLineEdit* box, const QString& text);
    static void choose(ui::LookupCombo* combo, const QString& text);
    // Replaces the masked field's digits by typing them, as the operator does.
    static void typeDate(ui::MaskedDateEdit* field, const QString& digits);
    static void click(QWidget* button);
    static void trigger(QWidget* window, const char* action);
    static QWidget* focused() { return QApplication::focusWidget(); }
    static QString focusedName();
    // Waits until the platform has made w the active window again (after a
    // child window closed), as the desktop does at once.
    static void settle(QWidget* w);
    // Lets windows closed with WA_DeleteOnClose go.
    static void gone() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QString entrySettings = "eeeeeeeeeeeeee";
    test::TempDataDir data_;
    ui::ScopedScriptedMessages msgs;
};

} // namespace dalvoria::reservations
