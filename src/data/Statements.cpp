/*
 * Looks for an idle kept query with the same SQL text, or prepares and keeps a new one, then binds
 * the values, runs it and hands it out as a Read, which marks it in use until destroyed.
 */
#include "Statements.h"

namespace dalvoria::data::cursor {

Statements::Read Statements::run(Connection& conn, const QString& sql, const QVariantList& params) {
    const QSqlDatabase db = conn.database();
    Kept* k = nullptr;
    for (const auto& e : kept_)
        if (!e->inUse && e->sql == sql) {
            k = e.get();
            break;
        }
    // A statement of a connection closed since (its driver is gone)
    // cannot run again.
    if (k && k->query.driver() != db.driver()) {
        forget(k);
        k = nullptr;
    }
    if (!k) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!Database::prepare(q, sql))
            throw conn.errorFrom(q, sql);
        dropOldest();
        kept_.push_back(std::make_unique<Kept>(Kept{sql, std::move(q)}));
        k = kept_.back().get();
    }
    Database::bind(k->query, params);
    if (!k->query.exec()) {
        // The error is built first, because forget destroys k together with its query.
        const DbError e = conn.errorFrom(k->query, sql);
        forget(k);
        throw e;
    }
    return Read(this, k, &conn);
}

} // namespace dalvoria::data::cursor
