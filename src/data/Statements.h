#pragma once

#include "Database.h"

#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

namespace dalvoria::data::cursor {

// The reads a cursor runs, kept prepared: a move runs the same few
// statements with other values, and preparing each anew (SQLite's parser)
// took a sixth of a navigator move. A statement is finished as soon as it
// has been read, so that no read lock outlives the read.
class Statements {
    struct Kept {
        QString sql;
        QSqlQuery query;
        bool inUse = false;
    };

public:
    // A statement being read; finished when it goes out of scope.
    class Read {
    public:
        Read(const Read&) = delete;
        Read& operator=(const Read&) = delete;
        ~Read() {
            kept_->query.finish();
            kept_->inUse = false;
            if (failed_)
                owner_->forget(kept_);
        }
        // Connection::next: a failed read throws, and the statement is
        // prepared afresh next time.
        bool next() {
            try {
                return conn_->next(kept_->query);
            } catch (const DbError&) {
                failed_ = true;
                throw;
            }
        }
        QVariant value(int i) const { return kept_->query.value(i); }
        const QSqlQuery& query() const { return kept_->query; }

    private:
        friend class Statements;
        Read(Statements* owner, Kept* kept, Connection* conn)
            : owner_(owner), kept_(kept), conn_(conn) {
            kept_->inUse = true;
        }
        Statements* owner_;
        Kept* kept_;
        Connection* conn_;
        bool failed_ = false;
    };

    // Runs sql on conn, the connection of the cursor that keeps it.
    Read run(Connection& conn, const QString& sql, const QVariantList& params);

private:
    // A cursor runs a handful of statements again and again; those of a
    // jump (an offset, a find) come and go.
    static constexpr size_t maxKept = 12;

    void dropOldest() {
        if (kept_.size() < maxKept)
            return;
        const auto idle =
            std::find_if(kept_.begin(), kept_.end(), [](const auto& e) { return !e->inUse; });
        if (idle != kept_.end())
            kept_.erase(idle);
    }
    void forget(const Kept* k) {
        kept_.erase(
            std::find_if(kept_.begin(), kept_.end(), [k](const auto& e) { return e.get() == k; }));
    }

    std::vector<std::unique_ptr<Kept>> kept_;
};

} // namespace dalvoria::data::cursor
