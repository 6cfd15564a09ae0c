#pragma once

// A fresh database, scripted messages and an empty AppState for each test,
// a stand-in main window that opens the windows under test, builders that
// write records through the data layer, and readers of either database file.

#include "TempDataDir.h"
#include "ui/ScriptedMessages.h"
#include "ui/Window.h"

#include <QDate>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <map>
#include <memory>

class QPushButton;

namespace dalvoria::test {

qint64 givenRecord(const QString& table, const QVariantMap& fields);
qint64 givenAgency(const QString& name);
qint64 givenAgent(qint64 agency, const QString& name);
// A reservation of agency (a new one when 0) on tourDate.
qint64 givenReservation(QDate tourDate, const QVariantMap& fields = {}, qint64 agency = 0);
qint64 givenLine(qint64 reservation, const QVariantMap& fields = {});

QVariant stored(const QString& table, const QString& keyField, const QVariant& key, const QString& field);

// Every row of a table of a database file, by key, read through a connection
// of its own (so also a file the program has not attached).
using Rows = std::map<qint64, QVariantList>;
Rows rowsOf(const QString& file, const QString& table);
std::vector<qint64> keysOf(const Rows& rows);

// Drops the wait for the disk on each commit, for Tour.mdb and the archive,
// where a test writes many small records: a killed process still leaves its
// writes to the system, and no test pulls the power.
void quickWrites();

ui::Window* shownWindow(const QString& name);
void activate(QWidget* w);
void click(QPushButton* b);
void closeAllWindows();

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a registered window from the stand-in main window and activates it.
    ui::Window* openFromMain(const QString& name);
    template <typename T> T* child(QWidget* w, const QString& name) {
        T* c = w ? w->findChild<T*>(name) : nullptr;
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    std::unique_ptr<TempDataDir> db;
    ui::ScopedScriptedMessages msgs;
    ui::Window* mainWindow = nullptr;
};

} // namespace dalvoria::test
