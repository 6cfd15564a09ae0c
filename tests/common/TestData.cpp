#include "TestData.h"

#include "data/Cursor.h"
#include "data/Schema.h"

#include <QCryptographicHash>
#include <QFile>

namespace dalvoria::test {

qint64 givenRecord(const QString& table, const QVariantMap& fields) {
    data::Cursor c(data::Source::table(table));
    c.addNew();
    const data::TableDef* t = data::Schema::instance().table(table);
    const qint64 id = t->counter() ? c.integer(t->counter()->name) : 0;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        c.setValue(it.key(), it.value());
    c.update();
    return id;
}

QByteArray digestOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace dalvoria::test
