/*
 * Reads whole tables from a database file, speeds up test writes and registers the tools windows
 * for the window fixture. The reader opens a read-only SQLite connection of its own, while the
 * write settings apply to the program's connection.
 */
#include "ToolsFixture.h"

#include "data/Database.h"
#include "data/Schema.h"
#include "tools/Windows.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace dalvoria::test {

Rows rowsOf(const QString& file, const QString& table) {
    Rows out;
    // A fresh name for each call keeps connections from replacing one another.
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
        // The key is selected first, so it is value 0 and the fields start at 1.
        EXPECT_TRUE(
            q.exec(QString("SELECT %1, %2 FROM %3").arg(t->keyColumn(), cols.join(", "), t->name)))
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
    // Qt wants no QSqlDatabase or QSqlQuery left on the connection here, hence the inner block.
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
    // Works only once arc is attached.
    data::Database::exec("PRAGMA arc.synchronous=OFF");
}

void WindowTest::registerWindows() {
    tools::registerWindows();
}

} // namespace dalvoria::test
