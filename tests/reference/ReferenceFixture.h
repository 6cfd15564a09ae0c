#pragma once

// A fresh database, scripted messages and an empty AppState for each test,
// a stand-in main window that opens the windows under test, and small
// builders that write records through the data layer.

#include "TempDataDir.h"
#include "data/Cursor.h"
#include "ui/ScriptedMessages.h"
#include "ui/Window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVariantMap>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace dalvoria::test {

// Writes one record through a cursor and returns its counter.
qint64 givenRecord(const QString& table, const QVariantMap& fields);
qint64 givenCategory(const QString& name);
qint64 givenHotel(const QString& name, const QString& phone = {});
qint64 givenAgency(const QString& name, const QVariantMap& more = {});
qint64 givenAgent(qint64 agency, const QString& name);
qint64 givenTour(const QString& name);
qint64 givenSpecial(qint64 tour, const QString& name, const QString& price = {});
// A reservation of agency (a new one when 0) with the given fields.
qint64 givenReservation(const QVariantMap& fields = {});
qint64 givenLine(qint64 reservation, const QVariantMap& fields = {});

// The value of field in the record of table whose keyField is key (invalid when none).
QVariant stored(const QString& table, const QString& keyField, const QVariant& key,
                const QString& field);
qint64 countOf(const QString& table, const QString& condition = {},
               const QVariantList& params = {});

// The visible top-level window of that name, or nullptr.
ui::Window* shownWindow(const QString& name);
void activate(QWidget* w);
// Types text into box as key presses, after giving it the focus.
void typeInto(QWidget* box, const QString& text);
void pressEnter(QWidget* w);
void click(QPushButton* b);
// Gives the focus to another widget, as the user leaving box would.
void leave(QWidget* box, QWidget* to);
// Processes events until done() holds or a second has passed; returns done().
bool waitUntil(const std::function<bool()>& done);
// Closes every top-level window (deleting those that refuse) and runs pending deletions.
void closeAllWindows();

class ReferenceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a registered window from the stand-in main window, as the main
    // window's menu does, and activates it.
    ui::Window* openFromMain(const QString& name);
    template <typename T = QWidget> T* child(QWidget* w, const QString& name) {
        T* c = w ? w->findChild<T*>(name) : nullptr;
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QLineEdit* box(QWidget* w, const QString& name) { return child<QLineEdit>(w, name); }
    QPushButton* button(QWidget* w, const QString& name) { return child<QPushButton>(w, name); }

    std::unique_ptr<TempDataDir> db;
    ui::ScopedScriptedMessages msgs;
    ui::Window* mainWindow = nullptr;
};

} // namespace dalvoria::test
