#pragma once

// A failure of the data layer: a number that callers test and a readable
// description. Handlers show it as "There has been an error " + number +
// " " + description.

#include "NumberedError.h"

namespace dalvoria::data {

namespace err {
constexpr int GeneralFailure = 3000;    // anything the engine reports that has no number of its own
constexpr int CannotOpenFile = 3051;    // missing permission, read-only file or folder
constexpr int FileNotFound = 3024;      // a database file that must exist does not
constexpr int NoSuchTable = 3011;       // the named table or query does not exist
constexpr int UpdateWithoutEdit = 3020; // update or cancel without an edit in progress
constexpr int NoCurrentRecord = 3021;   // edit or delete with no current record
constexpr int SyntaxError = 3075;       // a syntax error in a query expression
constexpr int NoSuchField = 3265;       // a field name that the source does not have
constexpr int RequiredFieldEmpty = 3314;
constexpr int UnrecognizedDatabase = 3343; // not a database of this program
constexpr int ValueCannotBeStored = 3426;  // too long, or not of the field's type
constexpr int FileExists = 3204;           // creating a database where one exists
constexpr int NoIndex = 3015;              // seek without a current index, or an unknown index
constexpr int ReadOnly = 3027;             // the database or object is read-only
constexpr int NewerSchema = 3041;          // a database written by a newer version of the program
constexpr int InUse = 3045;         // locked by another program past the busy wait: try again
constexpr int Damaged = 3049;       // damaged pages (PRAGMA quick_check fails); never written to
constexpr int DiskFull = 3026;      // the disk (or the file's size limit) is full
constexpr int DiskError = 3040;     // the operating system reported an I/O error
constexpr int DuplicateKey = 3022;  // a key that is already stored
constexpr int RecordChanged = 3197; // changed by someone else since it was read; not saved
constexpr int RecordDeleted = 3167; // deleted by someone else since it was read; not saved
constexpr int PeriodClosed = 3901;  // ours: it would change the figures of a closed month
} // namespace err

class DbError : public NumberedError {
public:
    using NumberedError::NumberedError;

    // "3314 The field 'Res.rAgency' is required: enter a value in it."
    QString numbered() const { return QString::number(number()) + " " + description(); }
};

} // namespace dalvoria::data
