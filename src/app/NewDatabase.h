#pragma once

// Creating the data of a new office: a fresh Tour.mdb (and Tour_arc.mdb),
// empty or with the sample, and the first supervisor, whose password is
// chosen now: the program has no built-in password.
//
// Used by the first-start window and by "dalvoria init".

#include <QString>

namespace dalvoria::app {

struct NewDatabase {
    QString directory;
    bool sample = false;
    QString supervisorName;  // empty: the login name
    QString supervisorLogin; // taken in upper case, without outer blanks; empty: no
                             // supervisor (scripts and benchmarks; nobody can log in)
    QString password;        // taken in upper case, as the login window types it
    QString server;          // a PostgreSQL server's URL; empty: Tour.mdb in directory
};

inline constexpr int maxLoginLength = 20;    // Employee.eLogin
inline constexpr int maxPasswordLength = 20; // what the employee window lets anyone type
inline constexpr int maxNameLength = 40;     // Employee.eName

// What is wrong with the supervisor's login, password (given twice) and
// name, as a message for the user; empty when they are fine.
QString checkSupervisor(const QString& login, const QString& password, const QString& repeated,
                        const QString& name);

// Creates the database files in spec.directory with the supervisor (and the
// sample) and leaves Tour.mdb open as the program's database. The sample's
// employees keep their login names but get passwords nobody knows, so that
// no login works without a password; a supervisor gives them passwords. Refuses with
// DbError 3204, changing nothing, where Tour.mdb already exists. On any
// other failure the files it created are removed again.
void createNewDatabase(const NewDatabase& spec);

} // namespace dalvoria::app
