#pragma once

// Letters match without regard to case in every alphabet, not only A-Z.
//
// SQLite's own NOCASE collation and LIKE fold only ASCII letters, so a search
// for "ölberg" would miss "ÖLBERG, ÄRNI", and a seek on a name index would
// disagree with the list's order for such names. Each connection therefore
// gets a NOCASE collation and a like() function of ours that fold every
// letter by its Unicode simple case folding. They keep SQLite's names: the
// schema's indexes and queries say "COLLATE NOCASE" and "LIKE" as before, and
// any other SQLite tool still opens, reads and writes the files (with its
// ASCII-only folding). For ASCII text both foldings order alike.
//
// An index built under the other folding is out of order for non-ASCII
// names, so each file carries a CaseFolding table naming the folding its
// NOCASE indexes were last built with; a file built otherwise (an older file,
// or one whose Unicode tables changed with the toolkit) has them rebuilt
// once, on opening.

#include <QSqlDatabase>
#include <QString>

struct sqlite3;

namespace dalvoria::data {

// Registers the collation, like() and dalvoria_fold() on an open connection. Throws DbError
// when the connection is not an SQLite one.
void registerCaseFolding(QSqlDatabase& db);
// The same on a connection of SQLite's own (backups and checks, whose
// integrity checks must order names as the program's indexes do).
void registerCaseFolding(sqlite3* handle);

// Only dalvoria_fold(text), which the search index's triggers call: every
// connection that may write a reservation has it.
void registerFoldFunction(sqlite3* handle);
// The text folded as dalvoria_fold() folds it.
QString foldedText(const QString& text);

// Rebuilds the NOCASE indexes of the given attached schema ("main", "arc")
// when they were built under another folding, and records this folding.
// Throws DbError when the rebuild fails (nothing is changed then).
void refoldIndexes(QSqlDatabase& db, const QString& schema = QStringLiteral("main"));

// Both, for the main file of a connection that was just opened.
void useCaseFolding(QSqlDatabase& db);

// The name of the folding in use, as recorded in the CaseFolding table.
QString caseFoldingScheme();

} // namespace dalvoria::data
